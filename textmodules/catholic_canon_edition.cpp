/*
 * Maps a Bible edition's own book numbers and verse indexes to standard book numbers and printed
 * verse labels, and maps typed passages back to the stored index. Two lists of rows, one for
 * labels and one for typed input, form the first revision; the second and third are derived from
 * copies of them by filtering, rewriting and adding rows. The edition classes choose a table
 * through labelRevision(), so a subclass changes its labels by overriding that one method.
 * Reference texts take a separate path, in which each class first runs its parent's HoleVerweisAc
 * and then tidies the result further.
 */
#include "textmodules/catholic_canon_edition.h"

#include "core/vocabulary/last_error.h"

#include <algorithm>

namespace {

// Own book numbers of the canon order used by the label tables.
enum KatholischesBuch : uint8_t {
    kkDtn = 6,
    kk2Koen = 13,
    kk1Chr = 14,
    kkNeh = 17,
    kkTob = 18,
    kkEst = 20,
    kkIjob = 23,
    kkPs = 24,
    kkKoh = 26,
    kkSir = 29,
    kkJes = 30,
    kkEz = 34,
    kkAm = 38,
    kkMi = 41,
    kkMal = 47,
    kkEinlNT = 48,
    kkMt = 49,
    kkMk = 50,
    kkLk = 51,
    kkJoh = 52,
    kkApg = 53,
    kk1Kor = 55,
    kk2Kor = 56,
    kkGal = 57,
    kkEph = 58,
    kk2Thess = 62,
    kk1Tim = 63,
    kk2Petr = 70,
    kk1Joh = 71,
    kkOffb = 75,
};

// Stands in the third field of a row, which the filter below reads as Markiert. A label row and
// its input row for the same chapter must carry the same mark, or printing and typing would
// disagree for that Bible.
constexpr bool N = true; // rows left plain under Bible number 59

// Each row holds book, chapter, mark and the rules for ranges of stored verses. In Dtn 14 stored
// verse 21 prints as "21a", 22 as "21b", and from 23 on the offset -1 applies, so 23 prints as 22.
// An upper bound of 255 is the largest uint8_t value and so covers the rest of the chapter. A
// change here needs its counterpart in katholischeEingabenErste.
std::vector<LabelZeile> katholischeLabelsErste()
{
    // Some rows reorder verses rather than shift them: in Ps 73 stored 15 and 16 print as 21 and
    // 22, while 17 to 22 print as 15 to 20. A label may also name another chapter: stored Jes
    // 40,21 prints as "41,6" and stored 40,23 as "40,21", after which the offset -2 turns 24 into
    // 22.
    return {
        {kkDtn, 11, false, {lZahl(7, 255, 1)}},
        {kkDtn, 14, false, {lFest(21, u"21a"), lFest(22, u"21b"), lZahl(23, 255, -1)}},
        {kk2Koen, 20, false, {lZahl(7, 10, 1), lFest(11, u"7")}},
        {kk1Chr, 23, false, {lFest(25, u"27"), lZahl(26, 27, -1)}},
        {kk1Chr,
         26,
         false,
         {lFest(21, u"21a"), lFest(22, u"22a"), lFest(23, u"21b"), lFest(24, u"22b"),
          lZahl(25, 255, -2)}},
        {kkNeh, 11, false, {lZahl(20, 23, 1), lFest(24, u"20")}},
        {kkEst, 1, false, {lBuchstabe(1, 17, 0, u"1"), lZahl(18, 255, -17)}},
        {kkEst, 3, false, {lBuchstabe(14, 20, 13, u"13"), lZahl(21, 255, -7)}},
        {kkEst, 4, false, {lBuchstabe(18, 255, 17, u"17")}},
        {kkEst,
         5,
         false,
         {lFest(3, u"1G"), lBuchstabe(4, 9, 3, u"1"), lFest(10, u"2G"), lFest(11, u"2a"),
          lFest(12, u"2b"), lZahl(13, 99, -10), lOhneAb100()}},
        {kkEst, 8, false, {lBuchstabeLang(13, 33, 12, u"12"), lZahl(34, 255, -21)}},
        {kkEst, 10, false, {lBuchstabe(4, 255, 3, u"3")}},
        {kkIjob, 0, false, {lZahl(6, 255, -1)}},
        {kkPs, 55, false, {lFest(23, u"24"), lFest(24, u"23")}},
        {kkPs, 57, false, {lFest(6, u"7"), lFest(7, u"6")}},
        {kkPs,
         68,
         false,
         {lFest(30, u"30a"), lFest(31, u"31"), lFest(32, u"30b"), lZahl(33, 99, -1), lOhneAb100()}},
        {kkPs, 73, false, {lZahl(15, 16, 6), lZahl(17, 22, -2)}},
        {kkKoh, 8, false, {lFest(16, u"16.17")}},
        {kkSir, 1, false, {lZahl(7, 255, 1)}},
        {kkSir, 3, false, {lZahl(19, 255, 1)}},
        {kkSir, 17, false, {lZahl(18, 19, 1), lZahl(20, 255, 2)}},
        {kkSir, 18, false, {lZahl(3, 255, 1)}},
        {kkSir, 19, false, {lFest(19, u"20"), lZahl(20, 255, 2)}},
        {kkSir, 22, false, {lZahl(8, 255, 1)}},
        {kkSir, 36, false, {lZahl(14, 255, 2)}},
        {kkSir, 41, false, {lFest(20, u"21"), lFest(21, u"20")}},
        {kkSir,
         43,
         false,
         {lFest(16, u"17a"), lFest(17, u"16"), lFest(18, u"17b"), lZahl(19, 99, -1), lOhneAb100()}},
        {kkSir,
         45,
         false,
         {lFest(21, u"21a"), lFest(22, u"20d"), lFest(23, u"21b"), lZahl(24, 99, -2),
          lOhneAb100()}},
        {kkJes, 20, false, {lFest(1, u"2"), lFest(2, u"1")}},
        {kkJes,
         33,
         false,
         {lFest(22, u"23a"), lFest(23, u"22"), lFest(24, u"23b"), lZahl(25, 99, -1), lOhneAb100()}},
        {kkJes,
         40,
         false,
         {lFest(21, u"41,6"), lFest(22, u"41,7"), lFest(23, u"40,21"), lZahl(24, 99, -2),
          lOhneAb100()}},
        {kkJes, 41, false, {lFest(6, u"41,6b"), lFest(7, u"7"), lZahl(8, 255, 1)}},
        {kkEz,
         40,
         false,
         {lFest(35, u"35.36"), lZahl(36, 40, 1), lFest(41, u"42.43"), lZahl(42, 99, 2),
          lOhneAb100()}},
        {kkEz, 48, false, {lFest(30, u"30.31"), lZahl(31, 255, 1)}},
        {kkAm, 5, false, {lZahl(7, 8, 1), lFest(9, u"7")}},
        {kkMi, 3, false, {lFest(2, u"2a"), lFest(4, u"2b"), lZahl(5, 255, -1)}},
        {kkMt, 21, false, {lFest(43, u"44"), lFest(44, u"43")}},
        {kkMt, 26, false, {lFest(6, u"6.7"), lZahl(7, 99, 1), lOhneAb100()}},
        {kkMt, 27, N, {lBuchstabe(31, 32, 30, u"31"), lZahl(33, 255, -1)}},
        {kkMk, 6, N, {lBuchstabe(6, 7, 5, u"6")}},
        {kkMk, 12, N, {lBuchstabe(37, 38, 36, u"37"), lZahl(39, 255, -1)}},
        {kkMk, 14, false, {lZahl(67, 255, 1)}},
        {kkMk, 15, N, {lBuchstabe(20, 21, 19, u"20"), lZahl(22, 255, -1)}},
        {kkLk, 9, N, {lBuchstabe(43, 44, 42, u"43"), lZahl(45, 255, -1)}},
        {kkLk, 17, N, {lBuchstabe(3, 4, 2, u"3"), lZahl(5, 255, -1)}},
        {kkLk, 23, false, {lFest(50, u"50.51"), lZahl(51, 255, 1)}},
        {kkJoh, 16, N, {lBuchstabe(4, 5, 3, u"4"), lZahl(6, 255, -1)}},
        {kkJoh, 19, N, {lBuchstabe(16, 17, 15, u"16"), lZahl(18, 255, -1)}},
        {kkApg, 5, N, {lBuchstabe(21, 22, 20, u"21"), lZahl(23, 255, -1)}},
        {kkApg, 8, false, {lBuchstabe(1, 2, 0, u"1"), lZahl(3, 255, -1)}},
        {kkApg, 10, N, {lBuchstabe(23, 24, 22, u"23"), lZahl(25, 255, -1)}},
        {kkApg, 12, N, {lBuchstabe(19, 20, 18, u"19"), lZahl(21, 255, -1)}},
        {kkApg, 24, false, {lFest(7, u"6b-8a"), lFest(8, u"8b")}},
        {kk1Kor, 12, N, {lBuchstabe(31, 255, 30, u"31")}},
        {kk2Kor, 12, false, {lFest(3, u"3.4"), lZahl(4, 255, 1)}},
        {kkGal, 0, false, {lZahl(2, 255, 1)}},
        {kkEph, 1, false, {lFest(15, u"15.16"), lZahl(16, 255, 1)}},
        {kkEph, 2, false, {lFest(4, u"4.5"), lZahl(5, 255, 1)}},
        {kk2Thess, 1, false, {lZahl(3, 255, 1)}},
        {kk1Tim, 6, N, {lBuchstabe(2, 3, 1, u"2"), lZahl(4, 255, -1)}},
        {kk2Petr, 2, N, {lBuchstabe(10, 11, 9, u"10"), lZahl(12, 255, -1)}},
        {kk1Joh, 4, N, {lBuchstabe(16, 17, 15, u"16"), lZahl(18, 255, -1)}},
    };
}

// The reverse direction: rules start from the verse number a user types and lead to the stored
// verse. Where two verses are printed as one, both numbers must arrive at the same place: in Eph 1
// stored 15 is labelled "15.16", so typed 16 gets -1 and lands on 15, and typed 17 lands on 16,
// whose label is 17.
std::vector<EingabeZeile> katholischeEingabenErste()
{
    // Lettered verses are spelled out as sequences that leave out j: in Est 1 the letters a to i
    // lead to 1 to 9 and k to r to 10 to 17, while a plain 1 leads to 18. Est 8 also jumps from u
    // at 32 to x at 33. The letters are lower case even where the label prints a capital, as with
    // "1G" in Est 5, entered here as "g".
    return {
        {kkDtn, 11, false, {eZiel(7, 2), eVersatz(8, 255, -1)}},
        {kkDtn, 14, false, {eVersatz(22, 255, 1)}},
        {kk2Koen, 20, false, {eZiel(7, 11), eVersatz(8, 11, -1)}},
        {kk1Chr, 23, false, {eVersatz(25, 26, 1), eZiel(27, 25)}},
        {kk1Chr, 26, false, {eVersatz(23, 255, 2)}},
        {kkNeh, 11, false, {eZiel(20, 24), eVersatz(21, 24, -1)}},
        {kkEst,
         1,
         false,
         {eZiel(1, 18, " "), eFolge(1, "abcdefghi", 1), eFolge(1, "klmnopqr", 10),
          eVersatz(2, 255, 17)}},
        {kkEst, 3, false, {eFolge(13, "abcdefg", 14), eVersatz(14, 255, 7)}},
        {kkEst,
         4,
         false,
         {eFolge(17, "abcdefghi", 18), eFolge(17, "klmnopqrstuvwxyz", 27), eZielAb(18, 255, 200)}},
        {kkEst,
         5,
         false,
         {eZiel(1, 3, "g"), eFolge(1, "abcdef", 4), eZiel(2, 10, "g"), eFolge(2, "abcdef", 11),
          eVersatz(3, 255, 10)}},
        {kkEst,
         8,
         false,
         {eFolge(12, "abcdefghi", 13), eFolge(12, "klmnopqrstu", 22), eZiel(12, 33, "x"),
          eVersatz(13, 255, 21)}},
        {kkEst, 10, false, {eFolge(3, "abcdefghi", 4), eFolge(3, "kl", 13), eZielAb(4, 255, 254)}},
        {kkIjob, 0, false, {eVersatz(5, 7, 1)}},
        {kkPs, 55, false, eTausch(23, 24)},
        {kkPs, 57, false, eTausch(6, 7)},
        {kkPs, 68, false, {eZiel(30, 32, "b"), eVersatz(32, 255, 1)}},
        {kkPs, 73, false, {eVersatz(15, 20, 2), eVersatz(21, 22, -6)}},
        {kkKoh, 8, false, {eZiel(17, 16)}},
        {kkSir, 1, false, {eVersatz(8, 255, -1)}},
        {kkSir, 3, false, {eVersatz(20, 255, -1)}},
        {kkSir, 17, false, {eZiel(17, 16, " a"), eZiel(17, 18, "b"), eVersatz(18, 255, 1)}},
        {kkSir, 18, false, {eVersatz(4, 255, -1)}},
        {kkSir, 19, false, {eZiel(20, 19), eVersatz(22, 255, -2)}},
        {kkSir, 22, false, {eVersatz(9, 255, -1)}},
        {kkSir, 36, false, {eVersatz(16, 255, -2)}},
        {kkSir, 41, false, eTausch(20, 21)},
        {kkSir, 43, false, {eZiel(16, 17), eZiel(17, 16), eVersatz(18, 255, 1)}},
        {kkSir, 45, false, {eZiel(20, 22, "d"), eZiel(21, 23, "b"), eVersatz(22, 255, 2)}},
        {kkJes, 20, false, eTausch(1, 2)},
        {kkJes,
         33,
         false,
         {eZiel(22, 23), eZiel(23, 22, " a"), eZiel(23, 24, "b"), eVersatz(24, 255, 1)}},
        {kkJes, 40, false, {eVersatz(21, 255, 2)}},
        {kkJes,
         41,
         false,
         {eZiel(6, 21, " a", 40), eZiel(7, 22, nullptr, 40), eVersatz(8, 255, -1)}},
        {kkEz, 40, false, {eVersatz(36, 42, -1), eVersatz(43, 255, -2)}},
        {kkEz, 48, false, {eVersatz(31, 255, -1)}},
        {kkAm, 5, false, {eZiel(7, 9), eVersatz(8, 9, -1)}},
        {kkMi, 3, false, {eZiel(2, 4, "b"), eVersatz(4, 255, 1)}},
        {kkMt, 21, false, eTausch(43, 44)},
        {kkMt, 26, false, {eVersatz(7, 20, -1), eVersatz(22, 255, -2)}},
        {kkMk, 12, N, {eVersatz(38, 255, 1)}},
        {kkMk, 14, false, {eVersatz(68, 255, -1)}},
        {kkMk, 15, N, {eVersatz(21, 255, 1)}},
        {kkLk, 9, N, {eVersatz(44, 255, 1)}},
        {kkLk, 17, N, {eVersatz(4, 255, 1)}},
        {kkLk, 23, false, {eVersatz(51, 255, -1)}},
        {kkJoh, 16, N, {eVersatz(5, 255, 1)}},
        {kkJoh, 19, N, {eVersatz(17, 255, 1)}},
        {kkApg, 5, N, {eVersatz(22, 255, 1)}},
        {kkApg, 8, false, {eVersatz(2, 255, 1)}},
        {kkApg, 10, N, {eVersatz(24, 255, 1)}},
        {kkApg, 12, N, {eVersatz(20, 255, 1)}},
        {kkApg, 24, false, {eZiel(6, 7, "b"), eZiel(8, 7, " a")}},
        {kk2Kor, 12, false, {eVersatz(4, 255, -1)}},
        {kkGal, 0, false, {eVersatz(3, 255, -1)}},
        {kkEph, 1, false, {eVersatz(16, 255, -1)}},
        {kkEph, 2, false, {eVersatz(5, 255, -1)}},
        {kk2Thess, 1, false, {eVersatz(4, 255, -1)}},
        {kk1Tim, 6, N, {eVersatz(3, 255, 1)}},
        {kk2Petr, 2, N, {eVersatz(11, 255, 1)}},
        {kk1Joh, 4, N, {eVersatz(17, 255, 1)}},
    };
}

// The keys the second revision drops (besides every marked row).
bool zweiteRevisionOhne(uint8_t B, uint8_t K)
{
    struct Schluessel {
        uint8_t B, K;
    };
    static const Schluessel ohne[] = {
        {kkIjob, 0}, {kkSir, 1},  {kkSir, 3},  {kkSir, 17}, {kkSir, 18}, {kkSir, 19},
        {kkSir, 22}, {kkSir, 36}, {kkSir, 41}, {kkMk, 14},  {kkGal, 0},  {kk2Thess, 1},
    };
    return std::any_of(std::begin(ohne), std::end(ohne),
                       [&](const Schluessel &s) { return s.B == B && s.K == K; });
}

// Works for label and input rows alike, since both have the fields Markiert, B and K. The vector
// is taken by value, so erasing rows touches only this copy and the order of the remaining rows is
// kept.
template<class Zeile> std::vector<Zeile> zweiteRevision(std::vector<Zeile> Zeilen)
{
    std::erase_if(Zeilen,
                  [](const Zeile &z) { return z.Markiert || zweiteRevisionOhne(z.B, z.K); });
    return Zeilen;
}

// Leaves only the rows for Esther, without chapter 5, for which dritteTabelle adds a row of its
// own. If the old row stayed, two rows would share the same book and chapter.
template<class Zeile> std::vector<Zeile> nurEsther(std::vector<Zeile> Zeilen)
{
    std::erase_if(Zeilen, [](const Zeile &z) { return z.B != kkEst || z.K == 5; });
    return Zeilen;
}

// Filters first and then replaces the rules of Jes 41 in the rows that remain. These loops only
// change existing rows: if that chapter were ever added to the dropped keys, they would find
// nothing and its new rules would be lost without any error.
LabelTabelle zweiteTabelle()
{
    std::vector<LabelZeile> labels = zweiteRevision(katholischeLabelsErste());
    std::vector<EingabeZeile> eingaben = zweiteRevision(katholischeEingabenErste());
    // One offset replaces the separate labels "41,6b" and "7" of the first revision: stored verse
    // 6 now prints as 8, 7 as 9, and so on.
    for (LabelZeile &z : labels)
        if (z.B == kkJes && z.K == 41)
            z.Regeln = {lZahl(6, 255, 2)};
    // Typed 41,6 and 41,7 still lead into chapter 40, to stored verses 21 and 22, which print as
    // "41,6" and "41,7". From 8 on the offset is -2, so typed 8 reaches stored 6, the reverse of
    // the label rule above.
    for (EingabeZeile &z : eingaben)
        if (z.B == kkJes && z.K == 41)
            z.Regeln = {eZiel(6, 21, nullptr, 40), eZiel(7, 22, nullptr, 40), eVersatz(8, 255, -2)};
    return LabelTabelle(std::move(labels), std::move(eingaben));
}

// Starts from the Esther rows of the first revision and adds Tob 6, Tob 9 and a new Est 5, each on
// both the label and the input side.
LabelTabelle dritteTabelle()
{
    std::vector<LabelZeile> labels = nurEsther(katholischeLabelsErste());
    std::vector<EingabeZeile> eingaben = nurEsther(katholischeEingabenErste());
    // Stored verse 6 prints as 7, so the number 6 is skipped in print; the input row below takes
    // typed 7 back to 6. Tob 9 does the same from verse 4, which prints as 5.
    labels.push_back({kkTob, 6, false, {lZahl(6, 255, 1)}});
    labels.push_back({kkTob, 9, false, {lZahl(4, 255, 1)}});
    // Here the plain verses 1 and 2 come before their lettered ones: stored 2 to 7 print as 1a to
    // 1f, 8 as 2, 9 and 10 as 2a and 2b, and 11 becomes 3 through the offset -8.
    labels.push_back({kkEst,
                      5,
                      false,
                      {lBuchstabe(2, 7, 1, u"1"), lFest(8, u"2"), lFest(9, u"2a"), lFest(10, u"2b"),
                       lZahl(11, 255, -8)}});
    eingaben.push_back({kkTob, 6, false, {eVersatz(6, 255, -1)}});
    eingaben.push_back({kkTob, 9, false, {eVersatz(4, 255, -1)}});
    // A blank as the letter stands for a number typed without one: plain 1 stays at 1 and plain 2
    // goes to 8, while 1a goes to 2 and 2a to 9. From 3 on the offset 8 applies, so typed 3
    // reaches stored 11.
    eingaben.push_back({kkEst,
                        5,
                        false,
                        {eZiel(1, 1, " "), eFolge(1, "abcdef", 2), eZiel(2, 8, " "),
                         eFolge(2, "abcdef", 9), eVersatz(3, 255, 8)}});
    return LabelTabelle(std::move(labels), std::move(eingaben));
}

} // namespace

