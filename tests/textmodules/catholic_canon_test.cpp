// The Catholic-canon edition: its book order, names and Testaments, the
// printed labels of its three revisions and their typed counterparts, the
// passage label and the clean-up of its cross-references.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/catholic_canon_edition.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/verse_number_map.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

TStelle kk(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

// The label of index v and the index a typed label leads to.
template<class W> QString kanonLabel(W &w, uint8_t b, uint8_t k, uint8_t v)
{
    return w.HoleVersbezeichnung(kk(b, k, v));
}
template<class W> TStelle kanonGetippt(W &w, uint8_t b, uint8_t k, uint8_t v, const char *letter)
{
    TStelle st = kk(b, k, v);
    w.StelleKorrigieren(st, QString::fromLatin1(letter));
    return st;
}

TEST(CatholicCanonEdition, BookOrderBothWays)
{
    TabellenWerk<TCatholicCanonEditionA> t;
    struct Zeile {
        uint8_t own, std;
    };
    const Zeile zeilen[] = {{1, 79},  {2, 1},   {17, 16}, {18, 42}, {19, 40}, {20, 17}, {21, 45},
                            {22, 46}, {23, 18}, {27, 22}, {28, 41}, {29, 43}, {30, 23}, {32, 25},
                            {33, 44}, {34, 26}, {47, 39}, {48, 78}, {49, 50}, {75, 76}, {76, 80}};
    for (const Zeile &z : zeilen) {
        EXPECT_EQ(t.werk.BuchnrStd(z.own), z.std) << int(z.own);
        EXPECT_EQ(t.werk.BuchnrSpez(z.std), z.own) << int(z.std);
    }
    for (uint8_t own : {0, 77, 78, 79, 200})
        EXPECT_EQ(t.werk.BuchnrStd(own), 0) << int(own);
    // The additions to Esther and Daniel, the Prayer of Manasseh and the
    // books after the appendix have no own book.
    for (uint8_t std : {47, 48, 49, 77, 81, 82, 83, 84, 94})
        EXPECT_EQ(t.werk.BuchnrSpez(std), 0) << int(std);
    // Every own book with a standard number maps back to itself.
    for (int own = 1; own <= 76; ++own)
        EXPECT_EQ(t.werk.BuchnrSpez(t.werk.BuchnrStd(uint8_t(own))), own);
}

TEST(CatholicCanonEdition, ShortNamesUpToTheHighestBook)
{
    TabellenWerk<TCatholicCanonEditionB> t(60, 76);
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(1), QStringLiteral("EinlAT"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(20), QStringLiteral("Est"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(23), QStringLiteral("Ijob"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(48), QStringLiteral("EinlNT"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(54), QStringLiteral("Röm"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(76), QStringLiteral("Anhang"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(0), QString());
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(77), QString());
    t.desc.BMax = 75;
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(76), QString());
    // Long names come from the standard table through the standard number.
    EXPECT_EQ(t.werk.HoleBuchLangname(2), StandardBuchLangname(1));
}

TEST(CatholicCanonEdition, TestamentsAndTheirNames)
{
    TabellenWerk<TCatholicCanonEditionC> t;
    LoescheFehler();
    TStellenBereich b;
    t.werk.HoleTestament(tmtAT, b);
    EXPECT_EQ(b.Von, TStelle::Create(0, 1, 1, 1));
    EXPECT_EQ(b.Bis, TStelle::Create(0, 47, 3, 24));
    t.werk.HoleTestament(tmtNT, b);
    EXPECT_EQ(b.Von, TStelle::Create(0, 48, 1, 1));
    EXPECT_EQ(b.Bis, TStelle::Create(0, 75, 22, 21));
    EXPECT_EQ(HoleFehler(), 0);
    for (int t2 : {2, 3, 4, 9}) {
        TStellenBereich unveraendert{kk(9, 9, 9), kk(9, 9, 9)};
        t.werk.HoleTestament(TTestament(t2), unveraendert);
        EXPECT_EQ(HoleFehler(), 22) << t2;
        EXPECT_EQ(unveraendert.Von, kk(9, 9, 9));
        LoescheFehler();
    }
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtNT, true), QStringLiteral("Neues Testament"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAT, false), QStringLiteral("AT"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAp, true), QString());
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtWo, false), QString());
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(t.werk.HoleTestamentBez(TTestament(4), true), QString());
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();
}

TEST(CatholicCanonEdition, LabelLettersSkipJAndTheLongFormSkipsVAndW)
{
    EXPECT_EQ(LabelLetter(1, 0), QLatin1Char('a'));
    EXPECT_EQ(LabelLetter(9, 0), QLatin1Char('i'));
    EXPECT_EQ(LabelLetter(10, 0), QLatin1Char('k'));
    EXPECT_EQ(LabelLetterLong(32, 12), QLatin1Char('u'));
    EXPECT_EQ(LabelLetterLong(33, 12), QLatin1Char('x'));
}

