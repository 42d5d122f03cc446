/*
 * Adapts ancient Bible versions whose books, chapters and verses are stored in another order than
 * they are printed or cited. Book tables translate between an edition's own book numbers and the
 * standard ones. For the rearranged chapters, StelleKorrigieren moves a typed passage to its
 * stored place, while HoleVersbezeichnung and HoleKapitelbezeichnung turn a stored place back into
 * the printed label. The two directions have to be changed together. The translation's two
 * variants differ here only in how they treat Esther, through estherVers and estherKorrigieren.
 */
#include "textmodules/ancient_versions.h"

#include "textmodules/edition_tables.h"
#include "textmodules/original_text_editions.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/verse_text_rules.h"

#include <algorithm>
#include <utility>

namespace {

// Each entry is first number, last number and the target of the first. The first list leads from
// own to standard numbers: {39, 44, 34} takes own book 41 to 34 + 2 = 36. The second list leads
// back, {34, 39, 39} taking 36 to 41. It is no mere reversal of the first: standard books 15 and
// 89 both lead to own book 15.
const BuchTabelle &septuagintaBuecher()
{
    static const BuchTabelle t(
        {{1, 14, 1},   {15, 15, 89}, {16, 16, 15}, {17, 17, 17}, {18, 18, 40}, {19, 19, 42},
         {20, 21, 45}, {22, 23, 87}, {24, 24, 19}, {25, 25, 93}, {26, 28, 20}, {29, 29, 18},
         {30, 30, 41}, {31, 31, 43}, {32, 32, 94}, {33, 33, 28}, {34, 34, 30}, {35, 35, 33},
         {36, 36, 29}, {37, 37, 31}, {38, 38, 32}, {39, 44, 34}, {45, 46, 23}, {47, 47, 44},
         {48, 48, 25}, {49, 49, 83}, {50, 50, 26}, {51, 51, 85}, {52, 52, 27}, {53, 53, 86}},
        {{1, 17, 1},   {18, 18, 29}, {19, 19, 24}, {20, 22, 26}, {23, 24, 45}, {25, 25, 48},
         {26, 26, 50}, {27, 27, 52}, {28, 28, 33}, {29, 29, 36}, {30, 30, 34}, {31, 31, 37},
         {32, 32, 38}, {33, 33, 35}, {34, 39, 39}, {40, 40, 18}, {41, 41, 30}, {42, 42, 19},
         {43, 43, 31}, {44, 44, 47}, {45, 46, 20}, {83, 83, 49}, {85, 85, 51}, {86, 86, 53},
         {87, 88, 22}, {89, 89, 15}, {93, 93, 25}, {94, 94, 32}});
    return t;
}

// Here the second list is the exact reverse of the first: {47, 73, 50} takes own book 47 to 50,
// and {50, 76, 47} takes 50 back to 47.
const BuchTabelle &vulgataBuecher()
{
    static const BuchTabelle t({{1, 16, 1},
                                {17, 17, 42},
                                {18, 18, 40},
                                {19, 24, 17},
                                {25, 25, 41},
                                {26, 26, 43},
                                {27, 29, 23},
                                {30, 30, 44},
                                {31, 44, 26},
                                {45, 46, 45},
                                {47, 73, 50},
                                {74, 74, 49},
                                {75, 78, 89}},
                               {{1, 16, 1},
                                {42, 42, 17},
                                {40, 40, 18},
                                {17, 22, 19},
                                {41, 41, 25},
                                {43, 43, 26},
                                {23, 25, 27},
                                {44, 44, 30},
                                {26, 39, 31},
                                {45, 46, 45},
                                {50, 76, 47},
                                {49, 49, 74},
                                {89, 92, 75}});
    return t;
}

// The numbering differs from septuagintaBuecher although the books largely agree: "PsSal" is own
// book 26 here, while "PsS" is 32 there. Own numbers of the two editions can't be exchanged
// without going through the standard number.
const BuchTabelle &uebersetzungBuecher()
{
    static const BuchTabelle t(
        {{1, 14, 1},   {15, 15, 89}, {16, 16, 16}, {17, 17, 17}, {18, 18, 40}, {19, 19, 42},
         {20, 21, 45}, {22, 23, 87}, {24, 24, 19}, {25, 25, 93}, {26, 26, 94}, {27, 29, 20},
         {30, 30, 18}, {31, 31, 41}, {32, 32, 43}, {33, 33, 28}, {34, 34, 30}, {35, 35, 33},
         {36, 36, 29}, {37, 37, 31}, {38, 38, 32}, {39, 44, 34}, {45, 46, 23}, {47, 47, 44},
         {48, 48, 25}, {49, 49, 83}, {50, 50, 26}, {51, 51, 85}, {52, 52, 27}, {53, 53, 86},
         {54, 54, 80}},
        {{1, 17, 1},   {18, 18, 30}, {19, 19, 24}, {20, 22, 27}, {23, 24, 45}, {25, 25, 48},
         {26, 26, 50}, {27, 27, 52}, {28, 28, 33}, {29, 29, 36}, {30, 30, 34}, {31, 31, 37},
         {32, 32, 38}, {33, 33, 35}, {34, 39, 39}, {40, 40, 18}, {41, 41, 31}, {42, 42, 19},
         {43, 43, 32}, {44, 44, 47}, {45, 46, 20}, {80, 80, 54}, {83, 83, 49}, {85, 85, 51},
         {86, 86, 53}, {87, 88, 22}, {89, 89, 15}, {93, 93, 25}, {94, 94, 26}});
    return t;
}

// The position in the list, counted from 1, is the own book number that vulgataBuecher and the
// book constants use: "Ps" is 21 and "Ps151" is 77. A name inserted in the middle would shift the
// books after it.
const std::vector<QString> &vulgataNamen()
{
    static const std::vector<QString> n = namensListe(
        {u"Gn",   u"Ex",   u"Lv",   u"Nm",   u"Dt",   u"Ios",  u"Idc",   u"Rt",  u"1Sm", u"2Sm",
         u"3Rg",  u"4Rg",  u"1Par", u"2Par", u"1Esr", u"2Esr", u"Tb",    u"Idt", u"Est", u"Iob",
         u"Ps",   u"Prv",  u"Ecl",  u"Ct",   u"Sap",  u"Sir",  u"Is",    u"Ier", u"Lam", u"Bar",
         u"Ez",   u"Dn",   u"Os",   u"Ioel", u"Am",   u"Abd",  u"Ion",   u"Mi",  u"Na",  u"Hab",
         u"So",   u"Agg",  u"Za",   u"Mal",  u"1Mcc", u"2Mcc", u"Mt",    u"Mc",  u"Lc",  u"Io",
         u"Act",  u"Rm",   u"1Cor", u"2Cor", u"Gal",  u"Eph",  u"Phil",  u"Col", u"1Th", u"2Th",
         u"1Tim", u"2Tim", u"Tit",  u"Phlm", u"Hbr",  u"Iac",  u"1Pt",   u"2Pt", u"1Io", u"2Io",
         u"3Io",  u"Iud",  u"Apc",  u"Man",  u"3Esr", u"4Esr", u"Ps151", u"Lao"});
    return n;
}

const std::vector<QString> &septuagintaNamen()
{
    static const std::vector<QString> n = namensListe(
        {u"Gn",  u"Ex",   u"Lv",   u"Nm",   u"Dt",   u"Ios",  u"Idc",  u"Rt",  u"1Sm",
         u"2Sm", u"3Rg",  u"4Rg",  u"1Par", u"2Par", u"1Esr", u"2Esr", u"Est", u"Idt",
         u"Tb",  u"1Mcc", u"2Mcc", u"3Mcc", u"4Mcc", u"Ps",   u"Oden", u"Prv", u"Ecl",
         u"Ct",  u"Iob",  u"Sap",  u"Sir",  u"PsS",  u"Os",   u"Am",   u"Mi",  u"Ioel",
         u"Abd", u"Ion",  u"Na",   u"Hab",  u"So",   u"Agg",  u"Za",   u"Mal", u"Is",
         u"Ier", u"Bar",  u"Lam",  u"EpI",  u"Ez",   u"Sus",  u"Dn",   u"Bel"});
    return n;
}

const std::vector<QString> &uebersetzungNamen()
{
    static const std::vector<QString> n = namensListe(
        {u"Gen",  u"Ex",    u"Lev",   u"Num",   u"Dtn",   u"Jos",   u"Ri",    u"Rut",   u"1Kgt",
         u"2Kgt", u"3Kgt",  u"4Kgt",  u"1Chr",  u"2Chr",  u"1Esdr", u"2Esdr", u"Est",   u"Jdt",
         u"Tob",  u"1Makk", u"2Makk", u"3Makk", u"4Makk", u"Ps",    u"Od",    u"PsSal", u"Spr",
         u"Koh",  u"Hld",   u"Ijob",  u"Weish", u"Sir",   u"Hos",   u"Am",    u"Mi",    u"Joel",
         u"Obd",  u"Jona",  u"Nah",   u"Hab",   u"Zef",   u"Hag",   u"Sach",  u"Mal",   u"Jes",
         u"Jer",  u"Bar",   u"Klgl",  u"EpJer", u"Ez",    u"Sus",   u"Dan",   u"BelDr", u"Anh"});
    return n;
}

// "chapter,verse" as a label that names another chapter.
QString kapitelLabel(int K, int V)
{
    return QString::number(K) + QLatin1Char(',') + QString::number(V);
}

// Shifts a typed verse; 255, the open end of a range, stays.
void versVersatz(TStelle &St, int N)
{
    // The upper limit of 254 keeps a shifted verse from turning into the open end 255: verse 250
    // moved by 14 gives 254.
    if (St.V != 255)
        St.V = uint8_t(std::clamp(int(St.V) + N, 0, 254));
}

// Versatz is added to the typed verse; it is not the target verse. With the default 0 the verse
// stays as typed.
void nachKapitel(TStelle &St, uint8_t K, int Versatz = 0)
{
    St.K = K;
    versVersatz(St, Versatz);
}

// Both bounds belong to the range. Verse 0 and the open end 255 fall outside the ranges from 1
// upwards used here, so a reference without a verse needs its own test where it matters.
bool inVersen(const TStelle &St, int Von, int Bis) { return St.V >= Von && St.V <= Bis; }

// Own numbers of the named edition, not standard ones; they must match the position in that
// edition's name list.
constexpr uint8_t kBuchSprueche = 26;  // of the Septuagint
constexpr uint8_t kBuchPsalmen = 21;   // of the Vulgate
constexpr uint8_t kBuchPsalm151 = 77;  // of the Vulgate
constexpr uint8_t kUBuchKoenige3 = 11; // of the translation
constexpr uint8_t kUBuchEster = 17;
constexpr uint8_t kUBuchSprueche = 27;
constexpr uint8_t kUBuchSirach = 32;
constexpr uint8_t kUBuchJeremia = 46;

// Esther's stored chapters 0..17, whose labels are numbers and letters.
const char *const kEsterKapitel[18] = {"0", "A", "1", "2", "3", "B", "3", "4",  "C",
                                       "5", "6", "7", "8", "E", "8", "9", "10", "F"};

// Chapters cited by letter share the chapter byte with the numbered ones: B is one above
// kBuchstabenKapitelA, C two above.
uint8_t buchstabenKapitel(char C) { return uint8_t(kBuchstabenKapitelA + (C - 'A')); }

} // namespace

