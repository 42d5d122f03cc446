/*
 * Maps the book numbers of editions with their own book order to the standard numbers and back,
 * names the books, and tidies the texts of their references. The number tables are built once on
 * first use and then only read, so the editions share no changing state. A reference passes first
 * through an inherited reader, which fills the info record, and then through steps that strip or
 * filter its text, mostly skipped for additional information. The Slovenian and French editions
 * share one table builder, and the French one also translates between stored and printed verse
 * numbers. The catalogue at the end registers the classes by name.
 */
#include "textmodules/own_book_map_editions.h"

#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/label_rules.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/works/work_factory.h"

#include <algorithm>
#include <array>

namespace {

using F = TAdapterFamilie;

// --- the order of the Hebrew Bible ---------------------------------------------------------

// Own books 1 to 39 in the order of the Hebrew Bible, 40 the appendix.
constexpr std::array<uint8_t, 40> kHebraeischeFolge = {
    1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 23, 24, 26, 28, 29, 30, 31, 32, 33,
    34, 35, 36, 37, 38, 39, 19, 20, 18, 22, 8,  25, 21, 17, 27, 15, 16, 13, 14, 80};

// The entries follow kHebraeischeFolge position by position, so a change of order has to be made
// in both places; entry 31, for example, is Rut, and own book 31 maps to standard book 8.
const std::vector<QString> &hebraeischeFolgeNamen()
{
    static const std::vector<QString> namen = namensListe(
        {u"Gen",   u"Ex",    u"Lev",   u"Num",  u"Dtn",  u"Jos",   u"Ri",    u"1.Sam",
         u"2.Sam", u"1.Kön", u"2.Kön", u"Jes",  u"Jer",  u"Ez",    u"Hos",   u"Joel",
         u"Am",    u"Obd",   u"Jona",  u"Mi",   u"Nah",  u"Hab",   u"Zef",   u"Hag",
         u"Sach",  u"Mal",   u"Ps",    u"Spr",  u"Ijob", u"Hld",   u"Rut",   u"Klgl",
         u"Koh",   u"Est",   u"Dan",   u"Esra", u"Neh",  u"1.Chr", u"2.Chr", u"Anhang"});
    return namen;
}

// --- partial and full editions ----------------------------------------------------------------

const BuchTabelle &ntTabelle()
{
    // A triple holds the first and last number of a run and the number its first book maps to: own
    // book 5 becomes 50 + 4 = 54. The second list is the inverse and has to mirror the first, so
    // 54 leads back to 1 + 4 = 5.
    static const BuchTabelle tabelle({{1, 27, 50}}, {{50, 76, 1}});
    return tabelle;
}

const BuchTabelle &evangelienPsalmenTabelle()
{
    // The Gospels come first and the Psalter last among the own books, but the inverse runs are
    // listed by rising standard number: own book 5 is standard 19, and 19 leads back to 5.
    static const BuchTabelle tabelle({{1, 4, 50}, {5, 5, 19}}, {{19, 19, 5}, {50, 53, 1}});
    return tabelle;
}

const BuchTabelle &volleTabelle()
{
    // Standard numbers 40 to 49 are in neither run, so the New Testament closes up directly behind
    // the Old: own book 40 is standard 50 (Mt), and own book 67, the glossary, is 50 + 27 = 77.
    static const BuchTabelle tabelle({{1, 39, 1}, {40, 67, 50}}, {{1, 39, 1}, {50, 77, 40}});
    return tabelle;
}

const std::vector<QString> &volleNamen()
{
    // The list holds 67 names, one for each own book of volleTabelle. The glossary has to stay
    // last to match own book 67.
    static const std::vector<QString> namen = namensListe(
        {u"Gen",  u"Ex",   u"Lev",  u"Num",  u"Dtn",  u"Jos",   u"Ri",     u"Rut",    u"1Sam",
         u"2Sam", u"1Kön", u"2Kön", u"1Chr", u"2Chr", u"Esra",  u"Neh",    u"Est",    u"Hiob",
         u"Ps",   u"Spr",  u"Koh",  u"Hld",  u"Jes",  u"Jer",   u"Klgl",   u"Ez",     u"Dan",
         u"Hos",  u"Joel", u"Am",   u"Obd",  u"Jona", u"Mi",    u"Nah",    u"Hab",    u"Zef",
         u"Hag",  u"Sach", u"Mal",  u"Mt",   u"Mk",   u"Lk",    u"Joh",    u"Apg",    u"Röm",
         u"1Kor", u"2Kor", u"Gal",  u"Eph",  u"Phil", u"Kol",   u"1Thess", u"2Thess", u"1Tim",
         u"2Tim", u"Tit",  u"Phlm", u"Hebr", u"Jak",  u"1Petr", u"2Petr",  u"1Joh",   u"2Joh",
         u"3Joh", u"Jud",  u"Offb", u"Glo"});
    return namen;
}

// --- the Slovenian and the French edition ------------------------------------------------------

// Own books 1 to 78 of both: the Hebrew order with the writings arranged
// otherwise, the deuterocanonical books, the New Testament, the appendix or
// vocabulary (77) and, Slovenian only, the Prayer of Manasseh (78).
std::array<uint8_t, 79> fremdeFolge(bool Slowenisch)
{
    // Index 0 stays 0, so an own book number can be used as the index directly. A 0 in the table
    // stands for no standard book.
    std::array<uint8_t, 79> t{};
    for (int b = 1; b <= 39; ++b)
        t[size_t(b)] = kHebraeischeFolge[size_t(b - 1)];
    // Own books 27 to 33 are overwritten with the same seven standard books in another sequence,
    // so the first 39 entries still hold 1 to 39 without a duplicate. Own 28, for example, changes
    // from 20 to 18. A duplicate here would make the inverse lose an own book.
    const uint8_t schriften[] = {19, 18, 20, 8, 22, 21, 25};
    for (int i = 0; i < 7; ++i)
        t[size_t(27 + i)] = schriften[i];
    // The positions follow the name lists, not the standard order: own 40, the Greek Esther, is
    // standard 47, and own 48, the letter of Jeremiah, is standard 83, which lies outside the
    // block 40 to 49.
    const uint8_t spaet[] = {47, 40, 42, 45, 46, 41, 43, 44, 83, 48};
    for (int i = 0; i < 10; ++i)
        t[size_t(40 + i)] = spaet[i];
    for (int b = 50; b <= 76; ++b)
        t[size_t(b)] = uint8_t(b);
    // Own book 77 is an appendix with standard number 80 in the Slovenian edition, but the
    // vocabulary with standard number 77 in the French one. TFrenchEdition::NurVersAngabe relies
    // on that 77.
    t[77] = Slowenisch ? 80 : 77;
    t[78] = Slowenisch ? 49 : 0;
    return t;
}

// Both directions for one edition. std is indexed by the own number and spez by the standard
// number; 0 means no counterpart in both. spez has 256 entries, so a standard number of type
// uint8_t cannot run past its end.
struct FremdeTabelle {
    std::array<uint8_t, 79> std{};
    std::array<uint8_t, 256> spez{};
};

// The inverse covers what the own books reach; the French edition's own 78
// has no standard book, so no standard book leads there.
const FremdeTabelle &fremdeTabelle(bool Slowenisch)
{
    // The inverse is derived from the forward table instead of being written out, so the two
    // cannot drift apart. Entries of 0 are skipped; otherwise the French own book 78 would be
    // entered as the counterpart of standard book 0.
    static const auto bauen = [](bool slo) {
        FremdeTabelle t;
        t.std = fremdeFolge(slo);
        for (int b = 1; b <= 78; ++b)
            if (t.std[size_t(b)] != 0)
                t.spez[t.std[size_t(b)]] = uint8_t(b);
        return t;
    };
    // Both tables are built on the first call, whichever edition asks, and live until the program
    // ends, so the returned reference stays valid.
    static const FremdeTabelle slowenisch = bauen(true);
    static const FremdeTabelle franzoesisch = bauen(false);
    return Slowenisch ? slowenisch : franzoesisch;
}

const std::vector<QString> &slowenischeNamen()
{
    // The order is that of fremdeFolge(true): Ps, Job, Prg, Rut, Vp, Prd and Žal at 27 to 33
    // answer to the standard books 19, 18, 20, 8, 22, 21 and 25.
    static const std::vector<QString> namen = namensListe(
        {u"1 Mz",  u"2 Mz",  u"3 Mz",  u"4 Mz", u"5 Mz",  u"Joz", u"Sod",   u"1 Sam", u"2 Sam",
         u"1 Kr",  u"2 Kr",  u"Iz",    u"Jer",  u"Ezk",   u"Oz",  u"Jl",    u"Am",    u"Abd",
         u"Jon",   u"Mih",   u"Nah",   u"Hab",  u"Sof",   u"Ag",  u"Zah",   u"Mal",   u"Ps",
         u"Job",   u"Prg",   u"Rut",   u"Vp",   u"Prd",   u"Žal", u"Est",   u"Dan",   u"Ezr",
         u"Neh",   u"1 Krn", u"2 Krn", u"EstG", u"Jdt",   u"Tob", u"1 Mkb", u"2 Mkb", u"Mdr",
         u"Sir",   u"Bar",   u"JerP",  u"DanD", u"Mt",    u"Mr",  u"Lk",    u"Jn",    u"Apd",
         u"Rim",   u"1 Kor", u"2 Kor", u"Gal",  u"Ef",    u"Flp", u"Kol",   u"1 Tes", u"2 Tes",
         u"1 Tim", u"2 Tim", u"Tit",   u"Flm",  u"Heb",   u"Jak", u"1 Pt",  u"2 Pt",  u"1 Jn",
         u"2 Jn",  u"3 Jn",  u"Jud",   u"Raz",  u"Anhang"});
    return namen;
}

const std::vector<QString> &franzoesischeNamen()
{
    static const std::vector<QString> namen = namensListe(
        {u"Gen",     u"Ex",    u"Lév",   u"Nomb", u"Deut", u"Jos",    u"Jug",    u"1Sam",
         u"2Sam",    u"1Rois", u"2Rois", u"És",   u"Jér",  u"Ézék",   u"Osée",   u"Joël",
         u"Amos",    u"Abd",   u"Jon",   u"Mich", u"Nah",  u"Hab",    u"Soph",   u"Ag",
         u"Zach",    u"Mal",   u"Ps",    u"Job",  u"Prov", u"Ruth",   u"Cant",   u"Eccl",
         u"Lam",     u"Est",   u"Dan",   u"Esd",  u"Néh",  u"1Chron", u"2Chron", u"Estgrec",
         u"Judith",  u"Tob",   u"1Ma",   u"2Ma",  u"Sag",  u"Sir",    u"Bar",    u"LetJér",
         u"Dangrec", u"Matt",  u"Marc",  u"Luc",  u"Jean", u"Act",    u"Rom",    u"1Co",
         u"2Co",     u"Gal",   u"Éph",   u"Phil", u"Col",  u"1Thess", u"2Thess", u"1Ti",
         u"2Ti",     u"Tite",  u"Phm",   u"Hébr", u"Jacq", u"1Pi",    u"2Pi",    u"1Jean",
         u"2Jean",   u"3Jean", u"Jude",  u"Apoc", u"Voc"});
    return namen;
}

// These are own book numbers of the French edition, that is, positions in franzoesischeNamen
// counted from 1, not standard numbers. Isaiah is 12 here but 23 in the standard order. They have
// to follow any change in the book order.
constexpr uint8_t kFrEsaie = 12;
constexpr uint8_t kFrZacharie = 25;
constexpr uint8_t kFrSirach = 46;
constexpr uint8_t kFrEstherGrec = 40;
constexpr uint8_t kFrDanielGrec = 49;

using EbBuchstaben = std::array<uint8_t, 256>;

// Base of both letter tables: A to Z stand for themselves and a to z for their capitals, 32 lower.
// The remaining bytes start at 0 until the callers fill in their own letters.
EbBuchstaben grossbuchstabenTabelle()
{
    EbBuchstaben t{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[size_t(c)] = uint8_t(c);
        t[size_t(c + 32)] = uint8_t(c);
    }
    return t;
}

// Gives several bytes the same letter value. A later call overwrites an earlier one, so the order
// of calls matters wherever the lists overlap.
void setzeBuchstaben(EbBuchstaben &T, std::initializer_list<int> Codes, int Wert)
{
    for (int c : Codes)
        T[size_t(c)] = uint8_t(Wert);
}

// Both ends are included. The loop counts in int, so an upper end of 255 would not wrap round.
void setzeBereich(EbBuchstaben &T, int Von, int Bis, int Wert)
{
    for (int c = Von; c <= Bis; ++c)
        T[size_t(c)] = uint8_t(Wert);
}

// Indexed by the bytes of code page 1250.
const EbBuchstaben &slowenischeBuchstaben()
{
    static const EbBuchstaben t = [] {
        EbBuchstaben b = grossbuchstabenTabelle();
        b['$'] = 'S';
        // The range stops at 195 because 196 (Ä) gets a value of its own further down. For the
        // same reason the E ranges begin at 201 and 233, leaving out 200 and 232 (Č and č).
        setzeBereich(b, 192, 195, 'A');
        setzeBuchstaben(b, {197, 225, 226, 227, 229}, 'A');
        setzeBuchstaben(b, {199, 231}, 'C');
        b[208] = 'D';
        setzeBereich(b, 201, 203, 'E');
        setzeBereich(b, 233, 235, 'E');
        setzeBereich(b, 204, 207, 'I');
        setzeBereich(b, 236, 239, 'I');
        setzeBuchstaben(b, {209, 241}, 'N');
        setzeBereich(b, 210, 213, 'O');
        setzeBuchstaben(b, {240, 242, 243, 244, 245}, 'O');
        b[224] = 'R';
        setzeBereich(b, 217, 219, 'U');
        setzeBereich(b, 249, 251, 'U');
        setzeBuchstaben(b, {221, 253, 255}, 'Y');
        // Š, Ž, Č, Ä, Ö and Ü are letters of their own.
        for (const auto &[gross, klein] :
             {std::pair{138, 154}, std::pair{142, 158}, std::pair{200, 232}, std::pair{196, 228},
              std::pair{214, 246}, std::pair{220, 252}})
            setzeBuchstaben(b, {gross, klein}, gross);
        setzeBuchstaben(b, {223}, 223);
        setzeBuchstaben(b, {230}, 230);
        setzeBuchstaben(b, {186}, 186);
        b[159] = 'i';
        return b;
    }();
    return t;
}

// Indexed by the bytes of code page 1252.
const EbBuchstaben &franzoesischeBuchstaben()
{
    static const EbBuchstaben t = [] {
        EbBuchstaben b = grossbuchstabenTabelle();
        // Byte values differ from the Slovenian table because the code page differs. There 138 and
        // 154 form a letter of their own, while here they count as a plain S.
        setzeBuchstaben(b, {'$', 138, 154}, 'S');
        setzeBuchstaben(b, {195, 197, 227, 229}, 'A');
        b[208] = 'D';
        setzeBuchstaben(b, {204, 205, 236, 237}, 'I');
        setzeBuchstaben(b, {209, 241}, 'N');
        setzeBuchstaben(b, {210, 211, 213, 240, 242, 243, 245}, 'O');
        setzeBuchstaben(b, {159, 221, 253, 255}, 'Y');
        // The accented capitals stay letters of their own.
        for (int c :
             {192, 193, 194, 196, 199, 200, 201, 202, 203, 206, 207, 212, 214, 217, 218, 219, 220})
            setzeBuchstaben(b, {c, c + 32}, c);
        // The pair Œ and œ is set by hand, since its two codes lie 16 apart and not 32 as in the
        // loop above, where 201 (É) and 233 (é) both become 201.
        setzeBuchstaben(b, {140, 156}, 140);
        b[223] = 223;
        return b;
    }();
    return t;
}

// A Testament part of own books, or error 12 for a number beyond the parts.
void teilBereich(TTextObjekt &W, TTestament T, TStellenBereich &Bereich, bool MitWorterkl)
{
    // The ranges are own book numbers, and Slovenian and French share them because their first 76
    // books agree. Only the last part differs: MitWorterkl turns own book 77 into a range, and
    // without it the result is that of OhneTestamente. An unknown part sets the error and leaves
    // Bereich as it was.
    switch (T) {
    case tmtNT:
        return BuecherBereich(W, 50, 76, Bereich);
    case tmtAT:
        return BuecherBereich(W, 1, 39, Bereich);
    case tmtAp:
        return BuecherBereich(W, 40, 49, Bereich);
    case tmtWo:
        if (MitWorterkl)
            return BuecherBereich(W, 77, 77, Bereich);
        return OhneTestamente(Bereich);
    default:
        SetzeFehler(feUngueltigerIndex);
    }
}

QString teilName(TTestament T, std::initializer_list<const char16_t *> Namen)
{
    // The part serves directly as the index, so the name lists have to keep the order of the
    // enumeration: New Testament, Old Testament, deuterocanonical books, word part. A value beyond
    // the list sets the error and gives an empty name.
    const auto i = size_t(T);
    if (i >= Namen.size()) {
        SetzeFehler(feUngueltigerIndex);
        return {};
    }
    return QString::fromUtf16(Namen.begin()[i]);
}

bool fremdAttributCode(char C)
{
    // Codes 1 to 20 and 29 delimit a run of reference text. Code 27 is left out on purpose of the
    // scan: SlowenischerVerweisText has to meet it inside the run, where it switches omitted text
    // on and off.
    const auto c = uint8_t(C);
    return (c >= 1 && c <= 20) || c == 29;
}

bool evangelienBuchstabe(QChar C)
{
    // Digits, blanks and punctuation do not count, so a piece such as " 6,1;" has no letters at
    // all, which is how EvangelienPsalmenFilter recognises a reference without a book name.
    return (C >= QLatin1Char('A') && C <= QLatin1Char('Z'))
           || (C >= QLatin1Char('a') && C <= QLatin1Char('z'))
           || QStringLiteral("ÄÖÜäöüß").contains(C);
}

} // namespace

