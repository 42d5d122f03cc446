// Editions with book maps of their own: the Hebrew order, the standard
// order, the New Testament and the Gospels with the Psalms, the full edition,
// the Slovenian and the French edition: maps both ways, names, Testament
// parts, reference clean-up, letter tables and the French printed labels.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/own_book_map_editions.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/verse_text_rules.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a place in slot 1 from book, chapter and verse. The book is always the edition's own
// number, not the standard one, so book 27 is the Psalms in the Hebrew order but the last New
// Testament book in TNtEdition.
TStelle eb(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

// Every own book 1..Bis whose standard number is not 0 leads back to itself.
template<class W> std::vector<int> ohneRueckweg(W &Werk, int Bis)
{
    // Collects the offending book numbers instead of a yes or no, so a caller that compares the
    // list itself can see which books failed.
    std::vector<int> ab;
    for (int b = 1; b <= Bis; ++b) {
        const uint8_t std = Werk.BuchnrStd(uint8_t(b));
        // A standard number of 0 means the own book has no counterpart, so there is nothing to
        // lead back. If two own books shared one standard number, the inverse could name only one
        // of them and the other would be listed here.
        if (std != 0 && Werk.BuchnrSpez(std) != b)
            ab.push_back(b);
    }
    return ab;
}

// Writes a range as "book chapter,verse-book chapter,verse", for example "1 1,1-39 1,3". The slot
// U is left out, so a test that cares about it must check it separately.
QString bereichText(const TStellenBereich &B)
{
    return QStringLiteral("%1 %2,%3-%4 %5,%6")
        .arg(B.Von.B)
        .arg(B.Von.K)
        .arg(B.Von.V)
        .arg(B.Bis.B)
        .arg(B.Bis.K)
        .arg(B.Bis.V);
}

TEST(HebrewOrderEdition, BookMapAndNames)
{
    // The second argument is the edition's last book. It limits the names, as the shorter copy
    // with 39 shows further down.
    TabellenWerk<THebrewOrderEdition> t(763, 40);
    const std::tuple<uint8_t, uint8_t, const char *> buecher[] = {
        {1, 1, "Gen"},   {8, 9, "1.Sam"},   {12, 23, "Jes"},   {27, 19, "Ps"},
        {28, 20, "Spr"}, {29, 18, "Ijob"},  {31, 8, "Rut"},    {33, 21, "Koh"},
        {34, 17, "Est"}, {39, 14, "2.Chr"}, {40, 80, "Anhang"}};
    for (const auto &[eigen, std, name] : buecher) {
        // Each row is checked in both directions: own book 12 gives standard 23, and standard 23
        // gives own book 12 again. Checking one direction alone would miss a wrong inverse table.
        EXPECT_EQ(t.werk.BuchnrStd(eigen), std) << int(eigen);
        EXPECT_EQ(t.werk.BuchnrSpez(std), eigen) << int(std);
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(eigen), QString::fromUtf8(name)) << int(eigen);
    }
    EXPECT_TRUE(ohneRueckweg(t.werk, 40).empty());
    // Numbers outside the map pass unchanged.
    EXPECT_EQ(t.werk.BuchnrSpez(50), 50);
    // 41 is the first number past the map and comes back as 41. The New Testament, Gospels and
    // full editions below answer 0 in the same situation, so callers can't rely on one convention
    // for unmapped books.
    EXPECT_EQ(t.werk.BuchnrStd(41), 41);
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(41), QString());
    // With 39 as the last book, book 40 loses its name "Anhang", although the same class names it
    // when the limit is 40.
    TabellenWerk<THebrewOrderEdition> kurz(763, 39);
    EXPECT_EQ(kurz.werk.HoleBuchbezeichnung(40), QString());
}