const BuchTabelle &KatholischeBuchTabelle()
{
    // Each entry gives the first and last number of a run and the number its first book maps to;
    // the others follow in step. Own books 23 to 27 thus become 18 to 22, and the second list
    // turns 18 to 22 back into 23 to 27. The two lists must stay exact inverses, including the
    // introductions, own 1 and 48, which map to 79 and 78.
    static const BuchTabelle tabelle({{1, 1, 79},
                                      {2, 17, 1},
                                      {18, 18, 42},
                                      {19, 19, 40},
                                      {20, 20, 17},
                                      {21, 22, 45},
                                      {23, 27, 18},
                                      {28, 28, 41},
                                      {29, 29, 43},
                                      {30, 32, 23},
                                      {33, 33, 44},
                                      {34, 47, 26},
                                      {48, 48, 78},
                                      {49, 75, 50},
                                      {76, 76, 80}},
                                     {{1, 16, 2},
                                      {17, 17, 20},
                                      {18, 22, 23},
                                      {23, 25, 30},
                                      {26, 39, 34},
                                      {40, 40, 19},
                                      {41, 41, 28},
                                      {42, 42, 18},
                                      {43, 43, 29},
                                      {44, 44, 33},
                                      {45, 46, 21},
                                      {50, 76, 49},
                                      {78, 78, 48},
                                      {79, 79, 1},
                                      {80, 80, 76}});
    return tabelle;
}

