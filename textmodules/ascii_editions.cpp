/*
 * Turns Bible texts kept as marked-up ASCII, one file per book, into the verse form of the text
 * engine, where control bytes such as 8, 9 and 1 introduce a chapter number, a verse number and
 * running text. One state machine serves editions A, B and C, another serves D; Get_vers_buf
 * builds a fresh reader for each verse, so no mode carries over from the verse before. Range
 * tables translate between own and standard book numbers, and the indexed editions use some of the
 * same tables. One indexed edition adds a label table, because its printed verse numbers differ
 * from the stored ones. AsciiKlassen lists the adapter classes for registration.
 */
#include "textmodules/ascii_editions.h"
#include "textmodules/marked_text_frame.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/works/work_factory.h"

#include <algorithm>

namespace {

// --- book numbers (82 the introduction, 80 the appendix) -------------------------------------

const BuchTabelle &tabelleA()
{
    // A row holds the first book, the last book and the number the first one maps to; the rest of
    // the range follows in step. Own book 26 lies in {25, 26, 68} and becomes 69, and {68, 69, 25}
    // turns 69 back into 26. The second list has to stay the inverse of the first, so a changed
    // row needs its partner changed too. This edition places 70 to 74 before 68 and 69, hence the
    // split ranges.
    static const BuchTabelle t({{1, 1, 82},
                                {2, 19, 50},
                                {20, 24, 70},
                                {25, 26, 68},
                                {27, 28, 75},
                                {29, 29, 19},
                                {30, 30, 80}},
                               {{82, 82, 1},
                                {50, 67, 2},
                                {70, 74, 20},
                                {68, 69, 25},
                                {75, 76, 27},
                                {19, 19, 29},
                                {80, 80, 30}});
    return t;
}

// Own books 2 to 28 run in step with 50 to 76, so 28 becomes 50 + 26 = 76. TIndexedEditionB uses
// this table too, so a change here renumbers both editions.
const BuchTabelle &tabelleB()
{
    static const BuchTabelle t({{1, 1, 82}, {2, 28, 50}, {29, 29, 19}, {30, 30, 80}},
                               {{82, 82, 1}, {50, 76, 2}, {19, 19, 29}, {80, 80, 30}});
    return t;
}

// The standard numbers jump from 39 to 50 while the own numbers run on: 40 is 39 and 41 is 50.
// Shared with TIndexedEditionC.
const BuchTabelle &tabelleC()
{
    static const BuchTabelle t({{1, 1, 82}, {2, 40, 1}, {41, 67, 50}, {68, 68, 80}},
                               {{82, 82, 1}, {1, 39, 2}, {50, 76, 41}, {80, 80, 68}});
    return t;
}

// Like table C with one more book in the last range: 68 becomes 77, and the appendix moves from 68
// to 69. Shared with TIndexedEditionD.
const BuchTabelle &tabelleD()
{
    static const BuchTabelle t({{1, 1, 82}, {2, 40, 1}, {41, 68, 50}, {69, 69, 80}},
                               {{82, 82, 1}, {1, 39, 2}, {50, 77, 41}, {80, 80, 69}});
    return t;
}

// Pads to two digits: 3 gives "B03.txt", 12 gives "B12.txt".
QString buchDateiname(int N) { return QStringLiteral("B%1.txt").arg(N, 2, 10, QLatin1Char('0')); }

// Every reader starts on a buffer of zeros.
void leerePuffer(TTextAnsi &Daten)
{
    std::fill(Daten.Puffer.begin(), Daten.Puffer.end(), char(0));
    Daten.Laenge = 0;
}

// --- the readers of editions A, B and C -----------------------------------------------------

enum class Ausgabe { A, B, C };

// Modes of the readers; the others are the attribute numbers they write.
constexpr int kUeberspringen = 0; // "|S" of A and B: nothing is written
constexpr int kMarke = 100;       // a "|" was read: a code letter is due
constexpr int kSchlicht = 101;    // "|S" of C: written, no attribute

// State machine over the bytes of one verse. The mode m decides how a byte is treated,
// letztesAttribut holds the attribute in force for "|H" and for closing headings, and p is the raw
// byte before the current one. The editions differ in brackets, code letters and the meaning of
// flag, so a change to a shared branch has to be checked for all three.
class AsciiLeser {
public:
    AsciiLeser(TFileBuffer &Bf, TTextAnsi &Daten, Ausgabe E, bool Flag)
        : bf(Bf), d(Daten), e(E), flag(Flag)
    {}

