/*
 * Turns passage texts with embedded control codes into RTF or plain text and joins them into one
 * document for a result list. HoleAlles first fixes template, work flags and presentation in the
 * object; BereichHolen then steps through each range, and StelleHolen picks RTF, plain text or an
 * export link per passage. Verses and headings in RTF each go through a fresh RtfWriter, so font
 * and paragraph state never passes from one piece to the next. The document head and closing brace
 * are added once at the end. Errors travel as the pending error number: running out of text is
 * cleared, others end the run with an empty result.
 */
#include "bibhandler/export/rtf_export.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/passage_helpers.h"
#include "core/code_pages.h"
#include "bibhandler/display/rtl_wrapping.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <array>

namespace {

constexpr uint32_t kArtenWortnummern = 512; // kind 10, word reference numbers

// These four count as marks only as the argument after kCodeFormat. Standing alone in a text they
// are ordinary characters and are printed by zeichen().
constexpr char16_t kAbsatzZeichen = u'\u00A7';  // §
constexpr char16_t kBlockEndeBlank = u'\u00AC'; // ¬
constexpr char16_t kBlockEnde = u'\u00DE';      // Þ
constexpr char16_t kNormalLage = u'\u00B1';     // ±

// The fonts of the script letters of code 30.
int fontForChar(char16_t c)
{
    // Case matters: G is font 29 but g is 31. The result 0 means "no such letter" and makes code()
    // leave the font as it is; it cannot clash with a real entry, since the script fonts start at
    // 21.
    switch (c) {
    case u'1':
        return 21;
    case u'2':
        return 22;
    case u'3':
        return 23;
    case u'4':
        return 24;
    case u'6':
        return 26;
    case u'7':
        return 27;
    case u'8':
        return 28;
    case u'9':
    case u'G':
        return 29;
    case u'H':
        return 30;
    case u'g':
        return 31;
    case u'X':
        return 32;
    case u'h':
        return 33;
    case u'T':
        return 34;
    case u'x':
        return 35;
    case u'W':
        return 36;
    case u'S':
        return 37;
    case u'L':
        return 38;
    default:
        return 0;
    }
}

// Name is raw RTF and may begin with control words, so RtfKopf writes it without rtfLiteral, which
// would escape the backslashes. A new name must therefore be valid RTF already.
struct FixedFont {
    int Nr;
    const char *Name;
};

// The numbers must agree with the results of fontForChar and stay above 20, because 1 to 20 are
// the fonts of the style kinds.
const std::array<FixedFont, 19> kFesteSchriften = {{
    {21, "\\froman\\fcharset2\\fprq2{\\*\\panose 02020500000000000000}QUORVIN Griechisch"},
    {22, "\\froman\\fcharset2\\fprq2{\\*\\panose 02020500000000000000}QUORVIN Umschrift"},
    {23, "Courier New"},
    {24, "FrakturaSpecial"},
    {25, "Baltic"},
    {26, "OlbGrk"},
    {27, "OlbHeb"},
    {28, "PetersburgCTT"},
    {29, "\\fnil\\fcharset2\\fprq2 SIL Galatia"},
    {30, "\\fnil\\fcharset2\\fprq2 SIL Ezra"},
    {31, "\\fnil\\fcharset2\\fprq2 SIL Greek Trans"},
    {32, "\\fnil\\fcharset2\\fprq2 SIL Galatia Extras"},
    {33, "\\fnil\\fcharset2\\fprq2 SIL Heb Trans"},
    {34, "\\froman\\fcharset0\\fprq2{\\*\\panose 02020500000000000000}TranscriptTimes"},
    {35, "Vesk-Sp1"},
    {36, "Wingdings"},
    {37, "SBL Greek Greek"},
    {38, "Leipzig Fraktur"},
    {80, "Cambria Math"},
}};

// Writes the low byte only, so callers pass values up to 255: § (0xA7) becomes \'A7.
void appendHex(QString &out, char16_t c)
{
    static const char *ziffern = "0123456789ABCDEF";
    out += QLatin1String("\\'");
    out += QChar(ziffern[(c >> 4) & 0xF]);
    out += QChar(ziffern[c & 0xF]);
}

// A font name or other literal text of the head, escaped like verse text.
QString rtfLiteral(const QString &s)
{
    // Control characters below 32 are dropped. The name "Ä{" comes out as \'C4\{, so a brace in a
    // font name cannot close the font table early.
    QString out;
    for (QChar ch : s) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += ch;
        } else if (c > 255) {
            out += QStringLiteral("\\u%1?").arg(uint32_t(c));
        } else if (c > 127) {
            appendHex(out, c);
        } else if (c >= 32) {
            out += ch;
        }
    }
    return out;
}

