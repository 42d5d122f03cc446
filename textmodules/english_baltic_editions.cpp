/*
 * Adapts a group of English, Latvian, Estonian and annotated study editions to the common Bible
 * engine. Each class translates between its own book numbers and the standard ones, supplies names
 * and testament ranges, and tidies reference text after a base reader has filled the TVerweisInfo.
 * The tables are function-local statics, built on first use and shared by the instances of a
 * class. Labels, name lists and testament ranges are keyed by the edition's own book numbers, so
 * changing a book map means checking those as well. The catalogue at the end lists the classes
 * offered to the engine.
 */
#include "textmodules/english_baltic_editions.h"

#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/works/work_factory.h"

#include <array>

namespace {

using F = TAdapterFamilie;

// --- English editions ----------------------------------------------------------------------

const std::vector<QString> &englischeKurznamen()
{
    // The position is the edition's own book number: Tob is 40, Ps151 is 57, Mt is 58 and Rev is
    // 84. Inserting a name would shift the later books against the book map, the label rows and
    // the testament ranges.
    static const std::vector<QString> namen = namensListe(
        {u"Gen",   u"Ex",    u"Lev",    u"Num",    u"Deut",  u"Josh",   u"Judg",   u"Ruth",
         u"1Sam",  u"2Sam",  u"1Kings", u"2Kings", u"1Chr",  u"2Chr",   u"Ezra",   u"Neg",
         u"Esth",  u"Job",   u"Ps",     u"Prov",   u"Eccl",  u"Song",   u"Isa",    u"Jer",
         u"Lam",   u"Ezek",  u"Dan",    u"Hos",    u"Joel",  u"Am",     u"Ob",     u"Jon",
         u"Mic",   u"Nah",   u"Hab",    u"Zeph",   u"Hag",   u"Zech",   u"Mal",    u"Tob",
         u"Jdt",   u"AdEst", u"Wis",    u"Sir",    u"Bar",   u"LetJer", u"SOfThr", u"Sus",
         u"Bel",   u"1Macc", u"2Macc",  u"3Macc",  u"4Macc", u"1Esd",   u"2Esd",   u"Man",
         u"Ps151", u"Mt",    u"Mk",     u"Lk",     u"Jn",    u"Acts",   u"Rom",    u"1Cor",
         u"2Cor",  u"Gal",   u"Eph",    u"Phil",   u"Col",   u"1Thess", u"2Thess", u"1Tim",
         u"2Tim",  u"Titus", u"Philem", u"Heb",    u"Jas",   u"1Pet",   u"2Pet",   u"1Jn",
         u"2Jn",   u"3Jn",   u"Jude",   u"Rev"});
    return namen;
}

// The 66-book list: the one above without Tob to Ps151.
const std::vector<QString> &ebKanonKurznamen()
{
    static const std::vector<QString> namen = [] {
        const std::vector<QString> &alle = englischeKurznamen();
        // Index 57 is Mt, since the list counts from 0. 39 names plus the last 27 give 66, and Mt
        // becomes book 40.
        std::vector<QString> v(alle.begin(), alle.begin() + 39);
        v.insert(v.end(), alle.begin() + 57, alle.end());
        return v;
    }();
    return namen;
}

// Own book numbers of the edition with the Apocrypha, equal to the positions in
// englischeKurznamen.
constexpr uint8_t kEbEsdras2 = 55;
constexpr uint8_t kEbPsalmen = 19;
constexpr uint8_t kEbPsalm151 = 57;

// A testament name out of four; other numbers are error 12.
QString ebTestamentName(TTestament T, const std::array<const char16_t *, 4> &Namen)
{
    // The testament's numeric value picks the name, so callers must list the four names in the
    // order of the enumeration. The unsigned conversion makes a negative value huge, and the one
    // upper check catches that too.
    const auto i = size_t(T);
    if (i >= Namen.size()) {
        SetzeFehler(feUngueltigerIndex);
        return {};
    }
    return QString::fromUtf16(Namen[i]);
}

// Both English editions: the base clean-up for the references of text kind 4.
void englischerVerweis(TEvtBibel &W, const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                       int A, char TA)
{
    // Has to run first: it fills VTyp and FText, which the next condition tests. Type W references
    // and empty texts skip the extra clean-up.
    W.HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (TA == 4 && Info.VTyp != QLatin1Char('W') && !Info.FText.isEmpty())
        W.VerweisSaeubern(Info.FText);
}

// The printed label of 2 Esdras 7, index I: its long numbering runs on with
// an "x", then alternates with the short numbering.
QString esdrasLabel(int I)
{
    // Index 36 prints "36x" and 105 prints "105x". From 106 on, even indexes carry the short
    // numbering and odd ones the long: 106 is "36", 107 is "106x", 108 is "37", up to 174 as "70"
    // and 175 as "140x". Outside 36 to 175 the index is its own label.
    if (I >= 36 && I <= 105)
        return QString::number(I) + QLatin1Char('x');
    if (I >= 106 && I <= 175) {
        if (I % 2 == 0)
            return QString::number(36 + (I - 106) / 2);
        return QString::number(106 + (I - 107) / 2) + QLatin1Char('x');
    }
    return QString::number(I);
}

// The way back from esdrasLabel: a plain 36 gives 106 and a plain 70 gives 174, while "106x" gives
// 107 and "140x" gives 175. Other numbers stay as they are, so "36x" is index 36. Both functions
// must change together.
int esdrasIndex(int N, bool MitX)
{
    if (!MitX)
        return N >= 36 && N <= 70 ? 106 + 2 * (N - 36) : N;
    return N >= 106 && N <= 140 ? 107 + 2 * (N - 106) : N;
}

// --- Latvian and Estonian ------------------------------------------------------------------

// Short names in code page 1257, entry 77 empty.
const char *const kLettischeKurznamen[77] = {
    "1Moz",
    "2Moz",
    "3Moz",
    "4Moz",
    "5Moz",
    "Joz",
    "So\xEC"
    "u",
    "Rt",
    "1Sam",
    "2Sam",
    "1\xCD"
    "\xE7"
    "n",
    "2\xCD"
    "\xE7"
    "n",
    "1Lku",
    "2Lku",
    "Ez",
    "Neh",
    "Est",
    "\xCE"
    "j",
    "Ps",
    "Spam",
    "Sm\xE2"
    "c",
    "Augst\xE2"
    "",
    "Jes",
    "Jer",
    "Raudu",
    "Ec",
    "Dan",
    "Hoz",
    "Jo\xE7"
    "la",
    "Am",
    "Ob",
    "Jon",
    "Mih",
    "Nah",
    "Hab",
    "Cef",
    "Hag",
    "Cah",
    "Mal",
    "Jud",
    "Gud",
    "Tob",
    "Sir",
    "Bar",
    "1Mak",
    "2Mak",
    "Estp",
    "Danp",
    "Man",
    "Mt",
    "Mk",
    "Lk",
    "J\xF2"
    "",
    "Ap",
    "Rom",
    "1Kor",
    "2Kor",
    "Gal",
    "Ef",
    "Fil",
    "Kol",
    "1Tes",
    "2Tes",
    "1Tim",
    "2Tim",
    "Tit",
    "Filem",
    "Ebr",
    "J\xE7"
    "k",
    "1P\xE7"
    "t",
    "2P\xE7"
    "t",
    "1J\xF2"
    "",
    "2J\xF2"
    "",
    "3J\xF2"
    "",
    "J\xFB"
    "d",
    "Atkl",
    "",
};
// Laid out like the Latvian list and read through the same function, so these bytes are code page
// 1257 as well: 1 to 39 Old Testament, 40 to 49 Apocrypha, 50 to 76 New Testament, 77 empty. A
// literal is split after a hex escape because the escape would otherwise swallow any hex digits
// that follow it.
const char *const kEstnischeKurznamen[77] = {
    "1Ms",
    "2Ms",
    "3Ms",
    "4Ms",
    "5Ms",
    "Jos",
    "Km",
    "Rt",
    "1Sm",
    "2Sm",
    "1Kn",
    "2Kn",
    "1Aj",
    "2Aj",
    "Esr",
    "Ne",
    "Est",
    "Ii",
    "Ps",
    "\xD5"
    "p",
    "Kg",
    "\xDC"
    "l",
    "Js",
    "Jr",
    "Nl",
    "Hs",
    "Tn",
    "Ho",
    "Jl",
    "Am",
    "Ob",
    "Jn",
    "Mi",
    "Na",
    "Ha",
    "Sf",
    "Hg",
    "Sk",
    "Ml",
    "Jdt",
    "Trk",
    "Tb",
    "Srk",
    "Brk",
    "1Mak",
    "2Mak",
    "Erl",
    "Tal",
    "Mn",
    "Mt",
    "Mk",
    "Lk",
    "Jh",
    "Ap",
    "Rm",
    "1Kr",
    "2Kr",
    "Gl",
    "Ef",
    "Fl",
    "Kl",
    "1Ts",
    "2Ts",
    "1Tm",
    "2Tm",
    "Tt",
    "Fm",
    "Hb",
    "Jk",
    "1Pt",
    "2Pt",
    "1Jh",
    "2Jh",
    "3Jh",
    "Jd",
    "Ilm",
    "",
};

// The parameter type fixes the length at 77, so a table of another size does not compile and the
// range check below cannot drift from it.
QString ebBaltischerName(const char *const (&Tabelle)[77], int Eintrag)
{
    if (Eintrag < 1 || Eintrag > 77)
        return {};
    // Eintrag counts from 1, the array from 0.
    return ansiToUnicode(QByteArrayView(Tabelle[Eintrag - 1]));
}

// The whole range von..bis goes to the single letter ziel; the target does not run along as it
// does in BuchBereich.
struct EbZuordnung {
    uint8_t von;
    uint8_t bis;
    // As 0 is taken for this meaning, no row can reset a code to 0.
    uint8_t ziel; // 0: each to itself
};

// A letter table: A-Z and a-z as the capitals, and the extra rows.
std::array<uint8_t, 256> ebBuchstabenTabelle(std::initializer_list<EbZuordnung> Extra)
{
    // Codes that neither the loop nor a row touches keep 0.
    std::array<uint8_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[size_t(c)] = uint8_t(c);
        // 32 is the distance from a capital to its small letter, so both cases get the same value.
        t[size_t(c + 32)] = uint8_t(c);
    }
    // Runs after the plain alphabet and in row order, so a row can replace an earlier entry.
    for (const EbZuordnung &z : Extra)
        for (int c = z.von; c <= z.bis; ++c)
            t[size_t(c)] = z.ziel ? z.ziel : uint8_t(c);
    return t;
}

