// The Treasury of Scripture Knowledge import: the numbering of its data, the
// names of its data files, the reference lists in German syntax, the
// continuation lines, and a whole small run read back with the engine's
// reader.

#include "tests/modules/text_generation_fixture.h"

#include "modules/text_generation_generator.h"
#include "modules/text_generation_tsk.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using tgtest::records;

TEST(TskImport, TheDataNumberTheNewTestamentFirst)
{
    // The counter runs through the verses in Bible order, the data numbers start with the New
    // Testament. The first 23145 counters get 7958 added, so 23144 gives 31102; from 23145 on
    // 23144 is taken off, so 31101 gives 7957. The four cases are the two ends of each range.
    const std::pair<int32_t, int32_t> faelle[] = {
        {0, 7958}, {23144, 31102}, {23145, 1}, {31101, 7957}};
    for (const auto &[zaehler, nummer] : faelle)
        EXPECT_EQ(TskErwarteteNummer(zaehler), nummer) << zaehler;
}

TEST(TskImport, TheDataFileFollowsFromTheNumber)
{
    // The number is rounded down to a multiple of 50: 49 stays in V00000, 50 opens V00050, and
    // 7958 lies in V07950. The folder and file at the end of the source name are replaced, so the
    // file the user picked merely tells where the data lie.
    const QString quelle = QStringLiteral("/daten/tsk/00/V00000");
    EXPECT_EQ(TskDateiname(quelle, 7958), QStringLiteral("/daten/tsk/06/V07950"));
    EXPECT_EQ(TskDateiname(quelle, 0), QStringLiteral("/daten/tsk/00/V00000"));
    EXPECT_EQ(TskDateiname(quelle, 49), QStringLiteral("/daten/tsk/00/V00000"));
    EXPECT_EQ(TskDateiname(quelle, 50), QStringLiteral("/daten/tsk/00/V00050"));
    EXPECT_EQ(TskDateiname(quelle, 31102), QStringLiteral("/daten/tsk/30/V31100"));
    // A Windows name keeps its own separator.
    EXPECT_EQ(TskDateiname(QStringLiteral("C:\\tsk\\06\\V07950"), 1),
              QStringLiteral("C:/tsk/00/V00000"));
}

TEST(TskImport, ReferenceListsBecomeGermanReferences)
{
    // The colon becomes a comma and the comma between verses a dot: "15:3,4" turns into "15,3.4".
    // A leading book number is joined to the name, and each reference closes with ";". Short names
    // must not swallow longer ones, hence the pairs Co and Col, Ju and Jud. A "*" or a full stop
    // ends the list, so "Ex 2:2" is dropped in the last case.
    const std::pair<const char *, const char *> faelle[] = {
        {" # Ac 2:38 Ro 6:3", "Apg2,38; R\xf6m6,3;"},
        {" # 1Co 15:3,4", "1Kor15,3.4;"},
        {" # 1Th 4:1", "1The4,1;"},
        {" # 1Ki 2:3 2Ti 1:1", "1K\xf6n2,3; 2Tim1,1;"},
        {" # Col 1:2", "Kol1,2;"},
        {" # Co 1:2", "Kor1,2;"},
        {" # Job 1:1-3", "Hio1,1-3;"},
        {" # Ju 1:1 Jud 1:1", "Ri1,1; Jud1,1;"},
        {" # Re 1:1 Sa 2:1 Tu 3:1", "Offb1,1; Sam2,1; Tum3,1;"},
        {" # Zec 2:1 Zep 1:1", "Sach2,1; Zef1,1;"},
        {" # Ge 1:1 * und mehr", "Ge1,1;"},
        {" # Ps 23:1z", "Ps23,1  ;"},
        {" # Ge 1:1. Ex 2:2", "Ge1,1;"},
    };
    for (const auto &[zeile, erwartet] : faelle)
        EXPECT_EQ(TskVerweisliste(zeile), QByteArray(erwartet)) << zeile;
}

TEST(TskImport, ContinuationLinesByState)
{
    struct Fall {
        int zustand;
        const char *zeile;
        QByteArray geschrieben;
        int neu;
    };
    // The state remembers what the previous line left open. In state 2 a full stop has been held
    // back: " * Text." writes "Text" without it, and the next line supplies it, as ":" if
    // references follow and as "." otherwise. State 3 follows references and state 4 a title; 0 is
    // the start, and 1 follows an empty line or text without a full stop.
    const Fall faelle[] = {
        {0, " ", "\x1d\x1d", 1},
        {2, "", ".\x1d\x1d", 1},
        {0, " # Ge 1:1", "\x04" "Ge1,1;", 3},
        {2, " # Ge 1:1", ": \x04" "Ge1,1;", 3},
        {3, " # Ge 1:1", " Ge1,1;", 3},
        {1, " * Text.", " \x01Text", 2},
        {2, " * Text", ".\x1d\x01Text", 1},
        {4, " * Text", "\x1d\x01Text", 1},
        // A blank as the second character counts as "*" in states 1 to 3.
        {3, "   Text", "\x1d\x01Text", 1},
        {0, " Titel", "\x10Titel\x1d", 4},
        {3, " Titel", "\x1d Titel", 4},
        {2, " Titel", ".\x1d Titel", 4},
        {1, " Titel", " Titel\x1d", 4},
        {4, " Titel", " Titel\x1d", 4},
    };
    for (const Fall &f : faelle) {
        // A fresh object for each case, with the state set by hand, so that no case depends on the
        // one before.
        TTskFortsetzung t;
        t.Zustand = f.zustand;
        EXPECT_EQ(t.Zeile(f.zeile), f.geschrieben) << f.zustand << " '" << f.zeile << "'";
        EXPECT_EQ(t.Zustand, f.neu) << f.zustand << " '" << f.zeile << "'";
    }
}