// In plain text TextNachText sets the text of these styles in square brackets.
bool isBracketStyle(int s) { return s == 3 || s == 5 || s == 10 || s == 11; }

// One display text to RTF.
class RtfWriter {
public:
    explicit RtfWriter(const TRtfOptionen &o) : O(o) {}

    // Meant for one call per object: the output and the style state are members and are not reset
    // here.
    QString konvertiere(QStringView t)
    {
        const qsizetype n = t.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = t[i].unicode();
            // At the end of the text the argument reads as 0, which matches no font letter and no
            // format mark, so a trailing code writes nothing.
            const char16_t next = i + 1 < n ? t[i + 1].unicode() : 0;
            // The kind the character belongs to: a style code starts its own.
            if (istAttributCode(c))
                maske = 1u << (c - 1);
            else if (c == kCodeZeilenende)
                maske = 1;
            // Font and format codes are followed by one argument character. It has to be skipped
            // together with its code, also in hidden text, or it would be printed as a letter.
            const bool mitArgument = (c == kCodeSchrift || c == kCodeFormat) && i + 1 < n;
            // Style code n stands for bit n-1, so style 3 is shown when Arten contains 4. The §
            // mark passes even in a hidden kind, because the paragraph state depends on it.
            const bool sichtbar = (maske & O.Arten) != 0
                                  || (c == kCodeFormat && next == kAbsatzZeichen);
            if (!sichtbar) {
                if (mitArgument)
                    ++i;
                continue;
            }
            if (c < 32) {
                code(c, next);
                if (mitArgument)
                    ++i;
            } else if (QChar::isHighSurrogate(c) && QChar::isLowSurrogate(next)) {
                if (QChar::surrogateToUcs4(c, next) == 0x1D510) {
                    text(QStringLiteral("{\\f24 M}"));
                } else {
                    text(QStringLiteral("\\u%1?\\u%2?").arg(uint32_t(c)).arg(uint32_t(next)));
                }
                ++i;
            } else {
                zeichen(c);
            }
        }
        // A paragraph opened by § and not ended by a line break or a block end is closed here, so
        // that the next piece starts in a new one.
        if (absatzOffen && !absatzZu)
            out += kRtfAbsatzEnde;
        return out;
    }

