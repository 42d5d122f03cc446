/*
 * Rewrites verse text and the references read from it, either in a QString or in byte strings that
 * mix letters with control codes. Codes 30 and 31 take the character behind them as an argument,
 * so most byte scans step over both together and never read the argument as a code. The buffer
 * functions copy the text out, build the new form and write it back, most of them through setText.
 * InfoVerweisAufraeumen chains several of the smaller info text steps, and their order matters.
 * The two marking functions share markSpans and pass their input through while the availability
 * hook is unset or answers false.
 */
#include "textengine/references/verse_text_rules.h"

#include "core/string_routines.h"

#include <algorithm>
#include <vector>

std::function<bool()> GlobalVerwKvtVerfuegbar;

// Calling an empty std::function throws, so the hook is tested first and an unset one counts as
// "not available".
bool verwKvtVerfuegbar() { return GlobalVerwKvtVerfuegbar && GlobalVerwKvtVerfuegbar(); }

namespace {

constexpr char kC4 = char(kCodeVerweis);
constexpr char kC29 = char(kCodeZeilenumbruch);
constexpr char kC30 = char(kCodeSchrift);
constexpr char kC31 = char(kCodeFormat);

// The detour over uint8_t stops sign extension: where char is signed, byte 0xE4 would otherwise
// arrive as 0xFFE4 instead of 0x00E4.
bool isAttribute(char c) { return istAttributCode(char16_t(uint8_t(c))); }

bool isFontOrFormat(char c) { return c == kC30 || c == kC31; }

// The buffer is emptied before S is appended, so S must own its bytes and not be a view into
// Daten. The callers build a fresh QByteArray for this reason.
void setText(TTextAnsi &Daten, const QByteArray &S)
{
    Daten.Leeren();
    Daten.AnsiStringAnhaengen(S);
    Daten.Abschliessen();
}

// The shared first steps of the reference-text clean-ups.
QByteArray commonCleanUp(QByteArray s)
{
    // A bracket at the very start becomes a blank that can be trimmed; the loop below would turn
    // it into a "." in front of the text.
    if (s.startsWith('('))
        s[0] = ' ';
    for (char &c : s) {
        if (c == char(kCodeAuszeichnung))
            c = ';';
        else if (c == '(')
            c = '.';
        else if (c == ')')
            c = ' ';
    }
    // Only the first ";" of a pair is blanked and the search resumes at the same place, so in a
    // run just the last one survives: ";;;" becomes " ;;" and then two blanks and ";".
    for (qsizetype p = s.indexOf(";;"); p >= 0; p = s.indexOf(";;", p))
        s[p] = ' ';
    s = TrimS(s);
    qsizetype a = 0;
    while (a < s.size() && s[a] == ';')
        ++a;
    qsizetype e = s.size();
    while (e > a && s[e - 1] == ';')
        --e;
    return TrimS(s.mid(a, e - a));
}

// Wraps spans opened by code 4; `mitKopf` adds the header state of the
// code-4 variant.
QByteArray markSpans(const QByteArray &S, bool mitKopf)
{
    QByteArray out;
    // Everything before kopiert is already in out. Text is copied only when a span is wrapped or
    // at the end, so spans that are given up stay as they were, with their code 4.
    qsizetype kopiert = 0;
    qsizetype spanne = -1; // the position after the span's code 4
    bool kopf = false;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char c = S[i];
        if (isFontOrFormat(c)) {
            ++i;
            continue;
        }
        if (c == kC4) {
            if (mitKopf && (i == 0 || S[i - 1] == kC29)) {
                kopf = true;
                spanne = -1;
            } else {
                // A second code 4 cancels an open span instead of starting a new one, so 4 "ab" 4
                // "cd" 6 gets no marks.
                spanne = spanne >= 0 ? -1 : i + 1;
            }
        } else if (c == kC29) {
            kopf = false;
            spanne = -1;
        } else if (c == 1 || c == 6 || c == 15 || c == 16) {
            if (kopf) {
                spanne = -1;
            } else if (spanne >= 0) {
                // The copy stops one short of spanne, which drops the code 4. For "a" 4 "bc" 6,
                // spanne is 2 and i is 4: out receives "a", 31 "1", "bc", 31 "1", and kopiert
                // moves to 4 so that the code 6 follows with the next copy.
                out += S.mid(kopiert, spanne - 1 - kopiert);
                out += kC31;
                out += '1';
                out += S.mid(spanne, i - spanne);
                out += kC31;
                out += '1';
                kopiert = i;
                spanne = -1;
            }
        } else if (isAttribute(c)) {
            // An attribute code other than the four closing ones ends the span without marking it.
            spanne = -1;
        }
    }
    out += S.mid(kopiert);
    return out;
}

} // namespace