const std::vector<QString> &KatholischeBuchnamen()
{
    // The order is the book numbering itself: the sixth name belongs to book 6. Inserting or
    // removing a name shifts every later book.
    static const std::vector<QString> namen = namensListe({
        u"EinlAT", u"Gen",   u"Ex",    u"Lev",    u"Num",     u"Dtn",     u"Jos",   u"Ri",
        u"Rut",    u"1.Sam", u"2.Sam", u"1.Kön",  u"2.Kön",   u"1.Chr",   u"2.Chr", u"Esra",
        u"Neh",    u"Tob",   u"Jdt",   u"Est",    u"1.Makk",  u"2.Makk",  u"Ijob",  u"Ps",
        u"Spr",    u"Koh",   u"Hld",   u"Weish",  u"Sir",     u"Jes",     u"Jer",   u"Klgl",
        u"Bar",    u"Ez",    u"Dan",   u"Hos",    u"Joel",    u"Am",      u"Obd",   u"Jona",
        u"Mi",     u"Nah",   u"Hab",   u"Zef",    u"Hag",     u"Sach",    u"Mal",   u"EinlNT",
        u"Mt",     u"Mk",    u"Lk",    u"Joh",    u"Apg",     u"Röm",     u"1.Kor", u"2.Kor",
        u"Gal",    u"Eph",   u"Phil",  u"Kol",    u"1.Thess", u"2.Thess", u"1.Tim", u"2.Tim",
        u"Tit",    u"Phlm",  u"Hebr",  u"Jak",    u"1.Petr",  u"2.Petr",  u"1.Joh", u"2.Joh",
        u"3.Joh",  u"Jud",   u"Offb",  u"Anhang",
    });
    return namen;
}

