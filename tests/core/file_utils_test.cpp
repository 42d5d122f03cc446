/*
 * Checks the file helpers against real files in temporary folders: writing and atomic copying,
 * sizes and dates, folder search, version texts, environment expansion, INI values and starting
 * programs. Many cases pin down behaviour carried over from Windows, such as names that ignore
 * case, backslashes as separators, packed file dates and result codes above 32 for success. The
 * small helpers on top write, read and date the test files, and FailingDevice simulates a source
 * that breaks off. Tests that change the environment or the current folder put it back, because
 * both belong to the whole process.
 */
#include "core/file_utils.h"

#include "platform/desktop.h"
#include "platform/process.h"
#include "tests/support/event_waits.h"
#include "tests/support/recording_opener.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // The marker text keeps a missing file apart from an empty one, which gives "".
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // A failed ASSERT leaves only this helper, not the calling test. The data reaches the disk
    // when f is closed at the end of the function.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

void setTime(const QString &path, const QDateTime &t)
{
    QFile f(path);
    // ReadWrite keeps the content, whereas WriteOnly would empty the file. Call this after
    // writing, since a later write sets a new modification time.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// Cuts the root and the slash after it from each path, so each path must begin with root, and root
// must not end in a slash.
QStringList relative(const QString &root, const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        out << p.mid(root.size() + 1);
    return out;
}

// A source that delivers some bytes and then fails, like a medium with a
// damaged sector.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 goodBytes) : good(goodBytes) { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Once the good bytes are used up, -1 reports an error, while 0 would only mean that no
        // data came. With good = 10 and maxSize = 4 the calls return 4, 4, 2 and then -1.
        if (good <= 0)
            return -1;
        const qint64 n = std::min(good, maxSize);
        std::fill(data, data + n, 'x');
        good -= n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 good;
};

} // namespace

TEST(FileUtils, WriteStringToFile)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + "/a.txt";
    ASSERT_TRUE(WriteStringToFile(f, QString::fromUtf8("Grüße „x“")));
    // The text is stored as Windows-1252, one byte per character, with 0x84 and 0x93 for the
    // quotes. The literal is split because the "e" would otherwise be read as another hex digit of
    // \xDF.
    EXPECT_EQ(readBytes(f), QByteArray("Gr\xFC\xDF"
                                       "e \x84x\x93"));
    // An empty text leaves the file untouched.
    EXPECT_TRUE(WriteStringToFile(f, ""));
    EXPECT_EQ(readBytes(f), QByteArray("Gr\xFC\xDF"
                                       "e \x84x\x93"));
    EXPECT_TRUE(WriteStringToFile(tmp.path() + "/never.txt", ""));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/never.txt"));
    // Replaced as a whole, no line end added.
    ASSERT_TRUE(WriteStringToFile(f, "b"));
    EXPECT_EQ(readBytes(f), "b");
    // The parent is a file, so the target can't be created.
    EXPECT_FALSE(WriteStringToFile(f + "/below-a-file", "x"));

    ASSERT_TRUE(WriteBufferToFile(f, "\0\1\2", 3));
    EXPECT_EQ(readBytes(f), QByteArray("\0\1\2", 3));
    // Unlike an empty text, an empty buffer does empty the file.
    ASSERT_TRUE(WriteBufferToFile(f, nullptr, 0));
    EXPECT_EQ(readBytes(f), "");
}

TEST(FileUtils, FileAgeAndSize)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + "/Daten.BIN";
    EXPECT_EQ(GetFileAge(f), -1);
    // FileSizeOf tells a missing file (-1) from an empty one; FileSizeOrZero gives up that
    // difference.
    EXPECT_EQ(FileSizeOf(f), -1);
    EXPECT_EQ(FileSizeOrZero(f), 0);
    writeBytes(f, "12345");
    // 2024 is packed as 2024 - 1980 = 44 and the 2 seconds as 1. An odd second could not be
    // represented exactly.
    setTime(f, QDateTime(QDate(2024, 3, 1), QTime(8, 15, 2)));
    // Packed: year-1980, month, day | hour, minute, seconds / 2.
    EXPECT_EQ(uint32_t(GetFileAge(f)),
              (44u << 25 | 3u << 21 | 1u << 16 | 8u << 11 | 15u << 5 | 1u));
    // The file on disk is "Daten.BIN": the lookup ignores case, and a mask is accepted in place of
    // a name.
    EXPECT_EQ(FileSizeOf(tmp.path() + "/daten.bin"), 5);
    EXPECT_EQ(FileSizeOf(tmp.path() + "/*.bin"), 5);
    EXPECT_EQ(FileSizeOrZero(tmp.path() + "/*.nix"), 0);
}