const std::array<uint8_t, 256> &lettischeBuchstaben()
{
    // Letters that count as separate keep their own value, and their small form is led to it: 0xC7
    // stays 0xC7 and 0xE7 becomes 0xC7. Other rows fold a code into a plain letter, as 0xE0 and
    // 0xE1 into 0x41.
    static const std::array<uint8_t, 256> t = ebBuchstabenTabelle({
        {0x8A, 0x8A, 0},    {0x8F, 0x8F, 0xFF}, {0x9A, 0x9A, 0x8A}, {0x9D, 0x9D, 0x4D},
        {0x9E, 0x9E, 0x52}, {0xBA, 0xBA, 0x52}, {0xC2, 0xC2, 0},    {0xC6, 0xC6, 0x45},
        {0xC7, 0xCA, 0},    {0xCC, 0xD0, 0},    {0xD2, 0xD2, 0},    {0xD6, 0xD6, 0x55},
        {0xDB, 0xDB, 0},    {0xDE, 0xDE, 0},    {0xDF, 0xDF, 0x53}, {0xE0, 0xE1, 0x41},
        {0xE2, 0xE2, 0xC2}, {0xE3, 0xE3, 0x41}, {0xE6, 0xE6, 0x45}, {0xE7, 0xE7, 0xC7},
        {0xE8, 0xE8, 0},    {0xE9, 0xE9, 0x45}, {0xEA, 0xEB, 0x49}, {0xEC, 0xEC, 0xCC},
        {0xED, 0xED, 0xCD}, {0xEE, 0xEE, 0xCE}, {0xEF, 0xEF, 0xCF}, {0xF0, 0xF0, 0xD0},
        {0xF1, 0xF1, 0x4F}, {0xF2, 0xF2, 0xD2}, {0xF3, 0xF3, 0x4F}, {0xF6, 0xF6, 0x55},
        {0xF7, 0xF7, 0xDB}, {0xF8, 0xF8, 0x53}, {0xFB, 0xFB, 0xDB}, {0xFE, 0xFE, 0xDE},
    });
    return t;
}