    // "|K1 |V2 Im" becomes 8, '1', 1, blank, 9, '2', 1, blank, 'I', 'm'. By then versGesehen is
    // set, so the next "|V", "|K" or "|B" makes the callback return true, which ends the verse.
    void lesen()
    {
        leerePuffer(d);
        MarkiertenVersLesen(bf, d, [this](uint8_t c) {
            bool ende = false;
            if (nachCode22)
                nachCode22 = false; // the letter after "|H" of B and C
            else if (m == kMarke)
                ende = codeBuchstabe(c);
            else
                text(c);
            // Set for code letters and swallowed letters as well, since strich() tests the byte
            // directly before the bar.
            p = c;
            return ende;
        });
    }

private:
    void roh(uint8_t c) { d.ZeichenAnhaengen(char(c)); }
    // Reduces a run of blanks to one and drops blanks that follow a paragraph code 29. In skipping
    // mode it returns before leerGeschrieben is touched, so the skipped span doesn't affect the
    // blank rule afterwards.
    void schreibe(uint8_t c)
    {
        if (m == kUeberspringen)
            return;
        if (c == ' ') {
            if (leerGeschrieben)
                return;
            leerGeschrieben = true;
        } else {
            leerGeschrieben = c == 29;
        }
        roh(c);
    }
    // The caller must set m first, because the test below looks at the new mode: coming out of
    // "|S" with m still 0 would lose the code.
    void attribut(uint8_t a)
    {
        if (m == kUeberspringen)
            return;
        // A heading ends with a paragraph.
        if (letztesAttribut == 2 || letztesAttribut == 7)
            roh(29);
        roh(a);
        // A blank directly after a code is written even if another one stood before the code.
        leerGeschrieben = false;
        letztesAttribut = a;
    }
    // Removes the last N bytes whether they are text or codes, so a caller has to know what was
    // written last.
    void wegnehmen(int N)
    {
        while (N-- > 0)
            d.LaengeMinus();
    }

    // True when the letter ends the verse.
    bool codeBuchstabe(uint8_t c)
    {
        switch (c) {
        case 'U':
            schreibe(' '); // unless a blank was written last
            m = 2;
            // The next blank, the one between the code and the heading, is dropped by text().
            leerWeg = true;
            attribut(2);
            return false;
        case 'B':
            leerWeg = true;
            m = 7;
            // A book title after a verse number belongs to the following verse, so reading stops
            // before the 7 is written.
            if (versGesehen)
                return true;
            attribut(7);
            return false;
        case 'K':
            m = 8;
            if (versGesehen)
                return true;
            attribut(8);
            return false;
        case 'V':
            m = 9;
            if (versGesehen)
                return true;
            versGesehen = true;
            attribut(9);
            return false;
        case 'Z':
            m = 6;
            attribut(6);
            return false;
        case 'P':
            m = e == Ausgabe::C ? 4 : 6;
            attribut(uint8_t(m));
            return false;
        case 'A':
            // In A this letter is no code; the break leads to the end of the method, where it is
            // written as text.
            if (e == Ausgabe::A)
                break;
            m = 6;
            attribut(6);
            return false;
        case 'S':
            m = e == Ausgabe::C ? kSchlicht : kUeberspringen;
            return false;
        case 'H':
            if (e == Ausgabe::A) {
                roh(22); // the next character is a code letter again
                return false;
            }
            // Here "|H" opens the verse in the way "|V" does, and the next one ends it.
            if (e == Ausgabe::C && flag) {
                if (versGesehen)
                    return true;
                versGesehen = true;
                attribut(1);
            }
            roh(22);
            m = letztesAttribut;
            nachCode22 = true;
            return false;
        default:
            break;
        }
        m = 1;
        // In C an unknown capital is swallowed and just switches back to attribute 1.
        if (e == Ausgabe::C && c >= 'A' && c <= 'Z') {
            attribut(1);
            return false;
        }
        // The character counts as text. A second bar also passes through here to strich(), so
        // "||V" has the effect of "|V".
        text(c);
        return false;
    }