// --- the common base -----------------------------------------------------------------------

QString TAncientVersionBase::HoleBuchLangname(uint8_t B)
{
    return ansiToUnicode(HoleBuchLangnameAusInh(B));
}

QString TAncientVersionBase::HoleBuchbezeichnung(uint8_t B)
{
    // The base falls back on the Vulgate names; the Septuagint and its translation override this
    // with their own lists.
    return NamensEintragBisBMax(FDesc, vulgataNamen(), B);
}

QString TAncientVersionBase::HoleTestamentBez(TTestament Testament, bool Lang)
{
    switch (Testament) {
    case tmtNT:
        return Lang ? QStringLiteral("New Testament") : QStringLiteral("NT");
    case tmtAT:
        return Lang ? QStringLiteral("Old Testament") : QStringLiteral("OT");
    case tmtAp:
        return Lang ? QStringLiteral("Apocrypha") : QStringLiteral("Apo/DC");
    case tmtWo:
        return {};
    default:
        SetzeFehler(feUngueltigerIndex);
        return {};
    }
}

void TAncientVersionBase::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                             TOperatorenStellenListe &SL)
{
    // Each "3Y" is cut out of the caller's own buffer, before the inherited parser sees the text.
    S.replace("3Y", "");
    TEvtBibel::AnsiStAngabe2Liste(S, Default, Kv, SL);
}