// A revision of 3 or more gets the third table, 2 the second, and any other value the first. All
// three are built on the first call, whichever is asked for, and then live until the program ends,
// so the returned reference stays valid.
const LabelTabelle &KatholischeLabelTabelle(int Revision)
{
    static const LabelTabelle erste(katholischeLabelsErste(), katholischeEingabenErste());
    static const LabelTabelle zweite = zweiteTabelle();
    static const LabelTabelle dritte = dritteTabelle();
    return Revision >= 3 ? dritte : Revision == 2 ? zweite : erste;
}

// "12G;14G" becomes "12;14". At the end only one G is cut, and a G followed by anything other than
// a semicolon stays inside the text.
void GriechischMarkenEntfernen(QString &Text)
{
    Text.replace(QStringLiteral("G;"), QStringLiteral(";"));
    if (Text.endsWith(QLatin1Char('G')))
        Text.chop(1);
}

// Returns true only if something was removed. The size test leaves a bare "a)" alone, so the text
// never becomes empty here, and a blank after the bracket stays: "a) Mt" becomes " Mt".
bool VerweisbuchstabeAbc(QString &Text)
{
    if (Text.size() > 2 && Text.at(1) == QLatin1Char(')')
        && (Text.at(0) == QLatin1Char('a') || Text.at(0) == QLatin1Char('b')
            || Text.at(0) == QLatin1Char('c'))) {
        Text.remove(0, 2);
        return true;
    }
    return false;
}