TEST(CatholicCanonEdition, FirstRevisionLabelsAndTypedLabels)
{
    TabellenWerk<TCatholicCanonEditionA> t;
    struct Fall {
        uint8_t b, k, index;
        const char *label;
    };
    const Fall faelle[] = {
        {20, 1, 1, "1a"},     {20, 1, 17, "1r"},    {20, 1, 18, "1"},     {20, 1, 19, "2"},
        {20, 8, 33, "12x"},   {20, 8, 32, "12u"},   {20, 8, 34, "13"},    {20, 5, 3, "1G"},
        {20, 5, 10, "2G"},    {20, 5, 100, ""},     {30, 40, 21, "41,6"}, {30, 40, 23, "40,21"},
        {26, 8, 16, "16.17"}, {53, 24, 7, "6b-8a"}, {49, 27, 32, "31b"},  {6, 11, 7, "8"},
        {6, 11, 6, "6"},      {24, 68, 32, "30b"},  {24, 68, 100, ""},    {34, 40, 41, "42.43"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(kanonLabel(t.werk, f.b, f.k, f.index), QString::fromUtf8(f.label))
            << int(f.b) << " " << int(f.k) << "," << int(f.index);

    // Typed Est 1,1 without a letter is index 18, with "k" index 10, with the
    // letter j (not used) index 1.
    EXPECT_EQ(kanonGetippt(t.werk, 20, 1, 1, " "), kk(20, 1, 18));
    EXPECT_EQ(kanonGetippt(t.werk, 20, 1, 1, "k"), kk(20, 1, 10));
    EXPECT_EQ(kanonGetippt(t.werk, 20, 1, 1, "j"), kk(20, 1, 1));
    // "12v" and "12w" are never labels: typing them leaves 12.
    EXPECT_EQ(kanonGetippt(t.werk, 20, 8, 12, "v"), kk(20, 8, 12));
    EXPECT_EQ(kanonGetippt(t.werk, 20, 8, 12, "x"), kk(20, 8, 33));
    // "1g" finds the index of "1G".
    EXPECT_EQ(kanonGetippt(t.werk, 20, 5, 1, "g"), kk(20, 5, 3));
    // Typed Jes 41,6 is chapter 40, index 21.
    EXPECT_EQ(kanonGetippt(t.werk, 30, 41, 6, " "), kk(30, 40, 21));
    // Later verses of Est 4 and Est 10 carry only lettered labels.
    EXPECT_EQ(kanonGetippt(t.werk, 20, 4, 18, " "), kk(20, 4, 200));
    EXPECT_EQ(kanonGetippt(t.werk, 20, 10, 4, " "), kk(20, 10, 254));
    // The open end of a range stays.
    EXPECT_EQ(kanonGetippt(t.werk, 20, 1, 255, " "), kk(20, 1, 255));
}

TEST(CatholicCanonEdition, RowsLeftPlainUnderBibleNumber59)
{
    TabellenWerk<TCatholicCanonEditionA> mit(59), ohne(60);
    EXPECT_EQ(kanonLabel(mit.werk, 49, 27, 32), QStringLiteral("32"));
    EXPECT_EQ(kanonLabel(ohne.werk, 49, 27, 32), QStringLiteral("31b"));
    EXPECT_EQ(kanonGetippt(mit.werk, 50, 12, 40, " "), kk(50, 12, 40));
    EXPECT_EQ(kanonGetippt(ohne.werk, 50, 12, 40, " "), kk(50, 12, 41));
    // The later revisions never look at the number.
    TabellenWerk<TCatholicCanonRevised> r(59);
    EXPECT_EQ(kanonLabel(r.werk, 49, 27, 32), QStringLiteral("32"));
    EXPECT_EQ(kanonLabel(r.werk, 30, 41, 6), QStringLiteral("8"));
}

TEST(CatholicCanonEdition, SecondAndThirdRevisions)
{
    TabellenWerk<TCatholicCanonRevised> r;
    EXPECT_EQ(kanonLabel(r.werk, 20, 5, 3), QStringLiteral("1G"));
    EXPECT_EQ(kanonLabel(r.werk, 29, 17, 20), QStringLiteral("20")); // row dropped
    EXPECT_EQ(kanonGetippt(r.werk, 30, 41, 6, "b"), kk(30, 40, 21));
    EXPECT_EQ(kanonGetippt(r.werk, 30, 41, 8, " "), kk(30, 41, 6));

    TabellenWerk<TCatholicCanonNew> n;
    EXPECT_EQ(kanonLabel(n.werk, 20, 5, 2), QStringLiteral("1a"));
    EXPECT_EQ(kanonLabel(n.werk, 20, 5, 7), QStringLiteral("1f"));
    EXPECT_EQ(kanonLabel(n.werk, 20, 5, 8), QStringLiteral("2"));
    EXPECT_EQ(kanonLabel(n.werk, 20, 5, 11), QStringLiteral("3"));
    EXPECT_EQ(kanonLabel(n.werk, 18, 6, 6), QStringLiteral("7"));
    EXPECT_EQ(kanonLabel(n.werk, 30, 40, 21), QStringLiteral("21")); // only Tobit and Esther
    EXPECT_EQ(kanonLabel(n.werk, 20, 1, 17), QStringLiteral("1r"));
    EXPECT_EQ(kanonGetippt(n.werk, 20, 5, 1, " "), kk(20, 5, 1));
    EXPECT_EQ(kanonGetippt(n.werk, 20, 5, 2, "b"), kk(20, 5, 10));
    EXPECT_EQ(kanonGetippt(n.werk, 18, 9, 5, " "), kk(18, 9, 4));
}

// How a row may fail the round trip: the Part's typed rows do not undo the
// label rows of these chapters (Ganz), or they name no letters, so that the
// second lettered part of a verse leads to its first (Buchstaben).
enum class Abweichung { Ganz, Buchstaben };

void pruefeRundreise(const std::vector<std::string> &abweichungen,
                     const std::map<std::pair<int, int>, Abweichung> &erlaubt)
{
    for (const std::string &a : abweichungen) {
        int b = 0, k = 0, i = 0;
        char label[32] = {};
        ASSERT_EQ(std::sscanf(a.c_str(), "%d %d,%d %31s", &b, &k, &i, label), 4) << a;
        const auto it = erlaubt.find({b, k});
        ASSERT_NE(it, erlaubt.end()) << "label does not lead back: " << a;
        if (it->second == Abweichung::Buchstaben) {
            const std::string l = label;
            EXPECT_TRUE(!l.empty() && std::isalpha(static_cast<unsigned char>(l.back()))) << a;
        }
    }
}

const std::map<std::pair<int, int>, Abweichung> &kanonAusnahmen()
{
    using A = Abweichung;
    static const std::map<std::pair<int, int>, Abweichung> m = {
        // Given by the Part as not undone in full.
        {{6, 14}, A::Buchstaben},
        {{14, 26}, A::Buchstaben},
        {{49, 26}, A::Ganz},
        {{29, 17}, A::Ganz},
        // Doubtful rows, kept as given.
        {{23, 0}, A::Ganz},        // Ijob 0: typed 5-7 only, labels from 6 on
        {{26, 8}, A::Ganz},        // Koh 8: index 17 is reached by no typed label
        {{29, 43}, A::Buchstaben}, // Sir 43: "17b" is not typed back
        {{30, 41}, A::Ganz},       // Jes 41: index 7 "7" while typed 41,7 is 40,22
        {{49, 27}, A::Ganz},       // Mt 27: labels without a typed row
        {{50, 6}, A::Buchstaben},
        {{50, 12}, A::Buchstaben},
        {{50, 15}, A::Buchstaben},
        {{51, 9}, A::Buchstaben},
        {{51, 17}, A::Buchstaben},
        {{52, 16}, A::Buchstaben},
        {{52, 19}, A::Buchstaben},
        {{53, 5}, A::Buchstaben},
        {{53, 8}, A::Buchstaben},
        {{53, 10}, A::Buchstaben},
        {{53, 12}, A::Buchstaben},
        {{55, 12}, A::Buchstaben},
        {{63, 6}, A::Buchstaben},
        {{70, 2}, A::Buchstaben},
        {{71, 4}, A::Buchstaben},
    };
    return m;
}

TEST(CatholicCanonEdition, EveryPrintedLabelLeadsBackToItsIndex)
{
    TabellenWerk<TCatholicCanonEditionA> a;
    pruefeRundreise(rundreiseAbweichungen(a.werk, KatholischeLabelTabelle(1).Labels()),
                    kanonAusnahmen());
    TabellenWerk<TCatholicCanonEditionA> a59(59);
    pruefeRundreise(rundreiseAbweichungen(a59.werk, KatholischeLabelTabelle(1).Labels()),
                    kanonAusnahmen());
    TabellenWerk<TCatholicCanonRevised> r;
    pruefeRundreise(rundreiseAbweichungen(r.werk, KatholischeLabelTabelle(2).Labels()),
                    kanonAusnahmen());
    TabellenWerk<TCatholicCanonNew> n;
    const auto ab = rundreiseAbweichungen(n.werk, KatholischeLabelTabelle(3).Labels());
    EXPECT_TRUE(ab.empty()) << ab.front();
}

TEST(CatholicCanonEdition, CrossReferenceCleanUp)
{
    QString s = QStringLiteral("Est 1,1G; 2,3G");
    GriechischMarkenEntfernen(s);
    EXPECT_EQ(s, QStringLiteral("Est 1,1; 2,3"));
    QString abc = QStringLiteral("b)Mt 5,3");
    EXPECT_TRUE(VerweisbuchstabeAbc(abc));
    EXPECT_EQ(abc, QStringLiteral("Mt 5,3"));
    QString kurz = QStringLiteral("a)");
    EXPECT_FALSE(VerweisbuchstabeAbc(kurz));
    QString d = QStringLiteral("d)Mt 5,3");
    EXPECT_FALSE(VerweisbuchstabeAbc(d));
    TabellenWerk<TCatholicCanonNew> n;
    QString v = QStringLiteral("c)Lk 2,1");
    EXPECT_FALSE(n.werk.VerweisSaeubern(v)); // the base result
    EXPECT_EQ(v, QStringLiteral("Lk 2,1"));
}

// --- with a fixture work -------------------------------------------------------------------

class CatholicCanonWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LoescheFehler();
        QString fehler;
        werk = oeffneAusgabe(
            dir.path(), QStringLiteral("KanonA"),
            ausgabenVerse(1, 76, {{20, 1, 20}, {20, 2, 3}, {30, 40, 25}, {30, 41, 10}, {66, 1, 5}}),
            desc, fehler);
        ASSERT_TRUE(werk) << fehler.toStdString();
        ASSERT_EQ(HoleFehler(), 0);
    }
    void TearDown() override
    {
        werk.reset();
        LoescheFehler();
    }
    QTemporaryDir dir;
    TBibDesc desc;
    std::unique_ptr<TBibel> werk;
};