TEST(HebrewOrderEdition, OpensWithItsTestamentParts)
{
    // The directory is declared before the edition so that it outlives it: locals are destroyed in
    // reverse order, so the edition goes first and the directory with its files is removed
    // afterwards.
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("HebrFolge"),
        ausgabenVerse(1, 40, {{39, 1, 3}, {40, 1, 1}, {40, 2, 2}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    TStellenBereich b{};
    // The error is a state outside the object that stays set until cleared. Without this call, an
    // error left by opening the edition could be taken for one from HoleTestament.
    LoescheFehler();
    w->HoleTestament(tmtAT, b);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(bereichText(b), QStringLiteral("1 1,1-39 1,3"));
    // The range carries no slot: U is 0 here, while the places built by eb use 1.
    EXPECT_EQ(b.Von.U, 0);
    // tmtWo stands for the appendix in this edition, own book 40. Its range runs to the last
    // stored verse, 2,2, across both chapters.
    w->HoleTestament(tmtWo, b);
    EXPECT_EQ(bereichText(b), QStringLiteral("40 1,1-40 2,2"));
    LoescheFehler();
    // The New Testament stays undefined (the completion leaves its error).
    w->HoleTestament(tmtNT, b);
    EXPECT_NE(HoleFehler(), 0);
    // Book 255 marks a range that isn't defined, so a caller must not use it as a place.
    EXPECT_EQ(b.Von.B, 255);
    LoescheFehler();
    // A value outside the Testament parts gets an error code of its own, feUngueltigerIndex.
    w->HoleTestament(TTestament(7), b);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    LoescheFehler();
    // Book 27 has only one chapter in these data, so its label shows a single number. Book 40 has
    // two chapters and its label shows chapter and verse.
    EXPECT_EQ(w->HoleStelleBezeichnung(eb(27, 1, 1)), QStringLiteral("Ps 1"));
    EXPECT_EQ(w->HoleStelleBezeichnung(eb(40, 2, 1)), QStringLiteral("Anhang 2,1"));
    LoescheFehler();
}

TEST(PartialEditions, BookMaps)
{
    // Own books 1 to 27 are the standard books 50 to 76, a shift of 49: 5 gives 54, and standard
    // 60 gives 11. Both 0 and 28 lie outside and give 0.
    TabellenWerk<TNtEdition> nt(769, 27);
    const std::pair<uint8_t, uint8_t> ntBuecher[] = {{1, 50}, {5, 54}, {27, 76}, {28, 0}, {0, 0}};
    for (const auto &[eigen, std] : ntBuecher)
        EXPECT_EQ(nt.werk.BuchnrStd(eigen), std) << int(eigen);
    // 49 and 77 are the direct neighbours of the range 50 to 76, so a limit that is off by one
    // shows up here.
    for (uint8_t std : {1, 49, 77})
        EXPECT_EQ(nt.werk.BuchnrSpez(std), 0) << int(std);
    EXPECT_EQ(nt.werk.BuchnrSpez(60), 11);
    EXPECT_EQ(nt.werk.HoleBuchbezeichnung(4), QStringLiteral("Joh"));
    EXPECT_TRUE(ohneRueckweg(nt.werk, 27).empty());

    // The own order isn't ascending in standard numbers: the Gospels 1 to 4 are 50 to 53, but the
    // Psalms, standard 19, come last as book 5. The inverse therefore needs a case for 19 besides
    // the shift.
    TabellenWerk<TGospelsPsalmsEdition> ev(774, 5);
    const std::pair<uint8_t, uint8_t> evBuecher[] = {{1, 50}, {4, 53}, {5, 19}, {6, 0}};
    for (const auto &[eigen, std] : evBuecher)
        EXPECT_EQ(ev.werk.BuchnrStd(eigen), std) << int(eigen);
    for (const auto &[std, eigen] : {std::pair{19, 5}, {50, 1}, {53, 4}, {54, 0}, {18, 0}})
        EXPECT_EQ(ev.werk.BuchnrSpez(uint8_t(std)), eigen) << std;
    EXPECT_EQ(ev.werk.HoleBuchbezeichnung(5), QStringLiteral("Ps"));

    // Up to 39 the numbers are equal; from 40 on the standard number is 10 higher, so 40 gives 50
    // and 67 gives 77.
    TabellenWerk<TFullEdition> voll(775, 67);
    const std::tuple<uint8_t, uint8_t, const char *> vollBuecher[] = {
        {1, 1, "Gen"},      {21, 21, "Koh"},  {39, 39, "Mal"}, {40, 50, "Mt"},
        {52, 62, "1Thess"}, {66, 76, "Offb"}, {67, 77, "Glo"}, {68, 0, ""}};
    for (const auto &[eigen, std, name] : vollBuecher) {
        EXPECT_EQ(voll.werk.BuchnrStd(eigen), std) << int(eigen);
        EXPECT_EQ(voll.werk.HoleBuchbezeichnung(eigen), QString::fromUtf8(name)) << int(eigen);
    }
    // Standard 45 falls in the gap between 39 and 50, which this edition has no books for, so the
    // answer is 0 and not the nearest book.
    EXPECT_EQ(voll.werk.BuchnrSpez(45), 0);
    EXPECT_TRUE(ohneRueckweg(voll.werk, 67).empty());
}

TEST(PartialEditions, ReferenceCleanUp)
{
    // The part "12" follows the dropped letter to the Romans.
    EXPECT_EQ(EvangelienPsalmenFilter(QStringLiteral("Mt 5,3; Röm 3,4; 12; Ps 1,1")),
              QStringLiteral("Mt 5,3; Ps 1,1"));
    // A part without a book name shares the fate of the book before it: "3" goes with the dropped
    // "Apg". At the start there is no such book, so a leading "12" is kept. Each kept part keeps
    // its own semicolon, which is why "Lk 2,1;" ends with one.
    const std::pair<const char *, const char *> filter[] = {
        {"12; Joh 3,16", "12; Joh 3,16"},
        {"Lk 2,1;Apg 1,1;3", "Lk 2,1;"},
        {"Mk 1,1; 2,3", "Mk 1,1; 2,3"},
        {"", ""},
    };
    for (const auto &[roh, erwartet] : filter)
        EXPECT_EQ(EvangelienPsalmenFilter(QString::fromLatin1(roh)), QString::fromLatin1(erwartet))
            << roh;

    // A note runs from "V." to the next colon, and both ends are removed while the blanks around
    // it stay, hence the double blanks in the second row. Without a colon the note has no end and
    // the text is left as it is.
    const std::pair<const char *, const char *> hinweise[] = {
        {"V. 3: Mt 5,3", " Mt 5,3"},
        {"Mt 5,3 V.1: a; V.2: b", "Mt 5,3  a;  b"},
        {"Mt 5,3 V. ohne Ende", "Mt 5,3 V. ohne Ende"},
    };
    for (const auto &[roh, erwartet] : hinweise)
        EXPECT_EQ(VersHinweiseEntfernen(QString::fromLatin1(roh)), QString::fromLatin1(erwartet))
            << roh;

    TabellenWerk<TStandardOrderEditionClean> s(768, 76);
    QString v = QStringLiteral("Mt|¬ 5,3|¬");
    // VerweisSaeubern changes the string in place. The mark "|¬" inside the reference goes, while
    // the one at its end stays.
    s.werk.VerweisSaeubern(v);
    EXPECT_EQ(v, QStringLiteral("Mt 5,3|¬"));
    EXPECT_TRUE(s.werk.KannLemmatisierung());
    TabellenWerk<TStandardOrderEditionRefs> r(766, 76);
    EXPECT_FALSE(r.werk.KannLemmatisierung());
}

TEST(FullEdition, CheckedEditionNamesTheMissingVerse)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::vector<FixtureVerse> verse = ausgabenVerse(1, 67, {{40, 1, 3}});
    // Only verse 40 1,2 gets the special text; 40 1,3 keeps the fixture's text, so the two reads
    // below compare a marked verse with an ordinary one.
    for (FixtureVerse &f : verse)
        if (f.B == 40 && f.V == 2)
            f.text = QStringLiteral("\x10@");
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("VollAusgP"), verse, desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    auto d = std::make_unique<TTextAnsi>();
    w->HoleStelleInhaltEinzelA(*d, eb(40, 1, 2));
    EXPECT_TRUE(d->AlsAnsiString().contains(kFehlenderTextHinweis));
    w->HoleStelleInhaltEinzelA(*d, eb(40, 1, 3));
    // The same text object is read into twice, and the exact comparison shows that the second read
    // replaces the notice and doesn't append to it.
    EXPECT_EQ(d->AlsAnsiString(), QByteArray("Vers 40 1,3"));
    EXPECT_EQ(w->HoleStelleBezeichnung(eb(40, 1, 3)), QStringLiteral("Mt 3"));
    TStelle st = eb(40, 1, 3);
    // NextVers moves the place itself. 1,3 is the last verse of book 40, so the step crosses into
    // the next book.
    w->NextVers(st);
    EXPECT_EQ(st, eb(41, 1, 1));
    LoescheFehler();
}

TEST(SlovenianEdition, BookMapNamesAndParts)
{
    TabellenWerk<TSlovenianEdition> t(777, 78);
    // Map and names are separate: book 78 has the standard number 49 but an empty name, while 79
    // and 0 have neither. An empty name therefore doesn't mean that a book is unmapped.
    const std::tuple<uint8_t, uint8_t, const char *> buecher[] = {
        {1, 1, "1 Mz"},   {12, 23, "Iz"},     {27, 19, "Ps"},   {28, 18, "Job"},  {29, 20, "Prg"},
        {30, 8, "Rut"},   {31, 22, "Vp"},     {32, 21, "Prd"},  {33, 25, "Žal"},  {34, 17, "Est"},
        {40, 47, "EstG"}, {41, 40, "Jdt"},    {48, 83, "JerP"}, {49, 48, "DanD"}, {50, 50, "Mt"},
        {76, 76, "Raz"},  {77, 80, "Anhang"}, {78, 49, ""},     {79, 0, ""},      {0, 0, ""}};
    for (const auto &[eigen, std, name] : buecher) {
        EXPECT_EQ(t.werk.BuchnrStd(eigen), std) << int(eigen);
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(eigen), QString::fromUtf8(name)) << int(eigen);
    }
    EXPECT_TRUE(ohneRueckweg(t.werk, 78).empty());
    // Standard books without an own book, the Prayer of Azariah among them.
    for (uint8_t std : {77, 84, 85, 94, 200})
        EXPECT_EQ(t.werk.BuchnrSpez(std), 0) << int(std);
    // Standard 49 leads to the last own book, 78, although its neighbour 48 leads to 49. The
    // inverse can't be computed by a shift there.
    EXPECT_EQ(t.werk.BuchnrSpez(49), 78);

    // The long Testament names as the module writes them, byte for byte.
    const std::tuple<TTestament, const char *, const char *> teile[] = {
        {tmtNT, "Nova zaveza", "NZ"},
        {tmtAT, "Stara zaveza", "SZ"},
        {tmtAp, "Devterokanoni\xe8ne / Apokrifne knjige", "D/A"},
        {tmtWo, "-", "-"}};
    for (const auto &[teil, lang, kurz] : teile) {
        // The long name is compared after conversion to 8-bit text, so the byte 0xE8 must come out
        // exactly.
        EXPECT_EQ(unicodeToAnsi(t.werk.HoleTestamentBez(teil, true)), QByteArray(lang));
        EXPECT_EQ(t.werk.HoleTestamentBez(teil, false), QString::fromLatin1(kurz));
    }
    LoescheFehler();
    EXPECT_EQ(t.werk.HoleTestamentBez(TTestament(4), true), QString());
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    LoescheFehler();
}