private:
    // Text that a reader must not take as part of a control word before it.
    void text(const QString &s)
    {
        // The empty group ends an open control word. Without it, the text "5" after \sa240 would
        // be read as \sa2405.
        if (trennen)
            out += QLatin1String("{}");
        trennen = false;
        out += s;
        textGeschrieben = true;
        letztes = s.isEmpty() ? letztes : s.back().unicode();
    }
    // Pass offen = true when s ends in a control word without a delimiter; text() then puts "{}"
    // in front of the next characters.
    void steuer(const QString &s, bool offen = false)
    {
        out += s;
        trennen = offen;
    }
    // Writing nothing for the current font keeps runs of equal font codes from swelling the
    // output. It relies on aktFont being kept in step with each \f that is written, also in
    // stil().
    void font(int f)
    {
        if (f == aktFont)
            return;
        steuer(QStringLiteral("\\f%1{}").arg(f));
        aktFont = f;
    }
    // A toggle: the first call writes \b, the next \b0. The flag has to match what the reader has
    // in force, which is why stil() sets it anew.
    void attribut(bool &an, const char *wort)
    {
        an = !an;
        steuer(QStringLiteral("{}\\%1%2{}")
                   .arg(QLatin1String(wort), an ? QString() : QStringLiteral("0")));
    }

    // Starts a style from scratch. \pard\plain clears all paragraph and character formatting, so
    // the font, colour, bold and underline of the style are written again and the members are set
    // to match.
    void stil(int n)
    {
        const TSchriftTA s = RtfStilSchrift(O.Darstellung, n);
        steuer(QStringLiteral("\r\n\\pard\\plain{}"));
        // \fs counts half-points, so a height of 12 becomes \fs24. Font and colour both carry the
        // style number, as RtfKopf lays out its two tables in that order.
        steuer(QStringLiteral("\\f%1\\fs%2\\cf%1{}").arg(n).arg(2 * int64_t(s.Hoehe)));
        aktFont = n;
        aktStil = n;
        fett = s.Fett != 0;
        kursiv = false;
        unterstrichen = s.Line != 0;
        if (fett)
            steuer(QStringLiteral("\\b{}"));
        if (unterstrichen)
            steuer(QStringLiteral("\\ul{}"));
        if (s.Versatz > 0)
            steuer(QStringLiteral("\\up%1 ").arg(2 * int64_t(s.Versatz)));
        // The new style is back in its own font, so a following script letter must count as a
        // change even if it was the last one in use.
        schrift = u'0';
    }

    void absatzEnde() { steuer(kRtfAbsatzEnde); }

    void code(char16_t c, char16_t next)
    {
        if (istAttributCode(c)) {
            stil(c);
            return;
        }
        switch (c) {
        case kCodeTabulator:
            steuer(QStringLiteral("\\tx284\\tab{}"));
            break;
        case kCodeZeilenende:
            steuer(QStringLiteral("\\brdrb\\brdrs\\par{}\\pard"), true);
            break;
        case kCodeUnterstrichAlt:
            attribut(unterstrichen, "ul");
            break;
        case kCodeKursiv:
            attribut(kursiv, "i");
            break;
        case kCodeFett:
            attribut(fett, "b");
            break;
        case kCodeAlt24:
            font(aktStil);
            break;
        case kCodeZeilenumbruch:
            // A break ends the paragraph only when text came before it, so empty lines vanish and
            // a break right after Þ does not end it twice. Style 12 is exempt: StelleAlsRtf and
            // HoleAlles send a lone break in it to force a paragraph end.
            if (textGeschrieben || aktStil == 12)
                absatzEnde();
            absatzZu = true;
            textGeschrieben = false;
            break;
        case kCodeSchrift:
            // A repeated letter writes nothing. 0 and 5 lead back to the font of the style, and an
            // unknown letter changes neither the font nor the remembered letter.
            if (next != schrift) {
                if (next == u'0' || next == u'5') {
                    font(aktStil);
                    schrift = next;
                } else if (const int f = fontForChar(next)) {
                    font(f);
                    schrift = next;
                }
            }
            break;
        case kCodeFormat:
            format(next);
            break;
        default:
            break;
        }
    }

    void format(char16_t a)
    {
        switch (a) {
        case u'+':
            steuer(QStringLiteral("\\up14{}"));
            break;
        case u'-':
            steuer(QStringLiteral("\\up-14{}"));
            break;
        case kNormalLage:
            steuer(QStringLiteral("\\up0{}"));
            break;
        case u'b':
            attribut(fett, "b");
            break;
        case u'i':
            attribut(kursiv, "i");
            break;
        case u'u':
            if (!O.Unterstreichungausblenden)
                attribut(unterstrichen, "ul");
            break;
        case u'~':
            // The unit is the twip, 1/1440 inch, so 567 is about one centimetre.
            steuer(QStringLiteral("\\li567{}"));
            break;
        case kAbsatzZeichen:
            // Left without a delimiter on purpose of the search in BereichHolen, which looks for
            // \sa240 directly after a paragraph end; text() supplies the "{}" later.
            steuer(QStringLiteral("\\sa240"), true);
            absatzOffen = true;
            absatzZu = false;
            break;
        case kBlockEndeBlank:
            // The blank parts this block from the next text. It is left out inside a paragraph
            // opened by § and where the last written character is a blank already.
            if (!absatzOffen && letztes != u' ')
                text(QStringLiteral(" "));
            absatzOffen = false;
            break;
        case kBlockEnde:
            // Clearing textGeschrieben keeps a line break that follows from ending the same
            // paragraph again.
            if (textGeschrieben) {
                absatzEnde();
                absatzZu = true;
                textGeschrieben = false;
            }
            absatzOffen = false;
            break;
        default:
            break;
        }
    }

    void zeichen(char16_t c)
    {
        if (c == u' ') {
            // In the fonts of 9 and G a plain blank is taken from font 1, after which the former
            // font is restored. Bold, italic or underlined blanks stay in the script font.
            if ((schrift == u'9' || schrift == u'G') && !fett && !kursiv && !unterstrichen) {
                const int f = aktFont;
                font(1);
                text(QStringLiteral(" "));
                font(f);
            } else {
                text(QStringLiteral(" "));
            }
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            text(QString(u'\\') + QChar(c));
        } else if (c < 128) {
            text(QString(QChar(c)));
        } else if (c > 255 || O.Unicode) {
            text(QStringLiteral("\\u%1?").arg(uint32_t(c)));
        } else {
            QString h;
            appendHex(h, c);
            text(h);
        }
    }

    // Held by reference, so the options must outlive the writer. In TextNachRtf they do, even when
    // the caller passes a temporary from optionen().
    const TRtfOptionen &O;
    QString out;
    uint32_t maske = 1;
    // No real font number, so the first font change is written whatever it is.
    int aktFont = -1;
    int aktStil = 1;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    char16_t schrift = u'0';
    bool textGeschrieben = false;
    bool absatzOffen = false;
    bool absatzZu = false;
    bool trennen = false; // the last control word has no delimiter yet
    char16_t letztes = 0;
};