void TAncientVersionBase::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                        int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    // TA is compared with the number 4, not with the digit '4'. The text has to be fetched first,
    // since type and text tested here come from that step.
    if (TA == 4 && Info.VTyp != QLatin1Char('W') && !Info.FText.isEmpty())
        VerweisSaeubern(Info.FText);
}

void TAncientVersionBase::buecherBereich(uint8_t Von, uint8_t Bis, TStellenBereich &Bereich)
{
    // Chapter and verse start as 255 and are then replaced by the real bounds. The chapter must be
    // settled before the verse, because the verse bounds depend on it.
    Bereich.Von = TStelle::Create(0, Von, 255, 255);
    Bereich.Bis = TStelle::Create(0, Bis, 255, 255);
    FirstKapitel(Bereich.Von);
    FirstVers(Bereich.Von);
    LastKapitel(Bereich.Bis);
    LastVers(Bereich.Bis);
}

void TAncientVersionBase::nurAltesTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // Books 1 to 53 are the whole Septuagint list. The other known testaments leave the range
    // undefined without an error; only an unknown value sets one.
    Bereich = kStellenBereichUndefiniert;
    if (Testament == tmtAT)
        buecherBereich(1, 53, Bereich);
    else if (Testament != tmtNT && Testament != tmtAp && Testament != tmtWo)
        SetzeFehler(feUngueltigerIndex);
}

