/*
 * Maps the book numbers of several editions to standard numbers and back, and gives one edition
 * verse labels that differ from its stored order. Each edition hands out a constant table with a
 * list for either direction, built at the first call and shared from then on. References are first
 * read by a base class and then cleaned of wording, with the order of the steps fixed by what each
 * replacement expects.
 */
#include "textmodules/second_family_editions.h"

#include "core/string_routines.h"

// --- TReorderedVerseBible ----------------------------------------------------------------

const BuchTabelle &TReorderedVerseBible::buchTabelle() const
{
    // Each run is first number, last number and first target: own 46 to 78 are standard 45 to 77,
    // and own 45 is 83. The second list leads back, so a change in one needs its match in the
    // other.
    static const BuchTabelle tabelle({{1, 44, 1}, {45, 45, 83}, {46, 78, 45}},
                                     {{1, 44, 1}, {45, 77, 46}, {83, 83, 45}});
    return tabelle;
}

// The first list labels a stored verse, the second finds the stored verse for a typed one. In book
// 2, chapter 21, stored verse 20 is shown as 23 (20 + 3), and typed 23 leads back to 20 (23 - 3).
// Where a verse is split the letter decides: in chapter 22 "2b" is stored verse 2, while "2a" is
// verse 4. A label may also name another chapter: stored 11,2 of book 27 is shown as "10,21a".
const LabelTabelle &TReorderedVerseBible::Labels()
{
    static const LabelTabelle tabelle(
        {
            {2,
             21,
             false,
             {lFest(16, u"17"), lFest(17, u"16"), lZahl(20, 22, 3), lFest(23, u"22"),
              lZahl(24, 25, -4)}},
            {2,
             22,
             false,
             {lFest(1, u"3"), lFest(2, u"2b"), lFest(3, u"1"), lFest(4, u"2a"), lZahl(5, 41, -1)}},
            {2, 23, false, {lFest(4, u"6"), lZahl(5, 6, -1)}},
            {11,
             7,
             false,
             {lFest(18, u"18a"), lFest(19, u"20b"), lFest(20, u"18b"), lFest(21, u"19"),
              lFest(22, u"20a"), lZahl(23, 53, -2)}},
            {11,
             11,
             false,
             {lFest(23, u"25b"), lZahl(24, 25, -1), lFest(26, u"25a"), lZahl(27, 44, -1)}},
            {18, 31, false, {lZahl(35, 37, 3), lZahl(38, 40, -3)}},
            {27, 10, false, {lFest(21, u"21b")}},
            {27, 11, false, {lFest(2, u"10,21a"), lZahl(3, 46, -1)}},
            {30, 5, false, {lZahl(8, 11, 2), lZahl(12, 13, -4)}},
            {34, 2, false, {lFest(2, u"3"), lFest(3, u"2")}},
            {53, 17, false, {lFest(36, u"37")}},
            {55, 24, false, {lZahl(7, 26, 1)}},
        },
        {
            {2,
             21,
             false,
             {eZiel(16, 17), eZiel(17, 16), eVersatz(20, 21, 4), eZiel(22, 23),
              eVersatz(23, 25, -3)}},
            {2,
             22,
             false,
             {eZiel(1, 3), eZiel(2, 2, "b"), eZiel(2, 4), eZiel(3, 1), eVersatz(4, 30, 1)}},
            {2, 23, false, {eVersatz(4, 5, 1), eZiel(6, 4)}},
            {11,
             7,
             false,
             {eZiel(18, 20, "b"), eZiel(18, 18), eZiel(19, 21), eZiel(20, 19, "b"), eZiel(20, 22),
              eVersatz(21, 51, 2)}},
            {11,
             11,
             false,
             {eVersatz(23, 24, 1), eZiel(25, 23, "b"), eZiel(25, 26), eVersatz(26, 43, 1)}},
            {18, 31, false, {eVersatz(35, 37, 3), eVersatz(38, 40, -3)}},
            {27, 10, false, {eZiel(21, 2, "a", 11)}},
            {27, 11, false, {eVersatz(2, 45, 1)}},
            {30, 5, false, {eVersatz(8, 9, 4), eVersatz(10, 13, -2)}},
            {34, 2, false, eTausch(2, 3)},
            {53, 17, false, {eVersatz(36, 37, -1)}},
            {55, 24, false, {eVersatz(7, 27, -1)}},
        });
    return tabelle;
}

QString TReorderedVerseBible::HoleVersbezeichnung(const TStelle &St) { return Labels().Label(St); }

void TReorderedVerseBible::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // Changes St in place; the postfix letter tells the halves of a split verse apart.
    Labels().Korrigieren(St, PostfixBuchstabe(Postfix));
}