    void text(uint8_t c)
    {
        switch (c) {
        case '\n':
            return;
        case '\r':
            // With flag set, B keeps its line ends as paragraphs; otherwise a line end becomes a
            // blank. As '\n' is dropped above, a CR LF pair counts once.
            if (e == Ausgabe::B && flag) {
                schreibe(29);
                return;
            }
            c = ' ';
            break;
        case '\t':
            if (e == Ausgabe::C) {
                schreibe(21);
                return;
            }
            break;
        default:
            break;
        }
        if (c == ' ') {
            // The blank ends a chapter or verse number. The 1 goes before the blank, so the blank
            // already belongs to the running text.
            if (m == 8 || m == 9) {
                m = 1;
                attribut(1);
                schreibe(' ');
            } else if (leerWeg) {
                leerWeg = false;
            } else {
                schreibe(' ');
            }
            return;
        }
        if (c == '|') {
            strich();
            return;
        }
        const bool klammernAC = e != Ausgabe::B;
        if (klammernAC && c == '{') {
            // An opening brace starts attribute 5 from running text alone; in other modes it
            // vanishes.
            if (m == 1) {
                m = 5;
                attribut(5);
            }
            return;
        }
        if (klammernAC && c == '}') {
            if (m == 5) {
                m = 1;
                attribut(1);
            } else if (m == 6 || (e == Ausgabe::C && m == 4)) {
                // The brace closes a list mark: "|Za} Wort" gives 6 and "a) Wort", because the
                // blank written here makes schreibe() drop the one from the file.
                schreibe(')');
                schreibe(' ');
            }
            return;
        }
        if (!klammernAC && c == '[') {
            if (m == 1) {
                m = 5;
                attribut(5);
            }
            // In B the bracket also yields a blank, whatever the mode, unless the span is being
            // skipped or a blank was written last.
            schreibe(' ');
            return;
        }
        if (!klammernAC && c == ']') {
            if (m == 5) {
                m = 1;
                attribut(1);
            } else if (m == 6) {
                schreibe(')');
                schreibe(' ');
            }
            return;
        }
        schreibe(c);
    }