TEST_F(CatholicCanonWork, PassageLabelsAlwaysUseAComma)
{
    EXPECT_EQ(desc.BibNr, 59);
    EXPECT_NE(dynamic_cast<TCatholicCanonEditionA *>(werk.get()), nullptr);
    EXPECT_EQ(werk->HoleStelleBezeichnung(kk(20, 1, 1)), QStringLiteral("Est 1,1a"));
    EXPECT_EQ(werk->HoleStelleBezeichnung(kk(20, 1, 18)), QStringLiteral("Est 1,1"));
    // A label that names its chapter stands without the stored one.
    EXPECT_EQ(werk->HoleStelleBezeichnung(kk(30, 40, 21)), QStringLiteral("Jes 41,6"));
    // One chapter in the index: the verse alone.
    EXPECT_EQ(werk->HoleStelleBezeichnung(kk(66, 1, 3)), QStringLiteral("Phlm 3"));
    werk->AktKonvention = 3;
    EXPECT_EQ(werk->HoleStelleBezeichnung(kk(30, 41, 8)), QStringLiteral("Jes 41,9"));
    EXPECT_EQ(HoleFehler(), 0);
}

} // namespace

namespace {

// The revised editions number their passages through the module's sync
// tables; without a table entry the book map applies.
TEST(CatholicCanonSync, TheRevisionMapsPassagesThroughItsSyncTables)
{
    TBibDesc desc = katalogDesc(QStringLiteral("KanonRev"));
    ASSERT_TRUE(desc.Ist.Enthaelt(tis3SyncPlus));
    TCatholicCanonRevised w;
    w.FDesc = &desc;
    const TLadeModulDateiInStream alt = GlobalLadeModulDateiInStream;
    QStringList gefragt;
    GlobalLadeModulDateiInStream = [&gefragt](const QString &Name, IWerk *, QByteArray &S) {
        gefragt.append(Name);
        TSyncListe l;
        if (Name.endsWith(QLatin1String("-Spz2Std.scn")))
            l.Feld = {{{20, 1, 1}, {17, 1, 2}}};
        else
            l.Feld = {{{17, 1, 2}, {20, 1, 1}}};
        S = l.AlsBytes();
        return true;
    };
    TStelle st = kk(20, 1, 1);
    w.StelleStandard(st);
    EXPECT_EQ(st, kk(17, 1, 2));
    w.StelleSpeziell(st);
    EXPECT_EQ(st, kk(20, 1, 1));
    st = kk(30, 40, 21);
    w.StelleStandard(st);
    EXPECT_EQ(st, kk(23, 40, 21)); // the book map
    GlobalLadeModulDateiInStream = alt;
    EXPECT_TRUE(gefragt.contains(QStringLiteral("KanonRev-Spz2Std.scn")));
    EXPECT_TRUE(gefragt.contains(QStringLiteral("KanonRev-Std2Spz.scn")));
}

} // namespace