TEST(SlovenianEdition, LettersOfCodePage1250)
{
    TabellenWerk<TSlovenianEdition> t(777, 78);
    // The table is indexed by the 8-bit character code and gives the letter it counts as, or 0 for
    // a character that isn't a letter, such as a digit or a blank. Some accented letters fall to
    // the plain capital (192 to A), others keep an accented one (232 to 200).
    const uint8_t *tab = t.werk.HoleBuchstabenTab();
    const std::pair<int, int> faelle[] = {
        {'a', 'A'}, {'Z', 'Z'}, {'$', 'S'}, {192, 'A'}, {229, 'A'}, {231, 'C'},
        {208, 'D'}, {235, 'E'}, {239, 'I'}, {241, 'N'}, {240, 'O'}, {245, 'O'},
        {224, 'R'}, {251, 'U'}, {255, 'Y'}, {154, 138}, {158, 142}, {232, 200},
        {228, 196}, {246, 214}, {252, 220}, {138, 138}, {223, 223}, {230, 230},
        {186, 186}, {159, 'i'}, {'1', 0},   {' ', 0},   {198, 0},   {247, 0}};
    for (const auto &[c, buchstabe] : faelle)
        EXPECT_EQ(tab[c], buchstabe) << c;
}

TEST(SlovenianEdition, ReferencesRebuiltFromTheVerse)
{
    // Attribute 4 holds "-sl. Mt 5,3" with a code-27 span and an italic mark.
    const QByteArray vers("\x01Text\x04-sl. Mt\x1b (op.)\x1b 5,\x17"
                          "3\x01mehr");
    // The position only has to lie inside the reference. From "Mt" the text is gathered up to the
    // next attribute: the prefix "-sl." goes, so does the code-27 span with its content, and the
    // italic code between "5," and "3" leaves no gap.
    const int r = int(vers.indexOf("Mt"));
    EXPECT_EQ(SlowenischerVerweisText(vers, r), QStringLiteral(" Mt 5,3"));
    // Without any attribute the whole text is the reference, even though the position 2 lies in
    // its middle.
    EXPECT_EQ(SlowenischerVerweisText(QByteArray("Jn 3,16"), 2), QStringLiteral("Jn 3,16"));
    // The text has 9 bytes, so position 99 lies past its end; the result is empty, as it is for an
    // empty text.
    EXPECT_EQ(SlowenischerVerweisText(QByteArray("\x1dRim 1,1\x1d"), 99), QString());
    EXPECT_EQ(SlowenischerVerweisText(QByteArray(), 0), QString());
}