    void strich()
    {
        if (p == 'H') {
            if (e == Ausgabe::A) {
                // "|H|" in A arrives here through the default branch of codeBuchstabe(), with m
                // already 1. The 22 just written is taken off and written again, so exactly one
                // remains.
                wegnehmen(1);
                roh(22);
            } else {
                wegnehmen(2);
                roh(22);
                if (e == Ausgabe::C && flag)
                    roh(4);
                schreibe(' ');
            }
            return;
        }
        // In these modes a bar announces a code letter. In the others it ends the span and is used
        // up, so a code that follows needs a bar of its own. Mode 6 belongs to the first group in
        // B and C, to the second in A.
        const bool faellig = m == 1 || m == 8 || m == 9 || (e != Ausgabe::A && m == 6);
        if (!faellig) {
            // The "|" closes the span.
            wegnehmen(1);
            // After a word, "|U Titel |" gives blank, 2, "Titel", 29, 1: the blank before the
            // closing bar has been removed, and attribut() puts in the 29 because the last
            // attribute was 2.
            m = 1;
            attribut(1);
            return;
        }
        // For "|A|" this takes back the 6 that the code letter has just written.
        if (e != Ausgabe::A && m == 6 && p == 'A')
            wegnehmen(1);
        if (e != Ausgabe::A && m == 8 && p == '0') {
            // Chapter "0": the verse is the chapter's first.
            const bool direkt = d.Laenge >= 2 && uint8_t(d.Puffer[d.Laenge - 2]) == 8;
            // "|K0|Wort" becomes 8, '0', 9, '1', 1, "Wort": the missing verse number is supplied
            // and the bar is used up. In C the byte before the '0' must be the 8 itself, so
            // chapter 10 with its '1' there is not affected.
            if (e == Ausgabe::B || direkt) {
                schreibe(9);
                schreibe('1');
                versGesehen = true;
                m = 1;
                attribut(1);
                return;
            }
        }
        // Keeps the mode the bar interrupts, because m is overwritten next and "|H" has to return
        // to it.
        if (e != Ausgabe::A)
            letztesAttribut = uint8_t(m);
        m = kMarke;
    }

    TFileBuffer &bf;
    TTextAnsi &d;
    const Ausgabe e;
    const bool flag;
    // Either an attribute number or one of the constants 0, 100 and 101. A verse starts as running
    // text.
    int m = 1;
    uint8_t letztesAttribut = 1;
    uint8_t p = 0;
    bool leerGeschrieben = false;
    bool leerWeg = false;
    // Set once a verse has been opened; from then on a code that would open another one ends the
    // reading.
    bool versGesehen = false;
    bool nachCode22 = false;
};

// --- the reader of edition D --------------------------------------------------------------------

class AsciiLeserD {
public:
    AsciiLeserD(TFileBuffer &Bf, TTextAnsi &Daten, bool FlagD, bool FlagE)
        : bf(Bf), d(Daten), flagD(FlagD), flagE(FlagE)
    {}

    // The bar is remembered in marke and not in the state, so codeBuchstabe() can still see which
    // state the bar interrupted. marke is cleared before the call because a second bar sets it
    // again.
    void lesen()
    {
        leerePuffer(d);
        MarkiertenVersLesen(bf, d, [this](uint8_t c) {
            if (!marke) {
                text(c);
                return false;
            }
            marke = false;
            return codeBuchstabe(c);
        });
    }

private:
    enum Zustand {
        Text,
        Schlicht,
        UeberschriftMarke,
        Ueberschrift,
        UeberschriftKlammer,
        Buchtitel,
        Buchkapitel,
        BuchUeberschriftMarke,
        BuchUeberschrift,
        Versnummer,
        Grossbuchstaben,
        NachH,
        NachHLeer,
        Aufzaehlung,
        Eingerueckt
    };

    // In these three states the characters are held back until a blank or a code letter changes
    // the state. Codes written through code() are not affected.
    bool geschrieben() const
    {
        return s != UeberschriftMarke && s != Buchtitel && s != BuchUeberschriftMarke;
    }
    void code(uint8_t c) { d.ZeichenAnhaengen(char(c)); }
    void zeichen(uint8_t c)
    {
        if (geschrieben())
            d.ZeichenAnhaengen(char(c));
    }
    void wegnehmen(int N)
    {
        while (N-- > 0)
            d.LaengeMinus();
    }
    void kleinSchrift()
    {
        code(30);
        code('3');
    }

