// The reference under a character of verse text: the generic reader that the
// works use, dispatched by the span's attribute code and the kind the caller
// wants, and the lookup of the reference's description elsewhere in the verse.
// The readers never fail: what cannot be read leaves the text empty.

#include "core/vocabulary/link_info.h"
#include "textengine/wordindex/word_index_work.h"

#include "core/code_pages.h"
#include "textengine/format/file_access.h"
#include "core/vocabulary/last_error.h"

namespace {

// Uniform access to both verse buffers.
struct AnsiView {
    const TTextAnsi &t;
    int n() const { return t.Laenge; }
    // Positions outside the text read as 0, so the readers can look one or more characters ahead
    // or behind without testing bounds first. The cast keeps bytes from 128 up positive where char
    // is signed; without it the comparisons with 171, 194 or 255 would fail.
    uint16_t c(int i) const { return i >= 0 && i < t.Laenge ? uint8_t(t.Puffer[size_t(i)]) : 0; }
    static QChar alsZeichen(uint16_t c) { return QChar(ansiCharToUnicode(uint8_t(c))); }
};

// Units pass through unchanged, so values above 255 reach the character tests below, which the
// 8-bit view can never deliver.
struct UnicodeView {
    const TTextUni &t;
    int n() const { return t.Laenge; }
    uint16_t c(int i) const { return i >= 0 && i < t.Laenge ? t.Puffer[size_t(i)] : 0; }
    static QChar alsZeichen(uint16_t c) { return QChar(char16_t(c)); }
};

// Second half of a two-character sequence opened by kCodeFormat. spanneLesen carries the pair
// along inside a text, lesen and findDescription take it out again.
constexpr uint16_t kZusatzA = 194; // "Â"

// Digits, blanks and the quotation marks « (171) and » (187) are not word characters, so they end
// a keyword; '+' and the other codes from 128 to 255 belong to it.
bool isWordChar(uint16_t c)
{
    if (c == '+' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    return c >= 128 && c <= 255 && c != 171 && c != 187;
}

// Characters of 16-bit text above 255 belong to neither set.
bool isPassageChar(uint16_t c)
{
    // Blanks count, so a passage such as "Joh 3,16" is read in one piece; control codes,
    // parentheses, '/' and '[' end it.
    return c >= 32 && c <= 255 && c != '(' && c != ')' && c != '/' && c != '[';
}

// Reads one span and lives for one call: A is where the span begins, R the character asked about,
// TA the span's attribute code. It holds references to the view, the work and the result, which
// must outlive it. Results go to info; VTyp and Zusatzinfo are written in some branches only and
// otherwise keep the caller's values.
template<class Sicht> class ReferenceReader {
public:
    ReferenceReader(TBawTextObjekt &werk, const Sicht &s, TVerweisInfo &info, int P, int R, int A,
                    uint16_t TA, bool sechzehn)
        : w(werk), s(s), info(info), P(P), R(R), A(A), TA(TA), sechzehn(sechzehn)
    {}

    void lesen()
    {
        // Cleared before any decision, so every early return below means "nothing found".
        info.FText.clear();
        enum Routine {
            keine,
            spanne,
            spanneOhneArt,
            wort,
            markiert,
            kompakt,
            schlicht,
            querverweis,
            link
        };
        Routine r = keine;
        // Column of the tables below: passage, keyword, term, then one column shared by azVerweis,
        // azInfo and azMaushand. Any other kind gives -1 and ends with an empty text.
        const int spalte = info.tc == azStelle      ? 0
                           : info.tc == azStichwort ? 1
                           : info.tc == azBegriff   ? 2
                           : (info.tc == azVerweis || info.tc == azInfo || info.tc == azMaushand)
                               ? 3
                               : -1;
        if (spalte < 0)
            return;
        switch (TA) {
        case 1:
        case 2:
            // Each table lists the routines in column order. With TA 4 and azStichwort, for
            // instance, the column is 1 and the table of case 4 yields wort. A new kind needs an
            // entry in every table, since the column is used as an index unchecked.
            r = (Routine[]){spanne, spanneOhneArt, wort, spanne}[spalte];
            break;
        case 3:
        case 10:
            r = (Routine[]){markiert, markiert, keine, markiert}[spalte];
            break;
        case 4:
            r = (Routine[]){querverweis, wort, wort, querverweis}[spalte];
            break;
        case 5:
        case 11:
            r = (Routine[]){markiert, keine, keine, markiert}[spalte];
            break;
        case 6:
        case 7:
        case 8:
        case 16:
            r = (Routine[]){spanne, wort, wort, spanne}[spalte];
            break;
        case 9:
            r = (Routine[]){kompakt, wort, wort, kompakt}[spalte];
            break;
        case 12:
            r = (Routine[]){schlicht, keine, wort, schlicht}[spalte];
            break;
        case 13:
            r = (Routine[]){link, wort, wort, link}[spalte];
            break;
        case 14:
            r = (Routine[]){schlicht, schlicht, wort, schlicht}[spalte];
            break;
        case 15:
            r = (Routine[]){schlicht, keine, keine, schlicht}[spalte];
            break;
        default:
            break;
        }
        switch (r) {
        case spanne:
        // Both values run the same reader; differences between the kinds are settled inside it
        // through info.tc.
        case spanneOhneArt:
            spanneLesen();
            break;
        case wort:
            wortLesen();
            break;
        case markiert:
            // The attribute code goes in front of the text, and findDescription recognises it
            // there and does not add it a second time.
            info.FText = QChar(char16_t(TA)) + kompaktText(A, false);
            break;
        case kompakt:
            info.FText = kompaktText(A, false);
            break;
        case schlicht:
            info.FText = kompaktText(A, true);
            break;
        case querverweis:
            querverweisLesen();
            break;
        case link:
            linkLesen();
            break;
        case keine:
            break;
        }
        // Takes out the first such pair, whichever routine produced the text. Further pairs stay
        // until findDescription removes them all.
        const QString zusatz = QString(QChar(char16_t(kCodeFormat))) + QChar(char16_t(kZusatzA));
        const qsizetype p = info.FText.indexOf(zusatz);
        if (p >= 0)
            info.FText.remove(p, 2);
    }

private:
    TBawTextObjekt &w;
    const Sicht &s;
    TVerweisInfo &info;
    int P, R, A;
    uint16_t TA;
    bool sechzehn;

    QString text(int von, int bis) const
    {
        // The range runs from von up to but not including bis and is clipped to the text, so a
        // reversed or outlying range gives an empty string.
        QString r;
        for (int i = std::max(von, 0); i < bis && i < s.n(); ++i)
            r += Sicht::alsZeichen(s.c(i));
        return r;
    }

    bool istIndexBuchstabe(int p) const;

    // The characters above 32 (or from 32 with blanks) of the span from von.
    QString kompaktText(int von, bool mitLeer) const
    {
        // First steps over the code that opens the span: two places for kCodeSchrift and
        // kCodeFormat, which carry a parameter, one for other control codes. The length test is
        // needed because a position past the end reads as 0 and would pass for a control code.
        // After that "Joh 3,16" comes out as "Joh3,16", or unchanged with mitLeer.
        QString r;
        int i = von;
        if (s.c(i) == kCodeSchrift || s.c(i) == kCodeFormat)
            i += 2;
        else if (i < s.n() && s.c(i) <= 31)
            ++i;
        for (; i < s.n(); ++i) {
            const uint16_t c = s.c(i);
            if (c <= 31) {
                // In 16-bit text a font code inside the span is skipped with its parameter, one
                // place here and one by the loop. In 8-bit text it ends the span like any other
                // control code.
                if (sechzehn && c == kCodeSchrift) {
                    ++i;
                    continue;
                }
                break;
            }
            if (c > 32 || (mitLeer && c == 32))
                r += Sicht::alsZeichen(c);
        }
        return r;
    }

    void wortLesen()
    {
        // Walks back from R to the start of the word, then forward from that start, using the
        // work's own letter test. If R stands just behind a word, the walk back still finds it;
        // with no letter on either side the text stays empty.
        int i = R;
        while (i > 1 && istIndexBuchstabe(i - 1))
            --i;
        int e = i;
        while (e < s.n() && istIndexBuchstabe(e))
            ++e;
        info.FText = text(i, e);
    }

    void spanneLesen()
    {
        // Tries several forms in a fixed order, and the first that fits wins: a star ahead of R in
        // the same word, a stretch opened by kCodeFormat and '1', a stretch between kCodeAlt25
        // codes, and finally the plain text around R in schritt6.
        int k = R;
        while (k < s.n()) {
            const uint16_t c = s.c(k);
            if (c == ' ' || c == '(' || c == ')' || c == '*')
                break;
            ++k;
        }
        if (k < s.n() && s.c(k) == '*') {
            // A star directly followed by kCodeAuszeichnung has its target right behind it. That
            // target is taken instead of the visible word and typed 'W'.
            if (s.c(k + 1) == kCodeAuszeichnung) {
                QString t;
                for (int i = k + 2; i < s.n(); ++i) {
                    const uint16_t c = s.c(i);
                    if (c >= 32 && c <= 255) {
                        t += Sicht::alsZeichen(c);
                    } else if (c == kCodeFormat && s.c(i + 1) == kZusatzA) {
                        t += Sicht::alsZeichen(c);
                        t += Sicht::alsZeichen(s.c(i + 1));
                        ++i;
                    } else {
                        break;
                    }
                }
                // The order matters: with the quotation mark gone first, a '#' that stood behind
                // it is now at the front and is dropped as well, so "#Abc with a leading quote
                // becomes Abc.
                const qsizetype q = t.indexOf(QLatin1Char('"'));
                if (q >= 0)
                    t.remove(q, 1);
                if (t.startsWith(QLatin1Char('#')))
                    t.remove(0, 1);
                info.FText = t;
                info.VTyp = QLatin1Char('W');
                return;
            }
            // A star without a target marks the word before it. For "Gott*" with R on the 'o', i
            // moves back to the 'G' and k is the star, giving "Gott". If the star stands at R with
            // no word character before it, the range is empty and schritt6 takes over.
            int i = R;
            while (i > 0 && isWordChar(s.c(i - 1)))
                --i;
            if (i < k) {
                info.FText = text(i, k);
                return;
            }
            schritt6();
            return;
        }
        const bool sauber = w.DescIst(tis2Sauber);
        // In a tis2Sauber work these four kinds need a star; without one they end here with an
        // empty text. azStichwort and azBegriff read on.
        if (sauber
            && (info.tc == azStelle || info.tc == azVerweis || info.tc == azInfo
                || info.tc == azMaushand))
            return;
        // Looks back for a '1' marker but not beyond an attribute code, so a marker belonging to
        // an earlier span is not picked up.
        for (int i = R; i >= 1; --i) {
            const uint16_t c = s.c(i);
            if (istAttributCode(c))
                break;
            if (c == kCodeFormat && s.c(i + 1) == '1') {
                int e = i + 2;
                while (e < s.n() && !istAttributCode(s.c(e))
                       && !(s.c(e) == kCodeFormat && s.c(e + 1) == '1'))
                    ++e;
                // The marker stays: the works tell a marked word by it, and
                // normalising the toggles removes it everywhere else.
                info.FText = text(i, e);
                return;
            }
        }
        // Counts the codes between the span's start and R. An odd number means R lies inside an
        // open pair: after one or three codes the text runs from the last of them to the next,
        // after two the pair is already closed and the search goes on.
        int anzahl25 = 0, letzte25 = -1;
        for (int i = A; i < R && i < s.n(); ++i)
            if (s.c(i) == kCodeAlt25) {
                ++anzahl25;
                letzte25 = i;
            }
        if (anzahl25 % 2 == 1) {
            int e = R;
            while (e < s.n() && s.c(e) != kCodeAlt25)
                ++e;
            info.FText = text(letzte25 + 1, e);
            info.VTyp = QLatin1Char('L');
            return;
        }
        if (sauber && info.tc == azVerweis)
            return;
        schritt6();
    }

    void schritt6()
    {
        // The code that opens the span bounds the reference as the verse's
        // start does, so a span after a blank reads like one at the start.
        int I = R;
        while (I > 0 && s.c(I) != ' ' && s.c(I) != '(' && s.c(I) != ')' && !istAttributCode(s.c(I)))
            --I;
        if (s.c(I) == '[') {
            I += 3;
        } else if (s.c(I + 1) == ']') {
            I += 2;
        }
        if (s.c(I) == ']')
            I += 1;
        // The nearest parenthesis at or before I.
        int p = I;
        // If the nearest parenthesis is an opening one, R lies inside it and the whole content is
        // the reference, blanks included: "(Joh 3, 16)" gives "Joh 3, 16" even with R on the "16".
        // A closing one, a missing partner or an empty pair falls through to the plain reading.
        while (p >= 0 && s.c(p) != '(' && s.c(p) != ')')
            --p;
        if (p >= 0 && s.c(p) == '(') {
            int e = p + 1;
            while (e < s.n() && s.c(e) != ')')
                ++e;
            if (e < s.n() && e > p + 1) {
                info.FText = text(p + 1, e);
                return;
            }
        }
        int e = I + 1;
        if (info.tc == azStelle || info.tc == azVerweis) {
            while (e < s.n() && isPassageChar(s.c(e)))
                ++e;
        } else if (info.tc == azStichwort || info.tc == azBegriff) {
            while (e < s.n() && isWordChar(s.c(e)))
                ++e;
        } else {
            return;
        }
        QString t = text(I + 1, e);
        // For terms, a kCodeAlt24 just before the delimiter is kept as the first character of the
        // text.
        if (info.tc == azBegriff && I > 0 && s.c(I - 1) == kCodeAlt24)
            t.prepend(QChar(char16_t(kCodeAlt24)));
        info.FText = t;
    }

    void querverweisLesen()
    {
        // Searches the whole verse for the first sequence kCodeSchrift 'W' 196 kCodeSchrift '0'.
        // References behind it are flagged as Zusatzinfo and taken over raw, codes included.
        int marke = -1;
        for (int i = 0; i + 3 < s.n(); ++i)
            if (s.c(i) == kCodeSchrift && s.c(i + 1) == 'W' && s.c(i + 2) == 196
                && s.c(i + 3) == kCodeSchrift && s.c(i + 4) == '0') {
                marke = i;
                break;
            }
        // The two text widths differ on the edge: 8-bit text accepts a marker that begins exactly
        // at R, 16-bit text only one before it.
        if (marke >= 0 && (sechzehn ? marke < R : marke <= R)) {
            info.Zusatzinfo = true;
            int e = A;
            // The attribute code at A opens the span itself, so only a later one may end it;
            // without the test on e > A the text would be empty.
            while (e < s.n() && s.c(e) != kCodeZeilenende && s.c(e) != kCodeZeilenumbruch
                   && !(e > A && istAttributCode(s.c(e))))
                ++e;
            info.FText = text(A, e);
            return;
        }
        // Such works want the span whole. Text between kCodeSchrift 'x' and kCodeSchrift '0' is
        // left out, and the span's own code at A stays in front, so findDescription finds its key
        // already prefixed.
        if (w.DescIst(tis2ParStGanz)) {
            QString t;
            int ziffern31 = 0;
            bool aus = false;
            for (int i = A; i < s.n(); ++i) {
                const uint16_t c = s.c(i);
                if (c == kCodeZeilenende || c == kCodeZeilenumbruch
                    || (i > A && istAttributCode(c)))
                    break;
                if (c == kCodeSchrift && s.c(i + 1) == 'x') {
                    aus = true;
                    ++i;
                    continue;
                }
                if (c == kCodeSchrift && s.c(i + 1) == '0') {
                    aus = false;
                    ++i;
                    continue;
                }
                if (c == kCodeFormat) {
                    const uint16_t a = s.c(i + 1);
                    if (a == 167 || a == 172 || a == 222)
                        break;
                    // The first format code with a digit from 0 to 7 is copied into the text, the
                    // second ends it. A stretch opened by '1' and closed by another '1' thus keeps
                    // its opening marker and stops before the closing one.
                    if (a >= '0' && a <= '7' && ++ziffern31 == 2)
                        break;
                }
                if (!aus)
                    t += Sicht::alsZeichen(c);
            }
            info.FText = t;
            return;
        }
        int i = A;
        while (i < s.n() && (s.c(i) == kCodeVerweis || s.c(i) == ' '))
            ++i;
        // Skips a short label before the reference, of one or two characters and a parenthesis:
        // "a) Joh 3,16" continues behind the "a)", "12) Joh 3,16" behind the "12)". The tests for
        // 32 and above keep control codes from being taken for a label.
        if (s.c(i + 1) == ')' && s.c(i) >= 32)
            i += 2;
        else if (s.c(i + 2) == ')' && s.c(i) >= 32 && s.c(i + 1) >= 32)
            i += 3;
        else if (s.c(i) == '(') {
            int e = i + 1;
            while (e < s.n() && s.c(e) != ')')
                ++e;
            // A leading parenthesis is skipped only if something follows it on the line. Standing
            // alone before a line break or the end of the text, it is the reference itself and is
            // kept.
            if (e < s.n() && s.c(e + 1) != kCodeZeilenumbruch && s.c(e + 1) != 0)
                i = e + 1;
        }
        QString t;
        if (s.c(i) == kCodeSchrift || s.c(i) == kCodeFormat) {
            const uint16_t a = s.c(i + 1);
            t += Sicht::alsZeichen(s.c(i));
            if (s.c(i) == kCodeFormat && (a == 167 || a == 172 || a == 222)) {
                info.FText = t;
                return;
            }
            i += 2;
        }
        for (; i < s.n() && s.c(i) > 31; ++i)
            t += Sicht::alsZeichen(s.c(i));
        info.FText = t;
    }

    void linkLesen()
    {
        int start = A;
        while (start < s.n() && s.c(start) <= 31)
            ++start;
        // A colon normally ends the link text, so "Text: notes.txt" with R in the file name gives
        // "notes.txt". After an arrow the colon may be part of the target and must not cut it.
        const bool pfeil = s.c(start) == '-' && s.c(start + 1) == '>';
        const auto ende = [&](uint16_t c) {
            return c <= 31 || c == '(' || c == ')' || c == '|' || (!pfeil && c == ':');
        };
        int i = R;
        while (i > 0 && !ende(s.c(i - 1)))
            --i;
        int e = R;
        while (e < s.n() && !ende(s.c(e)))
            ++e;
        QString t = text(i, e).trimmed();
        if (t.startsWith(QLatin1String("->"))) {
            info.VTyp = QChar(char16_t(100));
            t.remove(0, 3);
        } else if (t.startsWith(QLatin1Char('>'))) {
            t.remove(0, 1);
            info.VTyp = QChar(char16_t(100));
        } else {
            TDateiArt art;
            // Without an arrow the file extension decides: type 100 is set only for a kind flagged
            // kDateiArtBekannt, otherwise VTyp stays as it was.
            DateiArtAnhandExtension(t, art);
            if (art.Flags & kDateiArtBekannt)
                info.VTyp = QChar(char16_t(100));
        }
        info.FText = t;
    }
};

// Each buffer type needs its own letter test in the work. Both specialisations must stand before
// the first code that instantiates the reader, which is HoleVerweisGenerisch and its 16-bit twin
// below.
template<> bool ReferenceReader<AnsiView>::istIndexBuchstabe(int p) const
{
    return w.BawBuchstIstZeichen(s.t, p);
}

template<> bool ReferenceReader<UnicodeView>::istIndexBuchstabe(int p) const
{
    return w.BawBuchstIstZeichenU(s.t, p);
}

void cleanKeyword(TVerweisInfo &info, int32_t bibNr, bool sechzehn)
{
    // For these work numbers the keyword keeps its punctuation and digits and loses only its first
    // quotation mark; 369 counts only in 16-bit text.
    if (bibNr == 80 || bibNr == 115 || bibNr == 125 || (sechzehn && bibNr == 369)) {
        const qsizetype q = info.FText.indexOf(QLatin1Char('"'));
        if (q >= 0)
            info.FText.remove(q, 1);
        return;
    }
    QString t;
    for (QChar ch : info.FText) {
        uint16_t c = ch.unicode();
        // The 8-bit reader's text is bytes of the code page: its letters
        // from 128 to 159 stay letters.
        uint8_t b = 0;
        // The test must see the byte, not the Unicode value. In code page 1252, for example, "Š"
        // is byte 138 and passes, while its Unicode value 352 lies above 255 and would turn it
        // into a blank.
        if (!sechzehn && unicodeCharToAnsi(ch.unicode(), b))
            c = b;
        t += isWordChar(c) ? ch : QLatin1Char(' ');
    }
    // Runs of blanks shrink to one and a leading blank goes, while a trailing one stays: "Gott,
    // (Vater)" becomes "Gott Vater " with one blank at the end.
    QString r;
    for (QChar ch : t)
        if (!(ch == QLatin1Char(' ') && r.endsWith(QLatin1Char(' '))))
            r += ch;
    if (r.startsWith(QLatin1Char(' ')))
        r.remove(0, 1);
    info.FText = r;
}

// Takes the following character too, because kCodeFormat ends a span only with certain parameters;
// at the end of the text the caller passes 0 for it.
bool isSpanEnd(uint16_t c, uint16_t next)
{
    if (istAttributCode(c) || c == kCodeZeilenumbruch)
        return true;
    return c == kCodeFormat && (next == '1' || next == 167 || next == 172 || next == 222);
}

} // namespace

void TBawTextObjekt::HoleVerweisGenerisch(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                          int A, char TA)
{
    // TA goes through uint8_t so that a code from 128 up does not turn into a huge 16-bit value
    // where char is signed.
    AnsiView s{Daten};
    ReferenceReader<AnsiView>(*this, s, Info, P, R, A, uint8_t(TA), false).lesen();
}

void TBawTextObjekt::HoleVerweisGenerischU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R,
                                           int A, char16_t TA)
{
    UnicodeView s{Daten};
    ReferenceReader<UnicodeView>(*this, s, Info, P, R, A, TA, true).lesen();
}

