// The English, Baltic and study editions: their book numberings and names,
// the printed labels of the English edition with the Apocrypha (typed back
// to the stored verse), the Latvian and Estonian letters and reference
// clean-ups, the citations of the annotated study edition, and a fixture
// work of each English edition opened through its class.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/english_baltic_editions.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the editions on two levels. The table tests build a bare work from two numbers and call
// single lookups on it; the fixture tests write a small work into a temporary folder, open it by
// its component name and use it through TBibel. Several lookups are checked in both directions,
// own book number to standard and back, stored verse to printed label and back, because the two
// directions are not exact mirrors. The error code outlives a call, so a test that reads it clears
// it first with LoescheFehler. Places come from eb, which sets the first field to 1.
TStelle eb(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

// A book number of the edition beside its standard number. A 0 on either side means that the
// lookup towards that side finds no book.
struct Paar {
    uint8_t own, std;
};

// Own number to standard number. The checks are EXPECT, so one run reports all the wrong pairs of
// a list, each with its own number.
template<class W> void pruefeHin(W &w, std::initializer_list<Paar> paare)
{
    for (const Paar &p : paare)
        EXPECT_EQ(w.BuchnrStd(p.own), p.std) << "own " << int(p.own);
}

// Standard number to own number. The pairs keep the order {own, std} although std is the input
// here: {0, 48} says that standard 48 has no book in this edition.
template<class W> void pruefeZurueck(W &w, std::initializer_list<Paar> paare)
{
    for (const Paar &p : paare)
        EXPECT_EQ(w.BuchnrSpez(p.std), p.own) << "std " << int(p.std);
}

TEST(EnglishBalticEditions, BookNumberings)
{
    TabellenWerk<TEnglishApocryphaEdition> apo(700, 91);
    // The mapping is not one to one: own 42 and own 85 both give 47, which is why the way back
    // needs a list of its own. Own 92 lies one past the 91 books of this work and gives 0.
    pruefeHin(apo.werk, {{1, 1},
                         {39, 39},
                         {40, 42},
                         {41, 40},
                         {42, 47},
                         {46, 83},
                         {49, 86},
                         {50, 45},
                         {52, 87},
                         {55, 90},
                         {56, 49},
                         {57, 91},
                         {58, 50},
                         {84, 76},
                         {85, 47},
                         {86, 77},
                         {91, 82},
                         {92, 0}});
    // Standard 47 leads back to AdEst (own 42), not to own 85; 48 and the
    // appendix books lead nowhere.
    pruefeZurueck(apo.werk, {{41, 40},
                             {43, 41},
                             {40, 42},
                             {44, 43},
                             {45, 44},
                             {50, 45},
                             {42, 47},
                             {0, 48},
                             {56, 49},
                             {58, 50},
                             {84, 76},
                             {0, 77},
                             {0, 82},
                             {46, 83},
                             {49, 86},
                             {52, 87},
                             {55, 90},
                             {57, 91}});

    // From own 40 on the 66 books are shifted by ten, 40 to 50 and 66 to 76. Numbers past 66 still
    // get an answer, 67 gives 40 and 76 gives 49, but standard 40 and 49 lead back to 0.
    TabellenWerk<TEnglishCanonEdition> kanon(701, 66);
    pruefeHin(kanon.werk, {{39, 39}, {40, 50}, {66, 76}, {67, 40}, {76, 49}, {77, 77}, {85, 0}});
    pruefeZurueck(kanon.werk, {{1, 1}, {0, 40}, {0, 49}, {40, 50}, {66, 76}, {0, 77}});

    // The same shift by ten as in the canon edition, but here own 67 already gives 0.
    TabellenWerk<TLatvianEditionCompact> lv(702, 66);
    pruefeHin(lv.werk, {{39, 39}, {40, 50}, {66, 76}, {67, 0}});
    pruefeZurueck(lv.werk, {{0, 40}, {40, 50}, {66, 76}});

    // Only the last book moves, 77 to 80. A standard number without a counterpart can come back
    // unchanged instead of as 0, as 81 does.
    TabellenWerk<TAnnotatedStudyEdition> anm(706, 77);
    pruefeHin(anm.werk, {{1, 1}, {76, 76}, {77, 80}});
    pruefeZurueck(anm.werk, {{77, 80}, {76, 76}, {81, 81}});

    // The two books at the end cross over: own 77 is standard 81 and own 78 is standard 80, so the
    // standard order is not the own order.
    TabellenWerk<TStudyLexiconEditionB> lex(710, 78);
    pruefeHin(lex.werk, {{76, 76}, {77, 81}, {78, 80}});
    pruefeZurueck(lex.werk, {{78, 80}, {77, 81}, {50, 50}});
}

// Names are looked up by the own book number, so 40 is "Tob" in one English edition and "Mt" in
// the other. A number without a name yields an empty string, even where the numbering still maps
// it, as with canon book 67.
TEST(EnglishBalticEditions, ShortNames)
{
    TabellenWerk<TEnglishApocryphaEdition> apo(700, 91);
    TabellenWerk<TEnglishCanonEdition> kanon(701, 66);
    EXPECT_EQ(apo.werk.HoleBuchbezeichnung(16), QStringLiteral("Neg"));
    EXPECT_EQ(kanon.werk.HoleBuchbezeichnung(16), QStringLiteral("Neg"));
    EXPECT_EQ(apo.werk.HoleBuchbezeichnung(40), QStringLiteral("Tob"));
    EXPECT_EQ(apo.werk.HoleBuchbezeichnung(57), QStringLiteral("Ps151"));
    EXPECT_EQ(apo.werk.HoleBuchbezeichnung(84), QStringLiteral("Rev"));
    EXPECT_EQ(apo.werk.HoleBuchbezeichnung(85), QString()); // inside BMax, past the table
    EXPECT_EQ(kanon.werk.HoleBuchbezeichnung(40), QStringLiteral("Mt"));
    EXPECT_EQ(kanon.werk.HoleBuchbezeichnung(66), QStringLiteral("Rev"));
    EXPECT_EQ(kanon.werk.HoleBuchbezeichnung(67), QString());
    // The same class with 39 as its highest book. Entry 40 is in the table, as "Tob" above shows,
    // so here it is the descriptor's limit that hides it.
    TabellenWerk<TEnglishApocryphaEdition> kurz(700, 39);
    EXPECT_EQ(kurz.werk.HoleBuchbezeichnung(40), QString()); // above the descriptor's BMax

    // Code page 1257 bytes, shown as the module's own 8-bit text is.
    TabellenWerk<TLatvianEditionB> lv(703, 76);
    EXPECT_EQ(lv.werk.HoleBuchbezeichnung(7), ansiToUnicode(QByteArrayView("So\xEC"
                                                                           "u")));
    EXPECT_EQ(lv.werk.HoleBuchbezeichnung(53), ansiToUnicode(QByteArrayView("J\xF2")));
    EXPECT_EQ(lv.werk.HoleBuchbezeichnung(77), QString());
    TabellenWerk<TLatvianEditionCompact> lvk(702, 66);
    EXPECT_EQ(lvk.werk.HoleBuchbezeichnung(39), QStringLiteral("Mal"));
    EXPECT_EQ(lvk.werk.HoleBuchbezeichnung(40), QStringLiteral("Mt")); // entry 50
    EXPECT_EQ(lvk.werk.HoleBuchbezeichnung(66), QStringLiteral("Atkl"));
    TabellenWerk<TEstonianEdition> et(704, 76);
    EXPECT_EQ(et.werk.HoleBuchbezeichnung(20), QString(QChar(0xD5)) + QLatin1Char('p'));
    EXPECT_EQ(et.werk.HoleBuchbezeichnung(76), QStringLiteral("Ilm"));
}

TEST(EnglishBalticEditions, TestamentNames)
{
    struct Fall {
        TTestament t;
        // True asks for the long form, false for the abbreviation: "New Testament" against "NT".
        bool lang;
        const char16_t *apo, *kanon, *lettisch, *lettischKompakt, *estnisch;
    };
    // A testament that an edition lacks is answered with an empty string or with "-", depending on
    // the class and the form. The Latvian texts hold the code page 1257 byte values as code
    // points: U+00E7, U+00E2 and U+00EE stand where that code page has e, a and i with a macron.
    const Fall faelle[] = {
        {tmtNT, true, u"New Testament", u"New Testament",
         u"Mekl\u00E7t Jaunaj\u00E2 Der\u00EEb\u00E2", u"Mekl\u00E7t Jaunaj\u00E2 Der\u00EEb\u00E2",
         u"Uus Testament"},
        {tmtAT, true, u"Old Testament", u"Old Testament",
         u"Mekl\u00E7t Vecaj\u00E2 Der\u00EEb\u00E2", u"Mekl\u00E7t Vecaj\u00E2 Der\u00EEb\u00E2",
         u"Vana Testament"},
        {tmtAp, true, u"Apocrypha", u"", u"Mekl\u00E7t Apokrifos", u"-", u"Apo"},
        {tmtWo, true, u"", u"", u"-", u"-", u""},
        {tmtNT, false, u"NT", u"NT", u"JD", u"JD", u"UT"},
        {tmtAT, false, u"OT", u"OT", u"VD", u"VD", u"VT"},
        {tmtAp, false, u"Apocrypha", u"", u"Apokr.", u"-", u"Apo"},
        {tmtWo, false, u"Wo", u"", u"Wo", u"Wo", u""},
    };
    TabellenWerk<TEnglishApocryphaEdition> apo(700, 91);
    TabellenWerk<TEnglishCanonEdition> kanon(701, 66);
    TabellenWerk<TLatvianEditionB> lv(703, 76);
    TabellenWerk<TLatvianEditionCompact> lvk(702, 66);
    TabellenWerk<TEstonianLemmaEdition> et(705, 76);
    for (const Fall &f : faelle) {
        LoescheFehler();
        EXPECT_EQ(apo.werk.HoleTestamentBez(f.t, f.lang), QString::fromUtf16(f.apo));
        EXPECT_EQ(kanon.werk.HoleTestamentBez(f.t, f.lang), QString::fromUtf16(f.kanon));
        EXPECT_EQ(lv.werk.HoleTestamentBez(f.t, f.lang), QString::fromUtf16(f.lettisch));
        EXPECT_EQ(lvk.werk.HoleTestamentBez(f.t, f.lang), QString::fromUtf16(f.lettischKompakt));
        EXPECT_EQ(et.werk.HoleTestamentBez(f.t, f.lang), QString::fromUtf16(f.estnisch));
        // An empty name or "-" is a regular answer and must not set an error.
        EXPECT_EQ(HoleFehler(), 0);
    }
    LoescheFehler();
    // Only the undefined testament among those tried here is an error, so a caller can tell it
    // from a testament that merely has no name.
    EXPECT_TRUE(apo.werk.HoleTestamentBez(tmtUndef, true).isEmpty());
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    // Cleared between the two calls; otherwise the code left by the English edition would satisfy
    // the check on the Latvian one.
    LoescheFehler();
    lv.werk.HoleTestamentBez(tmtUndef, false);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    LoescheFehler();
}

TEST(EnglishBalticEditions, ApocryphaLabelsOfSecondEsdrasSeven)
{
    TabellenWerk<TEnglishApocryphaEdition> t(700, 91);
    // The samples from 106 on fit two interleaved runs. Even indexes print plain numbers: 174 is
    // 68 past 106, half of that is 34, and 36 + 34 = 70. Odd ones print numbers with an x: 175 is
    // 68 past 107, and 106 + 34 = 140, so "140x".
    const std::pair<uint8_t, const char *> labels[] = {
        {35, "35"},    {36, "36x"}, {105, "105x"}, {106, "36"},
        {107, "106x"}, {108, "37"}, {174, "70"},   {175, "140x"},
    };
    for (const auto &[i, label] : labels)
        EXPECT_EQ(t.werk.HoleVersbezeichnung(eb(55, 7, i)), QString::fromLatin1(label)) << int(i);
    // Every index of the chapter typed back as printed.
    for (int i = 1; i <= 175; ++i) {
        // The label is split into number and letter, as a reader would type it. Both parts are
        // needed: "36x" is index 36 and "36" is index 106, so the number alone would not lead back
        // to one verse.
        const GetippteStelle g = labelLesen(t.werk.HoleVersbezeichnung(eb(55, 7, uint8_t(i))));
        ASSERT_TRUE(g.ok);
        TStelle st = eb(55, 7, uint8_t(g.vers));
        t.werk.StelleKorrigieren(st, QString(g.buchstabe));
        EXPECT_EQ(st.V, i) << "index " << i;
    }
    // Without a letter 37 means the verse printed "37", stored as 108; with x it is index 37
    // itself. The place is built anew for the second call because StelleKorrigieren changes it in
    // place.
    TStelle st = eb(55, 7, 37);
    t.werk.StelleKorrigieren(st, QString());
    EXPECT_EQ(st.V, 108);
    st = eb(55, 7, 37);
    t.werk.StelleKorrigieren(st, QStringLiteral("x"));
    EXPECT_EQ(st.V, 37);
}

TEST(EnglishBalticEditions, ApocryphaLabelsTypedBack)
{
    TabellenWerk<TEnglishApocryphaEdition> t(700, 91);
    // Tobit 14 and James 1 print two numbers on one verse: typing either
    // finds it, so the index before it cannot be typed; the others invert.
    std::vector<LabelZeile> zeilen;
    // The last stored verse that the label rules of a chapter reach, by book and chapter; it tells
    // the round trip how far to go.
    std::map<std::pair<int, int>, int> letzte;
    for (const LabelZeile &z : TEnglishApocryphaEdition::Labels().Labels()) {
        if ((z.B == 40 && z.K == 14) || (z.B == 77 && z.K == 1))
            continue;
        zeilen.push_back(z);
        int bis = 0;
        // Takes the highest end of the rules, so their order within a row does not matter.
        for (const VersLabel &r : z.Regeln)
            bis = std::max(bis, int(r.bis));
        letzte[{z.B, z.K}] = bis;
    }
    // Compared with an empty list instead of tested for emptiness, so that a failure prints the
    // deviations themselves.
    EXPECT_EQ(rundreiseAbweichungen(t.werk, zeilen, letzte), std::vector<std::string>{});

    // A typed place with its letter and the place it must become. The stored book and chapter are
    // listed too, because a correction can leave the typed book.
    struct Fall {
        uint8_t b, k, typed;
        const char *letter;
        uint8_t storedB, storedK, storedV;
    };
    // Typed 8 and 9 in Tobit 14 both give 9, the verse printed "8/9". In Sirach 28 two lettered
    // verses push the rest on by two, so typed 26 is stored as 28. Psalm 151 moves to book 57,
    // chapter 1. Verse 255 passes through unchanged.
    const Fall faelle[] = {
        {40, 14, 8, "", 40, 14, 9},   {40, 14, 9, "", 40, 14, 9},    {77, 1, 7, "", 77, 1, 8},
        {44, 28, 24, "", 44, 28, 24}, {44, 28, 24, "b", 44, 28, 26}, {44, 28, 25, "a", 44, 28, 27},
        {44, 28, 26, "", 44, 28, 28}, {44, 43, 16, "", 44, 43, 17},  {44, 43, 17, "b", 44, 43, 18},
        {44, 1, 7, "", 44, 1, 7},     {19, 151, 1, "", 57, 1, 1},    {44, 1, 255, "", 44, 1, 255},
    };
    for (const Fall &f : faelle) {
        TStelle st = eb(f.b, f.k, f.typed);
        t.werk.StelleKorrigieren(st, QString::fromLatin1(f.letter));
        EXPECT_EQ(st, eb(f.storedB, f.storedK, f.storedV))
            << int(f.b) << " " << int(f.k) << "," << int(f.typed) << f.letter;
    }
    EXPECT_EQ(t.werk.HoleVersbezeichnung(eb(40, 14, 9)), QStringLiteral("8/9"));
    EXPECT_EQ(t.werk.HoleVersbezeichnung(eb(77, 1, 8)), QStringLiteral("7-8"));
    // The opposite direction of the case above in which 24 with the letter b is stored as 26.
    EXPECT_EQ(t.werk.HoleVersbezeichnung(eb(44, 28, 26)), QStringLiteral("24b"));
}

TEST(EnglishBalticEditions, LatvianAndEstonianLetters)
{
    TabellenWerk<TLatvianEditionB> lv(703, 76);
    TabellenWerk<TEstonianEdition> et(704, 76);
    const uint8_t *l = lv.werk.HoleBuchstabenTab();
    const uint8_t *e = et.werk.HoleBuchstabenTab();
    // The tables are indexed by the byte and give the letter it counts as, or 0 where it counts as
    // none. Small letters fold to capitals, and the editions differ in what stays distinct: 0xE2
    // becomes 0xC2 in Latvian but a plain A (0x41) in Estonian.
    const std::tuple<uint8_t, uint8_t, uint8_t> faelle[] = {
        // byte, Latvian, Estonian
        {'a', 'A', 'A'},    {'Z', 'Z', 'Z'},    {'1', 0, 0},        {'$', 0, 0x53},
        {0x8A, 0x8A, 0x53}, {0x8F, 0xFF, 0},    {0xC2, 0xC2, 0x41}, {0xCB, 0, 0x45},
        {0xDF, 0x53, 0xDF}, {0xE0, 0x41, 0x41}, {0xE2, 0xC2, 0x41}, {0xF5, 0, 0xD5},
        {0xFE, 0xDE, 0},    {0xFF, 0, 0x59},
    };
    for (const auto &[c, lettisch, estnisch] : faelle) {
        EXPECT_EQ(l[c], lettisch) << std::hex << int(c);
        EXPECT_EQ(e[c], estnisch) << std::hex << int(c);
    }
    EXPECT_EQ(lv.werk.DefaultKonvention(), 3);
    EXPECT_EQ(et.werk.DefaultKonvention(), 3);
}

TEST(EnglishBalticEditions, LatvianReferenceCleanUp)
{
    // A dot after a letter goes, and "Ap. d." also loses its inner blank. In the case with control
    // characters, \x1e goes together with the digit after it, and so does \x1d. That literal is
    // split because a hex escape would otherwise take in the 5.
    const std::pair<const char16_t *, const char16_t *> faelle[] = {
        {u"Mk. 2", u"Mk 2"},
        {u"Ap. d. 2,3", u"Apd 2,3"},
        {u"5.2", u"5.2"},                 // a dot after a digit stays
        {u"k.", u"k."},                   // shorter than three characters
        {u"(skat.) Lk. 4,1", u" Lk 4,1"}, // a leading bracket goes up to its end
        {u"\x1e"
         u"5Jes. 1\x1d",
         u"Jes 1"},
        {u"J\u00F2. 3,16", u"J\u00F2 3,16"}, // a letter from 160 up counts as lower case
    };
    for (const auto &[vor, nach] : faelle) {
        // A copy, since the clean-up works in place and the original is still needed for the
        // failure message.
        QString s = QString::fromUtf16(vor);
        LettischerVerweisSaeubern(s);
        EXPECT_EQ(s, QString::fromUtf16(nach)) << QString::fromUtf16(vor).toStdString();
    }
}

TEST(EnglishBalticEditions, CitationsOfTheAnnotatedStudyEdition)
{
    // Each citation found ends in a semicolon, and a note without one gives an empty string. The
    // result need not follow the order of the note: "1 Kor 13,4", written with a blank after its
    // number, comes after the later "Röm 8,28".
    const std::pair<const char16_t *, const char16_t *> faelle[] = {
        {u"siehe 1Mo 1,1-3 und Offb 2,4.", u"1Mo 1,1-3;Offb 2,4;"},
        {u"vgl. 1 Kor 13,4 und R\u00F6m 8,28", u"R\u00F6m 8,28;1 Kor 13,4;"},
        {u"Mt 5,3; Mt 6,9", u"Mt 5,3;Mt 6,9;"},
        {u"ohne Stelle", u""},
    };
    for (const auto &[notiz, verweis] : faelle)
        EXPECT_EQ(StudienZitateSammeln(QString::fromUtf16(notiz)), QString::fromUtf16(verweis))
            << QString::fromUtf16(notiz).toStdString();
}

TEST(EnglishBalticEditions, StudyLexiconCountsInHundreds)
{
    // In book 77 chapter and verse merge into one number, 3 * 100 + 5 = 305, and the chapter label
    // is empty because the number already holds it. Book 50 keeps the two apart.
    TabellenWerk<TStudyLexiconEdition> t(708, 78);
    EXPECT_EQ(t.werk.HoleVersbezeichnung(eb(77, 3, 5)), QStringLiteral("305"));
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(eb(77, 3, 5)), QString());
    EXPECT_EQ(t.werk.HoleVersbezeichnung(eb(50, 3, 5)), QStringLiteral("5"));
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(eb(50, 3, 5)), QStringLiteral("3"));
}