    bool codeBuchstabe(uint8_t c)
    {
        switch (c) {
        // A bar at the end of a line has no code letter; it is dropped together with the '\r'.
        case '\r':
            return false;
        case 'U':
            if (s == Buchtitel)
                return false;
            // A heading that follows "|B" and "|K" is the book's own and gets attribute 7 instead
            // of 2 or 14.
            if (s == Buchkapitel) {
                s = BuchUeberschriftMarke;
                return false;
            }
            if (s == Text)
                code(29);
            s = UeberschriftMarke;
            return false;
        case 'B':
            // Unlike in A to C, this doesn't end an open verse. The title is held back, and a
            // following "|K" ends the verse.
            s = Buchtitel;
            return false;
        case 'K':
            if (versGesehen)
                return true;
            if (s == Buchtitel)
                s = Buchkapitel;
            code(8);
            return false;
        case 'V':
            if (versGesehen)
                return true;
            versGesehen = true;
            code(9);
            // After a book title the state stays Buchkapitel, so that a "|U" after the verse
            // number is still taken for the book heading.
            if (s != Buchkapitel)
                s = Versnummer;
            return false;
        case 'Z':
            code(29);
            code(6);
            // "|Za]" gives 29, 6, 'A', ')' and a blank: the first small letter is written as a
            // capital and the bracket becomes the parenthesis.
            s = Aufzaehlung;
            return false;
        case 'P':
            code(6);
            s = Eingerueckt;
            return false;
        case 'S':
            s = Schlicht;
            return false;
        case 'H':
            code(22);
            s = NachH;
            return false;
        default:
            s = Text;
            text(c);
            return false;
        }
    }

    void text(uint8_t c)
    {
        switch (c) {
        case '\n':
            return;
        case '\r':
            if (flagE) {
                kleinSchrift();
                code(29);
                code(30);
                // A blank replaces the line end unless the last byte is a blank or a control code
                // (32 or less), which avoids double blanks and blanks right after a code.
                if (geschrieben())
                    code('3');
            } else if (!(d.Laenge > 0 && uint8_t(d.Puffer[d.Laenge - 1]) <= 32)) {
                zeichen(' ');
            }
            return;
        case ' ':
            // What stands between "|U" and the first blank has been held back; the heading text
            // starts after that blank, which is not written itself.
            if (s == UeberschriftMarke) {
                s = Ueberschrift;
                code(flagD ? 14 : 2);
            } else if (s == NachH) {
                s = NachHLeer;
            } else if (s == BuchUeberschriftMarke) {
                s = BuchUeberschrift;
                code(7);
            } else if (s == Versnummer) {
                // Here the blank comes before the 1, the reverse of the order in editions A to C.
                zeichen(' ');
                code(1);
                s = Text;
            } else {
                zeichen(' ');
            }
            return;
        case '|':
            strich();
            return;
        case 250:
        case 251:
            zeichen(27);
            return;
        default:
            break;
        }
        // "|U1 Titel (Ps 1) |" in running text gives 29, 2, "Titel ", 29, 4, "Ps 1", 29, 1 when
        // flagD is not set. The ')' is dropped, and the blank after it is the one character
        // strich() removes.
        if (c == '(' && s == Ueberschrift) {
            code(29);
            code(4);
            s = UeberschriftKlammer;
            return;
        }
        if (c == ')' && s == UeberschriftKlammer)
            return;
        if (c == '[') {
            if (s == Text) {
                if (flagE) {
                    // With flagE the character before the bracket is taken off, and 30 with '3'
                    // takes its place ahead of the 5.
                    wegnehmen(1);
                    kleinSchrift();
                }
                code(5);
                s = Grossbuchstaben;
            } else if (s == Grossbuchstaben) {
                zeichen(224);
            }
            return;
        }
        if (c == ']') {
            if (s == Grossbuchstaben) {
                code(1);
                if (flagE)
                    kleinSchrift();
                s = Text;
            } else if (s == Eingerueckt || s == UeberschriftKlammer) {
                zeichen(')');
                zeichen(' ');
            }
            return;
        }
        if (s == Grossbuchstaben) {
            if (c != ' ')
                zeichen(uint8_t(c - 32));
            return;
        }
        if (s == Aufzaehlung) {
            if (c >= 'a' && c <= 'z') {
                zeichen(uint8_t(c - 32));
                s = Eingerueckt;
            }
            return;
        }
        zeichen(c);
    }

