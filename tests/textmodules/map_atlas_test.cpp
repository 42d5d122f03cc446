// The Bible atlas: the labels of the map module and of the place lexicon,
// the slash rule of map references, the Bible references of articles and
// entries, and map links routed to the map module.

#include "tests/textmodules/edition_fixture.h"
#include "tests/textmodules/original_works_manager.h"
#include "textmodules/map_atlas.h"

#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The expected texts pin where a slash part ends: the blank after it is the condition for removal.
// In "a/b c/d" the part "/b" goes and "/d" stays because no blank follows it, so the result is "a
// c/d".
TEST(MapAtlas, SlashPartsAreRemovedUpToTheirBlank)
{
    struct Fall {
        const char *text, *nach;
    };
    for (const Fall &f : {Fall{"Jerusalem/Zion Tempel", "Jerusalem Tempel"},
                          Fall{"Jerusalem/Zion", "Jerusalem/Zion"}, Fall{"a/b c/d e", "a c e"},
                          Fall{"a/b c/d", "a c/d"}, Fall{"", ""}})
        EXPECT_EQ(SchraegstrichTeileEntfernen(QString::fromLatin1(f.text)),
                  QString::fromLatin1(f.nach))
            << f.text;
}

TEST(MapAtlas, NamesAndFilesOfThePlaceLexicon)
{
    // The three books are built in as headings. Book 4 lies past them and has to give an empty
    // name.
    TabellenWerk<TAtlasPlaceLexicon> lex(kBibNrOrtslexikon, 3);
    EXPECT_EQ(lex.werk.HoleBuchLangname(1), QStringLiteral("Ortslexikon"));
    EXPECT_EQ(lex.werk.HoleBuchLangname(3), QStringLiteral("Richtlinien"));
    EXPECT_EQ(lex.werk.HoleBuchLangname(4), QString());
    EXPECT_EQ(lex.werk.HoleBuchbezeichnung(2), QStringLiteral("Fotos"));
    // TStelle::Create takes slot, book, chapter and verse. Book 2 supplies the word "Fotos", and
    // chapter 3 and verse 4 supply the numbers.
    EXPECT_EQ(lex.werk.HoleStelleBezeichnung(TStelle::Create(1, 2, 3, 4)),
              QStringLiteral("Fotos 3,4"));
    // Names that begin with "map" are refused in either case, unlike the link rule tested below,
    // which heeds the case. For "pic12.jpg" the second argument turns the answer round.
    EXPECT_FALSE(lex.werk.IstTvzDateiBig(QStringLiteral("MAP12.png"), false));
    EXPECT_FALSE(lex.werk.IstTvzDateiBig(QStringLiteral("map12.png"), false));
    EXPECT_TRUE(lex.werk.IstTvzDateiBig(QStringLiteral("pic12.jpg"), false));
    EXPECT_FALSE(lex.werk.IstTvzDateiBig(QStringLiteral("pic12.jpg"), true));
    EXPECT_FALSE(lex.werk.BigTvzInfo(bmiDatei).isEmpty());

    TabellenWerk<TKelvo_0802> karte(kBibNrKartenmodul, 1);
    EXPECT_EQ(karte.werk.HoleStelleBezeichnung(TStelle::Create(1, 1, 12, 3)),
              QStringLiteral("Karte 12,3"));
    // The map module answers "Karte" even for book 9, although it is built here with a single
    // book.
    EXPECT_EQ(karte.werk.HoleBuchLangname(9), QStringLiteral("Karte"));
    EXPECT_EQ(karte.werk.Symbole(TStelle::Create(1, 1, 1, 1)), 4);
    TStellenBereich sb;
    // The last error is program-wide state. Clearing it first makes sure that the 22 comes from
    // HoleTestament, and clearing it afterwards keeps it out of later tests.
    LoescheFehler();
    karte.werk.HoleTestament(tmtAT, sb);
    EXPECT_EQ(HoleFehler(), 22);
    LoescheFehler();
}