void TBawTextObjekt::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                   char TA)
{
    // Plain reading with no description lookup, unlike the HoleVerweisText2 group.
    HoleVerweisGenerisch(Daten, Info, P, R, A, TA);
}

void TBawTextObjekt::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char16_t TA)
{
    HoleVerweisGenerischU(Daten, Info, P, R, A, TA);
}

void TBawTextObjekt::Umkodieren(TTextAnsi &Dst, const TTextAnsi &Src)
{
    // Turns the one-character codes for underline, italic and bold into kCodeFormat plus 'u', 'i'
    // or 'b', so the lookup meets a single form. Dst is emptied first and must therefore be a
    // different buffer from Src. Each conversion lengthens the text by one, which shifts all later
    // positions.
    Dst.Leeren();
    for (int i = 0; i < Src.Laenge; ++i) {
        const char c = Src.Puffer[size_t(i)];
        if (c == char(kCodeUnterstrichAlt) || c == char(kCodeKursiv) || c == char(kCodeFett)) {
            Dst.ZeichenAnhaengen(char(kCodeFormat));
            Dst.ZeichenAnhaengen(c == char(kCodeUnterstrichAlt) ? 'u'
                                 : c == char(kCodeKursiv)       ? 'i'
                                                                : 'b');
        } else {
            Dst.ZeichenAnhaengen(c);
        }
    }
}