// --- TCatholicCanonEdition ------------------------------------------------------------

uint8_t TCatholicCanonEdition::BuchnrStd(uint8_t MyB) const
{
    // Numbers above 78 return 0 without reaching the table; BuchnrSpez does the same above 83.
    return MyB <= 78 ? KatholischeBuchTabelle().Std(MyB) : 0;
}

uint8_t TCatholicCanonEdition::BuchnrSpez(uint8_t StdB) const
{
    return StdB <= 83 ? KatholischeBuchTabelle().Spez(StdB) : 0;
}

QString TCatholicCanonEdition::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintragBisBMax(FDesc, KatholischeBuchnamen(), B);
}

bool TCatholicCanonEdition::mitMarkiertenZeilen() const
{
    // False only for Bible number 59 with the first revision; a work without a description counts
    // as not being number 59. For the later revisions the answer makes no difference, because
    // their tables contain no marked rows.
    return !(labelRevision() == 1 && FDesc && FDesc->BibNr == 59);
}

QString TCatholicCanonEdition::HoleVersbezeichnung(const TStelle &St)
{
    // Uses the same revision and the same mark setting as StelleKorrigieren. Both must agree, or a
    // label shown to the user would lead to a different verse when typed in.
    return KatholischeLabelTabelle(labelRevision()).Label(St, mitMarkiertenZeilen());
}