const std::array<uint8_t, 256> &estnischeBuchstaben()
{
    // Here 0xE0 to 0xE3 fold into 0x41, but 0xE4 goes to 0xC4, which keeps its own value. Folding
    // a separate letter here would make it equal to the plain one in this table.
    static const std::array<uint8_t, 256> t = ebBuchstabenTabelle({
        {0x24, 0x24, 0x53}, {0x8A, 0x8A, 0x53}, {0x9A, 0x9A, 0x53}, {0x9F, 0x9F, 0x59},
        {0xC0, 0xC3, 0x41}, {0xC4, 0xC4, 0},    {0xC5, 0xC5, 0x41}, {0xC7, 0xC7, 0x43},
        {0xC8, 0xCB, 0x45}, {0xCC, 0xCF, 0x49}, {0xD0, 0xD0, 0x44}, {0xD1, 0xD1, 0x4E},
        {0xD2, 0xD4, 0x4F}, {0xD5, 0xD6, 0},    {0xD9, 0xDB, 0x55}, {0xDC, 0xDC, 0},
        {0xDD, 0xDD, 0x59}, {0xDF, 0xDF, 0},    {0xE0, 0xE3, 0x41}, {0xE4, 0xE4, 0xC4},
        {0xE5, 0xE5, 0x41}, {0xE7, 0xE7, 0x43}, {0xE8, 0xEB, 0x45}, {0xEC, 0xEF, 0x49},
        {0xF0, 0xF0, 0},    {0xF1, 0xF1, 0x4E}, {0xF2, 0xF4, 0x4F}, {0xF5, 0xF5, 0xD5},
        {0xF6, 0xF6, 0xD6}, {0xF9, 0xFB, 0x55}, {0xFC, 0xFC, 0xDC}, {0xFD, 0xFD, 0x59},
        {0xFF, 0xFF, 0x59},
    });
    return t;
}

// The long name is read from the module's own data as 8-bit text and only converted here, so
// unlike the short names it has no table in the code.
QString ebLangname(TServiceBibel &W, uint8_t B)
{
    return ansiToUnicode(W.HoleBuchLangnameAusInh(B));
}

// Removes each mark as a whole character sequence, wherever it occurs; a lone "5" or "4" in a
// verse number is untouched because the mark includes the control code before it.
void ebOhneKennungen(QString &Text, std::initializer_list<const char16_t *> Kennungen)
{
    for (const char16_t *k : Kennungen)
        Text.remove(QString::fromUtf16(k));
}

// --- the annotated study edition -----------------------------------------------------------

// The abbreviations its notes cite, in the order they are looked for.
constexpr const char16_t *kZitatKuerzel[] = {
    u"V. ",    u"Anhang", u"1Mo ",  u"2Mo ",  u"3Mo ",  u"4Mo ",  u"5Mo ",  u"Jos ",  u"Ri ",
    u"Rt ",    u"1Sam ",  u"2Sam ", u"1Kö ",  u"2Kö ",  u"1Chr ", u"2Chr ", u"Esr ",  u"Neh",
    u"Est",    u"Hi ",    u"Ps ",   u"Spr ",  u"Pred ", u"Hl ",   u"Jes ",  u"Jer ",  u"Kla ",
    u"Hes ",   u"Dan ",   u"Hos ",  u"Joe ",  u"Am ",   u"Ob ",   u"Jon ",  u"Mi ",   u"Nah ",
    u"Hab ",   u"Zef ",   u"Hag ",  u"Sach ", u"Mal ",  u"Mt ",   u"Mk ",   u"Lk ",   u"Joh ",
    u"Apg ",   u"Röm ",   u"1Kor ", u"2Kor ", u"Gal ",  u"Eph ",  u"Phil ", u"Kol ",  u"1Thes ",
    u"2Thes ", u"1Tim ",  u"2Tim ", u"Tit ",  u"Phim ", u"Hebr ", u"Jak ",  u"1Petr", u"2Petr ",
    u"1Jo ",   u"2Jo ",   u"3Jo ",  u"Jud ",  u"Offb ",
};
// Has to be raised or lowered with the list. The list order also decides the order of the
// collected references, since StudienZitateSammeln exhausts one abbreviation before it tries the
// next.
static_assert(std::size(kZitatKuerzel) == 68);