TEST(SlovenianEdition, LongNamesFromTheContentsFile)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("Slovenska"),
                                              ausgabenVerse(1, 78, {}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    // Without the file there is no name, and it is looked for again.
    EXPECT_EQ(w->HoleBuchLangname(1), QString());
    LoescheFehler();
    QFile inh(dir.path() + QStringLiteral("/Slovenska.inh"));
    ASSERT_TRUE(inh.open(QIODevice::WriteOnly));
    // Each line holds a name and, after a bar, a number. The third line has no number and still
    // serves book 3. The literal is split after \x8e because the following "a" would otherwise be
    // read as part of the hex code.
    inh.write("Prva Mojzesova knjiga|1\r\nDruga Mojzesova knjiga|2\r\n\x8e"
              "alostinke\r\n");
    // Closing writes the buffered text to disk; the edition opens the file by itself and would
    // otherwise find it empty or cut short.
    inh.close();
    EXPECT_EQ(w->HoleBuchLangname(2), QStringLiteral("Druga Mojzesova knjiga"));
    EXPECT_EQ(w->HoleBuchLangname(3), QStringLiteral("Žalostinke"));
    EXPECT_EQ(w->HoleBuchLangname(4), QString());
    EXPECT_EQ(w->HoleBuchLangname(0), QString());
    // A cross-reference under attribute 4 is rebuilt from the verse.
    auto vers = std::make_unique<TTextAnsi>();
    vers->AnsiStringAnhaengen(QByteArray("\x01Text\x04-sl. Mt\x1b (op.)\x1b 5,3\x01mehr"));
    vers->Abschliessen();
    TVerweisInfo info;
    info.tc = azVerweis;
    info.AufSt = eb(1, 1, 1);
    info.St = eb(1, 1, 1);
    // The numbers are byte offsets in the verse: 11 is the "M" of "Mt" and 6 the first byte after
    // the attribute code 4, which is also the last argument.
    w->HoleVerweisAc(*vers, info, 0, 11, 6, 4);
    EXPECT_EQ(info.FText, QStringLiteral(" Mt 5,3"));
    LoescheFehler();

    TStellenBereich b{};
    w->HoleTestament(tmtWo, b);
    EXPECT_EQ(HoleFehler(), 0);
    // The part is book 77 alone; book 78 is mapped and stored but isn't counted into it.
    EXPECT_EQ(bereichText(b), QStringLiteral("77 1,1-77 1,1"));
    w->HoleTestament(tmtAp, b);
    EXPECT_EQ(bereichText(b), QStringLiteral("40 1,1-49 1,1"));
    LoescheFehler();
}