    void strich()
    {
        switch (s) {
        case Ueberschrift:
        case BuchUeberschrift:
            wegnehmen(2);
            code(29);
            code(1);
            if (flagE)
                kleinSchrift();
            s = Text;
            return;
        case NachHLeer:
            // For "|Hx |" the two bytes are the x and the 22, which is then written anew and
            // followed by 1. The blank was never written, it only changed the state.
            wegnehmen(2);
            code(22);
            code(1);
            s = Text;
            return;
        case Eingerueckt:
            wegnehmen(2);
            if (flagE) {
                code(1);
                kleinSchrift();
            }
            s = Text;
            return;
        case UeberschriftKlammer:
            wegnehmen(1);
            code(29);
            code(1);
            s = Text;
            return;
        default:
            // The state s is left alone, since codeBuchstabe() decides by it.
            marke = true;
            return;
        }
    }

    TFileBuffer &bf;
    TTextAnsi &d;
    const bool flagD;
    const bool flagE;
    Zustand s = Text;
    bool marke = false;
    bool versGesehen = false;
};

} // namespace

// --- the ASCII editions ----------------------------------------------------------------------

TTextausgabenIstSet TAsciiEditionBase::HoleZusatzFlags() const
{
    TTextausgabenIstSet s;
    s.Einschliessen(tis3OneFilePerBook);
    return s;
}

// Counting starts at file 0 here: Nr 1 is "B00.txt". Edition D overrides this and starts with
// "B01.txt".
QString TAsciiEditionBase::GetFileName(int Nr) { return buchDateiname(Nr - 1); }

// Gives 0 without an FBax, which matches none of the letters compared below, so the readers then
// run with their flags off.
uint8_t TAsciiEditionBase::aktU() const { return FBax ? FBax->Akt_U() : 0; }

uint8_t TAsciiEditionA::BuchnrStd(uint8_t MyB) const { return tabelleA().Std(MyB); }
uint8_t TAsciiEditionA::BuchnrSpez(uint8_t StdB) const { return tabelleA().Spez(StdB); }
void TAsciiEditionA::Get_vers_buf(TTextAnsi &Daten)
{
    AsciiLeser(Bf, Daten, Ausgabe::A, false).lesen();
}

uint8_t TAsciiEditionB::BuchnrStd(uint8_t MyB) const { return tabelleB().Std(MyB); }
uint8_t TAsciiEditionB::BuchnrSpez(uint8_t StdB) const { return tabelleB().Spez(StdB); }
void TAsciiEditionB::Get_vers_buf(TTextAnsi &Daten)
{
    AsciiLeser(Bf, Daten, Ausgabe::B, aktU() == 'M').lesen();
}

uint8_t TAsciiEditionC::BuchnrStd(uint8_t MyB) const { return tabelleC().Std(MyB); }
uint8_t TAsciiEditionC::BuchnrSpez(uint8_t StdB) const { return tabelleC().Spez(StdB); }
void TAsciiEditionC::Get_vers_buf(TTextAnsi &Daten)
{
    // Conversion can wait until after the reading, because the bars, braces and code letters the
    // reader tests are ASCII and the same in both code pages.
    AsciiLeser(Bf, Daten, Ausgabe::C, aktU() == 'D').lesen();
    // The files are in the OEM code page.
    const QByteArray ansi = oemToAnsi(Daten.Text());
    // Laenge is not changed, so this relies on the conversion giving one byte for each byte.
    std::copy(ansi.begin(), ansi.end(), Daten.Puffer.begin());
    Daten.Abschliessen();
}