// The note after position A of the raw verse: up to a control code (the
// italic toggle 23 does not end it).
QString ebNotizAb(const TTextAnsi &Daten, int A)
{
    const QByteArrayView t = Daten.Text();
    // A position before the start or at the end yields an empty note instead of a slice out of
    // range.
    if (A < 0 || A >= t.size())
        return {};
    qsizetype e = A;
    // The cast matters where char is signed: bytes from 128 on would count as negative, fall below
    // 32 and end the note at the first accented letter.
    while (e < t.size() && (uint8_t(t[e]) >= 32 || t[e] == char(kCodeKursiv)))
        ++e;
    return ansiToUnicode(t.sliced(A, e - A));
}

// Own 91 books → standard and back; the two directions do not invert.
const BuchTabelle &apokryphenTabelle()
{
    // Own 42 and 85 both lead to standard 47, but 47 leads back to 42. Own 86 to 91 go to 77 to
    // 82, which have no way back and give 0. Own 58 to 84 and standard 50 to 76 mirror each other,
    // so Mt is 58 here and 50 there.
    static const BuchTabelle tabelle({{1, 39, 1},
                                      {40, 40, 42},
                                      {41, 41, 40},
                                      {42, 42, 47},
                                      {43, 43, 41},
                                      {44, 44, 43},
                                      {45, 45, 44},
                                      {46, 49, 83},
                                      {50, 51, 45},
                                      {52, 55, 87},
                                      {56, 56, 49},
                                      {57, 57, 91},
                                      {58, 84, 50},
                                      {85, 85, 47},
                                      {86, 91, 77}},
                                     {{1, 39, 1},
                                      {40, 40, 41},
                                      {41, 41, 43},
                                      {42, 42, 40},
                                      {43, 43, 44},
                                      {44, 44, 45},
                                      {45, 46, 50},
                                      {47, 47, 42},
                                      {49, 49, 56},
                                      {50, 76, 58},
                                      {83, 86, 46},
                                      {87, 90, 52},
                                      {91, 91, 57}});
    return tabelle;
}

const BuchTabelle &ebKanonTabelle()
{
    // Own 40 to 66 are standard 50 to 76. Own 67 to 76 go to 40 to 49 and 77 to 84 to themselves,
    // yet the way back covers just the 66 books: standard 40 gives 0.
    static const BuchTabelle tabelle({{1, 39, 1}, {40, 66, 50}, {67, 76, 40}, {77, 84, 77}},
                                     {{1, 39, 1}, {50, 76, 40}});
    return tabelle;
}

const BuchTabelle &lettischKompaktTabelle()
{
    // Exact inverses over the 66 books: own 40 is standard 50 and own 66 is 76. Own numbers from
    // 67 on and standard 40 to 49 give 0.
    static const BuchTabelle tabelle({{1, 39, 1}, {40, 66, 50}}, {{1, 39, 1}, {50, 76, 40}});
    return tabelle;
}

} // namespace

// --- TEnglishApocryphaEdition --------------------------------------------------------------

uint8_t TEnglishApocryphaEdition::BuchnrStd(uint8_t MyB) const
{
    return apokryphenTabelle().Std(MyB);
}

uint8_t TEnglishApocryphaEdition::BuchnrSpez(uint8_t StdB) const
{
    return apokryphenTabelle().Spez(StdB);
}

QString TEnglishApocryphaEdition::HoleBuchLangname(uint8_t B) { return ebLangname(*this, B); }

QString TEnglishApocryphaEdition::HoleBuchbezeichnung(uint8_t B)
{
    // A module whose descriptor ends before the list gets no name for the books beyond its highest
    // one.
    return NamensEintragBisBMax(FDesc, englischeKurznamen(), B);
}

