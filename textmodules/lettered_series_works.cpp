/*
 * Turns typed passages of several series of teaching texts into passage ranges, builds their
 * labels, and rewrites the references inside their texts into a form that can be looked up. Typed
 * input is split into a book code, a chapter and a verse; einheitDazu then widens missing parts to
 * a whole chapter or book and adds the range to the list. References take the other path:
 * HoleVerweisText2 fills Info, and the text in it is cleaned by a chain of replacements whose
 * order matters. The New Testament series also consults its own concordances, for notes and for
 * marked keywords, before it falls back to the ordinary reading.
 */
#include "textmodules/lettered_series_works.h"

#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/references/label_rules.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/work_factory.h"
#include "textengine/works/work_manager.h"
#include "textmodules/original_text_editions.h"

#include <QRegularExpression>

namespace {

using F = TAdapterFamilie;

constexpr int32_t kBuchstabenreiheFehler = 64;
constexpr int32_t kHeftFehler = 53;

// Leading digits of S from I on; -1 when there are none, and 256 for more
// than a byte holds.
int ziffernAb(const QString &S, qsizetype &I)
{
    const qsizetype start = I;
    int64_t n = 0;
    while (I < S.size() && S.at(I).isDigit()) {
        // The cap keeps a run of digits of whatever length in range: "9999" runs through 9, 99,
        // 256 and 256.
        n = std::min<int64_t>(n * 10 + S.at(I).digitValue(), 256);
        ++I;
    }
    return I == start ? -1 : int(n);
}

// Chapter 0 adds the whole book, verse 0 the whole chapter, otherwise the
// single verse.
void einheitDazu(TTextObjekt &W, uint8_t U, uint8_t B, int K, int V, TOperatorenStellenListe &SL)
{
    // K and V must fit a byte here; both callers have had that checked by kapitelUndVers.
    TStelle von = TStelle::Create(U, B, uint8_t(K), uint8_t(V)), bis = von;
    // With chapter 0 a verse number has no effect, so "C,5" covers the whole of book C.
    if (K == 0) {
        von.K = bis.K = 255;
        W.FirstKapitel(von);
        if (HoleFehler() == 0)
            W.LastKapitel(bis);
    }
    if (K == 0 || V == 0) {
        // Each step waits for a clear error state, so a failed lookup adds no half-finished range.
        if (HoleFehler() == 0)
            W.FirstVers(von);
        if (HoleFehler() == 0)
            W.LastVers(bis);
    }
    if (HoleFehler() == 0)
        SL.StelleBereichDazu(TStellenBereich::Create(von, bis));
}

// The chapter and verse after a book part: digits, anything else, digits.
bool kapitelUndVers(const QString &S, qsizetype I, int &K, int &V)
{
    // A missing number counts as 0, which einheitDazu takes as "whole": "12,3" gives 12 and 3,
    // "12" gives 12 and 0, and an empty rest gives 0 and 0.
    K = ziffernAb(S, I);
    if (K < 0)
        K = 0;
    while (I < S.size() && !S.at(I).isDigit())
        ++I;
    V = ziffernAb(S, I);
    if (V < 0)
        V = 0;
    // ziffernAb reports 256 for larger values, so they are refused here before a cast to a byte
    // could turn them into another passage.
    return K <= 255 && V <= 255;
}

} // namespace

// --- the lettered series -------------------------------------------------------------------

QString TLetterSeriesWork::HoleBuchbezeichnung(uint8_t B) { return QString(QChar(64 + B)); }

// Book 3, chapter 4, verse 12 becomes "C4,12", a form that AnsiStAngabe2Liste reads back. A
// pending error gives an empty label.
QString TLetterSeriesWork::HoleStelleBezeichnung(const TStelle &St)
{
    const QString buch = HoleBuchbezeichnung(St.B);
    if (HoleFehler() != 0)
        return {};
    return buch + QString::number(St.K) + QLatin1Char(',') + QString::number(St.V);
}

void TLetterSeriesWork::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