// --- fixture works ---------------------------------------------------------------------------

TEST(EnglishBalticWork, ApocryphaEditionOpensWithItsTestamentsAndLabels)
{
    // Declared before the work, so it is destroyed after it: the work is gone before the folder is
    // deleted.
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("EnglApo"),
        ausgabenVerse(1, 84, {{55, 6, 2}, {55, 7, 110}, {44, 27, 2}, {44, 28, 28}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    // The component name alone has to select this class.
    ASSERT_TRUE(dynamic_cast<TEnglishApocryphaEdition *>(w.get()));

    const TStellenBereich undefiniert{};
    TStellenBereich b{};
    LoescheFehler();
    w->HoleTestament(tmtAp, b);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(b.Von.B, 40);
    EXPECT_EQ(b.Bis.B, 57);
    // Emptied again, so that the New Testament check cannot pass or fail on values left from the
    // Apocrypha.
    b = undefiniert;
    w->HoleTestament(tmtNT, b);
    EXPECT_EQ(b.Von.B, 58);
    EXPECT_EQ(b.Bis.B, 84);
    w->HoleTestament(tmtWo, b);
    // For a testament without books the range starts with 255 in all four fields and no error is
    // set, so a caller has to look at the range, not at the error code.
    EXPECT_EQ(b.Von, TStelle::Create(255, 255, 255, 255));
    EXPECT_EQ(HoleFehler(), 0);

    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 55, 7, 107)),
              QStringLiteral("2Esd 7,106x"));
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 44, 28, 26)),
              QStringLiteral("Sir 28,24b"));

    // Typed references: "3Y" is dropped, the printed labels lead to the stored verse.
    TOperatorenStellenListe sl;
    QByteArray text("2Esd 7,37");
    TStelle def = TStelle::Create(1, 1, 1, 1);
    LoescheFehler();
    w->AnsiStAngabe2Liste(text, def, 0, sl);
    // Stops the test here on an error, since entry 0 of the list is read below.
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    ASSERT_EQ(sl.Count(), 1);
    const TStellenBereich gefunden = sl.GetAlsBereich(0);
    EXPECT_EQ(gefunden.Von.B, 55);
    // The typed 37 has no letter, so it means the verse printed "37", stored as 108, and not index
    // 37.
    EXPECT_EQ(gefunden.Von.V, 108);
}

TEST(EnglishBalticWork, EstonianLemmaEditionMarksItsCodeSix)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::vector<FixtureVerse> verse = ausgabenVerse(1, 76, {});
    // The fixture texts of book 50 are replaced before the work is written, so the code 6 passes
    // through the whole way of storing and reading.
    for (FixtureVerse &v : verse)
        if (v.B == 50)
            v.text = QStringLiteral("Alguses\x06oli\x06Sõna");
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("EstnLemma"), verse, desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    auto text = std::make_unique<TTextAnsi>();
    LoescheFehler();
    w->HoleStelleInhaltEinzelA(*text, TStelle::Create(1, 50, 1, 1));
    ASSERT_EQ(HoleFehler(), 0);
    // Reading puts a slash after each code 6, and the õ arrives as the single byte 0xF5.
    EXPECT_EQ(QByteArray(text->Text().data(), text->Text().size()),
              QByteArray("Alguses\x06/oli\x06/S\xF5na"));
}

} // namespace
