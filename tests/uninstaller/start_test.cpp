/*
 * Covers what happens around the uninstaller's start: reading its arguments, finding the settings
 * file and logging the folders, and finding and ending a process. The folder tests only build a
 * TDeinstaller, since its constructor already does this work and leaves the result in GlobalState.
 * The process search runs on an imitation of the proc folder, while ending a process is tried on a
 * real child.
 */
#include "installation_fixture.h"

#include "core/program_state.h"
#include "core/step_log.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"
#include "uninstaller/deinstaller.h"
#include "uninstaller/start_parameters.h"

#include <QFile>
#include <QProcess>

namespace {

TEST(StartParameters, CallAndX)
{
    // The destination follows "/call" as the next argument or after an equals sign, and quotes are
    // dropped even when only the closing one is there. "/call" with nothing after it gives no
    // destination, and upper-case "X" and "/CALL" set neither flag.
    struct Case {
        QStringList args;
        bool isX, hasDestination;
        QString destination;
    } cases[] = {
        {{"Deinstall", "/call", "\"/home/u/Tavro Neu\""}, false, true, "/home/u/Tavro Neu"},
        {{"Deinstall", "/call=\"/opt/tavro\"", "x"}, true, true, "/opt/tavro"},
        {{"Deinstall", "/call=/opt/a\""}, false, true, "/opt/a"},
        {{"Deinstall", "X", "/CALL", "y"}, false, false, ""},
        {{"Deinstall", "/call"}, false, false, ""},
        {{"Deinstall"}, false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TProgPar p(c.args);
        EXPECT_EQ(p.Exe(), "Deinstall");
        EXPECT_EQ(p.IsX(), c.isX);
        EXPECT_EQ(p.HasDestination(), c.hasDestination);
        EXPECT_EQ(p.Destination(), c.destination);
    }
}

class FolderLog : public Installation {};

// The log is Latin-1 with CR LF line ends; split at a bare line feed, each line would keep a CR
// and no comparison of line ends would match.
QStringList logLines()
{
    QFile f(LogFileName());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << LogFileName().toStdString();
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

// Compares only the end of a line, whatever the log puts before the text.
bool holdsLine(const QStringList &lines, const QString &text)
{
    for (const QString &l : lines)
        if (l.endsWith(text))
            return true;
    return false;
}

TEST_F(FolderLog, TheFolderTableIsLoggedWithARedirectedSettingsFile)
{
    testApplication();
    SetLogFolder(path("log"));
    StartLog();
    ASSERT_FALSE(LogFileName().isEmpty());
    // The settings beside the program name another folder, and the file there supplies the values.
    // The log must show both the switch and the file finally used.
    writeFile(prog + "/vesk.ini", "[Ini]\nIniverz=" + QFile::encodeName(path("elsewhere")) + "\n");
    writeFile(path("elsewhere/vesk.ini"), "[Oem]\nSymbolDesktop=Anders\n");
    {
        TDeinstaller d(std::make_shared<RecordingOps>(), prog);
        EXPECT_EQ(GlobalState.Oem.SymbolDesktop, "Anders");
    }
    const QStringList lines = logLines();
    EXPECT_TRUE(holdsLine(lines, "ExeVerz:=" + prog)) << lines.join('\n').toStdString();
    EXPECT_TRUE(holdsLine(lines, "Neue IniDatei:=" + path("elsewhere/vesk.ini")));
    EXPECT_TRUE(holdsLine(lines, "IniDatei:=" + path("elsewhere/vesk.ini")));
    // The log folder is global and lies in this test's temporary tree, so it is taken back before
    // the tree goes.
    SetLogFolder(QString());
}

TEST_F(FolderLog, WithoutSettingsBesideTheProgramThePerUserFolderServes)
{
    testApplication();
    QFile::remove(prog + "/vesk.ini");
    writeFile(A() + "vesk.ini", "[Oem]\nSymbolname=Eigen\n");
    TDeinstaller d(std::make_shared<RecordingOps>(), prog);
    EXPECT_TRUE(GlobalState.UseAppData);
    EXPECT_EQ(GlobalState.F->Get_V(vt2Ini), appData);
    EXPECT_EQ(GlobalState.Oem.SymbolName, "Eigen");
}

class Processes : public Installation {};

TEST_F(Processes, TheLastProcessOfTheUserWhoseProgramNameHoldsTheText)
{
    const QString proc = path("proc");
    // Imitates one entry of the proc folder: a directory named by the id with a link "exe". The
    // link's target need not exist.
    auto process = [&](const char *id, const QString &exe) {
        QDir().mkpath(proc + "/" + id);
        ASSERT_TRUE(QFile::link(exe, proc + "/" + id + "/exe"));
    };
    process("7", "/opt/tavro/veskmain");
    process("120", "/opt/tavro/veskmain (deleted)");
    process("31", "/usr/bin/bash");
    process("95", "/opt/tavro/Veskmain");
    QDir().mkpath(proc + "/self");
    // Process 120 wins over 7, so ids are compared as numbers; as text "7" would be the later one.
    // The " (deleted)" that Linux appends once the program file is gone does not count as part of
    // the name.
    EXPECT_EQ(FindProcessIdByExeName("veskmain", proc), 120);
    EXPECT_EQ(FindProcessIdByExeName("bash", proc), 31);
    EXPECT_EQ(FindProcessIdByExeName("Veskmain", proc), 95);
    EXPECT_EQ(FindProcessIdByExeName("norvex", proc), 0);
    EXPECT_EQ(FindProcessIdByExeName("veskmain", path("nothing")), 0);
}

TEST(KillProcessTest, EndsAProcessThatIgnoresNothing)
{
    testApplication();
    QProcess p;
    p.start("sleep", {"60"});
    // Before the process has started its id is 0.
    ASSERT_TRUE(p.waitForStarted(10000));
    KillProcess(p.processId());
    EXPECT_TRUE(waitUntil([&] { return p.state() == QProcess::NotRunning; }));
}

} // namespace