// The book part ends at the first digit or comma: "c 4,12" gives the letter c, chapter 4 and verse
// 12, and "c" alone the whole book. Input with nothing before that point adds nothing and sets no
// error, while a longer book part or a number above 255 sets error 64.
void TLetterSeriesWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                           TOperatorenStellenListe &SL)
{
    const QString s = ansiToUnicode(S).trimmed();
    GlobalFehlerText = s;
    qsizetype i = 0;
    while (i < s.size() && s.at(i) != QLatin1Char(',') && !s.at(i).isDigit())
        ++i;
    const QString buch = s.left(i).trimmed().toLower();
    if (buch.isEmpty())
        return;
    int k = 0, v = 0;
    const bool zahlen = kapitelUndVers(s, i, k, v);
    if (buch.size() != 1 || buch.at(0) < QLatin1Char('a') || buch.at(0) > QLatin1Char('z')
        || !zahlen) {
        SetzeFehlerMitText(kBuchstabenreiheFehler, s);
        return;
    }
    // "a" has the code 97 and so gives book 1, the reverse of HoleBuchbezeichnung, which adds 64
    // to reach the capital letter.
    einheitDazu(*this, Default.U, uint8_t(buch.at(0).unicode() - 96), k, v, SL);
}

void BuchstabenreiheVerweisStufe1(QString &Text)
{
    Text.replace(QLatin1Char('/'), QLatin1Char(';'));
    Text.replace(QStringLiteral("und"), QStringLiteral(";"));
    // Brackets are dropped just as a pair around the whole text: "(A3,4/5)" ends as "A3,4;5",
    // while "()" stays as it is.
    if (Text.size() > 2 && Text.startsWith(QLatin1Char('(')) && Text.endsWith(QLatin1Char(')')))
        Text = Text.mid(1, Text.size() - 2);
}

// In TLetterSeriesB4 this follows stage 1, which has already made semicolons of slashes and "und".
// The rules for them here, with "+" for "und", act on text that has not been through stage 1.
void BuchstabenreiheVerweisStufe3(QString &Text)
{
    Text.replace(QChar(0x2013), QLatin1Char('-')); // the en dash of the 8-bit text
    Text.remove(QStringLiteral("par"));
    Text.replace(QLatin1Char('/'), QLatin1Char(';'));
    Text.replace(QStringLiteral("und"), QStringLiteral("+"));
}

// Entries flagged as Zusatzinfo keep the text that HoleVerweisText2 gave them.
void TLetterSeriesB1::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        BuchstabenreiheVerweisStufe1(Info.FText);
}

// The flag is tested again because the call to the B1 cleaning returns without telling whether it
// skipped the entry.
void TLetterSeriesA4::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    TLetterSeriesB1::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    // The literal is split so that the 3 does not become part of the hex escape. The search finds
    // two characters, and just their first occurrence is removed.
    const qsizetype p = Info.FText.indexOf(QStringLiteral("\x1e"
                                                          "3"));
    if (p >= 0)
        Info.FText.remove(p, 2);
}

void TLetterSeriesB4::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    TLetterSeriesA4::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        BuchstabenreiheVerweisStufe3(Info.FText);
}

// --- the coded booklets --------------------------------------------------------------------

QString TCodedBookletWork::HoleBuchbezeichnung(uint8_t B)
{
    if (B < 1 || B > 24)
        return {};
    // The last digit counts fastest, then the one after R, then the one after D. Book 16 gives 15
    // / 12 + 1 = 2, then 7 % 6 + 1 = 2, then 2 for an even number, so "D2R2HB2".
    // AnsiStAngabe2Liste does the reverse sum and must change with this.
    const int a = (B - 1) / 12 + 1, b = ((B - 1) / 2) % 6 + 1, c = B % 2 ? 1 : 2;
    return QStringLiteral("D%1R%2HB%3").arg(a).arg(b).arg(c);
}

// The long name is a single letter, from A for 1 to X for 24.
QString TCodedBookletWork::HoleBuchLangname(uint8_t B)
{
    return B >= 1 && B <= 24 ? QString(QChar(64 + B)) : QString();
}