namespace {

// Shortens "3f." to "3f" and "3ff." to "3ff". Additional information is left as it stands. Info
// has to be filled before the call.
void fPunktWeg(TVerweisInfo &Info)
{
    if (!Info.Zusatzinfo)
        Info.FText.replace(QStringLiteral("f."), QStringLiteral("f"));
}

} // namespace

void TAsciiEditionC::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                   char TA)
{
    HoleVerweisGenerisch(Daten, Info, P, R, A, TA);
    fPunktWeg(Info);
}

uint8_t TAsciiEditionD::BuchnrStd(uint8_t MyB) const { return tabelleD().Std(MyB); }
uint8_t TAsciiEditionD::BuchnrSpez(uint8_t StdB) const { return tabelleD().Spez(StdB); }
QString TAsciiEditionD::GetFileName(int Nr) { return buchDateiname(Nr); }
void TAsciiEditionD::Get_vers_buf(TTextAnsi &Daten)
{
    const uint8_t u = aktU();
    AsciiLeserD(Bf, Daten, u == 'D', u == 'E').lesen();
}

// --- the indexed successors ---------------------------------------------------------------------

uint8_t TIndexedEditionD::BuchnrStd(uint8_t MyB) const { return tabelleD().Std(MyB); }
uint8_t TIndexedEditionD::BuchnrSpez(uint8_t StdB) const { return tabelleD().Spez(StdB); }
uint8_t TIndexedEditionB::BuchnrStd(uint8_t MyB) const { return tabelleB().Std(MyB); }
uint8_t TIndexedEditionB::BuchnrSpez(uint8_t StdB) const { return tabelleB().Spez(StdB); }
uint8_t TIndexedEditionC::BuchnrStd(uint8_t MyB) const { return tabelleC().Std(MyB); }
uint8_t TIndexedEditionC::BuchnrSpez(uint8_t StdB) const { return tabelleC().Spez(StdB); }

void TIndexedEditionC::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                     int A, char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    fPunktWeg(Info);
}

namespace {

// Own books of the revision with omitted verses.
constexpr uint8_t kSach = 39, kMt = 41, kMk = 42, kApg = 45;

} // namespace

const LabelTabelle &TIndexedEditionD2::Labels()
{
    // The first list leads from the stored verse to the printed label, the second from the typed
    // verse back, so both must be changed together. In chapter 4 of kSach, stored verse 9 is
    // printed as 9 + 4 = 13, and a typed 13 goes back to 13 - 4 = 9. In chapter 18 of kMt the
    // number 11 is left out: stored 11 is printed as 12, and a typed 11 leads to stored 10, the
    // verse before the gap.
    static const LabelTabelle tabelle(
        {
            {kSach,
             4,
             false,
             {lFest(6, u"10b"), lFest(7, u"11.12"), lZahl(9, 10, 4), lZahl(11, 13, -5),
              lFest(14, u"9.10a")}},
            {kMt, 18, false, {lZahl(11, 34, 1)}},
            {kMt, 23, false, {lZahl(14, 38, 1)}},
            {kMk, 9, false, {lZahl(44, 44, 1), lZahl(45, 48, 2)}},
            {kMk, 11, false, {lZahl(26, 32, 1)}},
            {kMk, 15, false, {lZahl(28, 46, 1)}},
            {kApg, 8, false, {lZahl(37, 39, 1)}},
            {kApg, 15, false, {lZahl(34, 40, 1)}},
            {kApg, 24, false, {lZahl(7, 39, 1)}},
            {kApg, 28, false, {lZahl(29, 30, 1)}},
        },
        {
            {kSach,
             4,
             false,
             {eVersatz(6, 9, 5), eZiel(10, 14, "a"), eZiel(10, 6, "b"), eZiel(11, 7), eZiel(12, 7),
              eVersatz(13, 14, -4)}},
            {kMt, 18, false, {eVersatz(11, 35, -1)}},
            {kMt, 23, false, {eVersatz(14, 39, -1)}},
            {kMk, 9, false, {eZielAb(44, 46, 44), eVersatz(47, 50, -2)}},
            {kMk, 11, false, {eVersatz(26, 33, -1)}},
            {kMk, 15, false, {eVersatz(28, 47, -1)}},
            {kApg, 8, false, {eVersatz(37, 40, -1)}},
            {kApg, 15, false, {eVersatz(34, 41, -1)}},
            {kApg, 24, false, {eVersatz(7, 27, -1)}},
            {kApg, 28, false, {eVersatz(29, 31, -1)}},
        });
    return tabelle;
}