TEST(FrenchEdition, BookMapNamesAndParts)
{
    TabellenWerk<TFrenchEdition> t(778, 77);
    const std::tuple<uint8_t, uint8_t, const char *> buecher[] = {
        {3, 3, "Lév"},       {12, 23, "És"},  {14, 26, "Ézék"},    {25, 38, "Zach"},
        {28, 18, "Job"},     {33, 25, "Lam"}, {40, 47, "Estgrec"}, {46, 43, "Sir"},
        {49, 48, "Dangrec"}, {59, 59, "Éph"}, {77, 77, "Voc"},     {78, 0, ""}};
    for (const auto &[eigen, std, name] : buecher) {
        EXPECT_EQ(t.werk.BuchnrStd(eigen), std) << int(eigen);
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(eigen), QString::fromUtf8(name)) << int(eigen);
    }
    EXPECT_TRUE(ohneRueckweg(t.werk, 77).empty());
    for (uint8_t std : {49, 78, 80, 84})
        EXPECT_EQ(t.werk.BuchnrSpez(std), 0) << int(std);
    EXPECT_EQ(t.werk.DefaultKonvention(), 2);
    // The answer depends on the book: 77 and 67 are cited by verse alone, 50 with chapter and
    // verse.
    EXPECT_TRUE(t.werk.NurVersAngabe(77));
    EXPECT_TRUE(t.werk.NurVersAngabe(67));
    EXPECT_FALSE(t.werk.NurVersAngabe(50));

    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAp, true),
              QStringLiteral("Recherche dans les Livres Deutérocanoniques"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAT, true),
              QStringLiteral("Recherche dans l'Ancien Testament"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtWo, false), QStringLiteral("Wo"));
    TStellenBereich b{};
    LoescheFehler();
    // tmtWo has a short name here but no range, so the call sets feNichtDefiniert and fills all
    // four fields with 255, the slot included.
    t.werk.HoleTestament(tmtWo, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    EXPECT_EQ(b.Von, TStelle::Create(255, 255, 255, 255));
    LoescheFehler();

    // The same code can fold differently than in the Slovenian table: 154 becomes a plain S here
    // but 138 there.
    const uint8_t *tab = t.werk.HoleBuchstabenTab();
    const std::pair<int, int> buchstaben[] = {{'e', 'E'}, {'$', 'S'}, {154, 'S'}, {227, 'A'},
                                              {237, 'I'}, {245, 'O'}, {255, 'Y'}, {201, 201},
                                              {233, 201}, {199, 199}, {231, 199}, {252, 220},
                                              {156, 140}, {223, 223}, {198, 0},   {'7', 0}};
    for (const auto &[c, buchstabe] : buchstaben)
        EXPECT_EQ(tab[c], buchstabe) << c;
}

