// The text-information computation on the sample work: the lines it finds,
// the page it writes and the results behind the page's links.
#include "search/text_information.h"

#include "tests/search/sample_analysis.h"

#include <gtest/gtest.h>

namespace {

// Runs the computation directly on the test's own thread and checks the HTML it hands out. A
// request goes to DoInfo, which calls FNeueTextinfoEvent at its reports; Rechnung stores the page
// of each call, so a test can compare an early page with the final one. The results behind the
// links are fetched afterwards from the same work object by position. Two tests vary this: one
// adds entries by hand and converts a single line to HTML, the other sets Break from inside a
// report.
const QString kKopfLeer = QStringLiteral(
    "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">\r\n<html>\r\n<head>\r\n"
    "   <meta name=\"GENERATOR\" content=\"Tavro\">\r\n<title>Infos</title>\r\n</head>\r\n"
    "<body>\r\n<font>\r\n\r\n");
const QString kFuss = QStringLiteral("</font></body>\r\n</html>\r\n");
const QString kNichts = QStringLiteral("<p>Es wurden keine Informationen gefunden.");

struct Rechnung {
    // The callback captures this, so a Rechnung has to stay where it was built: a copied or moved
    // one would still append to the list of the old object. The settings are passed by address and
    // belong to the fixture.
    explicit Rechnung(TTextinfoKfg &kfg) : work(&kfg)
    {
        work.FNeueTextinfoEvent = [this] { seiten << work.ErgebnisHtml; };
    }
    TTextinfoWork work;
    QStringList seiten;
};

class TextInformation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests use the sample
        // without asking again.
        if (!sample.ok())
            FAIL() << kNoSampleWork;
        kfg.Init();
    }
    SampleAnalysis sample;
    TTextinfoKfg kfg;
};

TEST_F(TextInformation, JohnThreeSixteenAndLoveGrowsToTheCompletePage)
{
    Rechnung r(kfg);
    r.work.DoInfo({sample.stelle(53, 3, 16), QStringLiteral("love")});
    // Two reports at least, because first() and last() are compared below as different stages; it
    // also keeps last() off an empty list.
    ASSERT_GE(r.seiten.size(), 2);
    const QString &fertig = r.seiten.last();
    EXPECT_TRUE(fertig.startsWith(kKopfLeer));
    EXPECT_TRUE(fertig.endsWith(kFuss));
    EXPECT_TRUE(fertig.contains(QStringLiteral(
        "<font size=+1 style=\"color:#FF0000\"><b>Zu Joh 3,16 (KJV)</b></font><p>\r\n")));
    EXPECT_TRUE(fertig.contains(QStringLiteral(
        "<p><font size=+1 style=\"color:#FF0000\"><b>Zu &quot;love&quot;</b></font><p>")));
    EXPECT_TRUE(fertig.contains(QStringLiteral("<font><b>Stellen mit &quot;love&quot;, auch in "
                                               "anderer Wortform</b><br><a href=\"vesk:@0\">")));
    EXPECT_FALSE(fertig.contains(kNichts));
    // The first page came before the word was searched.
    EXPECT_FALSE(r.seiten.first().contains(QStringLiteral("Stellen mit")));
    // The link's position is the result's entry; the block's end closes the
    // link once more, as the page has always been written.
    ASSERT_EQ(r.work.ErgebnisAnzahl(), 1u);
    auto erg = NeuesErgebnisStd();
    ASSERT_TRUE(r.work.HoleErgebnis(0, *erg));
    // The count comes from the stored result, so the number the page prints in brackets is checked
    // against the list behind its link and not against a fixed figure.
    const int treffer = erg->GetListe()->Count();
    EXPECT_GT(treffer, 100);
    EXPECT_TRUE(fertig.contains(QStringLiteral(" <font size=-2>(") + QString::number(treffer)
                                + QStringLiteral("x)</font></a></a></font><p>")));
    EXPECT_FALSE(r.work.HoleErgebnis(1, *erg));
}

TEST_F(TextInformation, EmptyAndUnsuccessfulRequests)
{
    // Neither passage nor word: a page without blocks.
    Rechnung leer(kfg);
    leer.work.DoInfo({kStelleUndefiniert, QString()});
    // Even an empty request reports once, so a display gets a page that replaces the old one.
    ASSERT_EQ(leer.seiten.size(), 1);
    EXPECT_EQ(leer.seiten.last(), kKopfLeer + kFuss);

    // A passage alone that finds nothing.
    Rechnung stelle(kfg);
    stelle.work.DoInfo({sample.stelle(53, 3, 16), QString()});
    ASSERT_FALSE(stelle.seiten.isEmpty());
    EXPECT_TRUE(
        stelle.seiten.last().endsWith(QStringLiteral("</b></font><p>\r\n\r\n") + kNichts + kFuss));

    // A passage and a word that find nothing: both headings, no sentence.
    Rechnung beide(kfg);
    beide.work.DoInfo({sample.stelle(53, 3, 16), QStringLiteral("zzqqxy")});
    ASSERT_FALSE(beide.seiten.isEmpty());
    EXPECT_TRUE(beide.seiten.last().contains(QStringLiteral("Zu Joh 3,16 (KJV)")));
    EXPECT_TRUE(beide.seiten.last().contains(QStringLiteral("Zu &quot;zzqqxy&quot;")));
    EXPECT_FALSE(beide.seiten.last().contains(kNichts));

    // Two word-only requests that find nothing each show the whole heading.
    Rechnung wort(kfg);
    // The same work object runs twice, so headings or lines left over from the first request would
    // show up in the exact comparison of the second.
    for (int i = 0; i < 2; ++i) {
        wort.seiten.clear();
        wort.work.DoInfo({kStelleUndefiniert, QStringLiteral("zzqqxy")});
        ASSERT_FALSE(wort.seiten.isEmpty());
        EXPECT_EQ(wort.seiten.last(),
                  kKopfLeer
                      + QStringLiteral(
                          "<p><font size=+1 style=\"color:#FF0000\"><b>Zu &quot;zzqqxy&quot;</b>"
                          "</font><p>\r\n\r\n")
                      + kNichts + kFuss);
    }
}