void replaceUntilNone(QString &s, const QString &was, const QString &durch)
{
    // One replacement can create the next match, hence the rounds. The loop also stops when a
    // round leaves the length unchanged; durch must be shorter than was, so that each round
    // shrinks the text.
    for (;;) {
        const qsizetype vorher = s.size();
        s.replace(was, durch);
        if (s.size() == vorher || !s.contains(was))
            break;
    }
}

bool endsWithBlockEnd(const TTextUni &b)
{
    // Looks for the pair of format code and § at the very end or just before the last two
    // characters. With 10 characters these are positions 8 and 6; the minimum of 5 keeps both
    // indexes in range.
    const int n = b.Laenge;
    auto paarAn = [&](int i) {
        return b.Puffer[size_t(i)] == kCodeFormat && b.Puffer[size_t(i + 1)] == kAbsatzZeichen;
    };
    return n >= 5 && (paarAn(n - 2) || paarAn(n - 4));
}

} // namespace

TSchriftTA RtfStilSchrift(const TDarstellung *Darstellung, int n)
{
    // A missing presentation or a number outside 1 to 20 gives an empty entry. Valid styles lie at
    // indexes 28 to 47 of SchriftenTA.
    if (!Darstellung || n < 1 || n > 20)
        return {};
    return Darstellung->SchriftenTA[size_t(n + 27)];
}

