// The comparison of translations: the page of two columns of the sample, the
// caption, and the limit of 2600 single verses.
#include "search/translation_comparison.h"

#include "core/message_dialogs.h"
#include "search/html_text.h"
#include "textengine/lists/verse_list.h"
#include "tests/search/sample_analysis.h"

#include <gtest/gtest.h>

namespace {

QStringList meldungen;
void meldung(const QString &Text) { meldungen << Text; }

class TranslationComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!sample.ok())
            FAIL() << kNoSampleWork;
        meldungen.clear();
        alt = GlobalInfoMeldung;
        GlobalInfoMeldung = meldung;
    }
    void TearDown() override { GlobalInfoMeldung = alt; }
    // Verses Von to Bis of the sample as one range.
    static void bereich(TOperatorenStellenListe &l, const TStelle &Von, const TStelle &Bis)
    {
        l.PutVonBisS(Von, Bis);
    }
    SampleAnalysis sample;
    TInfoMeldung alt = nullptr;
};

TEST_F(TranslationComparison, ColumnsOneAndThreeSideBySide)
{
    TOperatorenStellenListe l;
    bereich(l, sample.stelle(53, 3, 16), sample.stelle(53, 3, 17));
    TVergleichsseite seite;
    ASSERT_TRUE(VergleichsseiteErzeugen(l, {400, 0, 400, 0}, seite));
    EXPECT_EQ(seite.Beschreibung, QStringLiteral("Vergleich Bibelübersetzungen"));
    EXPECT_EQ(seite.Zusatz, QStringLiteral("KJV-KJV"));
    EXPECT_TRUE(seite.Html.contains(QStringLiteral("<h2>Vergleich Bibel&uuml;bersetzungen</h2>")));
    EXPECT_EQ(seite.Html.count(QStringLiteral("<tr valign=top>")), 2);
    EXPECT_TRUE(seite.Html.contains(QStringLiteral("loved")));
    // Two columns with the same text share every word.
    EXPECT_TRUE(seite.Html.contains(QStringLiteral("background-color:")
                                    + HtmlFarbe(TSynopseKfg().FarbeMtLk)));
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(TranslationComparison, MoreThan2600VersesAreRefused)
{
    TBibHandler *h = sample.work->handler;
    // From Gen 1,1 on: the 2600th and the 2601st verse.
    TStelle von = sample.stelle(1, 1, 1), bis = von;
    for (int i = 1; i < 2600; ++i)
        h->NextVers(bis);
    ASSERT_EQ(HoleFehler(), 0);
    TOperatorenStellenListe genau;
    bereich(genau, von, bis);
    TVergleichsseite seite;
    EXPECT_TRUE(VergleichsseiteErzeugen(genau, {400, 0, 0, 0}, seite));
    EXPECT_TRUE(meldungen.isEmpty());
    h->NextVers(bis);
    TOperatorenStellenListe zuviel;
    bereich(zuviel, von, bis);
    TVergleichsseite nichts;
    EXPECT_FALSE(VergleichsseiteErzeugen(zuviel, {400, 0, 0, 0}, nichts));
    EXPECT_EQ(meldungen,
              QStringList{QStringLiteral("Es sind zuviele Stellen ausgewählt (maximal 2600)")});
    EXPECT_TRUE(nichts.Html.isEmpty());
}

} // namespace
