// The synopsis: the pericope file, the column titles, the Gospel synopsis of
// the baptism of Jesus on the sample and the marking of shared words.
#include "search/synopsis.h"

#include "search/html_text.h"
#include "search/translation_comparison.h"
#include "tests/search/sample_analysis.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString pericopeFile()
{
    QFile f(qEnvironmentVariable("VESK_SOURCE_DIR")
            + QStringLiteral("/tools/sample_synopsis/EvSyn.syn"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

TEST(PericopeFile, BlocksRowsAndFields)
{
    const QString t = QStringLiteral(
        "7\t\t3\t13\t\n\t&\t\t14a\t*\t1\t\"9\"\n\"8\"\tx\n\t\t5\t\n9\n");
    struct Fall {
        int id;
        size_t zeilen;
    };
    for (const Fall f : {Fall{7, 2}, Fall{8, 2}, Fall{9, 1}, Fall{10, 0}})
        EXPECT_EQ(PerikopenBlock(t, f.id).size(), f.zeilen) << f.id;
    const auto b = PerikopenBlock(t, 7);
    EXPECT_FALSE(b[0].Fortsetzung);
    EXPECT_TRUE(b[1].Fortsetzung);
    // An empty chapter is the one of the line above; a verse part counts as its verse.
    EXPECT_EQ(b[1].Spalte[0].K, 3);
    EXPECT_EQ(b[1].Spalte[0].V, 14);
    EXPECT_TRUE(b[1].Spalte[0].Klein);
    EXPECT_EQ(b[1].Spalte[1].K, 1);
    EXPECT_EQ(b[1].Spalte[1].V, 9);
    EXPECT_EQ(b[1].Spalte[1].B, 51);
    EXPECT_EQ(b[1].Spalte[2].V, 0);
    // Rubbish gives no verse, never a crash.
    EXPECT_EQ(PerikopenBlock(QStringLiteral("1\t\tx\ty\tz"), 1).front().Spalte[0].V, 0);
    EXPECT_TRUE(PerikopenBlock(QString(), 1).empty());
}

TEST(PericopeFile, ColumnTitlesFromTheReferences)
{
    struct Fall {
        QString text;
        std::array<QString, 4> titel;
    };
    const Fall faelle[] = {
        {QStringLiteral("Mt 3,13-17; Mk 1,9-11; Lk 3,21-22; Joh 1,32-34"),
         {"Mt 3,13-17", "Mk 1,9-11", "Lk 3,21-22", "Joh 1,32-34"}},
        // Mark first, Matthew in brackets: Matthew is dropped and Mark ends before it.
        {QStringLiteral("Mk 1,9-11 (Mt 3,13-17)"), {"", "Mk 1,9-11", "", ""}},
        // Luke in brackets after Matthew keeps its brackets.
        {QStringLiteral("Mt 3,13-17 (Lk 3,21-22)"), {"Mt 3,13-17", "", "(Lk 3,21-22)", ""}},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(SpaltentitelAusBibelstellen(f.text), f.titel) << f.text.toStdString();
}

class Synopsis : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!sample.ok())
            FAIL() << kNoSampleWork;
        kfg.Init();
    }
    SampleAnalysis sample;
    TSynopseKfg kfg;
};

TEST_F(Synopsis, TheBaptismOfJesusShowsWithCommonWordsMarked)
{
    auto syn = NeueTestableEvSynopse();
    syn->SetSynParam(sample.u, QStringLiteral("Die Taufe Jesu <1>"), kfg,
                     QStringLiteral("Mt 3,13-17; Mk 1,9-11; Lk 3,21-22; Joh 1,32-34"));
    const QString html = syn->EvSynopseHtml(pericopeFile(), 1);
    auto *base = dynamic_cast<TSynopseBase *>(syn.get());
    ASSERT_NE(base, nullptr);
    // Four columns; Luke 3,22, named on two lines, stands once.
    EXPECT_EQ(base->EtwasDa, (std::array<bool, 4>{true, true, true, true}));
    ASSERT_EQ(base->Texte.size(), 4u);
    EXPECT_EQ(base->Texte[3].Text[2].count(QStringLiteral("{1}22{/1}")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Die Taufe Jesu &lt;1&gt;</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Die Taufe Jesu &lt;1&gt;</h2>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<a href=\"vesk:}Mt%203%2C13-17\"><b>Mt 3,13-17</b></a>")));
    // "my beloved Son" is shared by Matthew, Mark and Luke.
    const QString alleDrei = QStringLiteral("<font style=\"background-color:")
                             + HtmlFarbe(kfg.FarbeMtMkLk) + "\">";
    EXPECT_GE(html.count(alleDrei), 3);
    EXPECT_TRUE(html.contains(alleDrei + QStringLiteral("my beloved Son"))
                || html.contains(alleDrei + QStringLiteral("beloved Son")));
    EXPECT_TRUE(html.contains(QStringLiteral("<sup><font color=#000000>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table>\r\n</font></body>\r\n</html>\r\n")));
}