// --- the Septuagint -----------------------------------------------------------------------

uint8_t TSeptuagintEdition::BuchnrStd(uint8_t MyB) const { return septuagintaBuecher().Std(MyB); }

uint8_t TSeptuagintEdition::BuchnrSpez(uint8_t StdB) const
{
    // 94 is the highest standard number in the table; anything above gets 0, meaning no book,
    // without a lookup.
    return StdB <= 94 ? septuagintaBuecher().Spez(StdB) : 0;
}

QString TSeptuagintEdition::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintrag(septuagintaNamen(), B);
}

// Stored Proverbs 24 holds the printed 24,1-22, 30,1-14, 24,23-34, 30,15-33
// and 31,1-9 in this order.
QString TSeptuagintEdition::HoleVersbezeichnung(const TStelle &St)
{
    const int v = St.V;
    if (St.B == kBuchSprueche && St.K == 24) {
        // Labels from another chapter carry its number: stored verse 27 is "30,5", verse 50 is
        // "30,16" and verse 70 is "31,3". Verse 40 belongs to chapter 24 itself and is just "26".
        if (v >= 23 && v <= 36)
            return kapitelLabel(30, v - 22);
        if (v >= 37 && v <= 48)
            return QString::number(v - 14);
        if (v >= 49 && v <= 67)
            return kapitelLabel(30, v - 34);
        if (v >= 68 && v <= 99)
            return kapitelLabel(31, v - 67);
    }
    return QString::number(v);
}

// The reverse of HoleVersbezeichnung: typed 30,5 becomes 24,27. A passage may be corrected only
// once, because 24,27 would itself be taken for a typed verse and moved on to 24,41. The else
// chain keeps that from happening within one call.
void TSeptuagintEdition::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    if (St.B != kBuchSprueche)
        return;
    if (St.K == 24 && inVersen(St, 23, 34))
        versVersatz(St, 14);
    else if (St.K == 30 && inVersen(St, 1, 14))
        nachKapitel(St, 24, 22);
    else if (St.K == 30 && inVersen(St, 15, 33))
        nachKapitel(St, 24, 34);
    else if (St.K == 31 && inVersen(St, 1, 9))
        nachKapitel(St, 24, 67);
}