// --- THebrewOrderEdition -----------------------------------------------------------------------

uint8_t THebrewOrderEdition::BuchnrStd(uint8_t MyB) const
{
    // The table starts at index 0, hence MyB - 1: own book 8 reads entry 7 and gives standard 9.
    // Numbers outside 1 to 40, including 0, come back unchanged.
    return MyB >= 1 && MyB <= 40 ? kHebraeischeFolge[size_t(MyB - 1)] : MyB;
}

uint8_t THebrewOrderEdition::BuchnrSpez(uint8_t StdB) const
{
    // The appendix is answered first because the search below covers only the 39 biblical books.
    // These are a permutation of 1 to 39, so the search finds a match for each of them: standard 8
    // stands at index 30 and gives own book 31. Other numbers pass through unchanged.
    if (StdB == 80)
        return 40;
    if (StdB >= 1 && StdB <= 39)
        for (size_t b = 0; b < 39; ++b)
            if (kHebraeischeFolge[b] == StdB)
                return uint8_t(b + 1);
    return StdB;
}

QString THebrewOrderEdition::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintragBisBMax(FDesc, hebraeischeFolgeNamen(), B);
}

void THebrewOrderEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // Both ends start with book 0 and the other parts at 255. The New Testament and the
    // deuterocanonical part, which this edition lacks, keep book 0 and still go through the
    // completion below without an error.
    Bereich.Von = TStelle::Create(0, 255, 255, 255);
    Bereich.Bis = Bereich.Von;
    if (Testament == tmtAT) {
        Bereich.Von.B = 1;
        Bereich.Bis.B = 39;
    } else if (Testament == tmtWo) {
        Bereich.Von.B = 40;
        Bereich.Bis.B = 40;
    } else if (Testament != tmtNT && Testament != tmtAp) {
        // Left undefined: completing it would hide the error.
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    // The chapter is settled before the verse at both ends, because the first or last verse
    // depends on the chapter it belongs to.
    FirstKapitel(Bereich.Von);
    FirstVers(Bereich.Von);
    LastKapitel(Bereich.Bis);
    LastVers(Bereich.Bis);
}

