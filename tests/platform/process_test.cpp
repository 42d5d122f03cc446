/*
 * Starts real programs and hands targets to the desktop opener, then judges both by the traces
 * they leave. A small shell script records the arguments it receives in a file below a temporary
 * folder, and the tests compare that file's text, so a split, expanded or lost argument shows up
 * as different content. Blocking runs give back a result that can be checked at once, while
 * detached starts need a wait until their files appear. Command-line splitting and URL recognition
 * are plain functions and are tested with literal inputs.
 */
#include "platform/desktop.h"
#include "platform/process.h"
#include "tests/support/event_waits.h"
#include "tests/support/recording_opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A file that cannot be opened reads as empty text, so a missing recording shows up as a failed
// comparison.
QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A small script that writes its arguments, one per line, into the file
// named by its first argument.
QString makeRecorder(const QString &folder, const QString &name = "recorder.sh")
{
    const QString path = folder + '/' + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The shift drops the output path, so the file holds the remaining arguments alone. Writing to
    // a .tmp name and moving it afterwards makes the final name appear with its content complete;
    // the detached test polls for that name and relies on this.
    f.write("#!/bin/sh\nout=\"$1\"; shift\nprintf '%s\\n' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" "
            "\"$out\"\n");
    // Closing flushes the buffered script text, which has to be in the file before a shell reads
    // it.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(Process, RunAndWaitGivesTheExitCode)
{
    const ProcessResult r = runProcess("sh", {"-c", "exit 7"});
    EXPECT_TRUE(r.started);
    // A non-zero exit code still counts as finished; the flag tells that the program ended by
    // itself, not that it succeeded.
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 7);

    const ProcessResult ok = runProcess("true", {});
    EXPECT_TRUE(ok.finished);
    EXPECT_EQ(ok.exitCode, 0);
}

TEST(Process, ArgumentsArriveLiterally)
{
    QTemporaryDir tmp;
    const QString recorder = makeRecorder(tmp.path());
    const QString out = tmp.path() + "/args.txt";
    // A shell would alter these: split at the space, run the touch command, cut at the semicolon
    // and pipe, strip the quotes and expand the star. The file named in the touch command would
    // betray such an evaluation.
    const QStringList args = {"two words", "$(touch " + tmp.path() + "/pwned)", "a;b|c", "\"q\"",
                              "*"};
    const ProcessResult r = runProcess(recorder, QStringList{out} + args);
    ASSERT_TRUE(r.finished) << r.errorText.toStdString();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(readAll(out), args.join('\n') + '\n');
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/pwned"));
}

TEST(Process, ProgramPathIsFoundIgnoringCase)
{
    QTemporaryDir tmp;
    const QString recorder = makeRecorder(tmp.path(), "Recorder.SH");
    const QString out = tmp.path() + "/args.txt";
    // The request differs from the file on disk in two ways, a backslash as separator and the
    // letter case of the name, and both must be resolved for the run to succeed.
    const ProcessResult r = runProcess(tmp.path() + "\\recorder.sh", {out, "x"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(readAll(out), "x\n");
}

TEST(Process, MissingProgramIsNotStarted)
{
    const ProcessResult r = runProcess("/nonexistent/program", {});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.errorText.isEmpty());
    EXPECT_FALSE(startProcess("/nonexistent/program", {}));
    EXPECT_FALSE(startProcess("", {}));
}

TEST(Process, TimeoutKillsAHungProgram)
{
    // The limit runs out long before the 30 seconds of sleep. Started with finished false is how a
    // caller tells a hung program from one that could not be started.
    const ProcessResult r = runProcess("sleep", {"30"}, 200);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
}

TEST(Process, DetachedStartAndRunasVerb)
{
    QTemporaryDir tmp;
    const QString recorder = makeRecorder(tmp.path());
    const QString out = tmp.path() + "/detached.txt";
    int64_t pid = 0;
    ASSERT_TRUE(startProcess(recorder, {out, "eins"}, {}, &pid));
    EXPECT_GT(pid, 0);
    // "runas" starts the program normally.
    const QString out2 = tmp.path() + "/runas.txt";
    ASSERT_TRUE(startWithVerb("runas", recorder, {out2, "zwei"}));
    // A verb that is not supported is refused instead of being treated as a plain start.
    EXPECT_FALSE(startWithVerb("print", recorder, {out2}));

    // Wait for the detached children by polling the files they write last.
    waitUntil([&] { return QFileInfo::exists(out) && QFileInfo::exists(out2); });
    EXPECT_EQ(readAll(out), "eins\n");
    EXPECT_EQ(readAll(out2), "zwei\n");
}

TEST(Process, SplitCommandLine)
{
    struct Row {
        const char *line;
        QStringList parts;
    } rows[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  \"C:\\Program Files\\x.exe\"  /e,/root,c:\\x ",
         {"C:\\Program Files\\x.exe", "/e,/root,c:\\x"}},
        {"p \"two words\" three", {"p", "two words", "three"}},
        {"p a\\\"b", {"p", "a\"b"}},
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},
        {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"p \"\"", {"p", ""}},
        {"p c:\\dir\\", {"p", "c:\\dir\\"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(r.line)), r.parts) << r.line;
}

TEST(Desktop, OpenerGetsTheTargetAsOneArgument)
{
    QTemporaryDir tmp;
    const TOeffnerAufzeichnung oeffner(tmp.path(), TOeffnerAufzeichnung::Art::Ganz);

    ASSERT_TRUE(openWithDesktop("https://example.org/a b?x=1;y"));
    EXPECT_EQ(oeffner.Naechstes(), "https://example.org/a b?x=1;y\n");

    // The working directory belongs to the whole process and relative targets are resolved against
    // it, so the old one is kept and put back.
    const QString old = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    QFile doc(tmp.path() + "/-Notiz.txt");
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    // A relative name is made absolute, so it is never taken as an option.
    ASSERT_TRUE(openWithDesktop("-notiz.TXT"));
    // The request was written -notiz.TXT, yet the opener receives the spelling found on disk.
    EXPECT_EQ(oeffner.Naechstes(), (tmp.path() + "/-Notiz.txt\n").toUtf8());
    QDir::setCurrent(old);

    // The backslashes become slashes and the trailing one is dropped. The folder sub was not
    // created here, and the call still succeeds.
    ASSERT_TRUE(openFolder(tmp.path() + "\\sub\\"));
    EXPECT_EQ(oeffner.Naechstes(), (tmp.path() + "/sub\n").toUtf8());

    // An empty opener brings back the default, so later tests do not go through the recorder.
    setDesktopOpener({});
    EXPECT_EQ(desktopOpener(), "xdg-open");
    EXPECT_FALSE(openWithDesktop(""));
}

TEST(Desktop, LooksLikeUrl)
{
    EXPECT_TRUE(looksLikeUrl("http://x"));
    EXPECT_TRUE(looksLikeUrl("mailto:a@b"));
    // A single letter before the colon is a drive, not a scheme. The next two show that a leading
    // slash or dash rules out a scheme as well.
    EXPECT_FALSE(looksLikeUrl("C:\\x"));
    EXPECT_FALSE(looksLikeUrl("/home/x:y"));
    EXPECT_FALSE(looksLikeUrl("-x:y"));
    EXPECT_FALSE(looksLikeUrl("datei.txt"));
}