QString RtfKopf(const TDarstellung *Darstellung)
{
    // The outer brace opened here stays open until kRtfEnde closes it, so the result is not a
    // complete document by itself.
    QString s = QStringLiteral("{\\rtf1\\ansi\\deff0\\deflang1024\r\n\r\n{\\fonttbl\r\n");
    for (int n = 1; n <= 20; ++n)
        s += QStringLiteral("{\\f%1{}%2;}\r\n")
                 .arg(n)
                 .arg(rtfLiteral(RtfStilSchrift(Darstellung, n).Name));
    for (const FixedFont &f : kFesteSchriften)
        s += QStringLiteral("{\\f%1{}%2;}\r\n").arg(f.Nr).arg(QLatin1String(f.Name));
    // The lone semicolon is entry 0, the reader's automatic colour. It shifts the list so that
    // \cf1 is the colour of style 1.
    s += QStringLiteral("}\r\n{\\colortbl;\r\n");
    for (int n = 1; n <= 20; ++n) {
        const uint32_t c = RtfStilSchrift(Darstellung, n).Farbe;
        // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
        s += QStringLiteral("\\red%1\\green%2\\blue%3;\r\n")
                 .arg(c & 0xFF)
                 .arg((c >> 8) & 0xFF)
                 .arg((c >> 16) & 0xFF);
    }
    s += QStringLiteral("}\r\n");
    return s;
}

QString TextNachRtf(QStringView Text, const TRtfOptionen &Optionen)
{
    RtfWriter w(Optionen);
    return w.konvertiere(Text);
}

QString TextNachText(QStringView t, uint32_t Arten)
{
    QString out;
    uint32_t maske = 1;
    int stil = 1; // the last style code whose kind is shown or not
    bool stilSichtbar = true;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i].unicode();
        const char16_t next = i + 1 < n ? t[i + 1].unicode() : 0;
        if (istAttributCode(c)) {
            maske = 1u << (c - 1);
            const bool sichtbar = (maske & Arten) != 0;
            // A repeated code of the same style neither closes nor opens a bracket, so text split
            // into several runs stays in one pair.
            if (c != stil) {
                // The closing bracket belongs to the style just left and is skipped when the
                // second-last character is one already, as in "...] ".
                if (isBracketStyle(stil) && stilSichtbar
                    && !(out.size() >= 2 && out[out.size() - 2] == u']'))
                    out += u']';
                // No bracket is added when the text brings its own.
                if (isBracketStyle(c) && sichtbar && next != u'[')
                    out += u'[';
            }
            stil = c;
            stilSichtbar = sichtbar;
            continue;
        }
        if (c == kCodeZeilenende)
            maske = 1;
        const bool mitArgument = (c == kCodeSchrift || c == kCodeFormat) && i + 1 < n;
        if ((maske & Arten) == 0) {
            if (mitArgument)
                ++i;
            continue;
        }
        switch (c) {
        case kCodeTabulator:
            out += u'\t';
            break;
        case kCodeZeilenende:
            out += QStringLiteral("\r\n") + QString(50, u'-') + QStringLiteral("\r\n");
            break;
        case kCodeZeilenumbruch:
            out += QStringLiteral("\r\n");
            break;
        case kCodeFormat:
            if (next == u'~')
                out += QStringLiteral("     ");
            else if (next == kBlockEndeBlank) {
                if (!out.endsWith(u' '))
                    out += u' ';
            } else if (next == kBlockEnde)
                out += QStringLiteral("\r\n");
            break;
        default:
            if (c >= 32)
                out += QChar(c);
            break;
        }
        if (mitArgument)
            ++i;
    }
    return out;
}

// --- TRtfGetObj ------------------------------------------------------------------------

TRtfGetObj::TRtfGetObj() { VText.Init(); }

TRtfGetObj::~TRtfGetObj() = default;

TRtfOptionen TRtfGetObj::optionen() const
{
    // A snapshot of the current members, so HoleAlles has to set the template, presentation and
    // flags before the first conversion.
    TRtfOptionen o;
    o.Darstellung = Darstellung;
    o.Arten = FStil.Arten;
    o.Unicode = FUnicode;
    o.Unterstreichungausblenden = Unterstreichungausblenden;
    return o;
}