// Two mirrored lists: a label range shifted by +n has a typed range over the printed numbers with
// -n. In 44,1 index 6 prints "8", and a typed 8 leads back to 6. In 44,28 the stored order is 24a,
// 25b, 24b, 25a, 26 for the indexes 24 to 28, so a typed 24 or "24a" gives 24, "24b" gives 26,
// "25a" gives 27 and 26 gives 28. A row changed on one side needs its partner changed too.
const LabelTabelle &TEnglishApocryphaEdition::Labels()
{
    // Own books: Tob 40, AdEst 42, Wis 43, Sir 44, 4Macc 53, Jas 77.
    static const LabelTabelle tabelle(
        {
            {40, 14, false, {lFest(9, u"8/9")}},
            {42, 7, false, {lZahl(1, 2, 13)}},
            {42, 8, false, {lZahl(6, 16, 1)}},
            {42, 9, false, {lZahl(1, 11, 7)}},
            {42, 12, false, {lZahl(2, 13, 1)}},
            {42, 17, false, {lZahl(1, 5, 12)}},
            {42, 18, false, {lZahl(6, 28, 1), lZahl(29, 30, 2)}},
            {43, 1, false, {lZahl(2, 15, 1)}},
            {44, 1, false, {lZahl(5, 5, 1), lZahl(6, 18, 2), lZahl(19, 27, 3)}},
            {44, 3, false, {lZahl(19, 30, 1)}},
            {44, 10, false, {lZahl(21, 30, 1)}},
            {44, 11, false, {lZahl(15, 32, 2)}},
            {44, 13, false, {lZahl(14, 25, 1)}},
            {44, 16, false, {lZahl(15, 28, 2)}},
            {44,
             17,
             false,
             {lZahl(5, 7, 1), lZahl(8, 8, 2), lZahl(10, 14, 1), lZahl(15, 15, 2), lZahl(16, 17, 3),
              lZahl(18, 28, 4)}},
            {44, 18, false, {lZahl(3, 32, 1)}},
            {44, 19, false, {lZahl(18, 18, 2), lZahl(19, 27, 3)}},
            {44, 22, false, {lZahl(7, 25, 2)}},
            {44, 24, false, {lZahl(18, 22, 1), lZahl(23, 32, 2)}},
            {44, 25, false, {lZahl(12, 25, 1)}},
            {44,
             28,
             false,
             {lFest(24, u"24a"), lFest(25, u"25b"), lFest(26, u"24b"), lFest(27, u"25a"),
              lZahl(28, 28, -2)}},
            {44, 36, false, {lZahl(14, 29, 2)}},
            {44,
             43,
             false,
             {lFest(16, u"17a"), lZahl(17, 17, -1), lFest(18, u"17b"), lZahl(19, 34, -1)}},
            {53, 10, false, {lZahl(4, 20, 1)}},
            {53, 11, false, {lZahl(7, 25, 2)}},
            {77, 1, false, {lFest(8, u"7-8")}},
        },
        {
            // A typed label inside the labels of a shifted range is its index.
            {40, 14, false, {eZielAb(8, 9, 9)}},
            {42, 7, false, {eVersatz(14, 15, -13)}},
            {42, 8, false, {eVersatz(7, 17, -1)}},
            {42, 9, false, {eVersatz(8, 18, -7)}},
            {42, 12, false, {eVersatz(3, 14, -1)}},
            {42, 17, false, {eVersatz(13, 17, -12)}},
            {42, 18, false, {eVersatz(7, 29, -1), eVersatz(31, 32, -2)}},
            {43, 1, false, {eVersatz(3, 16, -1)}},
            {44, 1, false, {eVersatz(6, 6, -1), eVersatz(8, 20, -2), eVersatz(22, 30, -3)}},
            {44, 3, false, {eVersatz(20, 31, -1)}},
            {44, 10, false, {eVersatz(22, 31, -1)}},
            {44, 11, false, {eVersatz(17, 34, -2)}},
            {44, 13, false, {eVersatz(15, 26, -1)}},
            {44, 16, false, {eVersatz(17, 30, -2)}},
            {44,
             17,
             false,
             {eVersatz(6, 8, -1), eVersatz(10, 10, -2), eVersatz(11, 15, -1), eVersatz(17, 17, -2),
              eVersatz(19, 20, -3), eVersatz(22, 32, -4)}},
            {44, 18, false, {eVersatz(4, 33, -1)}},
            {44, 19, false, {eVersatz(20, 20, -2), eVersatz(22, 30, -3)}},
            {44, 22, false, {eVersatz(9, 27, -2)}},
            {44, 24, false, {eVersatz(19, 23, -1), eVersatz(25, 34, -2)}},
            {44, 25, false, {eVersatz(13, 26, -1)}},
            {44,
             28,
             false,
             {eZiel(24, 24, " a"), eZiel(24, 26, "b"), eZiel(25, 25, " b"), eZiel(25, 27, "a"),
              eZiel(26, 28)}},
            {44, 36, false, {eVersatz(16, 31, -2)}},
            {44,
             43,
             false,
             {eZiel(16, 17), eZiel(17, 16, " a"), eZiel(17, 18, "b"), eVersatz(18, 33, 1)}},
            {53, 10, false, {eVersatz(5, 21, -1)}},
            {53, 11, false, {eVersatz(9, 27, -2)}},
            {77, 1, false, {eZielAb(7, 8, 8)}},
        });
    return tabelle;
}

QString TEnglishApocryphaEdition::HoleVersbezeichnung(const TStelle &St)
{
    // This chapter has no row in the tables, so without the branch its index would be printed as
    // the plain number.
    if (St.B == kEbEsdras2 && St.K == 7)
        return esdrasLabel(St.V);
    return Labels().Label(St);
}

void TEnglishApocryphaEdition::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // Psalm 151 is a book of its own here. The move comes before the test for 255, so that a
    // reference with an open end is redirected too.
    if (St.B == kEbPsalmen && St.K == 151) {
        St.B = kEbPsalm151;
        St.K = 1;
    }
    if (St.V == 255)
        return;
    if (St.B == kEbEsdras2 && St.K == 7) {
        // Any letter other than "x" counts as the short numbering: "106x" gives index 107, "36"
        // gives 106.
        const int v = esdrasIndex(St.V, PostfixBuchstabe(Postfix) == QLatin1Char('x'));
        St.V = v > 255 ? 254 : uint8_t(v);
        return;
    }
    // Uses St.B and St.K as they stand after the psalm move, so the rows are searched under the
    // own numbers.
    Labels().Korrigieren(St, PostfixBuchstabe(Postfix));
}

void TEnglishApocryphaEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    switch (Testament) {
    case tmtNT:
        // Own book numbers: Mt to Rev. The three ranges together cover 1 to 84 without a gap.
        return BuecherBereich(*this, 58, 84, Bereich);
    case tmtAT:
        return BuecherBereich(*this, 1, 39, Bereich);
    case tmtAp:
        return BuecherBereich(*this, 40, 57, Bereich);
    case tmtWo:
        return UndefinierterBereich(Bereich);
    // Bereich is not written here, so a caller sees the failure through the error and not through
    // the range.
    default:
        SetzeFehler(feUngueltigerIndex);
    }
}