TEST(FrenchEdition, PrintedLabelsAndTypedLabels)
{
    TabellenWerk<TFrenchEdition> t(778, 77);
    const std::tuple<uint8_t, uint8_t, uint8_t, const char *> labels[] = {
        {12, 26, 1, "19"},   {12, 26, 20, "19-21"}, {12, 26, 21, "22"}, {12, 26, 65, "65"},
        {12, 38, 7, "21"},   {12, 38, 9, "7"},      {12, 38, 22, "20"}, {25, 4, 6, "6a"},
        {25, 4, 7, "10b"},   {25, 4, 11, "14"},     {25, 4, 12, "6b"},  {25, 4, 13, "7"},
        {25, 4, 16, "10a"},  {46, 0, 1, "0a"},      {46, 0, 6, "0f"},   {46, 0, 7, "1"},
        {46, 36, 13, "13a"}, {46, 36, 14, "16b"},   {46, 36, 15, "17"}, {46, 43, 16, "17a"},
        {46, 43, 17, "16"},  {46, 43, 18, "17b"},   {46, 43, 21, "20"}, {1, 1, 5, "5"}};
    for (const auto &[b, k, v, label] : labels)
        EXPECT_EQ(t.werk.HoleVersbezeichnung(eb(b, k, v)), QString::fromLatin1(label))
            << int(b) << " " << int(k) << "," << int(v);
    // Greek Daniel stores its parts as chapters of its own, so stored chapter 2 is printed as 13.
    // Book 5 has no such rule and keeps its number.
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(eb(49, 2, 1)), QStringLiteral("13"));
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(eb(5, 2, 1)), QStringLiteral("2"));

    // Typed chapter, verse and letter to the stored verse.
    const std::tuple<uint8_t, uint8_t, uint8_t, const char *, uint8_t> getippt[] = {
        {46, 43, 17, "b", 18}, {46, 43, 20, "", 21}, {46, 43, 17, "", 16}, {46, 43, 16, "", 17},
        {46, 0, 0, "c", 3},    {46, 0, 0, "", 1},    {46, 0, 5, "", 11},   {25, 4, 6, "b", 12},
        {25, 4, 6, "", 6},     {25, 4, 10, "", 16},  {25, 4, 10, "b", 7},  {25, 4, 10, "c", 10},
        {12, 38, 19, "", 21},  {12, 38, 7, "", 7},   {12, 26, 22, "", 22}, {1, 1, 255, "", 255}};
    for (const auto &[b, k, v, letter, stored] : getippt) {
        TStelle st = eb(b, k, v);
        // The place is corrected in place, from printed to stored verse. In Sirach 43 the printed
        // 17 is stored as 16, 17b as 18 and 16 as 17, so number and letter must be looked up
        // together. Numbers without a row, such as 255 in Genesis, stay unchanged.
        t.werk.StelleKorrigieren(st, QString::fromLatin1(letter));
        EXPECT_EQ(st.V, stored) << int(b) << " " << int(k) << "," << int(v) << letter;
    }
    // Greek Daniel's parts and Greek Esther's lettered chapters.
    TStelle dan = eb(49, 13, 4);
    // This is the way back from the printed chapter 13 to the stored chapter 2.
    t.werk.StelleKorrigieren(dan, QString());
    EXPECT_EQ(dan.K, 2);

    // Every label of the inverse rows leads back; Isaiah 26 and 38 do not.
    std::vector<LabelZeile> zeilen;
    // Isaiah is left out because typing doesn't undo its labels: stored 38,9 is printed as "7",
    // but a typed 38,7 stays at verse 7.
    for (const LabelZeile &z : TFrenchEdition::Labels().Labels())
        if (z.B != 12)
            zeilen.push_back(z);
    EXPECT_EQ(rundreiseAbweichungen(t.werk, zeilen,
                                    {{{25, 4}, 16}, {{46, 0}, 41}, {{46, 36}, 29}, {{46, 43}, 34}}),
              std::vector<std::string>{});
}