TEST_F(Synopsis, RunsBelowTheMinimumStayUncolouredAndJohnIsUnderlined)
{
    auto syn = NeueTestableEvSynopse();
    syn->SetSynParam(sample.u, QStringLiteral("T"), kfg, QString());
    auto *b = dynamic_cast<TSynopseBase *>(syn.get());
    b->EtwasDa = {true, true, true, true};
    b->Texte = {TSynTextZeile{{QStringLiteral("one two three"), QStringLiteral("alpha beta"),
                               QStringLiteral("alpha beta"), QStringLiteral("one two three")}},
                TSynTextZeile{{QString(), QStringLiteral("gamma delta eps"),
                               QStringLiteral("gamma delta eps"), QString()}}};
    b->phase3();
    const auto set = [&](size_t z, int g, size_t w) {
        return b->Zeilen[z].Feld[size_t(g)][w].EvangeliumSet;
    };
    EXPECT_EQ(set(0, 1, 0), 0); // two words of Mark and Luke: below three
    EXPECT_EQ(set(1, 1, 0), evangeliumBit(2) | evangeliumBit(3));
    EXPECT_EQ(set(0, 0, 0), evangeliumBit(1) | evangeliumBit(4));
    QString html = syn->Phase4();
    const QString hinter = HtmlFarbe(kfg.FarbeHintergrund);
    // Matthew and John: no colour of their own, but underlined.
    EXPECT_TRUE(html.contains(QStringLiteral("<font style=\"background-color:") + hinter
                              + QStringLiteral("\"><u>one")));
    EXPECT_TRUE(html.contains(QStringLiteral("background-color:") + HtmlFarbe(kfg.FarbeMkLk)));
    // Every cell closes what it opened; an empty one is a blank.
    EXPECT_TRUE(html.contains(QStringLiteral("three</u></font></font></td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&nbsp;</font></td>")));

    kfg.Farben = false;
    kfg.Perikopentitel = false;
    syn->SetSynParam(sample.u, QStringLiteral("T"), kfg, QString());
    html = syn->Phase4();
    EXPECT_FALSE(html.contains(QStringLiteral("background-color:") + HtmlFarbe(kfg.FarbeMkLk)));
    EXPECT_TRUE(html.contains(QStringLiteral("<u>one")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<body>\r\n<font color=#000000><table CELLSPACING=0")));
}

TEST_F(Synopsis, ALinkWithoutPericopeFileOrSynopsisBibleGivesNoPage)
{
    TVerweisInfo info;
    info.Clear();
    info.tc = azInfo;
    info.FText = QStringLiteral("EvSyn.syn");
    info.PosX = 1;
    // No such work: no file, no page.
    info.AufSt = TStelle::Create(200, 50, 3, 13);
    EXPECT_TRUE(SynopseZuHtml(info).isEmpty());
    // The sample holds the file but no Bible of translation order 1 is set up;
    // for text information that stays quiet.
    info.AufSt = sample.stelle(50, 3, 13);
    EXPECT_TRUE(SynopseZuHtml(info).isEmpty());
    EXPECT_EQ(HoleFehler(), 0);
}

TEST(SynopsisHtml, EscapingAndColours)
{
    EXPECT_EQ(HtmlMaskiereText(QString::fromUtf8("<a href=\"x\">&ü\x01\u0100")),
              QStringLiteral("&lt;a href=&quot;x&quot;&gt;&amp;&uuml;&#1;&#256;"));
    EXPECT_EQ(HtmlMaskiereTextMitTags(QStringLiteral("<b>&</b>")), QStringLiteral("<b>&amp;</b>"));
    // A text for an information line: its structure characters escaped, its
    // control codes and the blank marker kept for the line's conversion.
    EXPECT_EQ(MaskiereInfotext(QString::fromUtf8("a[b]|$\u00A1\u00FF\x1fi<\u00E4")),
              QString::fromUtf8("a&#91;b&#93;&#124;&#36;&iexcl;\u00FF\x1fi&lt;&auml;"));
    EXPECT_EQ(HtmlFarbe(0xC0C0FF), QStringLiteral("#ffc0c0"));
    EXPECT_EQ(HtmlFarbe(0x102030), QStringLiteral("#302010"));
    EXPECT_EQ(HrefWert(QStringLiteral("Mt 3\"><x>")), QStringLiteral("Mt%203%22%3E%3Cx%3E"));
}

} // namespace