TEST(FileUtils, NewestFileDate)
{
    QTemporaryDir tmp;
    const QString r = tmp.path();
    ASSERT_TRUE(QDir(r).mkpath("sub/tief"));
    ASSERT_TRUE(QDir(r).mkpath(".versteckt"));
    const QDateTime older(QDate(2020, 1, 1), QTime(12, 0));
    const QDateTime newer(QDate(2021, 6, 1), QTime(12, 0));
    const QDateTime newest(QDate(2022, 6, 1), QTime(12, 0));
    writeBytes(r + "/a.txt", "a");
    writeBytes(r + "/b1.dat", "b");
    writeBytes(r + "/sub/tief/b2.DAT", "b");
    writeBytes(r + "/.versteckt/b3.dat", "b");
    setTime(r + "/a.txt", older);
    setTime(r + "/b1.dat", newer);
    setTime(r + "/sub/tief/b2.DAT", newest);
    // By far the latest date, so the recursive search would return 2030 if it entered the hidden
    // folder.
    setTime(r + "/.versteckt/b3.dat", QDateTime(QDate(2030, 1, 1), QTime(0, 0)));

    // Masks are separated by "|", and blanks around it don't count. Without recursion b2.DAT in
    // sub/tief is not seen, so the 2021 date wins.
    EXPECT_DOUBLE_EQ(NewestFileDate(r + "/a.txt | " + r + "/b*.dat", false), dateTimeToDays(newer));
    EXPECT_DOUBLE_EQ(NewestFileDate(r + "/a.txt", false), dateTimeToDays(older));
    // Recursive: the subfolders with the same name part, but not ".versteckt".
    EXPECT_DOUBLE_EQ(NewestFileDate(r + "/a.txt|" + r + "/b*.dat", true), dateTimeToDays(newest));
    // A mask without wildcards does not recurse.
    EXPECT_DOUBLE_EQ(NewestFileDateOfMask(r + "/b1.dat", true), dateTimeToDays(newer));
    EXPECT_DOUBLE_EQ(NewestFileDate(r + "/x*.nix|" + r + "/y.z", true), kNoFileDate);
    EXPECT_DOUBLE_EQ(NewestFileDate("", false), kNoFileDate);
    // For a single mask without a match the result is 0, whereas NewestFileDate gives kNoFileDate
    // for the whole list.
    EXPECT_DOUBLE_EQ(NewestFileDateOfMask(r + "/x*.nix", false), 0);
}