QString TRtfGetObj::InStil12(const QString &S) const
{
    // Plain text is returned unchanged. In RTF the style code goes in front, and the result is
    // empty if the template does not show that kind.
    if (!FRtf)
        return S;
    QString t;
    t += QChar(char16_t(kArtZusatz));
    t += S;
    return TextNachRtf(t, optionen());
}

QString TRtfGetObj::StellenangabeText(TOperatorenStellenListe &SL, uint8_t U)
{
    TBibHandler *h = GlobalBibHandler;
    QString s;
    if ((FStil.Vers & kVersAusgabe) && h)
        s = h->HoleKompname(U) + QStringLiteral(": ");
    if (h)
        s += h->Stellenliste2StellenangabeKurz(SL);
    const bool klammern = FStil.Vers & kVersKlammern;
    if (klammern)
        s = FStil.AngabeVorne + s + FStil.AngabeHinten;
    // In RTF the break is still a control code here, as InStil12 converts the whole text below.
    // Without break and brackets, a blank separates the reference from what follows.
    if (!(FStil.Vers & kVersOhneUmbruch))
        s += FRtf ? QString(QChar(kCodeZeilenumbruch)) : QStringLiteral("\r\n");
    else if (!klammern)
        s += u' ';
    return InStil12(s);
}

QString TRtfGetObj::StelleAlsText(const TStelle &St)
{
    QString out;
    InitMitEinerStelle(St, FStil);
    IstFuerTransfer = true;
    for (;;) {
        bool weiter = false;
        GetTextV(weiter);
        if (HoleFehler() != 0 || weiter)
            break;
        out += TextNachText(RohDaten.Text(), FStil.Arten);
        RohDaten.Leeren();
        // The fetcher would walk on through the work: one passage is enough.
        break;
    }
    // The separator is added even when the passage gave no text.
    out += (FStil.Vers & kVersAbsaetze) ? QStringLiteral(" ") : QStringLiteral("\r\n");
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
    out.replace(QStringLiteral("  "), QStringLiteral(" "));
    return out;
}

QString TRtfGetObj::StelleAlsRtf(const TStelle &St, bool &ImAbsatz)
{
    ImAbsatz = false;
    InitMitEinerStelle(St, FStil);
    IstFuerTransfer = true;
    bool weiter = false;
    GetTextV(weiter);
    // The error stays pending on this path; BereichHolen clears it if it only means that the
    // passage has no text.
    if (HoleFehler() != 0)
        return {};
    // 50 is the width when no configuration is loaded. The wrapping works on the text with its
    // control codes and so has to come before the conversion to RTF.
    int32_t breite = 50;
    if (GlobalState.FKfg)
        breite = GlobalState.FKfg->GetInt(kiHebraeischBreite);
    VText.SetzeString(RohDaten.AlsString());
    RechtsLinksUmbrechen(VText, breite);
    // In a work with paragraphs the text itself decides where they end, and ImAbsatz tells the
    // caller that the next passage continues on the same line.
    if (HatAbsaetze && (FStil.Vers & kVersAbsaetze)) {
        ImAbsatz = !endsWithBlockEnd(VText);
    } else {
        // Otherwise each passage becomes its own paragraph. The break is put in style 12 because
        // the writer ends a paragraph there even if no text came before.
        VText.ZeichenAnhaengen(char16_t(kArtZusatz));
        VText.ZeichenAnhaengen(kCodeZeilenumbruch);
    }
    QString r = TextNachRtf(VText.Text(), optionen());
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
    // \pard would undo the indent just set, so it is removed when a style starts right after it.
    replaceUntilNone(r, QStringLiteral("\\li567{}\r\n\\pard\\plain"), QStringLiteral("\\li567{}"));
    return r;
}

