/*
 * Checks the step log, which writes timed lines to a file named after the program and the moment
 * its run began. Logging is off until a folder is set, and failures to write never reach the
 * caller. The tests replace the clock by a variable they move by hand, so file names and time
 * differences are exact. Folder and clock are global, so the fixture resets both after each test.
 */
#include "core/step_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    // An empty file gives an empty array, so a missing one needs the different "<missing>" to be
    // told apart in a failed comparison.
    return f.readAll();
}

QString programName()
{
    // Asks Linux for the running executable, so the expected log name holds even if the test
    // binary is renamed.
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).fileName();
}

class StepLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed locale keeps the results independent of the settings of the machine.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        now = QDateTime(QDate(2024, 3, 1), QTime(8, 15, 2, 517));
        // Also begins a new run: the file name is taken from this moment, so now has to be set
        // before.
        setStepLogClock([this] { return now; });
    }
    void TearDown() override
    {
        SetLogFolder({});
        // The clock refers to this fixture and must be gone before the fixture is destroyed.
        setStepLogClock({});
        QLocale::setDefault(QLocale::c());
    }
    QDateTime now;
    QTemporaryDir tmp;
};

} // namespace

TEST_F(StepLog, OffUntilAFolderIsSet)
{
    EXPECT_EQ(LogFileName(), "");
    LogText("nichts");
    StartLog();
    EXPECT_EQ(LogFileName(), "");
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

TEST_F(StepLog, FileNameAndLines)
{
    const QString folder = tmp.path() + "/ini/neu";
    // The trailing slash must not lead to a double one in the file name.
    SetLogFolder(folder + "/");
    const QString name = folder + "/" + programName() + "_2024.03.01_08.15.02_517.log";
    EXPECT_EQ(LogFileName(), name);

    // StartLog creates the folders, proves the file can be written and
    // removes it again.
    StartLog();
    EXPECT_EQ(LogFileName(), name);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(name));

    // The name keeps the start time 08:15:02.517 although the clock moves on, so all lines of a
    // run go into one file.
    now = QDateTime(QDate(2024, 3, 1), QTime(8, 15, 10, 0));
    LogText(QString::fromUtf8("Sprache geladen: ä"));
    now = now.addMSecs(300);
    LogTextA("Aktion \xE4");
    now = QDateTime(QDate(2024, 3, 1), QTime(8, 16, 0, 59)); // next minute
    LogText("Minute");
    now = QDateTime(QDate(2024, 3, 1), QTime(8, 16, 10, 999));
    LogText("");

    // The number after "_" is the distance to an earlier line in hundredths of a second, counted
    // within the minute. It starts from 0, so 10.00 s gives 1000, and 10.30 s gives 30. At 00.05 s
    // the difference would be negative, so 0000 is written and 1030 stays the base: 1099 - 1030 =
    // 69. Milliseconds are cut, not rounded.
    EXPECT_EQ(readBytes(name), QByteArray("StartLog 01.03.24 08:15:10\r\n"
                                          "08:15:10.00_1000 Sprache geladen: \xE4\r\n"
                                          "08:15:10.30_0030 Aktion \xE4\r\n"
                                          "08:16:00.05_0000 Minute\r\n"
                                          "08:16:10.99_0069 \r\n"));
}

TEST_F(StepLog, EachRunHasItsOwnFile)
{
    SetLogFolder(tmp.path());
    const QString first = LogFileName();
    now = now.addSecs(1);
    setStepLogClock([this] { return now; }); // as at the next program start
    EXPECT_NE(LogFileName(), first);
    EXPECT_TRUE(LogFileName().endsWith("_2024.03.01_08.15.03_517.log"));
}

TEST_F(StepLog, UnwritableFolderSwitchesLoggingOff)
{
    // A plain file where a folder is needed makes the creation fail even for root, whom missing
    // write permission would not stop.
    QFile blocker(tmp.path() + "/datei");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetLogFolder(tmp.path() + "/datei/log");
    StartLog();
    // After the failed StartLog the log counts as switched off, so the next LogText does not try
    // again.
    EXPECT_EQ(LogFileName(), "");
    LogText("verloren");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"datei"}));
}

TEST_F(StepLog, WriteFailuresAreSwallowed)
{
    // Logging on without StartLog, and the folder vanishes: lines are dropped
    // silently and the time count still moves on.
    SetLogFolder(tmp.path() + "/weg");
    now = QDateTime(QDate(2024, 3, 1), QTime(8, 15, 20, 0));
    LogText("geht verloren");
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/weg"));
    now = now.addMSecs(120);
    LogText("da");
    // 12 hundredths since 20.00 s: the lost line has moved the base, otherwise the count would be
    // 2012.
    EXPECT_TRUE(readBytes(LogFileName()).endsWith("08:15:20.12_0012 da\r\n"));
}