void UmgestellteVerseVerweisSaeubern(QString &Text)
{
    // The dot stays between the verses: "3,5u.7" becomes "3,5.7".
    Text = StrReplaceAll(Text, QStringLiteral("u."), QStringLiteral("."));
    RemoveSubStr(Text, u"vgl.");
    RemoveSubStr(Text, u"auch");
}

void TReorderedVerseBible::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    UmgestellteVerseVerweisSaeubern(Info.FText);
}

// --- editions with introduction books ----------------------------------------------------

const BuchTabelle &TIntroAppendixBible::buchTabelle() const
{
    // Own book 1 takes standard 82, which shifts the rest: own 2 is standard 1, and own 41 is 50.
    static const BuchTabelle tabelle({{1, 1, 82}, {2, 40, 1}, {41, 67, 50}, {68, 68, 80}},
                                     {{1, 39, 2}, {50, 76, 41}, {80, 80, 68}, {82, 82, 1}});
    return tabelle;
}

void TIntroAppendixBible::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                        int A, char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        VerweisToggleNormieren(Info);
}

const BuchTabelle &TProtestantCanonBible::buchTabelle() const
{
    // Standard 40 to 49 stand in neither list, so own 40 is 50 and the way back subtracts ten.
    static const BuchTabelle tabelle({{1, 39, 1}, {40, 66, 50}}, {{1, 39, 1}, {50, 76, 40}});
    return tabelle;
}

const BuchTabelle &TNtIntroEdition::buchTabelle() const
{
    static const BuchTabelle tabelle({{1, 1, 82}, {2, 28, 50}, {29, 29, 77}},
                                     {{50, 76, 2}, {77, 77, 29}, {82, 82, 1}});
    return tabelle;
}

const BuchTabelle &TNtPsalmsIntroEdition::buchTabelle() const
{
    // Own 29 is standard 19, out of line with its neighbours 28 (76) and 30 (77), so it needs a
    // run of its own in both lists.
    static const BuchTabelle tabelle({{1, 1, 82}, {2, 28, 50}, {29, 29, 19}, {30, 30, 77}},
                                     {{19, 19, 29}, {50, 76, 2}, {77, 77, 30}, {82, 82, 1}});
    return tabelle;
}

bool TNtIntroEdition::NurVersAngabe(uint8_t B)
{
    // The cases are standard numbers, so the own number is converted first: by this edition's
    // table own 19 is 67 and gives true, own 18 is 66 and gives false.
    switch (BuchnrStd(B)) {
    case 31:
    case 49:
    case 67:
    case 73:
    case 74:
    case 75:
    case 77:
    case 83:
    case 84:
    case 85:
    case 86:
    case 91:
    case 92:
        return true;
    default:
        return false;
    }
}

void NtEinleitungVerweisSaeubern(QString &Text)
{
    Text.replace(QChar(0xA0), QLatin1Char(' '));
    Text = StrReplaceAll(Text, QStringLiteral("Versen"), QStringLiteral("Verse"));
    Text = StrReplaceAll(Text, QStringLiteral("und"), QStringLiteral("+"));
    Text = StrReplaceAll(Text, QStringLiteral("bis"), QStringLiteral("-"));
    // "Versen 3, 5 und 7 bis 9" ends as "Verse 3. 5 + 7 - 9". The test runs before the brackets
    // go, so "(Vers 3, 5)" keeps its comma.
    if (Text.startsWith(QStringLiteral("Vers")))
        Text.replace(QLatin1Char(','), QLatin1Char('.'));
    RemoveSubStr(Text, u"(");
    RemoveSubStr(Text, u")");
}

void TNtIntroEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    // Cleaned whether or not the reference is additional information.
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    VerweisToggleNormieren(Info);
    NtEinleitungVerweisSaeubern(Info.FText);
}

// --- the traditional order ---------------------------------------------------------------

const BuchTabelle &TTraditionalOrderBible::buchTabelle() const
{
    // Standard 70 to 74 come before 68 and 69 in this order: own 58 is 70, own 63 is 68, and own
    // 65 goes on with 75.
    static const BuchTabelle tabelle(
        {{1, 39, 1}, {40, 57, 50}, {58, 62, 70}, {63, 64, 68}, {65, 74, 75}},
        {{1, 39, 1}, {50, 67, 40}, {68, 69, 63}, {70, 74, 58}, {75, 76, 65}});
    return tabelle;
}

const BuchTabelle &TTraditionalOrderNt::buchTabelle() const
{
    // The same order without the first 39 books: own 19 is 70, own 24 is 68, own 26 is 75.
    static const BuchTabelle tabelle(
        {{1, 18, 50}, {19, 23, 70}, {24, 25, 68}, {26, 27, 75}},
        {{50, 67, 1}, {68, 69, 24}, {70, 74, 19}, {75, 78, 26}, {83, 83, 1}});
    return tabelle;
}