QString TEnglishApocryphaEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    if (Lang)
        return ebTestamentName(Testament, {u"New Testament", u"Old Testament", u"Apocrypha", u""});
    return ebTestamentName(Testament, {u"NT", u"OT", u"Apocrypha", u"Wo"});
}

void TEnglishApocryphaEdition::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                                  TOperatorenStellenListe &SL)
{
    // S is the caller's own string, so the removal remains visible after the call. It has to
    // precede the base method, which does the reading.
    S.replace("3Y", "");
    // The class name in front calls the base version; without it the method would call itself.
    TEvtBibel::AnsiStAngabe2Liste(S, Default, Kv, SL);
}

void TEnglishApocryphaEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                             int R, int A, char TA)
{
    englischerVerweis(*this, Daten, Info, P, R, A, TA);
}

// --- TEnglishCanonEdition ------------------------------------------------------------------

uint8_t TEnglishCanonEdition::BuchnrStd(uint8_t MyB) const { return ebKanonTabelle().Std(MyB); }

// The standard numbers 40 to 49 give 0, as this edition's 66 books have no place for them.
uint8_t TEnglishCanonEdition::BuchnrSpez(uint8_t StdB) const { return ebKanonTabelle().Spez(StdB); }

QString TEnglishCanonEdition::HoleBuchLangname(uint8_t B) { return ebLangname(*this, B); }

QString TEnglishCanonEdition::HoleBuchbezeichnung(uint8_t B)
{
    // Bounded by the list of 66 names alone; unlike the edition with the Apocrypha, the
    // descriptor's highest book is not consulted.
    return NamensEintrag(ebKanonKurznamen(), B);
}

void TEnglishCanonEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    switch (Testament) {
    case tmtNT:
        return BuecherBereich(*this, 40, 66, Bereich);
    case tmtAT:
        return BuecherBereich(*this, 1, 39, Bereich);
    // Apocrypha are a valid question with an undefined range as the answer, so no error is set
    // here; only an unknown testament number sets one.
    case tmtAp:
    case tmtWo:
        return UndefinierterBereich(Bereich);
    default:
        SetzeFehler(feUngueltigerIndex);
    }
}

QString TEnglishCanonEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    if (Lang)
        return ebTestamentName(Testament, {u"New Testament", u"Old Testament", u"", u""});
    return ebTestamentName(Testament, {u"NT", u"OT", u"", u""});
}

void TEnglishCanonEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char TA)
{
    englischerVerweis(*this, Daten, Info, P, R, A, TA);
}

// --- Latvian editions ----------------------------------------------------------------------

QString TLatvianEdition::HoleBuchLangname(uint8_t B) { return ebLangname(*this, B); }

QString TLatvianEdition::HoleBuchbezeichnung(uint8_t B)
{
    // The own book number is the table entry directly, which holds for the layout with ten books
    // at 40 to 49. TLatvianEditionCompact overrides this.
    return ebBaltischerName(kLettischeKurznamen, B);
}

QString TLatvianEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    // The code page 1257 values of the Latvian letters, as the module's own
    // 8-bit texts carry them.
    if (Lang)
        return ebTestamentName(Testament, {u"Mekl\u00E7t Jaunaj\u00E2 Der\u00EEb\u00E2",
                                           u"Mekl\u00E7t Vecaj\u00E2 Der\u00EEb\u00E2",
                                           u"Mekl\u00E7t Apokrifos", u"-"});
    return ebTestamentName(Testament, {u"JD", u"VD", u"Apokr.", u"Wo"});
}

// The pointer refers to a static table, so it stays valid after the call and must not be freed.
const uint8_t *TLatvianEdition::HoleBuchstabenTab() { return lettischeBuchstaben().data(); }

// Tidies a reference text in place. The order of the steps matters: marks first, then the one
// abbreviation with inner periods, then periods in general, then a leading bracket, and blanks
// last because the earlier steps can leave several in a row.
void LettischerVerweisSaeubern(QString &Text)
{
    ebOhneKennungen(Text, {u"\x1e"
                           u"5",
                           u"\x1e"
                           u"4",
                           u"\x1d", u"\x1c"});
    // Must come before the loop over the periods, which would turn "Ap. d." into "Ap" and "d" with
    // blanks between them, and the abbreviation would no longer be found.
    Text.replace(QStringLiteral("Ap. d."), QStringLiteral("Apd"));
    if (Text.size() < 3)
        return;
    // Starts at 1 because each step looks at the character before it.
    for (qsizetype i = 1; i < Text.size(); ++i) {
        const char16_t vor = Text.at(i - 1).unicode();
        // "Mt.5,3" becomes "Mt 5,3", while "5.3" and "1.Moz" keep the period, since a digit stands
        // before it.
        const bool klein = (vor >= u'a' && vor <= u'z') || (vor >= 160 && vor <= 255);
        if (Text.at(i) == QLatin1Char('.') && klein)
            Text[i] = QLatin1Char(' ');
    }
    if (Text.startsWith(QLatin1Char('('))) {
        // "(sk.) Mt 5" loses everything up to the first closing bracket. Without a closing bracket
        // the text stays whole.
        const qsizetype zu = Text.indexOf(QLatin1Char(')'));
        if (zu >= 0)
            Text.remove(0, zu + 1);
    }
    // One pass turns four blanks into two, so it repeats until no pair is left. Every pass
    // shortens the text, which ends the loop.
    while (Text.contains(QStringLiteral("  ")))
        Text.replace(QStringLiteral("  "), QStringLiteral(" "));
}

void TLatvianEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    HoleVerweisGenerisch(Daten, Info, P, R, A, TA);
    // Applied under every text kind TA, unlike the English editions, which restrict their extra
    // clean-up to kind 4.
    LettischerVerweisSaeubern(Info.FText);
}

uint8_t TLatvianEditionCompact::BuchnrStd(uint8_t MyB) const
{
    return lettischKompaktTabelle().Std(MyB);
}

uint8_t TLatvianEditionCompact::BuchnrSpez(uint8_t StdB) const
{
    return lettischKompaktTabelle().Spez(StdB);
}

QString TLatvianEditionCompact::HoleBuchbezeichnung(uint8_t B)
{
    // The shared table has ten books between Mal and Mt that this edition lacks: own 39 is entry
    // 39, own 40 is entry 50 (Mt) and own 66 is entry 76. Own 67 reaches the empty entry, and
    // higher numbers fall outside the table.
    return ebBaltischerName(kLettischeKurznamen, B < 40 ? B : B + 10);
}

QString TLatvianEditionCompact::HoleTestamentBez(TTestament Testament, bool Lang)
{
    // Overrides the base name in both the long and the short form; the other testaments keep
    // theirs.
    if (Testament == tmtAp)
        return QStringLiteral("-");
    return TLatvianEdition::HoleTestamentBez(Testament, Lang);
}

void TLatvianEditionCompact::Get_vers_buf(TTextAnsi &Daten)
{
    LiesVersGefiltert(Daten, '5', codeMenge({8, 9}));
}

void TLatvianEditionB::Get_vers_buf(TTextAnsi &Daten)
{
    // The same call as in TLatvianEditionCompact except for the character, which is '4' here and
    // '5' there.
    LiesVersGefiltert(Daten, '4', codeMenge({8, 9}));
}

// --- Estonian editions ---------------------------------------------------------------------

QString TEstonianEdition::HoleBuchLangname(uint8_t B) { return ebLangname(*this, B); }

QString TEstonianEdition::HoleBuchbezeichnung(uint8_t B)
{
    // As with the Latvian list, the own book number is the entry; 77 is empty and anything beyond
    // gives an empty name.
    return ebBaltischerName(kEstnischeKurznamen, B);
}

void TEstonianEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    switch (Testament) {
    case tmtNT:
        return BuecherBereich(*this, 50, 76, Bereich);
    case tmtAT:
        return BuecherBereich(*this, 1, 39, Bereich);
    case tmtAp:
        // Ten books, Jdt to Mn in the name table, lying between the two testaments.
        return BuecherBereich(*this, 40, 49, Bereich);
    case tmtWo:
        // Gives the undefined range and sets an error as well, whereas the English editions give
        // just the range for the same testament.
        UndefinierterBereich(Bereich);
        SetzeFehler(feNichtDefiniert);
        return;
    default:
        SetzeFehler(feUngueltigerIndex);
    }
}

QString TEstonianEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    if (Lang)
        return ebTestamentName(Testament, {u"Uus Testament", u"Vana Testament", u"Apo", u""});
    return ebTestamentName(Testament, {u"UT", u"VT", u"Apo", u""});
}

const uint8_t *TEstonianEdition::HoleBuchstabenTab() { return estnischeBuchstaben().data(); }

void TEstonianEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                     int A, char TA)
{
    HoleVerweisGenerisch(Daten, Info, P, R, A, TA);
    // Removes two of the four marks that the Latvian clean-up takes out and leaves periods,
    // brackets and blanks as they were read.
    ebOhneKennungen(Info.FText, {u"\x1e"
                                 u"5",
                                 u"\x1e"
                                 u"4"});
}

void TEstonianLemmaEdition::Get_vers_buf(TTextAnsi &Daten)
{
    LiesVersAltKodiert(Daten);
    // An empty verse is left just as the reader delivered it.
    if (Daten.Laenge == 0)
        return;
    // Each code 6 gets a "/" after it; what no longer fits is cut off.
    QByteArray t;
    // Twice the length is the most that can be needed, when every byte is a code 6.
    t.reserve(Daten.Laenge * 2);
    // The result is built in a separate buffer, because Text shows the content of Daten, which is
    // cleared before it is written anew.
    for (char c : Daten.Text()) {
        t += c;
        if (c == '\x06')
            t += '/';
    }
    // The added characters can push a nearly full verse past the capacity of Daten, so the cut is
    // made before the text is put back.
    t.truncate(Daten.Kapazitaet);
    Daten.Leeren();
    Daten.AnsiStringAnhaengen(t);
    Daten.Abschliessen();
}

// --- TAnnotatedStudyEdition ----------------------------------------------------------------