// --- Info texts -------------------------------------------------------------------

void InfoTextEntferneS(QString &InfoString)
{
    // The added blank gives a final "S" a right neighbour, so at(i + 1) stays in range. Going
    // backwards, a removal shifts only characters already seen. "12S" becomes "12", while "3Sam"
    // keeps its "S" because a lower case letter follows.
    QString s = InfoString + QLatin1Char(' ');
    for (qsizetype i = s.size() - 2; i >= 1; --i) {
        if (s.at(i) != QLatin1Char('S'))
            continue;
        const QChar vor = s.at(i - 1);
        const QChar nach = s.at(i + 1);
        const bool vorPasst = (vor >= QLatin1Char('0') && vor <= QLatin1Char('9'))
                              || vor == QLatin1Char('a') || vor == QLatin1Char('b');
        if (vorPasst && nach != QLatin1Char('A') && !nach.isLower())
            s.remove(i, 1);
    }
    // The cut comes before the trim, so blanks at the front count towards the 255 characters.
    InfoString = TrimL(QStringView(s).left(255));
}

void InfoTextEntferneKlammertext(TVerweisInfo &Info)
{
    QString &s = Info.FText;
    qsizetype zu = -1;
    // Going backwards, zu holds the nearest ")" to the right and is reset after a removal. In
    // "a(b(c)d)" the pair around "c" goes, then the outer "(" finds zu at -1 and stays, leaving
    // "a(bd)".
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s.at(i) == QLatin1Char(')')) {
            zu = i;
        } else if (s.at(i) == QLatin1Char('(') && zu >= 0) {
            s.remove(i, zu - i + 1);
            zu = -1;
        }
    }
}

void InfoTextEntferneVerweisbuchstabe(TVerweisInfo &Info)
{
    Info.FText = TrimL(Info.FText);
    QString &s = Info.FText;
    // Position 2 is read below, so at least three characters are needed; a text that is just "a)"
    // stays as it is.
    if (s.size() <= 2)
        return;
    if (s.at(1) == QLatin1Char(')'))
        s.remove(0, 2);
    else if (s.at(2) == QLatin1Char(')'))
        s.remove(0, 3);
}

void InfoTextEntferneSatzzeichenInStInfo(TVerweisInfo &Info)
{
    QString &s = Info.FText;
    const qsizetype p = s.indexOf(QLatin1Char(','));
    if (p >= 0)
        s.remove(p, 1);
    for (QChar &c : s)
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('-'))
            c = QLatin1Char(' ');
}

void InfoTextBindestriche(QString &Verweis)
{
    for (QChar &c : Verweis)
        if (c.unicode() == 0x2013 || c.unicode() == 0x2014)
            c = QLatin1Char('-');
}

void InfoTextEntferneKursiverText(QString &InfoString)
{
    QString &s = InfoString;
    const QChar k23{kCodeKursiv};
    const QChar k31{kCodeFormat};
    qsizetype offen = -1; // a code 23 met going backwards, waiting for its pair
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s.at(i) != k23)
            continue;
        if (offen < 0) {
            // Pairs are formed from the end, so with an odd number of marks the leftmost one is
            // left over. All removals lie to its right, which keeps offen valid for the second
            // step.
            offen = i;
        } else {
            s.remove(i, offen - i + 1);
            offen = -1;
        }
    }
    // The marks of the second step: every code 31 + "i" and a code 23 left
    // without its pair, each with its length.
    struct Marke {
        qsizetype pos;
        qsizetype len;
    };
    std::vector<Marke> marken;
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s.at(i) == k31 && s.at(i + 1) == QLatin1Char('i'))
            marken.push_back({i, 2});
    // The leftover code 23 is appended last but may stand before the other marks. The pairing
    // below needs ascending positions, hence the sort.
    if (offen >= 0) {
        marken.push_back({offen, 1});
        std::sort(marken.begin(), marken.end(),
                  [](const Marke &a, const Marke &b) { return a.pos < b.pos; });
    }
    // Neighbouring marks are paired from the back, whatever their kind, so the earlier positions
    // stay valid after a removal. With three marks the last two go with the text between them and
    // the first remains.
    for (qsizetype j = qsizetype(marken.size()) - 1; j >= 1; j -= 2) {
        const Marke &ende = marken[size_t(j)];
        const Marke &anfang = marken[size_t(j - 1)];
        s.remove(anfang.pos, ende.pos + ende.len - anfang.pos);
    }
}