QString TRtfGetObj::StelleHolen(const TStelle &St, bool &ImAbsatz)
{
    ImAbsatz = false;
    if (FSI.contains(QStringLiteral("BS:"))) {
        TBibHandler *h = GlobalBibHandler;
        if (!h)
            return {};
        auto vers = std::make_unique<TTextAnsi>();
        h->HoleStelleInhaltEinzelH(*vers, St, true);
        if (HoleFehler() != 0)
            return {};
        const QString verweis = ansiToUnicode(vers->HoleWertNachKennung(QByteArrayLiteral("$BS:")));
        QString s = VerweisTextFuerExport(h->HoleTextkuerzel(St.U), verweis, FSI);
        if (!FRtf)
            return s;
        // CR and LF would read as style codes 13 and 10.
        s.replace(QStringLiteral("\r\n"), QString(QChar(kCodeZeilenumbruch)));
        // The pairs were replaced first, so a CR LF yields one break and not two.
        s.replace(u'\r', QChar(kCodeZeilenumbruch));
        s.replace(u'\n', QChar(kCodeZeilenumbruch));
        return TextNachRtf(QString(QChar(char16_t(kArtNormal))) + s, optionen());
    }
    return FRtf ? StelleAlsRtf(St, ImAbsatz) : StelleAlsText(St);
}

bool TRtfGetObj::BereichHolen(const TStellenBereich &SB, QString &Text, bool &ImAbsatz)
{
    TBibHandler *h = GlobalBibHandler;
    TStelle st = SB.Von;
    // A range without an end is a single passage.
    const TStelle bis = SB.Bis.IstUndefiniert() ? SB.Von : SB.Bis;
    ImAbsatz = false;
    for (;;) {
        // Checked before each passage, so a long range can be stopped; HoleAlles then returns its
        // empty result.
        if (GlobalAbbruch) {
            SetzeFehler(feAbgebrochen);
            return false;
        }
        QString s = StelleHolen(st, ImAbsatz);
        // A passage without text to show ends only itself.
        if (HoleFehler() == feKeinWeiteres)
            LoescheFehler();
        else if (HoleFehler() != 0)
            return false;
        // Moves the spacing in front of \par, so that it applies to the paragraph being ended
        // instead of the one that begins.
        if (FRtf)
            s.replace(QStringLiteral("\\par\\pard\\li0\\sa000{}\\sa240"),
                      QStringLiteral("\\sa240\\par\\pard\\li0"));
        Text += s;
        if (!h || !st.Kl(bis))
            break;
        const TStelle vorher = st;
        h->NextVers(st);
        // Reaching the end of the work inside a range is a normal end, not a failure.
        if (HoleFehler() == feKeinWeiteres) {
            LoescheFehler();
            break;
        }
        if (HoleFehler() != 0)
            return false;
        if (!st.Gr(vorher))
            break;
        // Joins two passages of one paragraph. Plain text does not come here, as StelleAlsText
        // adds its own separator and ImAbsatz stays false.
        if (ImAbsatz && !Text.endsWith(u' ') && !Text.endsWith(kRtfAbsatzEnde))
            Text += u' ';
    }
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
    return HoleFehler() == 0;
}