PCharTab TSeptuagintEdition::BawHoleBuchstabenTab(uint8_t K) { return GriechischeBuchstabenTab(); }

// --- the Vulgate --------------------------------------------------------------------------

uint8_t TVulgateEdition::BuchnrStd(uint8_t MyB) const { return vulgataBuecher().Std(MyB); }

uint8_t TVulgateEdition::BuchnrSpez(uint8_t StdB) const
{
    return StdB <= 94 ? vulgataBuecher().Spez(StdB) : 0;
}

void TVulgateEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // The range is cleared first, so tmtWo and an unknown value both leave it undefined. Books
    // such as Tb and Idt lie within 1 to 46 and count as Old Testament; tmtAp covers just the
    // appendix, Man to Lao.
    Bereich = kStellenBereichUndefiniert;
    switch (Testament) {
    case tmtNT:
        buecherBereich(47, 73, Bereich);
        break;
    case tmtAT:
        buecherBereich(1, 46, Bereich);
        break;
    case tmtAp:
        buecherBereich(74, 78, Bereich);
        break;
    case tmtWo:
        break;
    default:
        SetzeFehler(feUngueltigerIndex);
        break;
    }
}

void TVulgateEdition::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // Psalm 151 stands in the appendix.
    if (St.B == kBuchPsalmen && St.K == 151) {
        // The appendix holds the psalm as a book of one chapter, and the verse stays: 151,3
        // becomes chapter 1, verse 3 of book 77.
        St.B = kBuchPsalm151;
        St.K = 1;
    }
}

// --- the German translation of the Septuagint -----------------------------------------------

uint8_t TSeptuagintTranslationBase::BuchnrStd(uint8_t MyB) const
{
    return uebersetzungBuecher().Std(MyB);
}

uint8_t TSeptuagintTranslationBase::BuchnrSpez(uint8_t StdB) const
{
    return StdB <= 94 ? uebersetzungBuecher().Spez(StdB) : 0;
}

QString TSeptuagintTranslationBase::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintrag(uebersetzungNamen(), B);
}

QString TSeptuagintTranslationBase::HoleKapitelbezeichnung(const TStelle &St)
{
    if (St.B != kUBuchEster)
        return QString::number(St.K);
    // The limit protects the table of 18 labels. Labels repeat where a lettered chapter interrupts
    // a numbered one: stored chapters 4 and 6 are both "3", with "B" between them.
    return St.K <= 17 ? QString::fromLatin1(kEsterKapitel[St.K]) : QString();
}

QString TSeptuagintTranslationBase::HoleVersbezeichnung(const TStelle &St)
{
    const int k = St.K, v = St.V;
    switch (St.B) {
    case kUBuchEster:
        return estherVers(St);
    case kUBuchKoenige3:
        // The stored chapters 1 and 2 also take in what is cited as chapters 25 and 26, so the
        // label names the cited chapter.
        if (k == 1)
            return kapitelLabel(25, v);
        if (k == 2 && v >= 1 && v <= 11)
            return kapitelLabel(26, v);
        break;
    case kUBuchSprueche:
        // Stored chapters 25 to 28 hold the parts cited as 30, 24, 30 and 31. The cited chapters
        // 25 to 31 follow, four places later: stored 31,5 is labelled "27,5".
        if (k == 25 || k == 27)
            return kapitelLabel(30, v);
        if (k == 26)
            return kapitelLabel(24, v);
        if (k == 28)
            return kapitelLabel(31, v);
        if (k >= 29 && k <= 35)
            return kapitelLabel(k - 4, v);
        break;
    case kUBuchSirach:
        // Verses 9 and 10 are stored in swapped order; StelleKorrigieren swaps them back.
        if (k == 17 && v == 9)
            return QStringLiteral("10");
        if (k == 17 && v == 10)
            return QStringLiteral("9");
        // A single verse that stands apart from the rest of its cited chapter. The letter b tells
        // it from 33,13, which is stored in chapter 38.
        if (k == 31 && v == 25)
            return QStringLiteral("33,13b");
        // Two blocks of chapters have changed places: stored 32 to 34 are cited as 34 to 36, and
        // stored 35 to 38 as 30 to 33. From stored 40 on the distance is a constant three.
        if (k >= 32 && k <= 34)
            return kapitelLabel(k + 2, v);
        if (k >= 35 && k <= 38)
            return kapitelLabel(k - 5, v);
        // Stored chapter 39 continues cited chapter 36, whose first sixteen verses are in stored
        // 34. Its verse 16 needs the letter b because 36,16 exists there already.
        if (k == 39 && v == 16)
            return QStringLiteral("36,16b");
        if (k == 39 && v >= 17 && v <= 99)
            return kapitelLabel(36, v);
        if (k >= 40 && k <= 99)
            return kapitelLabel(k - 3, v);
        break;
    case kUBuchJeremia:
        // The cited verses 7 and 8 stand at the end of the stored chapter. Stored 7 to 38 are
        // therefore cited two higher, as 9 to 40, and stored 39 and 40 as 7 and 8.
        if (k == 23 && v >= 7 && v <= 38)
            return kapitelLabel(23, v + 2);
        if (k == 23 && v >= 39 && v <= 40)
            return kapitelLabel(23, v - 32);
        break;
    default:
        break;
    }
    return QString::number(v);
}