QString TCodedBookletWork::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_BuchZIntToStrKV(St, QStringLiteral(" "));
}

void TCodedBookletWork::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

// Reads the code at fixed positions in its first seven characters, then an optional chapter and
// verse. "D2R2HB2 3,4" gives book 12 + 2 + 2 = 16, chapter 3, verse 4; the code alone covers the
// whole booklet. Input that does not fit sets error 53.
void TCodedBookletWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                           TOperatorenStellenListe &SL)
{
    const QString roh = ansiToUnicode(S);
    GlobalFehlerText = roh;
    const QString s = roh.trimmed().toLower();
    auto fehler = [&] { SetzeFehlerMitText(kHeftFehler, roh); };
    // This check has to come first, because positions up to 6 are read below without a further
    // test.
    if (s.size() < 7)
        return fehler();
    // digitValue is -1 for anything but a digit, so letters and digits out of range are both
    // reported as -1.
    auto ziffer = [&](int i, int max) {
        const int d = s.at(i).digitValue();
        return d >= 1 && d <= max ? d : -1;
    };
    const int a = ziffer(1, 2), b = ziffer(3, 6), c = ziffer(6, 2);
    if (s.at(0) != QLatin1Char('d') || s.at(2) != QLatin1Char('r') || s.at(4) != QLatin1Char('h')
        || s.at(5) != QLatin1Char('b') || a < 0 || b < 0 || c < 0)
        return fehler();
    const QString rest = s.mid(7).trimmed();
    int k = 0, v = 0;
    if (!kapitelUndVers(rest, 0, k, v))
        return fehler();
    einheitDazu(*this, Default.U, uint8_t((a - 1) * 12 + (b - 1) * 2 + c), k, v, SL);
}

QString HeftVerweisSaeubern(const QString &Text)
{
    QString s = Text;
    s.replace(QChar(0x2013), QLatin1Char('-'));
    // This has to run while the spaces are still there. A capital after " und " begins a new
    // citation and gets a separator, while an "und" left in place becomes a dot further down. It
    // looks at the first occurrence.
    const qsizetype und = s.indexOf(QStringLiteral(" und "));
    if (und >= 0 && und + 5 < s.size() && s.at(und + 5) >= QLatin1Char('A')
        && s.at(und + 5) <= QLatin1Char('Z'))
        s.replace(und, 5, QStringLiteral("; "));
    s.replace(QStringLiteral("zu"), QStringLiteral("-"));
    // The patterns from here on are written without spaces and depend on this step.
    s.remove(QLatin1Char(' '));
    auto ziffer = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // Runs backwards so that a removal does not shift the brackets still to be visited. A bracket
    // with a digit or a to c before it and a digit after it becomes a dot, other brackets vanish:
    // "3a(2)" first loses the closing one and then becomes "3a.2".
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('(') && c != QLatin1Char(')') && c != QLatin1Char('[')
            && c != QLatin1Char(']'))
            continue;
        const bool vorher = i > 0
                            && (ziffer(s.at(i - 1))
                                || (s.at(i - 1) >= QLatin1Char('a')
                                    && s.at(i - 1) <= QLatin1Char('c')));
        const bool nachher = i + 1 < s.size() && ziffer(s.at(i + 1));
        if (vorher && nachher)
            s[i] = QLatin1Char('.');
        else
            s.remove(i, 1);
    }
    // "par." has to go before "par", or its full stop would be left behind.
    for (const char16_t *weg :
         {u"par.", u"par", u"z.B.", u"vgl.", u"cf.", u"vg.", u"wie", u"zu", u"u.a.", u"u.ö.", u"!"})
        s.remove(QString::fromUtf16(weg));
    // The pairs are applied from first to last, each to the result of the one before. ";auch" must
    // precede "auch": "3;auch4" becomes "3;4", but in the other order it would end as "3;.4".
    const std::pair<const char16_t *, const char16_t *> ersetzen[] = {
        {u"/", u"."},         {u"mit", u"."},   {u"bzw.", u";"}, {u"und", u"."},  {u"u.", u"."},
        {u";auch", u";"},     {u"auch", u"."},  {u"bis", u"-"},  {u"oder", u"+"}, {u"bff", u"ff"},
        {u"bf", u"f"},        {u"b.c.", u"."},  {u"b.c", u""},   {u"a.b.", u"."}, {u"a.b", u""},
        {u";vgl.auch", u";"}, {u"undin", u";"}, {u"f.;", u";"},
    };
    for (const auto &[alt, neu] : ersetzen)
        s.replace(QString::fromUtf16(alt), QString::fromUtf16(neu));
    // The replacements can leave a dot in front: "auch3" has become ".3" by now and ends as "3".
    qsizetype vorne = 0;
    while (vorne < s.size() && (s.at(vorne) == QLatin1Char(' ') || s.at(vorne) == QLatin1Char('.')))
        ++vorne;
    s.remove(0, vorne);
    // A citation of the hymnal becomes a reference into its module.
    const QString lied = TCodedBookletWork::LiederbuchKuerzel();
    if (s.contains(lied)) {
        // The target keeps the first letter of the short form and puts the rest in lower case.
        const QString ziel = QStringLiteral("//") + TCodedBookletWork::LiederbuchModul()
                             + QLatin1Char('/') + lied.left(1) + lied.mid(1).toLower();
        s.replace(lied, ziel);
        // The cut applies to the whole string, so further citations after the first comma are
        // dropped as well.
        const qsizetype komma = s.indexOf(QLatin1Char(','));
        if (komma >= 0)
            s.truncate(komma);
    }
    return s;
}

void TCodedBookletWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        Info.FText = HeftVerweisSaeubern(Info.FText);
}

// --- the New Testament study series --------------------------------------------------------

uint8_t TNtStudySeriesWork::BuchnrStd(uint8_t MyB) const
{
    // Books 2 to 28 of the work are the standard books 50 to 76, a shift of 48, while 1 and 29
    // stand outside that row as 82 and 80. The result 0 means that there is no such book.
    if (MyB == 1)
        return 82;
    if (MyB >= 2 && MyB <= 28)
        return uint8_t(MyB + 48);
    return MyB == 29 ? 80 : 0;
}

// The exact reverse of BuchnrStd, so both must be changed together; standard books the work does
// not have give 0.
uint8_t TNtStudySeriesWork::BuchnrSpez(uint8_t StdB) const
{
    if (StdB >= 50 && StdB <= 76)
        return uint8_t(StdB - 48);
    if (StdB == 80)
        return 29;
    return StdB == 82 ? 1 : 0;
}

QString TNtStudySeriesWork::HoleTestamentBez(TTestament Testament, bool Lang)
{
    // Checked first so that HoleTestamentKurz is called with 0 to 3 and nothing else.
    if (uint8_t(Testament) > 3) {
        SetzeFehler(feUngueltigerIndex);
        return {};
    }
    return QString::fromLatin1(HoleTestamentKurz(uint8_t(Testament), Lang));
}

QString TNtStudySeriesWork::HoleBuchLangname(uint8_t B)
{
    return ansiToUnicode(HoleBuchLangnameAusInh(B));
}

// A verse label with a comma is taken to hold its chapter already. Without one the chapter is put
// in front, but just for books with more than one chapter, so a one-chapter book shows book and
// verse alone.
QString TNtStudySeriesWork::HoleStelleBezeichnung(const TStelle &St)
{
    QString s = HoleBuchbezeichnung(St.B).left(255) + QLatin1Char(' ');
    const QString vers = HoleVersbezeichnung(St).left(255);
    if (!vers.contains(QLatin1Char(','))) {
        uint8_t kMin = 0, kMax = 0;
        HoleKapitelBereich(kMin, kMax, St.B);
        if (HoleFehler() != 0)
            return {};
        if (kMax > kMin)
            s += HoleKapitelbezeichnung(St).left(255) + QLatin1Char(',');
    }
    return s + vers;
}