void TBawTextObjekt::UmkodierenU(TTextUni &Dst, const TTextUni &Src)
{
    Dst.Leeren();
    for (int i = 0; i < Src.Laenge; ++i) {
        const char16_t c = Src.Puffer[size_t(i)];
        if (c == kCodeUnterstrichAlt || c == kCodeKursiv || c == kCodeFett) {
            Dst.ZeichenAnhaengen(kCodeFormat);
            Dst.ZeichenAnhaengen(char16_t(c == kCodeUnterstrichAlt ? 'u'
                                          : c == kCodeKursiv       ? 'i'
                                                                   : 'b'));
        } else {
            Dst.ZeichenAnhaengen(c);
        }
    }
}

namespace {

// Description lookup on the converted verse (as 16-bit text).
void findDescription(TBawTextObjekt &w, TVerweisInfo &Info, const QString &vers, int P, int A,
                     uint16_t TA, bool mit15, bool mit15AusserStern, bool sechzehn)
{
    // Finds the reference's own text in the converted verse, goes on to the end of that span and
    // takes what stands behind kCodeAuszeichnung as the real target. If the key does not occur,
    // the text read before remains, and the clean-up at the end still applies.
    const QString zusatz = QString(QChar(char16_t(kCodeFormat))) + QChar(char16_t(kZusatzA));
    Info.FText.remove(zusatz);
    // Only the search key is limited to 250 characters; FText keeps its full length.
    QString key = Info.FText.left(250);
    const QChar ta = QChar(char16_t(TA));
    const QString c31eins = QString(QChar(char16_t(kCodeFormat))) + QLatin1Char('1');
    // The span's code in front keeps the same words in running text from matching. It is left off
    // when the key ends in a star, already starts with the code, or, for code 4, starts with the
    // '1' marker.
    if (!key.endsWith(QLatin1Char('*')) && !key.startsWith(ta)
        && !(TA == 4 && key.startsWith(c31eins)))
        key.prepend(ta);
    // A bare star would match the first star of the verse, so the four characters before the span
    // are added to tell them apart: with A at 20 the key is characters 16 to 19 and the star.
    const bool stern = key == QLatin1String("*");
    if (stern && A > 4)
        key = vers.mid(A - 4, 4) + key;
    // With this code at its end the key matches only where a description follows at once, and
    // earlier mentions without one are passed over.
    if (mit15 || (mit15AusserStern && !stern))
        key += QChar(char16_t(kCodeAuszeichnung));
    const qsizetype f = vers.indexOf(key);
    if (f >= 0) {
        qsizetype i = f + key.size();
        if (!key.endsWith(QChar(char16_t(kCodeAuszeichnung)))) {
            while (i < vers.size()) {
                const uint16_t c = vers[i].unicode();
                const uint16_t n = i + 1 < vers.size() ? vers[i + 1].unicode() : 0;
                if (isSpanEnd(c, n)) {
                    if (c == kCodeFormat && n == '1')
                        i += 2;
                    else if (c == kCodeVerweis && n == '*')
                        i += 2;
                    break;
                }
                ++i;
            }
        } else {
            // The key already contains the code, so i steps back onto it and the test below serves
            // both cases.
            --i;
        }
        if (i < vers.size() && vers[i].unicode() == kCodeAuszeichnung) {
            qsizetype e = i + 1;
            while (e < vers.size() && !istAttributCode(vers[e].unicode())
                   && vers[e].unicode() != kCodeZeilenumbruch)
                ++e;
            const QString beschreibung = vers.mid(i + 1, e - i - 1);
            // Saved before the call that may change FText, because the "<t>" placeholder is filled
            // from it: "Abraham" read and "siehe <t>" as the new text give "siehe Abraham".
            Info.Beschreibung = Info.FText;
            Info.Beschreibung.remove(c31eins);
            if (!Info.SetzeFTextMitTyp(beschreibung)) {
                cleanKeyword(Info, w.BibNr, sechzehn);
                Info.VTyp = QChar(char16_t(90));
            }
            Info.FText.replace(QLatin1String("<t>"), Info.Beschreibung);
        } else if (w.DescIst(tis2FremdParSt) && TA == 4) {
            // The reference was found but carries no description, which in a tis2FremdParSt work
            // gives it type 'B'.
            Info.VTyp = QLatin1Char('B');
        }
    }
    // Dashes become hyphens whether or not a description was found, so "3,16–18" goes on as
    // "3,16-18".
    Info.FText.replace(QChar(0x2013), QLatin1Char('-'));
    Info.FText.replace(QChar(ansiCharToUnicode(0x96)), QLatin1Char('-'));
    // Applies only while no other type has been set, and ".BMP" must be in capitals. With P above
    // 0 the name is cut out of its parentheses: "Karte (X.BMP)" gives "X.BMP".
    if (TA == 4 && (Info.VTyp.isNull() || Info.VTyp == QLatin1Char('B'))
        && Info.FText.contains(QLatin1String(".BMP"))) {
        if (P > 0) {
            QString t = Info.FText;
            const qsizetype a = t.indexOf(QLatin1Char('('));
            if (a >= 0)
                t = t.mid(a + 1);
            const qsizetype e = t.indexOf(QLatin1Char(')'));
            if (e >= 0)
                t = t.left(e);
            Info.FText = t;
        }
        Info.VTyp = QLatin1Char('D');
    }
}

// HoleVerweisText2 and HoleVerweisText2b: the 8-bit reader, then the
// description lookup; with `keyWith15` the key ends in code 15 unless it is "*".
void ansiReferenceText(TBawTextObjekt &w, const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                       int A, char TA, bool keyWith15)
{
    w.HoleVerweisGenerisch(Daten, Info, P, R, A, TA);
    const uint8_t ta = uint8_t(TA);
    // Links (13) are complete after reading, and an empty text would have nothing to search for.
    if (ta == 13 || Info.FText.isEmpty())
        return;
    // Here the span is itself the keyword, so it is cleaned and typed directly without loading the
    // verse.
    if (ta == 15) {
        cleanKeyword(Info, w.BibNr, false);
        Info.VTyp = QChar(char16_t(90));
        return;
    }
    auto vers = std::make_unique<TTextAnsi>();
    auto konv = std::make_unique<TTextAnsi>();
    // The verse is loaded afresh from Info.St and not searched in Daten, so the caller must have
    // set Info.St.
    w.HoleStelleInhaltEinzelZA(*vers, Info.St, true);
    TBawTextObjekt::Umkodieren(*konv, *vers);
    findDescription(w, Info, ansiToUnicode(konv->Text()), P, A, ta, false, keyWith15, false);
}

} // namespace

void TBawTextObjekt::HoleVerweisText2(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    // The key carries no code 15, so a description may also follow after more text up to the end
    // of the span.
    ansiReferenceText(*this, Daten, Info, P, R, A, TA, false);
}

void TBawTextObjekt::HoleVerweisText2b(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    ansiReferenceText(*this, Daten, Info, P, R, A, TA, true);
}

void TBawTextObjekt::HoleVerweisText2U(const TTextUni &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char16_t TA)
{
    // Same order as the 8-bit path, but the key always gets code 15 at its end, even for a bare
    // star.
    HoleVerweisGenerischU(Daten, Info, P, R, A, TA);
    if (TA == 13 || Info.FText.isEmpty())
        return;
    if (TA == 15) {
        cleanKeyword(Info, BibNr, true);
        Info.VTyp = QChar(char16_t(90));
        return;
    }
    auto vers = std::make_unique<TTextUni>();
    auto konv = std::make_unique<TTextUni>();
    HoleStelleInhaltEinzelZU(*vers, Info.St, true);
    UmkodierenU(*konv, *vers);
    findDescription(*this, Info, konv->AlsString(), P, A, TA, true, false, true);
}