void TSeptuagintTranslationBase::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // The branches below test this copy of the typed chapter, and their else chains allow one move
    // per call. A chapter that has been moved often equals another typed number and would be moved
    // again.
    const int k = St.K;
    switch (St.B) {
    case kUBuchEster:
        estherKorrigieren(St);
        break;
    case kUBuchKoenige3:
        if (k == 25)
            St.K = 1;
        else if (k == 26)
            St.K = 2;
        break;
    case kUBuchSprueche:
        // Verse numbers stay as typed because the stored parts keep them. Chapters 24, 30 and 31
        // are split by verse: 24,23 goes to stored 26 and 30,14 to 25, but 30,15 to 27. A whole
        // chapter, with verse 0 or 255, goes to the last of its parts, here 26, 27 or 35.
        if (k == 24 && (St.V == 0 || St.V >= 23))
            St.K = 26;
        else if (k >= 25 && k <= 29)
            St.K = uint8_t(k + 4);
        else if (k == 30)
            St.K = inVersen(St, 1, 14) ? 25 : 27;
        else if (k == 31)
            St.K = inVersen(St, 1, 9) ? 28 : 35;
        else if (k > 31)
            St.K = 254; // also 255: Proverbs knows no open chapter end
        break;
    case kUBuchSirach:
        // The tests for the letter b must come before the general ones for the same chapters.
        // Typed 33,13b becomes verse 13 + 12 = 25 of stored 31, while 33,13 goes to stored 38;
        // 36,16b goes to stored 39, while 36,16 goes to 34.
        if (k == 17 && St.V == 9)
            St.V = 10;
        else if (k == 17 && St.V == 10)
            St.V = 9;
        else if (k == 33 && St.V == 13 && Postfix == u"b")
            nachKapitel(St, 31, 12);
        else if (k == 36 && St.V == 16 && Postfix == u"b")
            St.K = 39;
        else if (k == 30 && St.V >= 25)
            St.K = 35;
        else if (k >= 31 && k <= 32)
            St.K = uint8_t(k + 5);
        else if (k == 33 && inVersen(St, 1, 13))
            St.K = 38;
        else if (k >= 34 && k <= 35)
            St.K = uint8_t(k - 2);
        else if (k == 36 && inVersen(St, 1, 16))
            St.K = 34;
        else if (k == 36 && St.V >= 17)
            St.K = 39;
        else if (k >= 37 && k <= 99)
            St.K = uint8_t(k + 3);
        break;
    case kUBuchJeremia:
        // Typed 7 becomes 39 and typed 9 becomes 7, which HoleVersbezeichnung labels "23,7" and
        // "23,9" again.
        if (k == 23 && inVersen(St, 7, 8))
            versVersatz(St, 32);
        else if (k == 23 && inVersen(St, 9, 40))
            versVersatz(St, -2);
        break;
    default:
        break;
    }
}