// Replaces certain single bytes by sequences of control codes and copies the rest. One byte can
// grow to four, so the result may be longer than the buffer the verse came from.
QByteArray StudienreiheVersText(QByteArrayView Vers)
{
    QByteArray s;
    s.reserve(Vers.size() * 2);
    for (char c : Vers) {
        switch (uint8_t(c)) {
        case 0xAB:
            s.append("\x01\x1eG\x1b", 4);
            break;
        case 0xAC:
            s.append("\x01\x1eG", 3);
            break;
        case 0xAD:
            // The literal is split because 0 is a hex digit and would be read into the escape; the
            // G in the other literals is not one.
            s.append("\x1e"
                     "0");
            break;
        case 0xAE:
            s.append("\x1eG");
            break;
        case 0xFF:
            s.append("\x16\x16");
            break;
        default:
            s.append(c);
        }
    }
    return s;
}

void TNtStudySeriesWork::Get_vers_buf(TTextAnsi &Daten)
{
    LiesVersAltKodiert(Daten);
    if (Daten.Laenge == 0)
        return;
    // A verse that no longer fits is cut at the buffer's end.
    const QByteArray s = StudienreiheVersText(Daten.Text()).left(Daten.Kapazitaet);
    // The expanded copy has to be complete before this call, since it is made from the contents of
    // the same buffer.
    Daten.Leeren();
    Daten.AnsiStringAnhaengen(s);
    Daten.Abschliessen();
}

PCharTab TNtStudySeriesWork::BawHoleBuchstabenTab(uint8_t K)
{
    return K > 5 ? GriechischeBuchstabenTab() : HoleBuchstabenTab();
}

// Writes ranges of notes out as single entries ending in semicolons. "A3-A5" becomes
// "A3;A4;A5;A5;": the loop already reaches the end of the range, and the end as typed follows once
// more. The caller skips the empty entry behind the last semicolon.
QString StudienreiheNotizen(const QString &S)
{
    static const QRegularExpression bereich(QStringLiteral("([AV])(\\d{1,4})-([AV]?)(\\d{1,4})"));
    QString s = S;
    qsizetype ab = 0;
    for (;;) {
        const QRegularExpressionMatch m = bereich.match(s, ab);
        if (!m.hasMatch())
            break;
        const QString l = m.captured(1);
        const int d = m.captured(2).toInt(), k = m.captured(4).toInt();
        QString ersatz = l + m.captured(2) + QLatin1Char(';');
        if (d < k)
            for (int n = d + 1; n <= k; ++n)
                ersatz += l + QString::number(n) + QLatin1Char(';');
        ersatz += m.captured(3) + m.captured(4);
        if (d >= k)
            ersatz = m.captured(0);
        s.replace(m.capturedStart(), m.capturedLength(), ersatz);
        // The search goes on behind the replacement. A range that does not ascend, such as "A5-3",
        // is put back unchanged, and searching from its start again would find it forever.
        ab = m.capturedStart() + ersatz.size();
    }
    return s + QLatin1Char(';');
}

void TNtStudySeriesWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                            TOperatorenStellenListe &SL)
{
    QString t = ansiToUnicode(S).trimmed().toUpper();
    t.remove(QLatin1Char(' '));
    // Input beginning with A or V is tried as notes first. A book abbreviation such as "Apg 2,1"
    // that finds no note falls through to the ordinary reading, which gets the input S and not the
    // capitalised copy without spaces.
    if (t.startsWith(QLatin1Char('A')) || t.startsWith(QLatin1Char('V'))) {
        TKonkordanz *notizen = GetKon(3);
        std::shared_ptr<IErgebnis> alle = NeuesErgebnisStd();
        if (notizen)
            for (const QString &eintrag : StudienreiheNotizen(t).split(QLatin1Char(';'))) {
                if (eintrag.isEmpty())
                    continue;
                std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
                notizen->AltAngabe2Liste(unicodeToAnsi(eintrag), Default.U, treffer, true);
                alle->Oder(*treffer);
            }
        // A failed lookup of one entry must not count as an error of the whole input or disturb
        // the ordinary reading below.
        LoescheFehler();
        SL.FreeAll();
        if (TOperatorenStellenListe *l = alle->GetListe())
            SL = *l;
        if (SL.Count() > 0)
            return;
    }
    TExtBibel::AnsiStAngabe2Liste(S, Default, Kv, SL);
}