void TCatholicCanonEdition::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    KatholischeLabelTabelle(labelRevision())
        .Korrigieren(St, PostfixBuchstabe(Postfix), mitMarkiertenZeilen());
}

QString TCatholicCanonEdition::HoleStelleBezeichnung(const TStelle &St)
{
    // The separator is always ",", whatever convention the work reads with.
    const uint8_t konvention = AktKonvention;
    // AktKonvention belongs to the object and is read beyond this call, so the previous value is
    // put back before returning.
    AktKonvention = 1;
    const QString s = TEvt2Bibel::HoleStelleBezeichnung(St);
    AktKonvention = konvention;
    return s;
}

void TCatholicCanonEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // The bounds are own book numbers, and each range begins with its introduction book: the Old
    // Testament at 1, the New at 48, directly after Malachi at 47. For any other value an error is
    // set and Bereich is left as the caller passed it.
    switch (Testament) {
    case tmtAT:
        Bereich = {TStelle::Create(0, 1, 1, 1), TStelle::Create(0, kkMal, 3, 24)};
        return;
    case tmtNT:
        Bereich = {TStelle::Create(0, kkEinlNT, 1, 1), TStelle::Create(0, kkOffb, 22, 21)};
        return;
    default:
        SetzeFehler(feNichtDefiniert);
        return;
    }
}