void InfoVerweisAufraeumen(TVerweisInfo &Info, int TA)
{
    if (Info.Zusatzinfo)
        return;
    QString &s = Info.FText;
    if (TA == 2 && s.endsWith(QLatin1Char('*')) && s.contains(QLatin1Char(' ')))
        s.chop(1);
    if (Info.VTyp != QLatin1Char('D')) {
        const QChar k23{kCodeKursiv};
        for (const QString &wort :
             {QStringLiteral("nach"), QStringLiteral("zit"), QStringLiteral("und")})
            Info.Elim(k23 + wort + k23);
        Info.Elim(QStringLiteral("par"));
        InfoTextEntferneS(s);
        // Brackets around the whole text are taken off here, before InfoTextEntferneKlammertext
        // runs; otherwise "(Mt 5)" would lose its content and not just its brackets.
        if (s.size() > 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
            s.chop(1);
            s.remove(0, 1);
        }
    }
    // The steps above can use up the whole text, and at(0) needs at least one character.
    if (s.isEmpty())
        return;
    if (s.at(0) == QChar(10)) {
        Info.Elim(QStringLiteral("("));
        Info.Elim(QStringLiteral(")"));
    } else {
        InfoTextEntferneKlammertext(Info);
    }
}

// --- Span markings -------------------------------------------------------------------

QByteArray MarkiereCode4Abschnitte(const QByteArray &S)
{
    if (!verwKvtVerfuegbar())
        return S;
    return markSpans(S, true);
}

QByteArray MarkiereAbschnitte(const QByteArray &S)
{
    if (!verwKvtVerfuegbar())
        return S;
    return markSpans(S, false);
}

void ToggleOrdnen(TTextAnsi &Daten)
{
    const QByteArray s(Daten.Puffer.data(), Daten.Laenge);
    QByteArray out;
    // Code 1 stands in as the current attribute until the text sets one.
    char attribut = 1;
    bool oeffnend = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (isFontOrFormat(c) && i + 1 < s.size()) {
            const char arg = s[i + 1];
            ++i;
            if (c == kC31 && arg == '1') {
                // For 6 "a" 31 "1" "b" 31 "1" "c" the result is 6 "a" 6 31 "1" "b" 31 "1" 6 "c".
                if (oeffnend)
                    out += attribut;
                out += kC31;
                out += '1';
                if (!oeffnend)
                    out += attribut;
                oeffnend = !oeffnend;
            } else {
                out += c;
                out += arg;
            }
            continue;
        }
        // A new attribute code also resets the pairing: the next toggle counts as an opening one,
        // even if the previous toggle was never closed.
        if (isAttribute(c)) {
            attribut = c;
            oeffnend = true;
        }
        out += c;
    }
    setText(Daten, out);
}

void VerweisToggleNormieren(TVerweisInfo &Info)
{
    QString &s = Info.FText;
    const QChar k31{kCodeFormat};
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s.at(i) == k31 && s.at(i + 1).unicode() >= 192 && s.at(i + 1).unicode() <= 199)
            s[i + 1] = QLatin1Char('1');
    s.remove(QString(k31) + QLatin1Char('1'));
}

void FehlendenTextMelden(TTextAnsi &Daten)
{
    if (Daten.Laenge == 0)
        return;
    QByteArray s(Daten.Puffer.data(), Daten.Laenge);
    const QByteArray marke = QByteArray(1, char(16)) + '@';
    // Without the mark the buffer is left untouched and not rebuilt.
    if (!s.contains(marke))
        return;
    s.replace(marke, QByteArray(1, char(6)) + kFehlenderTextHinweis);
    setText(Daten, s);
}

// --- Control code filters ----------------------------------------------------------