TEST(FileUtils, DaysSince1899)
{
    EXPECT_DOUBLE_EQ(dateTimeToDays(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0);
    // 1 January 2000 is day 36526 counted from 30 December 1899, and 18:00 is three quarters of a
    // day.
    EXPECT_DOUBLE_EQ(dateTimeToDays(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
    EXPECT_EQ(daysToDateTime(36526.75), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
}

TEST(FileUtils, ForceDirectoryAndIsDirectory)
{
    QTemporaryDir tmp;
    // An empty path counts as success because there is nothing to create, yet IsDirectory("") is
    // false.
    EXPECT_TRUE(ForceDirectory(""));
    EXPECT_TRUE(ForceDirectory("/"));
    EXPECT_TRUE(ForceDirectory(tmp.path()));
    ASSERT_TRUE(ForceDirectory(tmp.path() + "/a/b/c/"));
    EXPECT_TRUE(IsDirectory(tmp.path() + "/a"));
    EXPECT_TRUE(IsDirectory(tmp.path() + "/a/b/c"));
    // Backslashes separate folders here as well; the next check finds x/y as two nested folders.
    ASSERT_TRUE(ForceDirectory(tmp.path() + "\\x\\y"));
    EXPECT_TRUE(IsDirectory(tmp.path() + "/x/y"));
    writeBytes(tmp.path() + "/datei", "x");
    EXPECT_FALSE(ForceDirectory(tmp.path() + "/datei/unter"));
    EXPECT_FALSE(IsDirectory(tmp.path() + "/datei"));
    EXPECT_FALSE(IsDirectory(""));

    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    EXPECT_TRUE(ForceDirectory("rel/ativ"));
    EXPECT_TRUE(IsDirectory(tmp.path() + "/rel/ativ"));
    // The current folder belongs to the process, and tmp is deleted at the end of the test, so the
    // old folder has to be set again first.
    QDir::setCurrent(old);
}

TEST(FileUtils, FindFilesRecursiveListsFilesOnlyDepthFirst)
{
    QTemporaryDir tmp;
    const QString r = tmp.path();
    ASSERT_TRUE(QDir(r).mkpath("B/Treffer.txt")); // a folder whose name matches
    ASSERT_TRUE(QDir(r).mkpath("a/z"));
    ASSERT_TRUE(QDir(r).mkpath(".git"));
    writeBytes(r + "/zwei.TXT", "");
    writeBytes(r + "/eins.txt", "");
    writeBytes(r + "/a/drei.txt", "");
    writeBytes(r + "/a/z/vier.txt", "");
    writeBytes(r + "/B/fuenf.txt", "");
    writeBytes(r + "/B/andere.dat", "");
    writeBytes(r + "/.git/sechs.txt", "");
    // A link back up the tree is followed once, never in a loop.
    ASSERT_TRUE(QFile::link(r, r + "/a/z/zurueck"));

    QStringList list;
    FindFilesRecursive(r, "*.txt", list);
    // The files of a folder come before those of its subfolders, and names are sorted ignoring
    // case, so "a" precedes "B". The hidden ".git" is skipped, and the link zurueck adds no second
    // copy of a file.
    EXPECT_EQ(relative(r, list),
              QStringList({"eins.txt", "zwei.TXT", "a/drei.txt", "a/z/vier.txt", "B/fuenf.txt"}));

    // The folder is found ignoring case; the folder named like a match is
    // searched but not listed.
    const IFileNameList l2 = FindFilesRecursiveList(r + "/b", "*.*");
    ASSERT_TRUE(l2);
    // The paths carry the spelling on disk, "B", not the "b" that was asked for.
    EXPECT_EQ(relative(r, *l2), QStringList({"B/andere.dat", "B/fuenf.txt"}));

    QStringList none;
    FindFilesRecursive(r + "/fehlt", "*", none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(FileUtils, ListFolderEntries)
{
    QTemporaryDir tmp;
    const QString r = tmp.path();
    ASSERT_TRUE(QDir(r).mkpath("Ordner"));
    writeBytes(r + "/datei.txt", "");
    writeBytes(r + "/.versteckt", "");
    QStringList names;
    // Files and folders both count, names beginning with a dot do not. With nullptr in place of
    // the list only the count is returned.
    EXPECT_EQ(ListFolderEntries(r, &names), 2);
    EXPECT_EQ(names, QStringList({"datei.txt", "Ordner"}));
    EXPECT_EQ(ListFolderEntries(r, nullptr), 2);
    EXPECT_EQ(ListFolderEntries(r + "/fehlt", nullptr), 0);
    EXPECT_FALSE(DrivePresent(u'C'));
}

TEST(FileUtils, CopyReplacesTheTargetOnlyWhenComplete)
{
    QTemporaryDir tmp;
    const QString src = tmp.path() + "/quelle.bin";
    const QString dst = tmp.path() + "/ziel.bin";
    // The odd 17 bytes make the last block a partial one, and the changing byte values expose
    // missing or misplaced data that zeros would hide.
    QByteArray data(100 * 1024 + 17, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    writeBytes(src, data);
    const QDateTime stamp(QDate(2019, 5, 4), QTime(3, 2, 1));
    setTime(src, stamp);
    writeBytes(dst, "alt");

    ASSERT_EQ(copyFileAtomically(src, dst), CopyResult::Ok);
    EXPECT_EQ(readBytes(dst), data);
    EXPECT_EQ(QFileInfo(dst).lastModified(), stamp);

    // Error paths: the old target stays, no temporary file is left behind.
    writeBytes(dst, "alt");
    EXPECT_EQ(copyFileAtomically(tmp.path() + "/fehlt", dst), CopyResult::SourceOpenFailed);
    // A folder as the source is reported like a missing file.
    EXPECT_EQ(copyFileAtomically(tmp.path(), dst), CopyResult::SourceOpenFailed);
    EXPECT_EQ(copyFileAtomically(src, tmp.path() + "/quelle.bin/unter"),
              CopyResult::TargetOpenFailed);
    EXPECT_EQ(copyFileAtomically(src, ""), CopyResult::TargetOpenFailed);
    // The device delivers 40 KiB before it fails, so the copy has already begun when the error
    // comes. The old target must survive even then.
    FailingDevice broken(40 * 1024);
    EXPECT_EQ(copyDeviceAtomically(broken, dst), CopyResult::ReadFailed);
    EXPECT_EQ(readBytes(dst), "alt");
    // A leftover temporary file with a visible name would appear here as a third entry.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"quelle.bin", "ziel.bin"}));

    // An empty source gives an empty target.
    writeBytes(src, "");
    EXPECT_EQ(copyFileAtomically(src, dst), CopyResult::Ok);
    EXPECT_EQ(readBytes(dst), "");
}

TEST(FileUtils, VersionText)
{
    // Each part is padded to at least two digits and longer parts stay whole, so 4567 is not cut.
    EXPECT_EQ(formatVersionText("8.1.2.3"), "08.01.02.03");
    EXPECT_EQ(formatVersionText("10.2.3.4567"), "10.02.03.4567");
    EXPECT_EQ(formatVersionText("11.0.7.1"), "11.00.07.01");
    EXPECT_EQ(formatVersionText("11.00.07.01"), "11.00.07.01");
    // Four parts of two digits and three dots make 11 characters.
    EXPECT_EQ(programVersionText().size(), 11);
    // The running program is one of ours; other files carry no version.
    EXPECT_EQ(FileVersionText("/proc/self/exe"), programVersionText());
    EXPECT_EQ(FileVersionText("/etc/hostname-does-not-exist"), "");
    EXPECT_EQ(FileVersionText(""), "");
    QTemporaryDir tmp;
    writeBytes(tmp.path() + "/andere.exe", "MZ");
    EXPECT_EQ(FileVersionText(tmp.path() + "/andere.exe"), "");
    // The content is the same "MZ" as in andere.exe, so it is the file name, compared ignoring
    // case, that yields the program's version.
    writeBytes(tmp.path() + "/VeskMain.exe", "MZ");
    EXPECT_EQ(FileVersionText(tmp.path() + "/veskmain.EXE"), programVersionText());
}

TEST(FileUtils, ExpandEnvStr)
{
    qputenv("VESK_T_ORDNER", "/srv/tavro");
    qputenv("VESK_T_LEER", "");
    qputenv("VESK_T_CMD", "$(touch /tmp/vesk-pwned)");
    // Makes sure the name is really unknown; a variable that is set but empty expands to nothing
    // instead.
    qunsetenv("VESK_T_FEHLT");
    struct Row {
        const char *in;
        const char *out;
    } rows[] = {
        {"%VESK_T_ORDNER%\\Daten", "/srv/tavro\\Daten"},
        {"%vesk_t_ordner%/x", "/srv/tavro/x"}, // names ignore case as on the original
        {"a%VESK_T_LEER%b", "ab"},
        {"%VESK_T_FEHLT%", "%VESK_T_FEHLT%"}, // unknown names stay
        {"%VESK_T_FEHLT%VESK_T_ORDNER%", "%VESK_T_FEHLT/srv/tavro"},
        {"100%", "100%"},
        {"%%", "%%"},
        {"$HOME/x", "$HOME/x"},                       // no other syntax
        {"%VESK_T_CMD%", "$(touch /tmp/vesk-pwned)"}, // values are not expanded again
        {"text  \t\r\n", "text"},
        {"", ""},
    };
    // In "%VESK_T_FEHLT%VESK_T_ORDNER%" the unknown name keeps only its first percent sign. The
    // second one is then free to open "%VESK_T_ORDNER%", which expands.
    for (const Row &r : rows)
        EXPECT_EQ(ExpandEnvStr(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
    EXPECT_FALSE(QFileInfo::exists("/tmp/vesk-pwned"));
    qunsetenv("VESK_T_ORDNER");
    qunsetenv("VESK_T_LEER");
    qunsetenv("VESK_T_CMD");
}

TEST(FileUtils, WindowsFolderNamesFallBackToOurFolders)
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/daten");
    // An APPDATA from outside would be used first; without it the name falls back on
    // XDG_DATA_HOME.
    qunsetenv("APPDATA");
    EXPECT_EQ(ExpandEnvStr("%APPDATA%\\Korvane"), "/daten\\Korvane");
    EXPECT_EQ(ExpandEnvStr("%TEMP%"), QDir::tempPath());
    // qgetenv returns an empty array for an unset variable, so an empty old value is restored by
    // removing the variable.
    if (old.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
}

TEST(FileUtils, StartProcessAndWait)
{
    QTemporaryDir tmp;
    const QString marker = tmp.path() + "/ran";
    // The double quotes keep the script one argument for sh -c, and the single quotes protect the
    // path inside that script. The call waits, so the marker can be read at once.
    EXPECT_EQ(StartProcessAndWait("sh -c \"echo gelaufen > '" + marker + "'\""), 0);
    EXPECT_EQ(readBytes(marker), "gelaufen\n");
    EXPECT_EQ(StartProcessAndWait("/nicht/da/programm"), -1);
    EXPECT_EQ(StartProcessAndWait(""), -1);
    EXPECT_EQ(StartProcess("/nicht/da/programm arg"), -1);
    // The command itself exists; it is refused because it is longer than kMaxCommandLine.
    EXPECT_EQ(StartProcess("true " + QString(kMaxCommandLine, u'x')), -1);
    // Follows the WinExec convention, where values above 32 mean success.
    EXPECT_LT(WinExecShow("/nicht/da/programm"), 32);

    // Started without waiting: the program writes its marker later.
    const QString marker2 = tmp.path() + "/ran2";
    // Here 0 only says that the program was started, not that it has finished.
    EXPECT_EQ(StartProcess("sh -c \"echo ok > '" + marker2 + "'\""), 0);
    EXPECT_GT(WinExecShow("true"), 32);
    EXPECT_TRUE(ShellRunAs(nullptr, "true", ""));
    // Waits for the full content, not for the file to exist, because the shell creates the file
    // before echo fills it. It also keeps tmp alive until the program has written.
    waitUntil([&] { return readBytes(marker2) == "ok\n"; });
    EXPECT_EQ(readBytes(marker2), "ok\n");
}

TEST(FileUtils, ShellOpenAndFolderView)
{
    QTemporaryDir tmp;
    // Takes the place of the desktop's opener and records its arguments, one per line, for
    // Naechstes to return.
    const TOeffnerAufzeichnung oeffner(tmp.path(), TOeffnerAufzeichnung::Art::Ganz);
    const QString opener = oeffner.Skript();

    EXPECT_GT(ShellOpen("https://example.org/", ""), 32);
    EXPECT_EQ(oeffner.Naechstes(), "https://example.org/\n");

    const QString folder = tmp.path() + "/neu/ordner";
    // A missing folder is created before it is shown, which the next line checks.
    EXPECT_TRUE(OrdnerImExplorerZeigen(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(oeffner.Naechstes(), (folder + "\n").toUtf8());

    // A program is started itself with the parameters.
    EXPECT_GT(ShellOpen(opener, "\"zwei Worte\" drei"), 32);
    // Two lines for two arguments: the quotes hold "zwei Worte" together and are then dropped.
    EXPECT_EQ(oeffner.Naechstes(), "zwei Worte\ndrei\n");

    EXPECT_FALSE(OrdnerImExplorerZeigen(""));
    EXPECT_EQ(GetWindowsDir(), "");
    EXPECT_TRUE(IsWinNT());
}

TEST(FileUtils, ReadIniValue)
{
    QTemporaryDir tmp;
    writeBytes(tmp.path() + "/Setup.INI", "[Medium]\r\nName=Tavro 11\r\n");
    // File name, section and key are all matched ignoring case, and the CR at the line end is not
    // part of the value.
    EXPECT_EQ(ReadIniValue(tmp.path() + "/setup.ini", "medium", "name", "?"), "Tavro 11");
    EXPECT_EQ(ReadIniValue(tmp.path() + "/setup.ini", "Medium", "Fehlt", "def"), "def");
    EXPECT_EQ(ReadIniValue(tmp.path() + "/gibtsnicht.ini", "Medium", "Name", "def"), "def");
}
