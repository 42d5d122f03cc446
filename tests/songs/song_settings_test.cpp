// "lied.ini": defaults of a new song, reading and writing the piece and the
// extra verses, and the texts that must survive the file whole.
#include "songs/view/song_settings.h"

#include "core/program_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own directory, so lied.ini does not exist until the test writes it. The
// program settings are reached through GlobalState.FKfg, which points at kfg here and must be
// cleared before the fixture goes.
struct LiedIniTest : ::testing::Test {
    QTemporaryDir dir;
    TKnfLowData kfg;
    QString datei;
    void SetUp() override
    {
        kfg.KfgLied.DaDimensions.InitDimensions(false);
        // Unlike the value 1 that a stored 0 turns into, 3 shows that the chord set came from
        // these defaults.
        kfg.KfgLied.DaDimensions.AkkordRegion = 3;
        kfg.KfgLied.DaDimensions.LiedSchrift[2].SollEin = true;
        // Without this switch IniWrite leaves the piece out and stores only the extra verses.
        kfg.SetBool(kbLiedAllgSaveStueck, true);
        GlobalState.FKfg = &kfg;
        datei = dir.filePath(QStringLiteral("lied.ini"));
    }
    void TearDown() override { GlobalState.FKfg = nullptr; }
    // The order matters: InitStueck fills in the defaults for the given number of verses, and
    // IniRead then lays the stored values over them. What the file lacks keeps its default.
    std::shared_ptr<ILiedEditIni> oeffne(const QString &nr, int verse)
    {
        auto ini = CreateLiedEditIni(datei);
        ini->SetLiedNummer(nr);
        ini->SetVersanzahl(verse);
        ini->InitStueck();
        ini->IniRead();
        return ini;
    }
    // Carriage returns are removed so that the expected texts can use "\n" whatever line ends the
    // file has.
    QString inhalt() const
    {
        QFile f(datei);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).remove(QLatin1Char('\r'));
    }
    // The file is closed when f goes out of scope, so the text is on disk before a test opens the
    // settings.
    void schreibe(const QByteArray &text)
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(LiedIniTest, ANewSongStartsFromTheProgramsLayout)
{
    for (bool alle : {false, true}) {
        // Decides which verses stand in the music by default: all four, "++++", or just the first,
        // "+---". No IniWrite is called, so the second pass also starts without a stored song.
        kfg.SetBool(kbLiedAllgStdAlleStrophen, alle);
        auto ini = oeffne(QStringLiteral("wt001"), 4);
        const TLiedStueck s = ini->GetStueck();
        EXPECT_EQ(s.StrIn.Text(), alle ? "++++" : "+---");
        EXPECT_EQ(s.StrNach.Text(), "----");
        EXPECT_EQ(ini->GetAsRegion(), 3);
        EXPECT_TRUE(ini->GetStueckAsEin());
        EXPECT_EQ(ini->GetNoTransp(), 0);
        EXPECT_TRUE(ini->GetZusatzStrophen().empty());
    }
}

TEST_F(LiedIniTest, ThePieceIsWrittenAndReadBack)
{
    {
        // The inner block releases this object before the file is opened again, so the values
        // below come from the file.
        auto ini = oeffne(QStringLiteral("wt002"), 3);
        ini->SetNoTransp(2);
        ini->SetNoKB(1);
        ini->SetAsTransp(-3);
        ini->SetAsKB(2);
        ini->SetAsRegion(7);
        ini->SetStueckAsEin(false);
        ini->SetAsEigene("4/4,G D");
        ini->SetAndereMel("wt005");
        ini->SetzeStrIn(2, true);
        ini->SetzeStrNach(3, true);
        // Not part of the three lines compared below; only the read-back shows that it was stored.
        ini->PtrDaDimensions()->StimmenAuswahl = 5;
        ini->IniWrite();
    }
    // The fields of Stueck are, in order, AndereMel, NoTransp, NoKB, StueckAsEin, AsTransp, AsKB,
    // AsRegion and AsEigene. The quotes keep the comma in "4/4,G D" from starting a new field.
    // StrIn began as "+--" and StrNach as "---"; switching on verse 2 and verse 3 gives "++-" and
    // "--+".
    EXPECT_TRUE(
        inhalt().contains(QStringLiteral("[wt002]\nStueck=\"wt005\",2,1,0,-3,2,7,\"4/4,G D\"\n"
                                         "StrIn=++-\nStrNach=--+\n")))
        << inhalt().toStdString();
    auto ini = oeffne(QStringLiteral("wt002"), 3);
    EXPECT_EQ(ini->GetNoTransp(), 2);
    EXPECT_EQ(ini->GetNoKB(), 1);
    EXPECT_EQ(ini->GetAsTransp(), -3);
    EXPECT_EQ(ini->GetAsKB(), 2);
    EXPECT_EQ(ini->GetAsRegion(), 7);
    EXPECT_FALSE(ini->GetStueckAsEin());
    EXPECT_EQ(ini->GetAsEigene(), "4/4,G D");
    EXPECT_EQ(ini->GetAndereMel(), "wt005");
    EXPECT_EQ(ini->GetStueck().StrIn.Text(), "++-");
    EXPECT_EQ(ini->GetStueck().StrNach.Text(), "--+");
    EXPECT_EQ(ini->GetStueck().DaDimensions.StimmenAuswahl, 5u);
    // Another song is untouched by it.
    EXPECT_EQ(oeffne(QStringLiteral("wt003"), 3)->GetNoTransp(), 0);
}

