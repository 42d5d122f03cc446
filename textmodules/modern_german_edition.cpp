/*
 * Gives a Bible edition its own book numbers, reading order and verse labels, and cleans its
 * cross-references before they are parsed. The base class steps through verses with two jump
 * tables, one for each direction, and falls back to TEvt2Bibel where no row fits. The Revised
 * class steps from verse to verse with text instead and keeps the special order in a label table
 * that works both ways. Its HoleVerweisAc reads the raw reference first and cleans it afterwards;
 * the later classes build on that result or go round it.
 */
#include "textmodules/modern_german_edition.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/label_rules.h"

std::function<bool()> GlobalLemmaSucheVerfuegbar = [] { return false; };

namespace {

// Own book numbers the rules name.
enum ModernesBuch : uint8_t {
    kmGen = 1,
    kmKoen1 = 11,
    kmIjob = 18,
    kmJer = 24,
    kmAm = 30,
    kmSach = 38,
    kmEstG = 42,
    kmDanZ = 49,
};

bool istBuchstabeFuerBuchname(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QChar(0xC4)
           || c == QChar(0xD6) || c == QChar(0xFC);
}

} // namespace

const BuchTabelle &ModerneBuchTabelle()
{
    // A row holds the first number, the last number and the target of the first, counting up from
    // there. The first list leads from own to standard numbers and the second back, so a change in
    // one needs its mirror in the other: own 43 and 44 give 45 and 46, and standard 45 and 46 give
    // 43 and 44.
    static const BuchTabelle tabelle({{1, 39, 1},
                                      {40, 40, 42},
                                      {41, 41, 40},
                                      {42, 42, 47},
                                      {43, 44, 45},
                                      {45, 45, 41},
                                      {46, 47, 43},
                                      {48, 48, 83},
                                      {49, 49, 48},
                                      {50, 50, 49},
                                      {51, 77, 50},
                                      {78, 78, 77}},
                                     {{1, 39, 1},
                                      {40, 40, 41},
                                      {41, 41, 45},
                                      {42, 42, 40},
                                      {43, 44, 46},
                                      {45, 46, 43},
                                      {47, 47, 42},
                                      {48, 48, 49},
                                      {49, 49, 50},
                                      {50, 76, 51},
                                      {77, 77, 78},
                                      {83, 83, 48}});
    return tabelle;
}

const std::vector<QString> &ModerneBuchnamen()
{
    // The position, counted from 1, is the own book number, so the order must agree with
    // ModernesBuch and the number lists: EstG is 42, DanZ 49, Mt 51.
    static const std::vector<QString> namen = namensListe({
        u"Gen",   u"Ex",     u"Lev",    u"Num",    u"Dtn",   u"Jos",      u"Ri",      u"Rut",
        u"1.Sam", u"2.Sam",  u"1.Kön",  u"2.Kön",  u"1.Chr", u"2.Chr",    u"Esra",    u"Neh",
        u"Est",   u"Ijob",   u"Ps",     u"Spr",    u"Koh",   u"Hld",      u"Jes",     u"Jer",
        u"Klgl",  u"Ez",     u"Dan",    u"Hos",    u"Joel",  u"Am",       u"Obd",     u"Jona",
        u"Mi",    u"Nah",    u"Hab",    u"Zef",    u"Hag",   u"Sach",     u"Mal",     u"Tob",
        u"Jdt",   u"EstG",   u"1.Makk", u"2.Makk", u"Weish", u"Sir",      u"Bar",     u"BrJer",
        u"DanZ",  u"GebMan", u"Mt",     u"Mk",     u"Lk",    u"Joh",      u"Apg",     u"Röm",
        u"1.Kor", u"2.Kor",  u"Gal",    u"Eph",    u"Phil",  u"Kol",      u"1.Thess", u"2.Thess",
        u"1.Tim", u"2.Tim",  u"Tit",    u"Phlm",   u"Hebr",  u"Jak",      u"1.Petr",  u"2.Petr",
        u"1.Joh", u"2.Joh",  u"3.Joh",  u"Jud",    u"Offb",  u"Worterkl",
    });
    return namen;
}

// --- TModernEdition ----------------------------------------------------------------------

uint8_t TModernEdition::BuchnrStd(uint8_t MyB) const
{
    return MyB <= 78 ? ModerneBuchTabelle().Std(MyB) : 0;
}

uint8_t TModernEdition::BuchnrSpez(uint8_t StdB) const
{
    return StdB <= 84 ? ModerneBuchTabelle().Spez(StdB) : 0;
}

QString TModernEdition::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintragBisBMax(FDesc, ModerneBuchnamen(), B);
}

void TModernEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // Both stay 0 for an unknown Testament, and von then serves as the error flag further down.
    uint8_t von = 0, bis = 0;
    switch (Testament) {
    case tmtNT:
        von = 51;
        bis = 77;
        break;
    case tmtAT:
        von = 1;
        bis = 39;
        break;
    case tmtAp:
        von = 40;
        bis = 50;
        break;
    case tmtWo:
        von = 78;
        bis = 78;
        break;
    default:
        SetzeFehler(feUngueltigerIndex);
        break;
    }
    // The range starts undefined in slot 0 and is completed from the books,
    // also after a wrong Testament number (whose books are then undefined).
    const uint8_t ohne = 255;
    Bereich.Von = TStelle::Create(0, von ? von : ohne, 255, 255);
    Bereich.Bis = TStelle::Create(0, bis ? bis : ohne, 255, 255);
    if (!von)
        return;
    FirstKapitel(Bereich.Von);
    FirstVers(Bereich.Von);
    LastKapitel(Bereich.Bis);
    LastVers(Bereich.Bis);
}

QString TModernEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    if (Testament == tmtAp)
        return Lang ? QStringLiteral("Spätschriften") : QStringLiteral("Spätschr");
    return TEvt2Bibel::HoleTestamentBez(Testament, Lang);
}

const std::vector<LeseSchritt> &TModernEdition::LeseordnungVor()
{
    // A row holds book, chapter and verse of the present passage, then chapter and verse of the
    // next one. Genesis 13 is thus read 1, 3, 4, 2, 5, and Jeremiah goes from 42,18 to 43,1 and
    // from 43,3 back to 42,19.
    static const std::vector<LeseSchritt> schritte = {
        {kmGen, 13, 1, 13, 3},    {kmGen, 13, 3, 13, 4},   {kmGen, 13, 4, 13, 2},
        {kmGen, 13, 2, 13, 5},    {kmKoen1, 15, 5, 15, 7}, {kmIjob, 31, 34, 31, 38},
        {kmIjob, 31, 40, 31, 35}, {kmIjob, 31, 37, 32, 1}, {kmJer, 42, 18, 43, 1},
        {kmJer, 43, 3, 42, 19},   {kmJer, 42, 22, 43, 4},  {kmJer, 43, 13, 44, 1},
        {kmAm, 5, 10, 5, 13},     {kmAm, 5, 13, 5, 11},    {kmAm, 5, 11, 5, 14},
        {kmAm, 5, 12, 5, 14},     {kmSach, 4, 5, 4, 11},   {kmSach, 4, 14, 4, 6},
        {kmSach, 4, 9, 5, 1},
    };
    return schritte;
}

const std::vector<LeseSchritt> &TModernEdition::LeseordnungZurueck()
{
    // Not a plain reversal of the forward list: Genesis 13,4 to 13,3 is simply one verse back and
    // has no row. Amos 5,12 has a way out in both lists, but no row leads to it.
    static const std::vector<LeseSchritt> schritte = {
        {kmGen, 13, 2, 13, 4},   {kmGen, 13, 3, 13, 1},    {kmGen, 13, 5, 13, 2},
        {kmKoen1, 15, 7, 15, 5}, {kmIjob, 31, 38, 31, 34}, {kmIjob, 31, 35, 31, 40},
        {kmIjob, 32, 1, 31, 37}, {kmJer, 42, 19, 43, 3},   {kmJer, 43, 4, 42, 22},
        {kmAm, 5, 11, 5, 13},    {kmAm, 5, 12, 5, 13},     {kmAm, 5, 13, 5, 10},
        {kmAm, 5, 14, 5, 11},    {kmSach, 4, 6, 4, 14},    {kmSach, 4, 11, 4, 5},
        {kmSach, 4, 13, 4, 11},  {kmSach, 5, 1, 4, 9},
    };
    return schritte;
}

void TModernEdition::NextVers(TStelle &St)
{
    // The table comes first because some rows leave the chapter, such as Jeremiah 43,13 to 44,1,
    // which the count below would turn into 43,14.
    if (LeseSchrittAnwenden(LeseordnungVor(), St))
        return;
    // The rest of Jeremiah 42 and 43 runs on within its chapter.
    if (St.B == kmJer && (St.K == 42 || St.K == 43) && St.V < 255) {
        ++St.V;
        return;
    }
    TEvt2Bibel::NextVers(St);
}

void TModernEdition::PrevVers(TStelle &St)
{
    if (!LeseSchrittAnwenden(LeseordnungZurueck(), St))
        TEvt2Bibel::PrevVers(St);
}

