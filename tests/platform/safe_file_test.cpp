// Replacing a file's content: the old file stays whole until the new one is
// on disk, and a refused write says which file and why.
#include "platform/safe_file.h"
#include "platform/settings_store.h"
#include "tests/support/faulty_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace platform;
using faultyfolder::Fault;

namespace safefiletest {

// The marker keeps a file that cannot be opened apart from one that is empty, which would
// otherwise look the same.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE leaves just this helper, and only a function returning void may use it. The bytes
// are flushed when the file object goes out of scope, so the content is in place once the call
// returns.
void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace safefiletest

using namespace safefiletest;

TEST(SafeFile, ReplacesTheContentAndKeepsTheRights)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("liste.txt");
    writePlain(file, "alt");
    // 0640 differs from the usual 0644 of a new file, so finding it afterwards shows that the
    // rights were carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    bool created = false;
    bool backupSeenOld = false;
    ReplaceFileOptions options;
    options.created = &created;
    // Reads the file from inside the callback, which proves that the old content is still in place
    // at that moment; a backup could be taken here. The options refer to local variables, which
    // must outlive the call.
    options.beforeReplace = [&] { backupSeenOld = contentOf(file) == "alt"; };
    // Zero means success; failures come back as an errno value.
    EXPECT_EQ(replaceFileContent(file, "neu", options), 0);
    EXPECT_TRUE(created);
    EXPECT_TRUE(backupSeenOld);
    EXPECT_EQ(contentOf(file), "neu");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"liste.txt"});

    ReplaceFileOptions privat;
    // Asks for explicit rights on a file that does not exist yet, where there are no old rights to
    // keep.
    privat.mode = 0600;
    EXPECT_EQ(replaceFileContent(dir.filePath("neu.json"), "{}", privat), 0);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("neu.json")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(SafeFile, ALinkIsFollowedToItsFile)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("echt.ini");
    writePlain(real, "alt");
    ASSERT_TRUE(QFile::link(real, dir.filePath("verweis.ini")));
    // The content must reach the file behind the link. A plain rename onto the link's own name
    // would replace the link and leave echt.ini with its old text.
    EXPECT_EQ(replaceFileContent(dir.filePath("verweis.ini"), "neu"), 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("verweis.ini")).isSymLink());
    EXPECT_EQ(contentOf(real), "neu");
}

TEST(SafeFile, AMissingFolderIsReportedAsSuch)
{
    QTemporaryDir dir;
    // Starts as true so that false afterwards can only come from the call, which must set the flag
    // on failure too.
    bool created = true;
    ReplaceFileOptions options;
    options.created = &created;
    // The parent folder is not made on the way; makeFolders is the separate step for that.
    EXPECT_EQ(replaceFileContent(dir.filePath("fehlt/x.txt"), "x", options), ENOENT);
    EXPECT_FALSE(created);
    EXPECT_EQ(makeFolders(dir.filePath("a/b/c")), 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b/c")).isDir());
    // A plain file in the middle of the path makes the folder creation stop with ENOTDIR.
    writePlain(dir.filePath("datei"), "x");
    EXPECT_EQ(makeFolders(dir.filePath("datei/unter")), ENOTDIR);
}

TEST(SafeFile, ReasonsInTheSystemsTerms)
{
    EXPECT_EQ(systemErrorText(ENOSPC), "Der Datenträger ist voll (kein Speicherplatz mehr frei)");
    EXPECT_EQ(systemErrorText(EACCES), "Keine Berechtigung");
    EXPECT_EQ(systemErrorText(EROFS), "Der Datenträger ist schreibgeschützt");
    EXPECT_EQ(fileErrorText("/a/b.txt", EFBIG), "/a/b.txt: Die Datei ist zu groß");
    // Others in the system's words, with the number.
    EXPECT_TRUE(systemErrorText(ENETDOWN).endsWith(" (" + QString::number(ENETDOWN) + ")"));
    // On Linux ENETDOWN is 100, so the suffix " (100)" has 6 characters; a longer text proves that
    // words stand before the number.
    EXPECT_GT(systemErrorText(ENETDOWN).size(), 6);
}

// One disk fault, the errno expected from replaceFileContent, and a fragment expected in the
// settings store's message. The same fault must show up through both.
struct RefusedWrite {
    Fault fault;
    int errnum;
    const char *reason;
};

class SafeFileOnAFaultyDisk : public ::testing::TestWithParam<RefusedWrite> {};

TEST_P(SafeFileOnAFaultyDisk, OldFileStaysAndTheReasonIsGiven)
{
    const RefusedWrite c = GetParam();
    // The first callback lays down the old file, the second works under the fault. Its outcome
    // travels back as a single string, so four results are joined with a bar: errno, content, file
    // names and store message.
    const std::string got = faultyfolder::inFaultyFolder(
        c.fault, [](const QString &folder) { writePlain(folder + "/vesk.ini", "[alt]\r\n"); },
        [](const QString &folder) {
            const int err = replaceFileContent(folder + "/vesk.ini", QByteArray(20000, 'n'));
            // Listed before the store tries to write, so registry.json can have no part in the
            // result.
            const QString left = QDir(folder).entryList(QDir::Files).join(',');
            SettingsStore store(folder + "/registry.json");
            const bool stored = store.writeString("Software/Korvane/Tavro", "Name", "x");
            return std::to_string(err) + "|" + contentOf(folder + "/vesk.ini").toStdString() + "|"
                   + left.toStdString() + "|"
                   + (stored ? "stored" : store.lastWriteError().toStdString());
        });
    // A search from position 0 works as a prefix test. A fault that could not be set up ends the
    // test here, before the text is taken for results.
    ASSERT_EQ(got.rfind("set-up failed", 0), std::string::npos) << got;
    const QStringList parts = QString::fromStdString(got).split('|');
    ASSERT_EQ(parts.size(), 4) << got;
    EXPECT_EQ(parts[0].toInt(), c.errnum);
    EXPECT_EQ(parts[1], "[alt]\r\n");
    EXPECT_EQ(parts[2], "vesk.ini") << "nothing of the new file is left";
    // Had the store's write gone through, this part would read "stored" and fail both checks.
    EXPECT_TRUE(parts[3].contains("registry.json")) << got;
    EXPECT_TRUE(parts[3].contains(QString::fromUtf8(c.reason))) << got;
}

INSTANTIATE_TEST_SUITE_P(
    SafeFile, SafeFileOnAFaultyDisk,
    ::testing::Values(RefusedWrite{Fault::DiskFull, ENOSPC, "Der Datenträger ist voll"},
                      RefusedWrite{Fault::ReadOnly, EROFS, "schreibgeschützt"},
                      RefusedWrite{Fault::NoPermission, EACCES, "Keine Berechtigung"}));