void StudienreiheNotizVerweis(QString &Text)
{
    if (const qsizetype f = Text.indexOf(QLatin1Char('f')); f >= 0)
        Text.remove(f, 1);
    // "A33-12" becomes "V12", so a note named through this prefix is looked up under V.
    Text.replace(QStringLiteral("A33-"), QStringLiteral("V"));
    for (const char16_t *anm : {u"A291,1 Anm. 1", u"A291,2 Anm. 1"})
        Text.replace(QString::fromUtf16(anm), QStringLiteral("A291_1"));
    // The part after a slash takes over the letter at the start: "A12/13" becomes "A12;A13". The
    // text is not empty here, so reading its first character is valid.
    if (Text.contains(QLatin1Char('/'))) {
        const QChar buchstabe = Text.at(0);
        Text.replace(QLatin1Char('/'), QStringLiteral(";") + buchstabe);
        // If the second part already had its letter, the step above has doubled it: "A12/A13" is
        // "A12;AA13" at this point and ends as "A12;A13".
        Text.replace(QString(buchstabe) + buchstabe, QString(buchstabe));
    }
}

// Tries two sources in turn. A marked keyword at the position is looked up in concordances 8 and
// 9, and its hits become a list of passages of type S. If that leaves FText empty, the reference
// is read in the usual way and a reference to a note is rewritten.
void TNtStudySeriesWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    Info.FText.clear();
    if (Info.tc == azVerweis || Info.tc == azInfo) {
        // A keyword marked with code 31 + "u" around the position.
        const QByteArrayView t = Daten.Text();
        // Widens from A to the nearest bytes below 32 on both sides. A is clamped first, so a
        // position beyond the text cannot read outside it.
        qsizetype von = std::clamp<qsizetype>(A, 0, t.size());
        while (von > 0 && uint8_t(t[von - 1]) >= 32)
            --von;
        qsizetype bis = von;
        while (bis < t.size() && uint8_t(t[bis]) >= 32)
            ++bis;
        if (von >= 1 && t[von - 1] == char(kCodeFormat) && bis > von && t[von] == 'u') {
            QByteArray begriff(t.data() + von + 1, bis - von - 1);
            TKonkordanz *k8 = GetKon(8), *k9 = GetKon(9);
            if (!k8 && !k9) {
                SetzeFehler(2);
            } else {
                auto suche = [&](TKonkordanz *k, const QByteArray &w) {
                    std::shared_ptr<IErgebnis> e = NeuesErgebnisStd();
                    if (k)
                        k->AltAngabe2Liste(w, Info.AufSt.U, e, true);
                    LoescheFehler();
                    return e;
                };
                auto leer = [](const std::shared_ptr<IErgebnis> &e) {
                    return !e || !e->GetListe() || e->GetListe()->Count() == 0;
                };
                std::shared_ptr<IErgebnis> e = suche(k8, begriff);
                if (leer(e))
                    e = suche(k9, begriff);
                // Loosens the search step by step: "abc" is looked up as "abc&", then "ab&", then
                // "a&", until something is found or no letter is left. This uses concordance 9
                // alone; 8 is asked just for the exact term.
                while (leer(e) && !begriff.isEmpty()) {
                    e = suche(k9, begriff + '&');
                    begriff.chop(1);
                }
                if (!leer(e) && WerkMgr) {
                    Info.FText = WerkMgr->Stellenliste2Stellenangabe(*e->GetListe());
                    Info.VTyp = QLatin1Char('S');
                }
            }
        }
    }
    // Reached when there was no marked keyword as well as when its search gave nothing.
    if (Info.FText.isEmpty()) {
        HoleVerweisText2(Daten, Info, P, R, A, TA);
        Info.FText = Info.FText.trimmed();
        // Without a type, the codes 8 and 9 come with the work's own book number, which is
        // converted to the standard one here.
        if (Info.VTyp.isNull() && (TA == 8 || TA == 9))
            Info.St.B = BuchnrStd(Info.St.B);
        // The digit after the letter tells a note such as "A12" from a book name that begins with
        // A or V, which keeps its type.
        const bool notiz = Info.FText.size() > 1
                           && (Info.FText.at(0) == QLatin1Char('A')
                               || Info.FText.at(0) == QLatin1Char('V'))
                           && Info.FText.at(1).isDigit();
        if (notiz && Info.VTyp == QLatin1Char('B')) {
            StudienreiheNotizVerweis(Info.FText);
            Info.VTyp = QLatin1Char('S');
        }
    }
    // Runs for both sources, so a passage list from the keyword search goes through it too.
    Info.FText.replace(QStringLiteral("u."), QStringLiteral(";"));
}