// Labels without the reference index: "Buch" and the number.
class Bezeichnungen : public ITextgenerierungWerke {
public:
    void Laden(bool, bool, const std::vector<TGenerierungsWerk> &, const TBibPfade &) override {}
    int AnzBib() override { return 0; }
    TBibel *Werk(uint8_t) override { return nullptr; }
    void Freigeben() override {}
    QString HoleBuchbezeichnung(const TStelle &St) override
    {
        // The label is built from the number, so the expected records can be written down without
        // any book names.
        return QStringLiteral("Buch%1").arg(St.B);
    }
    QString HoleKapitelbezeichnung(const TStelle &St) override { return QString::number(St.K); }
    QString HoleVersbezeichnung(const TStelle &St) override { return QString::number(St.V); }
};

class TskRun : public tgtest::GenerationWorld {
protected:
    void SetUp() override
    {
        tgtest::GenerationWorld::SetUp();
        // Set before a run, as the import fetches its book, chapter and verse labels through this
        // global.
        GlobalTextgenerierungWerke = std::make_shared<Bezeichnungen>();
        // Four verses: 1 1:1, 1 1:2, 1 2:1, 2 1:1.
        write(QStringLiteral("prog/olbtab.bin"), QByteArray("\x01\x01\x01\x01\x01\x02"
                                                            "\x01\x02\x01\x02\x01\x01", 12));
        // A line of five digits opens the block of that number, and the lines below belong to it.
        // " vorher" belongs to 07950, which no verse of the table asks for. The fourth verse would
        // be 07961 and has no block.
        write(QStringLiteral("tsk/06/V07950"), "07950\r\n"
                                               " vorher\r\n"
                                               "07958\r\n"
                                               " # Ac 2:38 Ro 6:3\r\n"
                                               " * Der Text.\r\n"
                                               " * Zweiter\r\n"
                                               "07959\r\n"
                                               "keine Nummer\r\n"
                                               "07960\r\n"
                                               " # 1Co 15:3,4\r\n");
    }
};

TEST_F(TskRun, EveryVerseGetsItsLabelsAndItsReferences)
{
    int typ = kOlbTypTsk;
    TOlbGen gen;
    const QString quelle = path("tsk/00/V00000");
    // The chosen file is V00000, but verse 1 has the number 7958, so the run has to find 06/V07950
    // by itself.
    writeFile(quelle, "00001\r\n");
    const QString ziel = path("tsk.evt");
    gen.GenerierenDaten(prog, quelle, typ, ziel);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    EXPECT_EQ(typ, kOlbTypTsk);
    // A book or chapter label appears only where it changes, so verse 1:2 starts with 0x09 and 2:1
    // of book 1 with 0x08. In the first record the full stop of "Der Text." is held back until " *
    // Zweiter" arrives and is written in front of it.
    const std::vector<QByteArray> erwartet = {
        "\x07" "Buch1\x08" "1\x09" "1\x1d\x0f" "07958\x1d\x04" "Apg2,38; R\xf6m6,3;"
        "\x1d\x01" "Der Text.\x1d\x01" "Zweiter",
        "\x09" "2\x1d\x0f" "07959\x1d",
        "\x08" "2\x09" "1\x1d\x0f" "07960\x1d\x04" "1Kor15,3.4;",
        // A verse without cross references: its labels only.
        "\x07" "Buch2\x08" "1\x09" "1",
        "\x1a",
    };
    EXPECT_EQ(records(ziel, 60), erwartet);
    EXPECT_TRUE(log.contains(QStringLiteral(" Bearbeite Buch Buch1")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Bearbeite Buch Buch2")));
    EXPECT_TRUE(log.contains(QStringLiteral(" Bearbeite Datei ") + path("tsk/06/V07950")
                             + QChar(1)));
    // The line under 07959 begins without a blank and is no number. It is skipped with a message,
    // and the run still ends without an error.
    EXPECT_TRUE(log.contains(QStringLiteral("Zeile übergangen: keine Nummer")));
    EXPECT_TRUE(log.contains(QStringLiteral("Ohne Fehler Fertig")));
}

TEST_F(TskRun, AMissingVerseTableNamesItself)
{
    QFile::remove(path("prog/olbtab.bin"));
    const QString quelle = path("tsk/06/V07950");
    TEvtDatei evt;
    // TskLesen writes into a file that its caller has opened and closes afterwards;
    // GenerierenDaten is left out here.
    evt.Create(path("tsk.evt"), true);
    TskLesen(prog, quelle, evt);
    evt.Close();
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(GlobalFehlerText.get(), prog + QStringLiteral("/olbtab.bin"));
}

TEST_F(TskRun, ACancelStopsAfterTheRecordsWrittenSoFar)
{
    // The protocol's cancel arrives with the first log line of a book.
    GlobalLog = [](const QString &l) {
        // The error is set from inside the log call, so the import has to look at the global state
        // while it is running.
        if (l.startsWith(QLatin1String(" Bearbeite Buch Buch2")))
            SetzeFehler(feAbgebrochen);
    };
    TEvtDatei evt;
    evt.Create(path("tsk.evt"), true);
    TskLesen(prog, path("tsk/06/V07950"), evt);
    // Closed before the records are read back from the same file.
    evt.Close();
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    const std::vector<QByteArray> r = records(path("tsk.evt"), 60);
    // Three whole verses and the book's record that was cut short.
    ASSERT_GE(r.size(), 4u);
    // The third verse is complete down to its last reference, so the cancel cost nothing that came
    // before book 2.
    EXPECT_TRUE(r[2].endsWith("1Kor15,3.4;"));
}

} // namespace