QString StudienZitateSammeln(QString Notiz)
{
    // The characters that may follow an abbreviation and still belong to its reference. A
    // semicolon is not among them, so it ends a reference, and so does a letter.
    static const QString kFolge = QStringLiteral("1234567890.-, ");
    QString verweis;
    // A mark at the end stops the scan there.
    Notiz += QLatin1Char('*');
    // The note is a copy that gets used up. "vgl. Mt 5,3; Joh 3,16." first loses "Mt 5,3", then
    // "Joh 3,16.", and the result is "Mt 5,3;Joh 3,16;". References come out in the order of the
    // abbreviations, not in that of the note.
    for (const char16_t *k : kZitatKuerzel) {
        const QString kuerzel = QString::fromUtf16(k);
        QString mitBlank;
        // Books with a number may also be written with a blank after it: "1Kor " is looked for as
        // "1 Kor " too.
        if (kuerzel.at(0) >= QLatin1Char('1') && kuerzel.at(0) <= QLatin1Char('5'))
            mitBlank = kuerzel.left(1) + QLatin1Char(' ') + kuerzel.mid(1);
        for (;;) {
            QString gefunden = kuerzel;
            qsizetype p = Notiz.indexOf(kuerzel);
            // The spelling with the blank is tried only once the compact one no longer occurs.
            if (p < 0 && !mitBlank.isEmpty()) {
                gefunden = mitBlank;
                p = Notiz.indexOf(mitBlank);
            }
            // Neither spelling is left, so the next abbreviation has its turn.
            if (p < 0)
                break;
            qsizetype e = p + gefunden.size();
            while (e < Notiz.size() && kFolge.contains(Notiz.at(e)))
                ++e;
            QString schnitt = Notiz.mid(p, e - p);
            // Cutting the find out is what moves the loop on; otherwise the same place would be
            // found again without end.
            Notiz.remove(p, e - p);
            // Drops one character of trailing punctuation: "Joh 3,16." becomes "Joh 3,16".
            if (!schnitt.isEmpty() && !schnitt.back().isDigit())
                schnitt.chop(1);
            verweis += schnitt + QLatin1Char(';');
        }
    }
    // Handles a period that was followed by a blank: from "Mt 5,3. " only the blank was dropped
    // above, which left "Mt 5,3.;".
    verweis.replace(QStringLiteral(".;"), QStringLiteral(";"));
    return verweis;
}

void TAnnotatedStudyEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                           int A, char TA)
{
    // Supplies VTyp, FText and Zusatzinfo, on which the decisions below rest.
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    // Tested before TA, so a reference to the appendix gets type S under any text kind and keeps
    // its text.
    if (Info.FText.startsWith(QStringLiteral("Anhang"))) {
        Info.VTyp = QLatin1Char('S');
        return;
    }
    if (Info.VTyp == QLatin1Char('D') || TA != 4)
        return;
    // Replaces what was read with the citations gathered from the note that begins at A. If the
    // note names none of the abbreviations, the text ends up empty.
    Info.FText = StudienZitateSammeln(ebNotizAb(Daten, A));
}

// --- TStudyLexiconEdition ------------------------------------------------------------------

uint8_t TStudyLexiconEdition::BuchnrStd(uint8_t MyB) const
{
    // Only 77 and 78 are moved. Own 80 and 81 pass through unchanged and so share their standard
    // numbers with 78 and 77.
    switch (MyB) {
    case 77:
        return 81;
    case 78:
        return 80;
    default:
        return MyB;
    }
}

uint8_t TStudyLexiconEdition::BuchnrSpez(uint8_t StdB) const
{
    // The way back favours the moved books: standard 80 gives 78 and 81 gives 77, while standard
    // 77 and 78 stay.
    switch (StdB) {
    case 80:
        return 78;
    case 81:
        return 77;
    default:
        return StdB;
    }
}

QString TStudyLexiconEdition::HoleKapitelbezeichnung(const TStelle &St)
{
    // In the lexicon the chapter is already part of the entry number that HoleVersbezeichnung
    // prints, so it gets no label of its own.
    return St.B == 77 ? QString() : QString::number(St.K);
}

// In book 77, chapter 3 with verse 7 prints "307". The sum is an int, so it may exceed a byte. In
// other books the verse number is printed as it is.
QString TStudyLexiconEdition::HoleVersbezeichnung(const TStelle &St)
{
    // Lexicon entries are counted in hundreds.
    return QString::number(St.B == 77 ? St.K * 100 + St.V : St.V);
}

// --- the catalogue -------------------------------------------------------------------------

std::vector<TAdapterKlasse> EnglischBaltischeKlassen()
{
    // TLatvianEdition has no row: it serves as the base that TLatvianEditionCompact falls back on.
    // The strings are written out separately from the class names, so renaming a class leaves them
    // as they are.
    return {
        {werkKlasse<TEnglishApocryphaEdition>(QStringLiteral("TEnglApo")), F::EvtBibel},
        {werkKlasse<TEnglishCanonEdition>(QStringLiteral("TEngl66")), F::EvtBibel},
        {werkKlasse<TLatvianEditionCompact>(QStringLiteral("TLettKompakt")), F::EvtBibel},
        {werkKlasse<TLatvianEditionB>(QStringLiteral("TLettB")), F::EvtBibel},
        {werkKlasse<TEstonianEdition>(QStringLiteral("TEstn")), F::EvtBibel},
        {werkKlasse<TEstonianLemmaEdition>(QStringLiteral("TEstnLemma")), F::EvtBibel},
        {werkKlasse<TAnnotatedStudyEdition>(QStringLiteral("TStudAnm")), F::EvtBibel},
        {werkKlasse<TAnnotatedStudyEditionB>(QStringLiteral("TStudAnmB")), F::EvtBibel},
        {werkKlasse<TStudyLexiconEdition>(QStringLiteral("TStudLex")), F::EvtBibel},
        {werkKlasse<TStudyLexiconEditionA>(QStringLiteral("TStudLexA")), F::EvtBibel},
        {werkKlasse<TStudyLexiconEditionB>(QStringLiteral("TStudLexB")), F::EvtBibel},
        {werkKlasse<TStudyLexiconEditionC>(QStringLiteral("TStudLexC")), F::EvtBibel},
    };
}