// Covers the typed chapters that both variants treat alike. Chapters 3, 8, 9 and B are absent from
// the table because their verses are divided differently; each variant handles them before it
// comes here.
void TSeptuagintTranslationBase::estherGemeinsam(TStelle &St)
{
    // Typed chapters (letters from 201 on) and the stored chapters they name.
    static const std::pair<uint8_t, uint8_t> kEsterZiele[] = {
        {0, 0},   {1, 2},   {2, 3},   {4, 7},   {5, 9},    {6, 10},   {7, 11},
        {10, 16}, {201, 1}, {203, 8}, {204, 9}, {205, 13}, {206, 17}, {255, 255}};
    for (const auto &[getippt, gespeichert] : kEsterZiele)
        if (St.K == getippt) {
            // The test that follows uses the typed number, since St.K now holds the stored one.
            St.K = gespeichert;
            // C's verses from 11 on follow those of stored chapter 8.
            if (getippt == buchstabenKapitel('C') && St.V != 255 && St.V >= 11)
                St.V = uint8_t(St.V - 10);
            // Stopping at the first hit is necessary: typed chapter 1 is now 2, which the next row
            // would move on to 3.
            return;
        }
    // Chapters that don't exist become 254, far beyond the stored 0 to 17. The exception for
    // lettered chapters leaves B as typed; the other letters have been replaced above.
    if (St.K >= 11 && !(St.K > 200 && St.K <= 206))
        St.K = 254;
}

void TSeptuagintTranslationBase::estherKorrigieren(TStelle &St) { estherGemeinsam(St); }

QString TSeptuagintTranslationA::estherVers(const TStelle &St)
{
    // In stored chapter 4 the cited verses 8, 9, 10, 11 and 7 follow each other as stored 7 to 11,
    // and verse 10 keeps its number.
    const int v = St.V;
    if (St.K == 4) {
        switch (v) {
        case 7:
            return QStringLiteral("8");
        case 8:
            return QStringLiteral("9");
        case 9:
            return QStringLiteral("11");
        case 11:
            return QStringLiteral("7");
        default:
            break;
        }
    }
    // Verses 3 and up of these two chapters are cited by their number in the longer chapter: 8,3
    // is labelled "13" and 15,3 is labelled "42".
    if (St.K == 8 && v >= 3)
        return QString::number(v + 10);
    if (St.K == 15 && v >= 3)
        return QString::number(v + 39);
    return QString::number(v);
}

void TSeptuagintTranslationA::estherKorrigieren(TStelle &St)
{
    const int v = St.V;
    if (St.K == 3) {
        // Chapter 3 is spread over stored 4, 5 and 6. The single verses must be tested before the
        // range 1 to 13 that contains them: 7 becomes 11, 8 and 9 become 7 and 8, and 11 becomes
        // 9, the reverse of estherVers. From verse 20 on 13 is taken off, so 20 becomes 7 of
        // stored 6, while an open end of 255 stays.
        if (v == 0 || v == 19)
            St.K = 6;
        else if (v == 7)
            nachKapitel(St, 4, 11 - v);
        else if (v == 8 || v == 9)
            nachKapitel(St, 4, -1);
        else if (v == 11)
            nachKapitel(St, 4, 9 - v);
        else if (v >= 1 && v <= 13)
            St.K = 4;
        else if (v >= 14 && v <= 18)
            St.K = 5;
        else
            nachKapitel(St, 6, -13);
    } else if (St.K == 5) {
        St.K = 9;
    } else if (St.K == 8) {
        // Chapter 8 is interrupted by E; verses 33 to 41 stand after it, in stored chapter 14.
        St.K = v >= 33 && v <= 41 ? 14 : 12;
    } else if (St.K == 9) {
        // Verses 42 to 49 become 3 to 10 of stored chapter 15, and estherVers adds the 39 again
        // for the label.
        if (v == 2)
            St.K = 15;
        else if (v >= 42 && v <= 49)
            nachKapitel(St, 15, -39);
    } else if (St.K == buchstabenKapitel('B')) {
        St.K = 5;
    } else {
        estherGemeinsam(St);
    }
}