void TModernEdition::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // The jump tables pass over verse 6, so a typed 15,6 lands on verse 5.
    if (St.B == kmKoen1 && St.K == 15 && St.V == 6) {
        St.V = 5;
        return;
    }
    // Typed chapters of the additions to Esther lead to the stored ones;
    // 3 and 8 go on in chapters 6 and 16 past verses 13 and 12.
    static const uint8_t estG[] = {0, 2, 3, 4, 5, 10, 11, 12, 13, 16, 17};
    // The range check keeps the lookup inside estG, whose slot 0 is only a filler. A corrected
    // chapter must not be passed in again: typed 2 becomes 3, and a second call would move it on
    // to 4.
    if (St.B != kmEstG || St.K < 1 || St.K > 10)
        return;
    // Typed 3,5 goes to 4,5, but 3,14 to 6,14 and 8,13 to 16,13. The undefined verse 255 is ruled
    // out first, since it would otherwise pass as larger than 13 or 12.
    const bool weiter = St.V != 255 && ((St.K == 3 && St.V > 13) || (St.K == 8 && St.V > 12));
    St.K = weiter ? (St.K == 3 ? 6 : 16) : estG[St.K];
}

void TModernEdition::HoleInhalt()
{
    TEvt2Bibel::HoleInhalt();
    InhaltAusKonkordanz(3);
}

// --- TModernEditionRevised ----------------------------------------------------------------

const LabelTabelle &TModernEditionRevised::Labels()
{
    // The first list turns a stored verse into its printed label, the second a typed verse into
    // the stored one, so both must be changed together. In Job 31 stored 35 prints as 38 and
    // stored 41 as 40b; typed 38 leads back to 35, 40b to 41 and a plain 40 to 37.
    static const LabelTabelle tabelle(
        {
            {kmGen, 13, false, {lFest(2, u"3"), lFest(3, u"4"), lFest(4, u"2")}},
            {kmIjob,
             31,
             false,
             {lZahl(35, 36, 3), lFest(37, u"40a"), lZahl(38, 40, -3), lFest(41, u"40b")}},
            {kmJer, 43, false, {lZahl(4, 7, 15, u"42,"), lZahl(8, 18, -4)}},
            {kmAm, 5, false, {lFest(11, u"13"), lFest(12, 13, u"11-12")}},
            {kmSach,
             4,
             false,
             {lFest(6, u"6a"), lFest(7, u"10b"), lFest(8, 9, u"11-12"), lZahl(10, 11, 3),
              lFest(12, u"6b"), lFest(13, u"7"), lFest(14, u"8"), lFest(15, u"9-10a")}},
        },
        {
            {kmGen, 13, false, {eZiel(2, 4), eZiel(3, 2), eZiel(4, 3)}},
            {kmIjob,
             31,
             false,
             {eVersatz(35, 37, 3), eVersatz(38, 39, -3), eZiel(40, 41, "b"), eZiel(40, 37)}},
            {kmJer, 42, false, {eVersatz(19, 22, -15, 43)}},
            {kmJer, 43, false, {eVersatz(4, 13, 4)}},
            {kmAm, 5, false, {eZiel(11, 12), eZiel(12, 12), eZiel(13, 11)}},
            {kmSach,
             4,
             false,
             {eZiel(6, 12, "b"), eZiel(6, 6), eVersatz(7, 9, 6), eZiel(10, 15, "a"), eZiel(10, 7),
              eVersatz(11, 14, -3)}},
        });
    return tabelle;
}

QString TModernEditionRevised::HoleBuchLangname(uint8_t B)
{
    // The contents file has an entry of its own before the late books.
    return ansiToUnicode(HoleBuchLangnameAusInh(B >= 40 ? uint8_t(B + 1) : B));
}

QString TModernEditionRevised::HoleVersbezeichnung(const TStelle &St) { return Labels().Label(St); }

QString TModernEditionRevised::HoleKapitelbezeichnung(const TStelle &St)
{
    if (St.B == kmEstG)
        return ansiToUnicode(HoleKapitelKennung(St));
    if (St.B == kmDanZ) {
        // Chapter 2 gives 'A' + 2 - 1, the letter B; a chapter outside 1 to 3 gets an empty name.
        if (St.K >= 1 && St.K <= 3)
            return QString(QChar(char16_t(u'A' + St.K - 1)));
        return {};
    }
    return QString::number(St.K);
}

void TModernEditionRevised::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // The base version is not called, so its Esther chapter list and its rule for 15,6 have no
    // effect in this class.
    if (St.B == kmEstG) {
        KapitelKennungKorrigieren(St);
        return;
    }
    if (St.B == kmDanZ) {
        BuchstabenKapitelKorrigieren(St, 3, true, false);
        return;
    }
    Labels().Korrigieren(St, PostfixBuchstabe(Postfix));
}