TEST_F(LiedIniTest, QuotesAndLineBreaksSurvive)
{
    // Quotes, a percent sign, a comma and line breaks could each be taken for syntax of the file.
    // The melody text comes first in the Stueck line, so its inner quotes must not shift the
    // numbers after it.
    const std::string eigene = "\"Capo\" 2%G, D\r\nEm \"C\"";
    const std::string andere = "x|/tmp/a \"b\".xml";
    {
        auto ini = oeffne(QStringLiteral("wt001"), 2);
        ini->SetAsEigene(eigene);
        ini->SetAndereMel(andere);
        ini->GetZusatzStrophen().push_back("Erste Zeile\r\nzweite \"Zeile\"");
        ini->IniWrite();
    }
    EXPECT_EQ(inhalt().count(QLatin1Char('\n')), inhalt().split(QLatin1Char('\n')).size() - 1);
    auto ini = oeffne(QStringLiteral("wt001"), 2);
    EXPECT_EQ(ini->GetAsEigene(), eigene);
    EXPECT_EQ(ini->GetAndereMel(), andere);
    EXPECT_EQ(ini->GetNoTransp(), 0);
    ASSERT_EQ(ini->GetZusatzStrophen().size(), 1u);
    EXPECT_EQ(ini->GetZusatzStrophen()[0], "Erste Zeile\r\nzweite \"Zeile\"");
}

TEST_F(LiedIniTest, StoredValuesOfAnOlderFileAreRead)
{
    schreibe("[wt001]\nStueck=\"\",1,0,1,0,0,0,\"\"\nStrIn=+\nStrNach=-+\n"
             "ZS_01_01=\"Eine\"\nZS_01_02=\" Strophe\"\n");
    // Makes the default "++++". With "+---" the check of verse 3 could not tell a kept default
    // from a switch that was reset.
    kfg.SetBool(kbLiedAllgStdAlleStrophen, true);
    auto ini = oeffne(QStringLiteral("wt001"), 4);
    // A chord set of 0 reads as 1; a short StrIn keeps the defaults beyond.
    EXPECT_EQ(ini->GetAsRegion(), 1);
    EXPECT_EQ(ini->GetNoTransp(), 1);
    EXPECT_EQ(ini->GetStueck().StrIn.At(3), '+');
    // Positions count from 1: the stored "-+" sets verse 2, and verse 4 keeps its default.
    EXPECT_EQ(ini->GetStueck().StrNach.At(2), '+');
    EXPECT_EQ(ini->GetStueck().StrNach.At(4), '-');
    ASSERT_EQ(ini->GetZusatzStrophen().size(), 1u);
    // The pieces are joined as they stand; the quotes in the file save the blank before "Strophe".
    EXPECT_EQ(ini->GetZusatzStrophen()[0], "Eine Strophe");
}