QString TSeptuagintTranslationB::estherVers(const TStelle &St)
{
    // Stored chapter 9 begins with the sixteen verses of D and goes on with chapter 5 from verse
    // 3: stored 17 is labelled "5,3".
    const int v = St.V;
    if (St.K == 9 && v >= 1 && v <= 16)
        return QStringLiteral("D,") + QString::number(v);
    if (St.K == 9 && v >= 17)
        return kapitelLabel(5, v - 14);
    return QString::number(v);
}

void TSeptuagintTranslationB::estherKorrigieren(TStelle &St)
{
    // Works like variant A with other borders. Verse 19 becomes 19 - 17 = 2 of stored chapter 6;
    // verses 14 and 15 go there with their numbers unchanged.
    const int v = St.V;
    if (St.K == 3) {
        if (v >= 1 && v <= 13)
            St.K = 4;
        else if (v == 14 || v == 15)
            St.K = 6;
        else if (v == 19)
            nachKapitel(St, 6, 2 - v);
    } else if (St.K == 5) {
        St.K = 9;
        // The reverse of estherVers: 5,3 becomes stored verse 17, behind the verses of D. Verse 0
        // and the open end 255 are not shifted.
        if (v >= 3 && v <= 14)
            versVersatz(St, 14);
    } else if (St.K == 8) {
        // Verse 0, which stands for no particular verse, goes with the part after E, as do verses
        // from 13 on.
        St.K = v == 0 || v >= 13 ? 14 : 12;
    } else if (St.K == 9) {
        St.K = 15;
    } else if (St.K == buchstabenKapitel('B')) {
        St.K = 5;
        // B's verses from 13 on are counted from 1 again, so B,14 becomes verse 2. The open end
        // 255 must stay.
        if (v != 255 && v >= 13)
            St.V = uint8_t(v - 12);
    } else {
        estherGemeinsam(St);
    }
}

void TSeptuagintTranslationBase::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                               int R, int A, char TA)
{
    // VerweisAuswerten works on the text and target passage fetched here, so this call has to come
    // first.
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    VerweisAuswerten(Info, TA);
}

void TSeptuagintTranslationBase::VerweisAuswerten(TVerweisInfo &Info, char TA)
{
    // Entries marked as additional information keep their text and Bible number untouched.
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    if (Info.FText.isEmpty())
        return;
    // The normalising step above may change the text, so the check for an empty one comes after
    // it. The bracket removal works on ANSI bytes, where the closing marker's second byte is B1,
    // hence the conversion there and back.
    QByteArray t = unicodeToAnsi(Info.FText);
    t = DeleteAllBetweenA(t, "[", "]");
    t = DeleteAllBetweenA(t, "\x1f+", "\x1f\xb1");
    t = DeleteAllBetweenA(t, "(", ")");
    QString text = ansiToUnicode(t);
    // The prefix is the label up to and including the comma: with the label "Gen 3,5" it is "Gen
    // 3,", and "V.7" in the text becomes "Gen 3,7". A label without a comma is used whole.
    const QString label = HoleStelleBezeichnung(Info.AufSt);
    const qsizetype komma = label.indexOf(QLatin1Char(','));
    const QString vorsatz = komma >= 0 ? label.left(komma + 1) : label;
    // For this value the verse's own label replaces the text completely, and the cleaned text is
    // discarded.
    if (TA == 9) {
        text = label;
    } else {
        ReplaceFirstStr(text, u"\x1fi", u"");
        // A bare verse reference gets the book and chapter of its verse.
        text.replace(QStringLiteral("V."), vorsatz);
        for (const char16_t *weg : {u"s. zu", u"s.a.", u"s.a. zu", u"vgl."})
            ReplaceFirstStr(text, weg, u"");
        // This also catches the " zu " left over when the loop has taken "s.a." out of "s.a. zu".
        // The words after it become semicolons, which separate the passages of a list: "3,5 und 7"
        // turns into "3,5 ; 7".
        text.replace(QStringLiteral(" zu "), QStringLiteral(" "));
        text.replace(QStringLiteral("und"), QStringLiteral(";"));
        text.replace(QStringLiteral("par"), QStringLiteral(";"));
        ReplaceFirstStr(text, u"u.ö.", u"");
    }
    Info.FText = text;
    // The reference is tied to this work's own Bible number in both branches, including the one
    // that took over the label.
    Info.BibNr = BibNr;
}