QString TIndexedEditionD2::HoleVersbezeichnung(const TStelle &St) { return Labels().Label(St); }

void TIndexedEditionD2::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    QChar b = PostfixBuchstabe(Postfix);
    // A verse typed without a letter means its first part: in chapter 4 of kSach "10" leads to
    // stored verse 14 like "10a", while "10b" leads to 6.
    if (b == QLatin1Char(' '))
        b = QLatin1Char('a');
    Labels().Korrigieren(St, b);
}

void TIndexedEditionD2::Get_vers_buf(TTextAnsi &Daten)
{
    TEvtServiceBibel::Get_vers_buf(Daten);
    QByteArray s = Daten.Text().toByteArray();
    // The literal is split because "\x05A" would be read as the single byte 0x5A. Verses without
    // the sequence keep their buffer untouched.
    if (!s.contains("\x05"
                    "A"))
        return;
    s.replace(QByteArray("\x05"
                         "A"),
              QByteArray("\x05[A]"));
    // The text grows by two bytes for each replacement, so the buffer is emptied and filled again
    // from the copy.
    Daten.LaengeNull();
    Daten.AnsiStringAnhaengen(s);
}

void TIndexedEditionD2::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo || Info.FText.isEmpty())
        return;
    QString t = EntferneStellenVorDoppelpunkt(Info.FText);
    // The star is removed before the arrow is looked for, so "*-> Mt 5,3" is also recognised and
    // ends as "Mt 5,3" with type 'W'. Just the first star goes.
    const qsizetype stern = t.indexOf(QLatin1Char('*'));
    if (stern >= 0)
        t.remove(stern, 1);
    if (t.startsWith(QLatin1String("->"))) {
        t = t.mid(2).trimmed();
        Info.VTyp = QLatin1Char('W');
    }
    Info.FText = t;
}

// --- registration ---------------------------------------------------------------------------------

std::vector<TAdapterKlasse> AsciiKlassen()
{
    using F = TAdapterFamilie;
    // The registered strings are not the C++ class names, so renaming a class leaves its string as
    // it is. The indexed editions go into the family EvtBibel, the ones that read ASCII files into
    // Bibel.
    return {
        {werkKlasse<TAsciiEditionD>(QStringLiteral("TAsciiD")), F::Bibel},
        {werkKlasse<TAsciiEditionA2>(QStringLiteral("TAsciiA2")), F::Bibel},
        {werkKlasse<TAsciiEditionB2>(QStringLiteral("TAsciiB2")), F::Bibel},
        {werkKlasse<TAsciiEditionB3>(QStringLiteral("TAsciiB3")), F::Bibel},
        {werkKlasse<TAsciiEditionC2>(QStringLiteral("TAsciiC2")), F::Bibel},
        {werkKlasse<TAsciiEditionC3>(QStringLiteral("TAsciiC3")), F::Bibel},
        {werkKlasse<TIndexedEditionD>(QStringLiteral("TIdxAusgD")), F::EvtBibel},
        {werkKlasse<TIndexedEditionB>(QStringLiteral("TIdxAusgB")), F::EvtBibel},
        {werkKlasse<TIndexedEditionC>(QStringLiteral("TIdxAusgC")), F::EvtBibel},
        {werkKlasse<TIndexedEditionD2>(QStringLiteral("TIdxAusgD2")), F::EvtBibel},
    };
}