void TRtfGetObj::HoleAlles(bool Rtf, const QString &Crlf, QString &Result, const QString &SI,
                           const TDarstellung *ADarstellung, const TStil &AStil,
                           const IErgebnis &AErg, uint8_t AU)
{
    Result.clear();
    FRtf = Rtf;
    FSI = SI;
    TBibHandler *h = GlobalBibHandler;

    // The passages are moved to another work in a copy, so the caller's result keeps its own list.
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    erg->Copy(AErg);
    if (AU != 0)
        ListeAufWerkUmstellen(AU, *erg);
    TOperatorenStellenListe *liste = erg->GetListe();
    const int anzahl = liste ? liste->Count() : 0;
    // The first range decides for the whole document: its work supplies the name, the paragraph
    // and Unicode flags and the underline rule.
    const uint8_t u = anzahl > 0 ? liste->GetAlsBereich(0).Von.U : 0;
    const bool werkDa = h && h->UebersDa(u);

    Darstellung = ADarstellung;
    SetStil(AStil);
    IstFuerTransfer = true;
    HatAbsaetze = werkDa && h->IstTis(u, tis3HatAbsaetze);
    FUnicode = werkDa && h->IstTis(u, tisUnicode);
    if (werkDa) {
        const int32_t nr = h->BibNrAnhandUebers(u);
        // For these four work numbers the "u" format code is ignored, unless the word reference
        // numbers are shown.
        Unterstreichungausblenden = (nr == 11 || nr == 104 || nr == 109 || nr == 138)
                                    && !(FStil.Arten & kArtenWortnummern);
    } else {
        Unterstreichungausblenden = false;
    }
    const TStil stil = FStil;
    const uint16_t vers = stil.Vers;
    const bool stelle = vers & kVersStelle;
    const bool zusammen = vers & kVersZusammen;
    const bool nach = vers & kVersStelleNach;
    // Quotation marks need the joined layout, since they enclose the whole text once.
    const bool anfuehrung = (vers & kVersAnfuehrung) && zusammen;

    QString text;
    // Head.
    if (vers & kVersKommentar) {
        QString k = erg->GetQuelle();
        if (!k.isEmpty()) {
            if (Rtf)
                k = TextNachRtf(QString(QChar(char16_t(kArtZusatz))) + k
                                    + QChar(kCodeZeilenumbruch),
                                optionen());
            else
                k += QStringLiteral("\r\n");
            text += k + Crlf;
        }
    }
    if (stelle && zusammen && !nach && liste)
        text += StellenangabeText(*liste, u);
    if (anfuehrung)
        text += InStil12(stil.TextVorne);
    if (stelle && !zusammen && (vers & kVersAusgabe) && h && werkDa)
        text += InStil12(h->HoleKompname(u) + u':') + Crlf;

    // The ranges.
    if (anzahl == 0) {
        text += QStringLiteral("<keine Daten gefunden>");
    } else {
        for (int i = 0; i < anzahl; ++i) {
            bool imAbsatz = false;
            const bool ok = BereichHolen(liste->GetAlsBereich(i), text, imAbsatz);
            if (HoleFehler() == feKeinWeiteres)
                LoescheFehler();
            // Result was cleared at the start and is filled only at the end, so leaving here hands
            // out no partial document.
            if (!ok || HoleFehler() != 0)
                return;
            if (imAbsatz && i + 1 < anzahl)
                text += u' ';
        }
    }
    if (Rtf)
        replaceUntilNone(
            text,
            QStringLiteral(
                "\\sa240\r\n\\par\\pard\\li0\\sa000{}\r\n\\pard\\plain\\f12\\fs24\\cf12{}\r\n"
                "\\par\\pard\\li0\\sa000{}\r\n\\pard\\plain{}\\f"),
            QStringLiteral(
                "\\sa240\r\n\\par\\pard\\li0\\sa000{}\r\n\\pard\\plain\\f12\\fs24\\cf12{}\r\n"
                "\\pard\\plain{}\\f"));

    // Tail.
    if (anfuehrung) {
        // The last paragraph end has to go first, or the closing quotation mark would stand on a
        // line of its own.
        if (Rtf) {
            if (text.endsWith(kRtfAbsatzEnde))
                text.chop(kRtfAbsatzEnde.size());
        } else {
            while (!text.isEmpty()
                   && (text.back() == u' ' || text.back() == u'\r' || text.back() == u'\n'))
                text.chop(1);
        }
        text += InStil12(stil.TextHinten);
    }
    if (stelle && zusammen && nach && liste) {
        if (vers & kVersOhneUmbruch)
            text += u' ';
        else
            text += Rtf ? InStil12(QString(QChar(kCodeZeilenumbruch))) : QStringLiteral("\r\n");
        text += StellenangabeText(*liste, u) + Crlf;
    }

    if (Rtf) {
        Result = RtfKopf(Darstellung) + text + kRtfEnde;
    } else {
        // Removes a final line break together with the blank that StelleAlsText sets after a
        // passage in paragraph layout.
        if (text.endsWith(QStringLiteral("\r\n ")))
            text.chop(3);
        Result = text;
    }
}