TEST_F(LiedIniTest, ExtraVersesArePiecedAndRemovedVersesLoseTheirKeys)
{
    {
        auto ini = oeffne(QStringLiteral("wt001"), 1);
        // The keys are ZS_, verse, piece. At 200 bytes a piece, 400 letters fill exactly two, so
        // there must be no ZS_01_03.
        ini->GetZusatzStrophen() = {std::string(400, 'a'), "ab", "", "drei"};
        ini->IniWrite();
    }
    QString t = inhalt();
    EXPECT_TRUE(t.contains(QStringLiteral("ZS_01_02=\"")));
    EXPECT_FALSE(t.contains(QStringLiteral("ZS_01_03")));
    {
        auto ini = oeffne(QStringLiteral("wt001"), 1);
        // A short or empty verse does not end the verses after it.
        ASSERT_EQ(ini->GetZusatzStrophen().size(), 4u);
        EXPECT_EQ(ini->GetZusatzStrophen()[0], std::string(400, 'a'));
        EXPECT_EQ(ini->GetZusatzStrophen()[1], "ab");
        EXPECT_EQ(ini->GetZusatzStrophen()[2], "");
        EXPECT_EQ(ini->GetZusatzStrophen()[3], "drei");
        // The verses behind it move up by one: "drei" goes from 4 to 3, and its old ZS_04 key must
        // vanish or a fourth verse would come back on the next read.
        ini->GetZusatzStrophen().erase(ini->GetZusatzStrophen().begin());
        ini->IniWrite();
    }
    t = inhalt();
    EXPECT_FALSE(t.contains(QStringLiteral("ZS_04_"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ZS_03_01=\"drei\"")));
    // A long verse keeps 4000 bytes at most, in 20 pieces.
    {
        auto ini = oeffne(QStringLiteral("wt001"), 1);
        ini->GetZusatzStrophen() = {std::string(5000, 'b')};
        ini->IniWrite();
    }
    auto ini = oeffne(QStringLiteral("wt001"), 1);
    ASSERT_EQ(ini->GetZusatzStrophen().size(), 1u);
    EXPECT_EQ(ini->GetZusatzStrophen()[0].size(), kZusatzStropheGroesse - 1);
}

TEST_F(LiedIniTest, NothingIsWrittenWithoutASongNumber)
{
    schreibe("[wt009]\nStrIn=+\n");
    {
        auto ini = oeffne(QStringLiteral("wt009"), 1);
        // Cleared only after opening, so there is a piece and an extra verse to save and just the
        // section name is lacking.
        ini->SetLiedNummer(QString());
        ini->GetZusatzStrophen().push_back("Zusatz");
        ini->IniWrite();
    }
    EXPECT_EQ(inhalt(), QStringLiteral("[wt009]\nStrIn=+\n"));
}

TEST_F(LiedIniTest, WithoutSavingThePieceOnlyTheExtraVersesChange)
{
    schreibe("[wt001]\nStueck=\"\",5,0,1,0,0,2,\"\"\nStrIn=+-\n");
    kfg.SetBool(kbLiedAllgSaveStueck, false);
    {
        auto ini = oeffne(QStringLiteral("wt001"), 2);
        // Changes the piece in memory from 5 to 1; the file must still say 5 afterwards.
        ini->SetNoTransp(1);
        ini->GetZusatzStrophen().push_back("Zusatz");
        ini->IniWrite();
    }
    const QString t = inhalt();
    EXPECT_TRUE(t.contains(QStringLiteral("Stueck=\"\",5,0,1,0,0,2,\"\"")));
    EXPECT_FALSE(t.contains(QStringLiteral("Darstellung")));
    EXPECT_TRUE(t.contains(QStringLiteral("ZS_01_01=\"Zusatz\"")));
}

TEST_F(LiedIniTest, SwitchesGrowAndAllVersesGoAfterTheMusic)
{
    auto ini = oeffne(QStringLiteral("wt001"), 2);
    // The added places are off: "+-" becomes "+---".
    ini->Verlaengern(4);
    EXPECT_EQ(ini->GetStueck().StrIn.Text(), "+---");
    EXPECT_EQ(ini->GetStueck().StrNach.Text(), "----");
    // StrNach has no "+" yet, so its verses are switched on and those in the music are switched
    // off.
    ini->StrophenNurNachNoten();
    EXPECT_EQ(ini->GetStueck().StrIn.Laenge, 45);
    EXPECT_EQ(ini->GetStueck().StrIn.At(1), '-');
    EXPECT_EQ(ini->GetStueck().StrNach.Laenge, 43);
    EXPECT_EQ(ini->GetStueck().StrNach.At(40), '+');
    // Verses already chosen after the music stay as they are.
    ini->SetzeStrNach(1, false);
    ini->SetzeStrNach(2, true);
    ini->StrophenNurNachNoten();
    EXPECT_EQ(ini->GetStueck().StrNach.At(1), '-');
}

} // namespace