// Looks for the first marker in the passage whose text names a .jpg, .png or .htm file and
// describes it in Info. Markers without such an ending are passed over, and if none fits, Info
// stays as it was.
void TNtStudySeriesWork::HoleInfoVerweisGrafik(TVerweisInfo &Info)
{
    auto daten = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*daten, Info.AufSt);
    const QByteArrayView t = daten->Text();
    for (qsizetype p = t.indexOf("\x0f>"); p >= 0; p = t.indexOf("\x0f>", p + 1)) {
        qsizetype e = p + 2;
        while (e < t.size() && !istAttributCode(char16_t(uint8_t(t[e])))
               && t[e] != char(kCodeZeilenumbruch))
            ++e;
        const QByteArray rest = QByteArray(t.data() + p + 2, e - p - 2);
        qsizetype ende = -1;
        for (const char *endung : {".jpg", ".png", ".htm"}) {
            const qsizetype q = rest.indexOf(endung);
            // The three endings have four characters each, so q + 4 is the end of the name. The
            // earliest end wins whatever the order of the list: "a.png b.jpg" is cut to "a.png"
            // although .jpg is tried first.
            if (q >= 0 && (ende < 0 || q + 4 < ende))
                ende = q + 4;
        }
        if (ende < 0)
            continue;
        // The caption is the text after the last code 4 before the marker.
        QByteArray beschreibung;
        // The view ends at the marker, so a code 4 behind it is not found. Without one in front
        // the caption stays empty.
        const qsizetype vier = QByteArrayView(t.data(), p).lastIndexOf('\x04');
        if (vier >= 0)
            for (qsizetype i = vier + 1; i < p && uint8_t(t[i]) >= 32; ++i)
                beschreibung += t[i];
        Info.tc = azInfo;
        Info.VTyp = QLatin1Char('D');
        Info.AnzTyp = 5;
        Info.FText = ansiToUnicode(rest.left(ende));
        Info.Beschreibung = ansiToUnicode(beschreibung);
        Info.PositionAusFText();
        return;
    }
}

// --- the catalogue -------------------------------------------------------------------------

std::vector<TAdapterKlasse> LehrreihenKlassen()
{
    // The lettered series belong to the family Evt2Bibel, the booklets and the study series to
    // ExtBibel. The strings are the registered names and do not follow from the C++ class names,
    // so renaming a class must leave them alone.
    return {
        {werkKlasse<TLetterSeriesA1>(QStringLiteral("TReiheA1")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesB1>(QStringLiteral("TReiheB1")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesA2>(QStringLiteral("TReiheA2")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesB2>(QStringLiteral("TReiheB2")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesA3>(QStringLiteral("TReiheA3")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesB3>(QStringLiteral("TReiheB3")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesA4>(QStringLiteral("TReiheA4")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesB4>(QStringLiteral("TReiheB4")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesA5>(QStringLiteral("TReiheA5")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesB5>(QStringLiteral("TReiheB5")), F::Evt2Bibel},
        {werkKlasse<TLetterSeriesExtra>(QStringLiteral("TReiheExtra")), F::Evt2Bibel},
        {werkKlasse<TCodedBookletWork>(QStringLiteral("THefte")), F::ExtBibel},
        {werkKlasse<TNtStudySeriesWork>(QStringLiteral("TNtStudien")), F::ExtBibel},
    };
}