void AuszeichnungenFiltern(TTextAnsi &Daten, char Art, TCodeMenge Ausnahmen)
{
    const QByteArray s(Daten.Puffer.data(), Daten.Laenge);
    QByteArray out;
    out.reserve(s.size() * 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (isFontOrFormat(c) && i + 1 < s.size()) {
            out += c;
            out += s[++i];
            continue;
        }
        if (!isAttribute(c)) {
            out += c;
            continue;
        }
        // Ausnahmen has no say here: the mark in front is written even for an excluded code. With
        // Art "H" and no exceptions, code 8 becomes 31 "<" 8 30 "H".
        if (Art == 'H' && (c == 8 || c == 9 || c == 14)) {
            out += kC31;
            out += '<';
        }
        out += c;
        if (!(Ausnahmen & (TCodeMenge(1) << uint8_t(c)))) {
            out += kC30;
            out += Art;
        }
    }
    setText(Daten, out);
}

void VersZeichenUmsetzenU(TTextUni &Daten)
{
    // The output is written into the same buffer and can grow faster than the input is read, so
    // the source has to be a copy.
    const std::vector<char16_t> s(Daten.Puffer.begin(), Daten.Puffer.begin() + Daten.Laenge);
    Daten.Leeren();
    // Each replacement is checked as a whole before its first character is written. When it
    // doesn't fit, the loop ends, so a full buffer cuts the text between sequences and not inside
    // one.
    auto passt = [&](size_t n) { return size_t(Daten.Laenge) + n <= size_t(Daten.Kapazitaet); };
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        // These letters lie outside the 16-bit range and arrive as surrogate pairs: 0xD835 0xDD0A
        // is U+1D50A, the Fraktur G. Other pairs with this first half fall through to the general
        // pair branch.
        if (c == 0xD835 && i + 1 < s.size()) {
            const char16_t lo = s[i + 1];
            char16_t buchstabe = 0;
            if (lo == 0xDD0A)
                buchstabe = u'G';
            else if (lo == 0xDD10)
                buchstabe = u'M';
            else if (lo == 0xDD13)
                buchstabe = u'P';
            if (buchstabe) {
                if (!passt(5))
                    break;
                for (char16_t z : {kCodeSchrift, u'L', buchstabe, kCodeSchrift, u'S'})
                    Daten.ZeichenAnhaengen(z);
                // Steps over the second half of the pair, which the replacement has already
                // covered.
                ++i;
                continue;
            }
        }
        if (c == 0x2666) {
            if (!passt(5))
                break;
            for (char16_t z : {kCodeSchrift, u'0', c, kCodeSchrift, u'S'})
                Daten.ZeichenAnhaengen(z);
            continue;
        }
        if (istAttributCode(c) && c != kCodeAuszeichnung) {
            if (!passt(3))
                break;
            for (char16_t z : {c, kCodeSchrift, u'S'})
                Daten.ZeichenAnhaengen(z);
            continue;
        }
        // Both halves are copied together or not at all, so a full buffer can't leave half a
        // character at the end.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1])) {
            if (!passt(2))
                break;
            Daten.ZeichenAnhaengen(c);
            Daten.ZeichenAnhaengen(s[++i]);
            continue;
        }
        if (!passt(1))
            break;
        Daten.ZeichenAnhaengen(c);
    }
    Daten.Abschliessen();
}

// --- Reference texts ------------------------------------------------------------------

QByteArray ktgBibSaeubernText(const QByteArray &S)
{
    if (S.isEmpty())
        return {};
    QByteArray s = commonCleanUp(S);
    // commonCleanUp turns "(" into ".", so a bracket after a separator shows up here as "; .": ";
    // (Mk" became "; .Mk" and now becomes ";Mk".
    s.replace("; .", ";");
    for (char &c : s)
        if (c == char(0x96))
            c = '-';
    return s;
}

QByteArray VerweistextSaeubern(const QByteArray &S)
{
    if (S.isEmpty())
        return {};
    QByteArray s = commonCleanUp(S);
    // Blanks must go before the loop, so that "1. Mo" is already "1.Mo" when the loop looks at the
    // direct neighbours of the dot. A dot between digits, as in "1.5", stays.
    s.replace(" ", "");
    for (qsizetype i = s.size() - 2; i >= 1; --i)
        if (s[i] == '.' && s[i - 1] >= '1' && s[i - 1] <= '5' && s[i + 1] >= 'A' && s[i + 1] <= 'Z')
            s.remove(i, 1);
    return s;
}