// --- the standard order ----------------------------------------------------------------------------

void TStandardOrderEditionRefs::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                              int R, int A, char TA)
{
    // The inherited reader has to run first, since it fills the Info whose text is then
    // normalised.
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    VerweisToggleNormieren(Info);
}

bool TStandardOrderEditionClean::VerweisSaeubern(QString &S)
{
    // The inherited cleaning runs first and alone decides the result; removing the mark afterwards
    // does not change the returned value. Only the first "|¬" is taken out.
    const bool r = TStandardOrderEditionLemma::VerweisSaeubern(S);
    if (const qsizetype p = S.indexOf(QStringLiteral("|¬")); p >= 0)
        S.remove(p, 2);
    return r;
}

QString VersHinweiseEntfernen(QString Text)
{
    // Cuts from "V." up to and including the next colon, so "V.5: Mt 3,2; V.7: Lk 1" becomes " Mt
    // 3,2;  Lk 1". The search resumes where the cut was made, and each cut shortens the text, so
    // the loop ends. A "V." with no colon after it stays, along with the rest of the text.
    qsizetype von = 0;
    for (;;) {
        const qsizetype p = Text.indexOf(QStringLiteral("V."), von);
        if (p < 0)
            return Text;
        const qsizetype doppel = Text.indexOf(QLatin1Char(':'), p + 2);
        if (doppel < 0)
            return Text;
        Text.remove(p, doppel - p + 1);
        von = p;
    }
}