TEST(MapAtlas, MapLinksOfThePlaceLexiconOpenTheMapModule)
{
    TabellenWerk<TAtlasPlaceLexicon> lex(kBibNrOrtslexikon, 3);
    TabellenWerk<TKelvo_0802> karte(kBibNrKartenmodul, 1);
    karte.werk.BibNr = kBibNrKartenmodul;
    TOriginalTestWerkMgr mgr;
    lex.werk.WerkMgr = &mgr;
    TVerweisInfo info;
    info.VTyp = QLatin1Char('D');
    info.FText = QStringLiteral("map12.png");
    info.St = TStelle::Create(1, 1, 1, 1);
    // Without the map module the link has no work.
    lex.werk.VerweisAuswerten(info, 4);
    EXPECT_EQ(info.St.U, 0);
    // Slot 6 differs from the starting slot 1 and from the 0 of the failed lookup, so a 6 in St.U
    // can have come only from this call.
    mgr.Werke = {{6, &karte.werk}};
    info.St.U = 1;
    lex.werk.VerweisAuswerten(info, 4);
    EXPECT_EQ(info.St.U, 6);
    // "map" is looked for in its case.
    info.FText = QStringLiteral("MAP12.png");
    // The slot is put back to 1 because the call before left 6 there; otherwise an unchanged slot
    // could not be told from a successful lookup.
    info.St.U = 1;
    lex.werk.VerweisAuswerten(info, 4);
    EXPECT_EQ(info.St.U, 1);
    info.VTyp = QLatin1Char('B');
    lex.werk.VerweisAuswerten(info, 12);
    EXPECT_EQ(info.VTyp, QLatin1Char('S'));
}

// The folder and the descriptor are members, so they outlive the works that the test bodies open
// as local variables.
class MapAtlasFixture : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no edition is written to an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    TBibDesc desc;
};

TEST_F(MapAtlasFixture, TheBibleReferenceOfAMapArticle)
{
    // The pieces of the article are parted by "|P". The result shows that the pieces with "Karte"
    // and the empty ones are passed over, and that the slash rule then turns "Jerusalem/Zion
    // Tempel" into "Jerusalem Tempel".
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("Kelvo_0802"),
        {{1, 1, 1, QStringLiteral("Karte der Stadt|PKarte 3|P|P|PJerusalem/Zion Tempel|P|NText")},
         {1, 1, 2, QStringLiteral("|PKarte 4|PKarte 5")}},
        desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    TOriginalTestWerkMgr mgr;
    TabellenWerk<TEvtBibel> bibel(1, 76);
    // The article work sits in slot 1 and the Bible in slot 2. The reference has to end in slot 2,
    // the one named as reference Bible.
    mgr.Werke = {{1, w.get()}, {2, &bibel.werk}};
    mgr.ReferenzBibel = 2;
    w->WerkMgr = &mgr;
    TVerweisInfo info;
    // AufSt names the article the reference is taken from; text, kind and target slot are results
    // of the call.
    info.AufSt = TStelle::Create(1, 1, 1, 1);
    w->HoleInfoVerweisBibel(info);
    EXPECT_EQ(info.FText, QStringLiteral("Jerusalem Tempel"));
    EXPECT_EQ(info.tc, azInfo);
    EXPECT_EQ(info.St.U, 2);
    // Only pieces with "Karte": the last one is taken.
    TVerweisInfo nur;
    // A fresh info is used so that nothing from the first article can remain in the result.
    nur.AufSt = TStelle::Create(1, 1, 1, 2);
    w->HoleInfoVerweisBibel(nur);
    EXPECT_EQ(nur.FText, QStringLiteral("Karte 5"));
    LoescheFehler();
}

TEST_F(MapAtlasFixture, TheBibleReferenceOfAPlaceEntry)
{
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("OrtsLexikon"),
        {{1, 1, 1, QStringLiteral("|PBethlehem|P|PJuda zur Zeit Davids|P|PJuda|P|NText")},
         {2, 1, 1, QStringLiteral("Foto")},
         {3, 1, 1, QStringLiteral("Richtlinie")}},
        desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    TOriginalTestWerkMgr mgr;
    TabellenWerk<TEvtBibel> bibel(1, 76);
    mgr.Werke = {{1, w.get()}, {2, &bibel.werk}};
    mgr.ReferenzBibel = 2;
    w->WerkMgr = &mgr;
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 1, 1, 1)),
              QStringLiteral("Ortslexikon 1,1"));
    TVerweisInfo info;
    info.AufSt = TStelle::Create(1, 1, 1, 1);
    w->HoleInfoVerweisBibel(info);
    // The piece "Juda zur Zeit Davids" does not reach the result, and each name that does is
    // closed by a semicolon.
    EXPECT_EQ(info.FText, QStringLiteral("Bethlehem;Juda;"));
    // A place without a map of its own asks for the map module's map.
    TVerweisInfo karte;
    // This is the entry of book 2, which holds just "Foto". No map module is registered with the
    // manager, which fits the slot 0 expected below.
    karte.AufSt = TStelle::Create(1, 2, 1, 1);
    w->HoleInfoVerweisKarte(karte);
    EXPECT_EQ(karte.FText, QStringLiteral(".map:"));
    EXPECT_EQ(karte.VTyp, QLatin1Char('D'));
    EXPECT_EQ(karte.St.U, 0);
    LoescheFehler();
}

} // namespace