TEST(FrenchEdition, TypedReferencesCleaned)
{
    const std::pair<const char *, const char *> faelle[] = {
        {"Matt 5,3, voir aussi", "Matt 5,3"}, {"voir Jean 3.16", " Jean 3.16"},
        {"Rom 3.4 et 5.1.", "Rom 3.4 ; 5.1"}, {"Luc 2.1'", "Luc 2.1"},
        {"Act 1.8. - selon", "Act 1.8"},      {"Apoc 1.1 et la note", "Apoc 1.1 "},
        {"Comparer Gen 1.1\x17", " Gen 1.1"}, {"", ""},
    };
    // " et " before a number becomes " ; " and so separates two references, while before a word it
    // ends the reference. Introductory words, a closing full stop, an apostrophe and the code 0x17
    // are dropped, but blanks at the edges can remain.
    for (const auto &[roh, erwartet] : faelle)
        EXPECT_EQ(FranzoesischeAngabeSaeubern(QByteArray(roh)), QByteArray(erwartet)) << roh;
}

TEST(FrenchEdition, OpensAndReadsTypedReferences)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("Francais"),
        ausgabenVerse(1, 77, {{46, 43, 22}, {46, 44, 1}, {50, 5, 4}, {50, 6, 1}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    // The whole path is used here: the typed text is read, and the label 17b is turned into stored
    // verse 18. The fixture gives chapter 43 verses up to 22, so that verse exists.
    EXPECT_EQ(gelesen(*w, "Sir 43.17b"), QStringList{"46 43,18-46 43,18"});
    EXPECT_EQ(gelesen(*w, "Sir 43.20"), QStringList{"46 43,21-46 43,21"});
    EXPECT_EQ(gelesen(*w, "voir Matt 5.3, et plus"), QStringList{"50 5,3-50 5,3"});
    // "et" separates the references and the bare 6 is taken as a chapter of the same book. Chapter
    // 6 has a single verse in these data, so its range is 6,1 to 6,1.
    EXPECT_EQ(gelesen(*w, "Matt 5.3 et 6"), (QStringList{"50 5,3-50 5,3", "50 6,1-50 6,1"}));
    EXPECT_EQ(w->HoleStelleBezeichnung(eb(46, 43, 18)), QStringLiteral("Sir 43.17b"));
    EXPECT_EQ(w->HoleStelleBezeichnung(eb(50, 5, 3)), QStringLiteral("Matt 5.3"));
    LoescheFehler();
}

// A cross-reference under attribute 4 of an 8-bit verse, as an edition reads it.
QString querverweis(TBibel &W, const QByteArray &Verweis)
{
    auto vers = std::make_unique<TTextAnsi>();
    // The opening takes 6 bytes, so the reference starts at offset 6. The call below passes 7 as
    // the position inside it, so the reference needs at least two bytes.
    vers->AnsiStringAnhaengen("\x01Text\x04" + Verweis + "\x01");
    vers->Abschliessen();
    TVerweisInfo info;
    info.tc = azVerweis;
    info.AufSt = TStelle::Create(1, 1, 1, 1);
    info.St = info.AufSt;
    W.HoleVerweisAc(*vers, info, 0, 7, 6, 4);
    LoescheFehler();
    return info.FText;
}

TEST(OwnBookMapEditions, CrossReferencesAsEachEditionReadsThem)
{
    const std::tuple<const char *, const char *, const char *> faelle[] = {
        // The Gospels with the Psalms keep only their own books.
        {"EvPsalmen", "Mt 5,3; R\xf6m 3,4; 12; Ps 1,1", "Mt 5,3; Ps 1,1"},
        {"EvPsalmen", "V. 3: Lk 2,1!", "Lk 2,1"},
        {"VollAusg", "P:Mt 5,3!", "Mt 5,3"},
        {"StdFolgeS", "a) Mt 5,3 V.4: x; Joh 1,1", "Mt 5,3  x; Joh 1,1"},
        {"StdFolgeV", "Mt 5,3; Joh 1,1", "Mt 5,3; Joh 1,1"}};
    for (const auto &[kompname, roh, erwartet] : faelle) {
        QTemporaryDir dir;
        TBibDesc desc;
        QString fehler;
        const QString name = QString::fromLatin1(kompname);
        const TBibDesc katalog = katalogDesc(name);
        // The catalogue's own book range is used since the editions differ in their number of
        // books.
        std::unique_ptr<TBibel> w = oeffneAusgabe(
            dir.path(), name, ausgabenVerse(katalog.BMin, katalog.BMax, {}), desc, fehler);
        ASSERT_TRUE(w) << fehler.toStdString();
        // Blanks left at the edges by the clean-up are ignored, but those inside count, such as
        // the two before "x" in the StdFolgeS row.
        EXPECT_EQ(querverweis(*w, QByteArray(roh)).trimmed(), ansiToUnicode(QByteArray(erwartet)))
            << kompname << " " << roh;
    }
}

// Every edition of the unit opens through its class, and the label of the
// first verse of each book it names, typed back, leads to that verse. Left
// out: the French books with lettered and part chapters (their labels have
// rows of their own above), and two names the shared book-name list does not
// read back ("Žal", "LetJér").
TEST(OwnBookMapEditions, EachOpensAndReadsItsLabelsBack)
{
    RegistriereTextmodule();
    for (const TAdapterKlasse &k : EigeneBuchfolgenKlassen()) {
        // Dropping the first letter of the class name gives the name under which the catalogue
        // lists the edition.
        const QString kompname = k.Klasse.ClassName.mid(1);
        QTemporaryDir dir;
        TBibDesc desc = katalogDesc(kompname);
        ASSERT_FALSE(desc.Kompname.isEmpty()) << kompname.toStdString();
        QString fehler;
        std::unique_ptr<TBibel> w = oeffneAusgabe(
            dir.path(), kompname,
            ausgabenVerse(desc.BMin, desc.BMax, {{desc.BMin, 1, 1}, {desc.BMin, 2, 3}}), desc,
            fehler);
        ASSERT_TRUE(w) << fehler.toStdString();
        int gelesenZahl = 0;
        for (int b = desc.BMin; b <= desc.BMax; ++b) {
            // The first book has a second chapter with three verses and is tested at 2,3; the
            // others have just 1,1. This covers labels with and without a chapter number.
            const TStelle st = eb(uint8_t(b), b == desc.BMin ? 2 : 1, b == desc.BMin ? 3 : 1);
            const QString label = w->HoleStelleBezeichnung(st);
            LoescheFehler();
            const QString name = w->HoleBuchbezeichnung(uint8_t(b));
            if (name.isEmpty()
                || QStringList{QStringLiteral("Estgrec"), QStringLiteral("Dangrec"),
                               QStringLiteral("Žal"), QStringLiteral("LetJér")}
                       .contains(name))
                continue;
            // QString::arg replaces every occurrence of a marker, so three values fill both ends
            // of the range: book 40 gives "40 1,1-40 1,1".
            const QString erwartet = QStringLiteral("%1 %2,%3-%1 %2,%3").arg(b).arg(st.K).arg(st.V);
            EXPECT_EQ(gelesen(*w, unicodeToAnsi(label).constData()), QStringList{erwartet})
                << kompname.toStdString() << " " << label.toStdString();
            ++gelesenZahl;
        }
        // Books without a name or on the exception list are skipped, so an edition that names
        // nothing would pass the loop without a single check.
        EXPECT_GT(gelesenZahl, 0) << kompname.toStdString();
    }
    LoescheFehler();
}

} // namespace