void TStandardOrderEditionClean::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                               int R, int A, char TA)
{
    // The text is read through HoleVerweisText2 and not through the HoleVerweisAc of a base class,
    // so the steps of this edition are the ones listed here. Additional information is returned
    // just as it was read.
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    if (TA == 4)
        InfoTextEntferneVerweisbuchstabe(Info);
    VerweisToggleNormieren(Info);
    Info.FText = VersHinweiseEntfernen(Info.FText);
}

// --- partial editions ------------------------------------------------------------------------------

uint8_t TNtEdition::BuchnrStd(uint8_t MyB) const { return ntTabelle().Std(MyB); }

uint8_t TNtEdition::BuchnrSpez(uint8_t StdB) const { return ntTabelle().Spez(StdB); }

uint8_t TGospelsPsalmsEdition::BuchnrStd(uint8_t MyB) const
{
    return evangelienPsalmenTabelle().Std(MyB);
}

uint8_t TGospelsPsalmsEdition::BuchnrSpez(uint8_t StdB) const
{
    return evangelienPsalmenTabelle().Spez(StdB);
}

QString EvangelienPsalmenFilter(const QString &Text)
{
    // Text is cut after each semicolon, and the first two letters of a piece decide whether it
    // stays. A piece without letters continues the book before it and shares its fate: "Mt 5,3;
    // 6,1; Röm 8,2; 9,1; Joh 3" becomes "Mt 5,3; 6,1; Joh 3". Pieces before the first book name
    // stay because bleibt starts as true.
    QString ergebnis;
    bool bleibt = true;
    qsizetype von = 0;
    while (von < Text.size()) {
        qsizetype bis = Text.indexOf(QLatin1Char(';'), von);
        // The semicolon belongs to the piece it ends and is kept or dropped with it. Without one,
        // the piece reaches to the end of the text, which also ends the loop.
        bis = bis < 0 ? Text.size() : bis + 1;
        const QString teil = Text.mid(von, bis - von);
        von = bis;
        QString buchstaben;
        for (QChar c : teil)
            if (evangelienBuchstabe(c))
                buchstaben += c;
        if (!buchstaben.isEmpty()) {
            const QString zwei = buchstaben.left(2);
            bleibt = zwei == QStringLiteral("Mt") || zwei == QStringLiteral("Mk")
                     || zwei == QStringLiteral("Lk") || zwei == QStringLiteral("Jo")
                     || zwei == QStringLiteral("Ps");
        }
        if (bleibt)
            ergebnis += teil;
    }
    return ergebnis;
}

void TGospelsPsalmsEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                          int A, char TA)
{
    // The order of the steps counts. The marks go first, so that a leading one does not hide the
    // "V" tested next. The verse prefix has to go before the filter: in "V.3: Mt 5,3" the first
    // two letters would be "VM", and the filter would drop the reference.
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    for (const char16_t *weg : {u"·", u"!"})
        if (const qsizetype p = Info.FText.indexOf(QString::fromUtf16(weg)); p >= 0)
            Info.FText.remove(p, 1);
    if (Info.FText.startsWith(QLatin1Char('V')))
        if (const qsizetype p = Info.FText.indexOf(QLatin1Char(':')); p >= 0)
            Info.FText.remove(0, p + 1);
    // Only texts of type azVerweis are lists of passages; other texts would lose pieces to the
    // filter merely because of their first letters.
    if (Info.tc == azVerweis)
        Info.FText = EvangelienPsalmenFilter(Info.FText);
}

// --- the full edition -------------------------------------------------------------------------------

uint8_t TFullEdition::BuchnrStd(uint8_t MyB) const { return volleTabelle().Std(MyB); }

uint8_t TFullEdition::BuchnrSpez(uint8_t StdB) const { return volleTabelle().Spez(StdB); }

QString TFullEdition::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintragBisBMax(FDesc, volleNamen(), B);
}

void TFullEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                 char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    // The toggles are normalised before the marks are removed. Of "P:" and "!" only the first
    // occurrence goes, each cut by its own length.
    VerweisToggleNormieren(Info);
    for (const char16_t *weg : {u"P:", u"!"}) {
        const QString w = QString::fromUtf16(weg);
        if (const qsizetype p = Info.FText.indexOf(w); p >= 0)
            Info.FText.remove(p, w.size());
    }
}

void TFullEditionChecked::Get_vers_buf(TTextAnsi &Daten)
{
    // The inherited method has to fill Daten first, because the check for missing text works on
    // the verse just read.
    TFullEdition::Get_vers_buf(Daten);
    FehlendenTextMelden(Daten);
}

// --- the Slovenian and the French edition ---------------------------------------------------------

uint8_t TForeignOrderEdition::BuchnrStd(uint8_t MyB) const
{
    // The bound keeps the index inside the 79 entries of the table; numbers beyond it give 0, the
    // same answer as for a book without a standard counterpart.
    return MyB <= (FSlowenisch ? 78 : 77) ? fremdeTabelle(FSlowenisch).std[MyB] : 0;
}

// Standard books that the edition does not have give 0 as well: standard 80 is own book 77 in the
// Slovenian edition but 0 in the French one, and standard 49 is 78 in the one and 0 in the other.
uint8_t TForeignOrderEdition::BuchnrSpez(uint8_t StdB) const
{
    // Slovenian standard 84 (the Prayer of Azariah) has no book: 0, never
    // the undefined book 255, which a typed range reads as its open end.
    return StdB <= (FSlowenisch ? 84 : 83) ? fremdeTabelle(FSlowenisch).spez[StdB] : 0;
}

QString TForeignOrderEdition::HoleBuchLangname(uint8_t B)
{
    return ansiToUnicode(HoleBuchLangnameAusInh(B));
}

QString TForeignOrderEdition::HoleBuchbezeichnung(uint8_t B)
{
    return NamensEintrag(FSlowenisch ? slowenischeNamen() : franzoesischeNamen(), B);
}

// --- the Slovenian edition ---------------------------------------------------------------------------

QString SlowenischerVerweisText(QByteArrayView Vers, int R)
{
    // Finds the run of text around position R, bounded on both sides by attribute codes or the
    // ends of the verse. R is clamped to the length first, so a position outside the verse cannot
    // lead to a read beyond it.
    const qsizetype n = Vers.size();
    const qsizetype r = std::clamp<qsizetype>(R, 0, n);
    qsizetype von = r;
    while (von > 0 && !fremdAttributCode(Vers[von - 1]))
        --von;
    // One leading hyphen is not part of the reference. Skipping it cannot carry von past bis,
    // because a hyphen is no attribute code and the forward scan therefore passes it too.
    if (von < n && Vers[von] == '-')
        ++von;
    qsizetype bis = r;
    while (bis < n && !fremdAttributCode(Vers[bis]))
        ++bis;
    // Code 27 toggles: text between two of them is left out, and after an unpaired one the rest of
    // the run is. With "-Mt 5,3", code 27, "x", code 27 and "sl." as the run, the result is "Mt
    // 5,3". The work is done on bytes and converted only at the end.
    QByteArray t;
    bool ausgelassen = false;
    for (qsizetype i = von; i < bis; ++i) {
        if (Vers[i] == '\x1b') {
            ausgelassen = !ausgelassen;
            continue;
        }
        if (!ausgelassen)
            t += Vers[i];
    }
    if (const qsizetype p = t.indexOf("sl."); p >= 0)
        t.remove(p, 3);
    if (const qsizetype p = t.indexOf(char(kCodeKursiv)); p >= 0)
        t.remove(p, 1);
    return ansiToUnicode(t);
}

void TSlovenianEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    // The reader is still needed under TA 4, since it fills the other fields of Info and decides
    // Zusatzinfo; only the text is then replaced by the one cut out around R.
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (TA == 4 && !Info.Zusatzinfo)
        Info.FText = SlowenischerVerweisText(Daten.Text(), R);
}

void TSlovenianEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    teilBereich(*this, Testament, Bereich, true);
}

QString TSlovenianEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    // As the module writes it, in code page 1250 read as 1252.
    if (Lang)
        return teilName(Testament, {u"Nova zaveza", u"Stara zaveza",
                                    u"Devterokanoniène / Apokrifne knjige", u"-"});
    return teilName(Testament, {u"NZ", u"SZ", u"D/A", u"-"});
}

const uint8_t *TSlovenianEdition::HoleBuchstabenTab() { return slowenischeBuchstaben().data(); }

// --- the French edition -------------------------------------------------------------------------------

QString TFrenchEdition::HoleKapitelbezeichnung(const TStelle &St)
{
    // The two Greek books show a chapter name derived from the module instead of the stored
    // number. StelleKorrigieren has to treat the same two books, so that a chapter typed as shown
    // is found again.
    if (St.B == kFrEstherGrec)
        return ansiToUnicode(HoleKapitelKennung(St));
    if (St.B == kFrDanielGrec)
        return ansiToUnicode(HoleTeilKapitelNr(St));
    return QString::number(St.K);
}

const LabelTabelle &TFrenchEdition::Labels()
{
    // The first list turns stored verses into printed labels, the second turns typed verses into
    // stored ones, and a change in one needs its counterpart in the other. In Zechariah 4 stored
    // verse 8 is shown as 8 + 3 = 11, and a typed 11 goes back to 11 - 3 = 8; stored 12 is shown
    // as 6b, and 6b leads to 12. Chapter 0 of Sirach holds six lettered verses, so its stored
    // verse 7 is shown as 1.
    static const LabelTabelle tabelle(
        {
            {kFrEsaie, 26, false, {lFest(1, u"19"), lFest(20, u"19-21"), lZahl(21, 64, 1)}},
            {kFrEsaie, 38, false, {lZahl(7, 8, 14), lZahl(9, 22, -2)}},
            {kFrZacharie,
             4,
             false,
             {lFest(6, u"6a"), lFest(7, u"10b"), lZahl(8, 11, 3), lFest(12, u"6b"),
              lZahl(13, 15, -6), lFest(16, u"10a")}},
            {kFrSirach, 0, false, {lBuchstabe(1, 6, 0, u"0"), lZahl(7, 41, -6)}},
            {kFrSirach, 36, false, {lFest(13, u"13a"), lFest(14, u"16b"), lZahl(15, 29, 2)}},
            {kFrSirach,
             43,
             false,
             {lFest(16, u"17a"), lZahl(17, 17, -1), lFest(18, u"17b"), lZahl(19, 34, -1)}},
        },
        {
            // Isaiah 26 is typed as printed; Isaiah 38 only in part.
            {kFrEsaie, 38, false, {eVersatz(17, 20, 2)}},
            {kFrZacharie,
             4,
             false,
             {eZiel(6, 12, "b"), eZiel(6, 6), eVersatz(7, 9, 6), eZiel(10, 16, "a"),
              eZiel(10, 7, "b"), eZiel(10, 10), eVersatz(11, 14, -3)}},
            {kFrSirach, 0, false, {eFolge(0, "abcdefghijklmnopqrstuvwxyz", 1), eVersatz(1, 35, 6)}},
            {kFrSirach, 36, false, {eZiel(13, 13), eZiel(16, 14), eVersatz(17, 31, -2)}},
            {kFrSirach,
             43,
             false,
             {eZiel(16, 17), eZiel(17, 16, "a"), eZiel(17, 18, "b"), eZiel(17, 17),
              eVersatz(18, 33, 1)}},
        });
    return tabelle;
}

QString TFrenchEdition::HoleVersbezeichnung(const TStelle &St) { return Labels().Label(St); }

void TFrenchEdition::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // The two Greek books correct the chapter and return before the verse is looked at, so the
    // correction also takes place when the verse is 255.
    if (St.B == kFrEstherGrec) {
        KapitelKennungKorrigieren(St);
        return;
    }
    if (St.B == kFrDanielGrec) {
        TeilKapitelKorrigieren(St);
        return;
    }
    // 255 marks an undefined verse, for which there is no printed number to translate.
    if (St.V == 255)
        return;
    // A verse typed without a letter is its first part.
    QChar b = PostfixBuchstabe(Postfix);
    // Zechariah 4,10 typed without a letter is thus looked up as 10a, which leads to stored verse
    // 16, while 10b leads to 7.
    if (b == QLatin1Char(' '))
        b = QLatin1Char('a');
    Labels().Korrigieren(St, b);
}

void TFrenchEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // With false the vocabulary, own book 77, gets no range here, although HoleTestamentBez has a
    // name for that part.
    teilBereich(*this, Testament, Bereich, false);
}

QString TFrenchEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    if (Lang)
        return teilName(Testament,
                        {u"Recherche dans le Nouveau Testament",
                         u"Recherche dans l'Ancien Testament",
                         u"Recherche dans les Livres Deutérocanoniques", u"Vocabulaire"});
    return teilName(Testament, {u"NT", u"AT", u"DC", u"Wo"});
}

bool TFrenchEdition::NurVersAngabe(uint8_t B)
{
    // The test uses the standard number, and in this edition only own book 77, the vocabulary,
    // maps to 77. Other books follow the inherited rule.
    return BuchnrStd(B) == 77 || TEvtBibel::NurVersAngabe(B);
}

QByteArray FranzoesischeAngabeSaeubern(QByteArray S)
{
    // Everything from the first ", " on is dropped, then everything from the first ". -". A
    // closing period goes before a closing apostrophe, so an ending of apostrophe and period loses
    // both.
    for (const char *schnitt : {", ", ". -"})
        if (const qsizetype p = S.indexOf(schnitt); p >= 0)
            S.truncate(p);
    if (S.endsWith('.'))
        S.chop(1);
    if (S.endsWith('\''))
        S.chop(1);
    // Matches are case-sensitive and are found inside longer words too. "et la note" has to go
    // before "et" becomes a semicolon, or "; la note" would remain. So "voir Mt 5.3 et Luc 6.20,
    // note" ends as " Mt 5.3 ; Luc 6.20".
    for (const char *weg :
         {"voir", "Voir", "aussi", "Aussi", "selon", "Selon", "et la note", "cit", "Cit", "sur",
          "Sur", "mais", "Mais", "comparer", "Comparer", "comer", "Comer"})
        S.replace(weg, "");
    S.replace("et", ";");
    S.replace(char(kCodeKursiv), "");
    return S;
}

void TFrenchEdition::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                        TOperatorenStellenListe &SL)
{
    // S is a reference, so the caller's string is left in its cleaned form. The cleaning has to
    // come before the inherited parser, which then meets semicolons instead of the French
    // connecting words.
    S = FranzoesischeAngabeSaeubern(S);
    TEvtBibel::AnsiStAngabe2Liste(S, Default, Kv, SL);
}

const uint8_t *TFrenchEdition::HoleBuchstabenTab() { return franzoesischeBuchstaben().data(); }

// --- the catalogue ------------------------------------------------------------------------------------

std::vector<TAdapterKlasse> EigeneBuchfolgenKlassen()
{
    // The name strings are separate from the C++ class names, so renaming a class leaves its
    // registered name as it is. The family is Evt2Bibel for the standard-order and the full
    // editions and EvtBibel for the others.
    return {
        {werkKlasse<THebrewOrderEdition>(QStringLiteral("THebrFolge")), F::EvtBibel},
        {werkKlasse<TStandardOrderEditionA>(QStringLiteral("TStdFolgeA")), F::Evt2Bibel},
        {werkKlasse<TStandardOrderEditionB>(QStringLiteral("TStdFolgeB")), F::Evt2Bibel},
        {werkKlasse<TStandardOrderEditionRefs>(QStringLiteral("TStdFolgeV")), F::Evt2Bibel},
        {werkKlasse<TStandardOrderEditionLemma>(QStringLiteral("TStdFolgeL")), F::Evt2Bibel},
        {werkKlasse<TStandardOrderEditionClean>(QStringLiteral("TStdFolgeS")), F::Evt2Bibel},
        {werkKlasse<TNtEdition>(QStringLiteral("TNtAusgabe")), F::EvtBibel},
        {werkKlasse<TPlainEvtEdition>(QStringLiteral("TEvtAusg")), F::EvtBibel},
        {werkKlasse<TPlainEvtEditionA>(QStringLiteral("TEvtAusgA")), F::EvtBibel},
        {werkKlasse<TPlainEvtEditionB>(QStringLiteral("TEvtAusgB")), F::EvtBibel},
        {werkKlasse<TPlainEvtEditionC>(QStringLiteral("TEvtAusgC")), F::EvtBibel},
        {werkKlasse<TGospelsPsalmsEdition>(QStringLiteral("TEvPsalmen")), F::EvtBibel},
        {werkKlasse<TFullEdition>(QStringLiteral("TVollAusg")), F::Evt2Bibel},
        {werkKlasse<TFullEditionChecked>(QStringLiteral("TVollAusgP")), F::Evt2Bibel},
        {werkKlasse<TSlovenianEdition>(QStringLiteral("TSlovenska")), F::EvtBibel},
        {werkKlasse<TFrenchEdition>(QStringLiteral("TFrancais")), F::EvtBibel},
    };
}