TEST_F(TextInformation, EntriesOfOneKindJoinAsTheSettingsSay)
{
    struct Fall {
        TTiKompAnzeige komp;
        bool lang;
        QString erwartet;
    };
    const QString a = QStringLiteral("<a href=\"vesk:@0\">A</a>"),
                  b = QStringLiteral("<a href=\"vesk:@1\">B</a>"),
                  c = QStringLiteral("<a href=\"vesk:@2\">C</a>");
    // With tikaLang the links stand under a heading, one per line. With tikaKuerzel the second
    // setting decides: true gives a sentence with commas and "und" before the last link, false
    // gives the heading and " * " between the links. The quotes in the heading are empty because
    // no request has given this work object a word.
    const Fall faelle[] = {
        {tikaLang, false,
         QStringLiteral("<b>Informationen zu &quot;&quot;</b><br>") + a + "<br>" + b + "<br>" + c},
        {tikaKuerzel, true,
         QStringLiteral("Weitere Informationen zu dem Wort gibt es in den folgenden Ausgaben: ") + a
             + ", " + b + " und " + c},
        {tikaKuerzel, false,
         QStringLiteral("<b>Informationen zu &quot;&quot;</b><br>") + a + " * " + b + " * " + c},
    };
    for (const Fall &f : faelle) {
        kfg.KompAnzeige = f.komp;
        kfg.AnzeigeLang = f.lang;
        TTextinfoWork w(&kfg);
        // An entry is its text, the separator U+00A1 and the position of its result: "B",
        // separator, "1" becomes the link vesk:@1 with the text B. The escape takes exactly four
        // hex digits, so the digit after it is the position and not part of the character.
        for (const char *e : {"A\u00A10", "B\u00A11", "C\u00A12"})
            w.InfoHinzufuegen(ctbWoStichw, QString::fromUtf8(e));
        // Three entries of the same kind share one line; a line for each would leave nothing to
        // join.
        ASSERT_EQ(w.InfoErgebnis.size(), 1);
        EXPECT_EQ(w.ZeileZuHtml(w.InfoErgebnis.first()),
                  QStringLiteral("<font>") + f.erwartet + QStringLiteral("</a></font><p>\r\n"));
    }
}

TEST_F(TextInformation, TextsOfTheUserAreEscapedPlaceholdersIncluded)
{
    Rechnung r(kfg);
    // Besides the HTML characters the word holds |, $, square brackets and U+00A1, the character
    // that separates text and position in an entry. They have to reach the page as entities, or
    // user text could be taken for markup of the page's own.
    r.work.DoInfo({kStelleUndefiniert, QString::fromUtf8("<i>&\"|$S\u00A1[x]")});
    ASSERT_FALSE(r.seiten.isEmpty());
    const QString &s = r.seiten.last();
    EXPECT_TRUE(s.contains(
        QStringLiteral("Zu &quot;&lt;i&gt;&amp;&quot;&#124;&#36;S&iexcl;&#91;x&#93;&quot;</b>")));
    EXPECT_FALSE(s.contains(QStringLiteral("<i>")));
}

TEST_F(TextInformation, EachKindOfWordHitRunsThroughTheWorksBeforeTheNext)
{
    const TTextinfoParameter wort{kStelleUndefiniert, QStringLiteral("love")};
    Rechnung ganz(kfg);
    ganz.work.DoInfo(wort);
    // The keyword run reports before any word form is searched; then the
    // word forms' hits; then the final report.
    ASSERT_EQ(ganz.seiten.size(), 3);
    EXPECT_TRUE(ganz.seiten.at(0).contains(QStringLiteral("Zu &quot;love&quot;")));
    EXPECT_FALSE(ganz.seiten.at(0).contains(QStringLiteral("Stellen mit")));
    EXPECT_TRUE(ganz.seiten.at(1).contains(QStringLiteral("Stellen mit")));
    EXPECT_EQ(ganz.seiten.at(2), ganz.seiten.at(1));
}

TEST_F(TextInformation, ACancelStopsAtTheReportItIsSeenIn)
{
    const TTextinfoParameter wort{kStelleUndefiniert, QStringLiteral("love")};
    struct Fall {
        int abbruchBeiSeite;
        bool mitTreffern;
        size_t ergebnisse;
    };
    // Cancelled in the first report, the page has its heading but no hits and no result. Cancelled
    // in the second, the hits and their one result are there, and the third report of a full run
    // is missing.
    const Fall faelle[] = {{1, false, 0}, {2, true, 1}};
    for (const Fall &f : faelle) {
        Rechnung r(kfg);
        // Replaces the callback set by the constructor. Break is set while DoInfo is still inside
        // the report, so the exact page count below shows that no further report follows.
        r.work.FNeueTextinfoEvent = [&] {
            r.seiten << r.work.ErgebnisHtml;
            if (r.seiten.size() == f.abbruchBeiSeite)
                r.work.Break = true;
        };
        r.work.DoInfo(wort);
        ASSERT_EQ(r.seiten.size(), f.abbruchBeiSeite);
        EXPECT_EQ(r.seiten.last().contains(QStringLiteral("Stellen mit")), f.mitTreffern);
        // The results found so far stay for the page's links.
        EXPECT_EQ(r.work.ErgebnisAnzahl(), f.ergebnisse);
    }
}

} // namespace