QString TCatholicCanonEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    // The deuterocanonical books stand inside the Old Testament here, and HoleTestament has no
    // range for these two values either, so they get an empty name.
    if (Testament == tmtAp || Testament == tmtWo)
        return {};
    return TEvt2Bibel::HoleTestamentBez(Testament, Lang);
}

void TCatholicCanonEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                          int A, char TA)
{
    // Names TEvtBibel directly rather than the immediate base TEvt2Bibel. The Greek marks are
    // removed only afterwards, from the text this call has filled in, and additional information
    // keeps its text unchanged.
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        GriechischMarkenEntfernen(Info.FText);
}

// --- later revisions ------------------------------------------------------------------

void TCatholicCanonRevised::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                          int A, char TA)
{
    TCatholicCanonEdition::HoleVerweisAc(Daten, Info, P, R, A, TA);
    // Runs after the parent has removed the Greek marks, and also for additional information,
    // which the parent step leaves alone.
    VerweisToggleNormieren(Info);
}

void TCatholicCanonRevisedMarked::Get_vers_buf(TTextAnsi &Daten)
{
    // The text must be loaded first, because FehlendenTextMelden works on the filled Daten.
    TEvtServiceBibel::Get_vers_buf(Daten);
    FehlendenTextMelden(Daten);
}

void TCatholicCanonNew::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    // The parent call already normalises once, so additional information leaves here normalised
    // but without the cleaning below.
    TCatholicCanonRevised::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    // Only non-empty texts with TA equal to 4 and a type other than W are cleaned. VerweisSaeubern
    // is virtual, so a subclass's override takes effect here; its result is not used.
    if (TA == 4 && Info.VTyp != QLatin1Char('W') && !Info.FText.isEmpty()) {
        VerweisToggleNormieren(Info);
        VerweisSaeubern(Info.FText);
    }
}

bool TCatholicCanonNew::VerweisSaeubern(QString &S)
{
    // The return value reports only what the parent's cleaning found; removing a leading "a)",
    // "b)" or "c)" does not change it. The letter is looked for after that cleaning, at the start
    // of whatever text it leaves.
    const bool ergebnis = TCatholicCanonRevised::VerweisSaeubern(S);
    VerweisbuchstabeAbc(S);
    return ergebnis;
}