bool TModernEditionRevised::VerweisSaeubernFuer(const TStelle &AufSt, QString &S)
{
    // Asterisks go before the empty test, so a text of nothing but asterisks gives false. S is
    // changed in place even then.
    RemoveSubStr(S, u"*");
    if (S.isEmpty())
        return false;
    // An outer pair of brackets has to come off here, because the loop below would delete the
    // whole reference along with it.
    if (S.startsWith(QLatin1Char('(')) && S.endsWith(QLatin1Char(')')) && S.size() >= 2)
        S = S.mid(1, S.size() - 2);
    if (S.contains(QLatin1Char('S')))
        RemoveSubStr(S, u"par");
    InfoTextEntferneS(S);
    RemoveSubStr(S, u"\x04");
    if (S.size() > 2 && S.at(1) == QLatin1Char(')')
        && (S.at(0) == QLatin1Char('a') || S.at(0) == QLatin1Char('b')
            || S.at(0) == QLatin1Char('c')))
        S.remove(0, 2);
    // Bracketed parts go, from the end; a bare chapter and verse left where a
    // note stood gets the book of the reference's own passage.
    qsizetype bis = S.size();
    // bis shrinks to the bracket found in each pass, so the loop ends even if a bracket has no
    // partner. Starting from the last opening bracket takes nested ones from the inside out. The
    // loop must stop at 0, because lastIndexOf takes a start of -1 as the last character.
    while (bis > 0) {
        const qsizetype auf = S.lastIndexOf(QLatin1Char('('), bis - 1);
        if (auf < 0)
            break;
        bis = auf;
        const qsizetype zu = S.indexOf(QLatin1Char(')'), auf);
        if (zu < 0)
            continue;
        const bool mitBuchstabe = auf + 1 < S.size() && istBuchstabeFuerBuchname(S.at(auf + 1));
        S.remove(auf, zu - auf + 1);
        if (!mitBuchstabe)
            continue;
        qsizetype p = auf;
        while (p < S.size() && S.at(p) == QLatin1Char(' '))
            ++p;
        // With AufSt in book 51, "(Mk 1,2) 5,3" has been cut to " 5,3" and now becomes " Mt 5,3".
        // A digit directly before a capital, as in "1Kor", is taken as the start of a book name.
        if (p < S.size() && S.at(p).isDigit() && !(p + 1 < S.size() && S.at(p + 1).isUpper()))
            S.insert(p, HoleBuchbezeichnung(AufSt.B) + QLatin1Char(' '));
    }
    InfoTextBindestriche(S);
    // The order counts: "vgl. auch" must go before "vgl.", or "auch" would be left behind.
    for (const char16_t *weg : {u"par", u"siehe v.a.", u"Nr. 8", u"vgl. auch", u"vgl."})
        RemoveSubStr(S, weg);
    S = StrReplaceAll(S, QStringLiteral("nach"), QStringLiteral(";"));
    S = StrReplaceAll(S, QStringLiteral("mit"), QStringLiteral(";"));
    // This form must come before the plain "und", which would leave both control codes standing
    // around the semicolon.
    S = StrReplaceAll(S, QStringLiteral("\x17und\x17"), QStringLiteral(";"));
    S = StrReplaceAll(S, QStringLiteral("und"), QStringLiteral(";"));
    InfoTextEntferneKursiverText(S);
    S = S.trimmed();
    return true;
}

void TModernEditionRevised::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                          int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    // Word references (VTyp 'W') stay as read. The result of VerweisSaeubernFuer can be ignored
    // because it edits FText in place.
    if (TA == 4 && Info.VTyp != QLatin1Char('W') && !Info.FText.isEmpty()) {
        VerweisToggleNormieren(Info);
        VerweisSaeubernFuer(Info.AufSt, Info.FText);
    }
}

// --- later revisions ------------------------------------------------------------------------

void TModernEditionMarked::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char TA)
{
    TModernEditionRevised::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    // The asterisk is looked up in the verse buffer, since the cleaning in the base version may
    // already have removed it from FText.
    const bool stern = A >= 0 && A < Daten.Laenge && Daten.Puffer[size_t(A)] == '*';
    if (stern || Info.VTyp == QLatin1Char('W')) {
        RemoveSubStr(Info.FText, u",");
        RemoveSubStr(Info.FText, u"-");
    }
}

bool TModernEditionSync::KannLemmatisierung()
{
    // Calling an empty std::function throws, so an unset hook is tested first and counts as not
    // available.
    return GlobalLemmaSucheVerfuegbar && GlobalLemmaSucheVerfuegbar();
}

void TModernEditionSync::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    // The flag is tested as the caller set it, before anything is read. The other branch steps
    // over the Marked version, so the removal of commas and hyphens does not happen here.
    if (Info.Zusatzinfo)
        HoleVerweisText2(Daten, Info, P, R, A, TA);
    else
        TModernEditionRevised::HoleVerweisAc(Daten, Info, P, R, A, TA);
}

void TModernEditionSyncChecked::Get_vers_buf(TTextAnsi &Daten)
{
    TModernEditionSync::Get_vers_buf(Daten);
    FehlendenTextMelden(Daten);
}
