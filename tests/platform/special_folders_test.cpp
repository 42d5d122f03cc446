/*
 * Checks which folders are chosen for data, settings, temporary files and the instance socket, and
 * that private ones are open to their user alone. The tests steer the choice through environment
 * variables that point into temporary folders, and a guard puts the variables back at the end.
 * Folders are then prepared with particular rights, links or owners, and the chosen path and its
 * mode bits are compared exactly. A private runtime folder takes precedence over the temporary
 * folder, so tests of the latter unset or narrow that variable first.
 */
#include "platform/special_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Sets environment variables for one test and restores them afterwards.
class EnvGuard {
public:
    // The old value has to be remembered before it is overwritten.
    void set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }
    // Also runs when a failed ASSERT leaves the test early. In the tests the guard is declared
    // after the temporary folder, so the variables are restored before the folder they point to is
    // removed.
    ~EnvGuard()
    {
        for (const auto &[name, value] : saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }

private:
    // Keeps just the first value seen for a name. A test that sets XDG_DATA_HOME and later unsets
    // it calls this twice; the second call finds the entry and returns, so the test's own value
    // does not replace the original.
    void remember(const char *name)
    {
        for (const auto &s : saved)
            if (s.first == name)
                return;
        // qgetenv cannot tell an unset variable from an empty one, so that is asked separately,
        // and nullopt stands for unset.
        saved.emplace_back(QByteArray(name), qEnvironmentVariableIsSet(name)
                                                 ? std::optional<QByteArray>(qgetenv(name))
                                                 : std::nullopt);
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved;
};

// lstat looks at the name itself, so a link is not followed. The mask drops the file type and
// keeps the permission bits with setuid, setgid and sticky. A failure gives 0, which matches none
// of the modes expected here.
mode_t modeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

} // namespace

TEST(SpecialFolders, XdgBaseVariablesAndFallbacks)
{
    QTemporaryDir home;
    EnvGuard env;
    env.set("HOME", home.path().toUtf8());
    // The trailing slash must be gone from the results, otherwise the joined paths below would
    // hold a double one.
    env.set("XDG_DATA_HOME", "/data/home/");
    // The XDG base directory rules accept absolute paths only, so the setting counts as absent and
    // .config below the home folder is used.
    env.set("XDG_CONFIG_HOME", "relative/is/ignored");
    env.unset("XDG_CACHE_HOME");

    EXPECT_EQ(specialFolder(SpecialFolder::AppData), "/data/home");
    EXPECT_EQ(specialFolder(SpecialFolder::LocalAppData), "/data/home");
    EXPECT_EQ(specialFolder(SpecialFolder::Fonts), "/data/home/fonts");
    EXPECT_EQ(specialFolder(SpecialFolder::Programs), "/data/home/applications");
    EXPECT_EQ(specialFolder(SpecialFolder::Config), home.path() + "/.config");
    EXPECT_EQ(specialFolder(SpecialFolder::Cache), home.path() + "/.cache");
    EXPECT_EQ(specialFolder(SpecialFolder::Home), home.path());

    env.unset("XDG_DATA_HOME");
    EXPECT_EQ(specialFolder(SpecialFolder::AppData), home.path() + "/.local/share");
    EXPECT_EQ(specialFolder(SpecialFolder::Temp), QDir::tempPath());
}

TEST(SpecialFolders, DocumentsAndDesktopFromUserDirs)
{
    QTemporaryDir home;
    EnvGuard env;
    env.set("HOME", home.path().toUtf8());
    // With this unset, user-dirs.dirs is looked for in .config below the temporary home folder.
    env.unset("XDG_CONFIG_HOME");

    // Without user-dirs.dirs the English defaults below the home folder.
    EXPECT_EQ(specialFolder(SpecialFolder::Documents), home.path() + "/Documents");
    EXPECT_EQ(specialFolder(SpecialFolder::Desktop), home.path() + "/Desktop");

    ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
    QFile f(home.path() + "/.config/user-dirs.dirs");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# written by xdg-user-dirs-update\n"
            "XDG_DESKTOP_DIR=\"$HOME/\"\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
            "XDG_MUSIC_DIR=\"/srv/musik\"\n");
    // Closing flushes the text before it is looked up. Both folders were already queried above, so
    // the new answer for the documents shows that the file is read again.
    f.close();
    EXPECT_EQ(specialFolder(SpecialFolder::Documents), home.path() + "/Dokumente");
    // A folder set to the home folder itself counts as not set.
    EXPECT_EQ(specialFolder(SpecialFolder::Desktop), home.path() + "/Desktop");
}

TEST(SpecialFolders, PrivateFolderIsCreatedUserOnly)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/Tavro-test";
    ASSERT_TRUE(ensurePrivateFolder(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), 0700u);

    // An own folder with wider rights is narrowed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_TRUE(ensurePrivateFolder(folder));
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(SpecialFolders, PrivateFolderRefusesLinksAndFiles)
{
    QTemporaryDir tmp;
    const QString target = tmp.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(target));
    const QString link = tmp.path() + "/Tavro-link";
    ASSERT_TRUE(QFile::link(target, link));
    // The link is refused although it leads to a folder of the same user; what counts is the entry
    // under the given name, not what it points to.
    EXPECT_FALSE(ensurePrivateFolder(link));

    const QString file = tmp.path() + "/Tavro-file";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(ensurePrivateFolder(file));
    EXPECT_FALSE(ensurePrivateFolder(""));
}

TEST(SpecialFolders, PrivateTempFolderInTheTemporaryFolder)
{
    QTemporaryDir tmp;
    EnvGuard env;
    env.set("TMPDIR", tmp.path().toUtf8());
    // A private runtime folder would be preferred, so it has to be out of the way.
    env.unset("XDG_RUNTIME_DIR");
    const QString folder = privateTempFolder();
    // The effective user id in the name keeps users of a shared temporary folder apart; for id
    // 1000 it ends in /Tavro-1000.
    EXPECT_EQ(folder, tmp.path() + "/Tavro-" + QString::number(::geteuid()));
    EXPECT_EQ(modeOf(folder), 0700u);

    // A link planted under the expected name is neither followed nor used.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString target = tmp.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QFile::link(target, folder));
    const QString other = privateTempFolder();
    EXPECT_NE(other, folder);
    EXPECT_FALSE(other.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isSymLink());
    // Nothing may have been created through the link either.
    EXPECT_TRUE(QDir(target).isEmpty());
}

TEST(SpecialFolders, PrivateTempFolderInsideAPrivateRuntimeFolder)
{
    QTemporaryDir tmp;
    EnvGuard env;
    env.set("TMPDIR", tmp.path().toUtf8());
    const QString run = tmp.path() + "/run";
    ASSERT_TRUE(QDir().mkpath(run));
    // Set explicitly because the rights mkpath gives depend on the umask, and the runtime folder
    // is accepted only when it is private.
    ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), 0700), 0);
    env.set("XDG_RUNTIME_DIR", run.toUtf8());
    // No user id is needed in this name, since the runtime folder already belongs to a single
    // user.
    EXPECT_EQ(privateTempFolder(), run + "/Tavro");
    EXPECT_EQ(modeOf(run + "/Tavro"), 0700u);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/Tavro-" + QString::number(::geteuid())));

    // A runtime folder open to others is not used.
    ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), 0755), 0);
    EXPECT_EQ(privateTempFolder(), tmp.path() + "/Tavro-" + QString::number(::geteuid()));
}

// What someone else may have left under the fixed name before the program ran.
struct PlantedFolder {
    const char *what;
    // The rights the folder ends up with, which must also be found unchanged after the call.
    mode_t mode;
    bool foreign; // owned by another user (needs the rights to give it away)
};

class PlantedFixedFolder : public ::testing::TestWithParam<PlantedFolder> {};

TEST_P(PlantedFixedFolder, ChangesNothingForTheUser)
{
    const PlantedFolder p = GetParam();
    QTemporaryDir tmp;
    EnvGuard env;
    env.set("TMPDIR", tmp.path().toUtf8());
    env.unset("XDG_RUNTIME_DIR");
    env.set("XDG_CACHE_HOME", (tmp.path() + "/cache").toUtf8());
    const QString fixed = tmp.path() + "/Tavro-" + QString::number(::geteuid());
    const QByteArray fixedName = QFile::encodeName(fixed);
    // Created with full rights for the user so that the file can be put inside; the mode under
    // test follows by chmod, which the umask does not reduce.
    ASSERT_EQ(::mkdir(fixedName.constData(), 0700), 0);
    QFile planted(fixed + "/$$$1.bmp");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("planted");
    planted.close();
    ASSERT_EQ(::chmod(fixedName.constData(), p.mode), 0);
    // For the foreign rows it matters only that this id differs from the caller's.
    const uid_t owner = p.foreign ? uid_t(65534) : ::geteuid();
    if (p.foreign && ::geteuid() != 0)
        return; // only a privileged run can hand a folder to someone else
    // A group of -1 leaves the group as it is. For the rows that are not foreign, the owner stays
    // the same too.
    ASSERT_EQ(::chown(fixedName.constData(), owner, gid_t(-1)), 0);

    const QString folder = privateTempFolder();
    ASSERT_FALSE(folder.isEmpty()) << p.what;
    EXPECT_NE(folder, fixed);
    // The replacement carries the fixed name plus a further suffix, for example /Tavro-1000-
    // followed by more characters.
    EXPECT_TRUE(folder.startsWith(fixed + "-")) << folder.toStdString();
    EXPECT_EQ(modeOf(folder), 0700u);
    // Without a remembered choice, each call would make another folder, and files written by one
    // part of the program would be out of reach for the next.
    EXPECT_EQ(privateTempFolder(), folder) << "one folder for the run";
    QFile own(folder + "/probe.txt");
    EXPECT_TRUE(own.open(QIODevice::WriteOnly));

    // The planted folder is left exactly as it was.
    struct stat st;
    ASSERT_EQ(::lstat(fixedName.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, p.mode);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(QDir(fixed).entryList(QDir::Files), QStringList{"$$$1.bmp"});

    // The single-instance socket goes to a private folder of the user.
    const QString runtime = specialFolder(SpecialFolder::Runtime);
    // With no runtime folder and the fixed name taken, the socket's folder is looked for below the
    // cache folder. Its name has no extra suffix, so a second instance can work out the same path.
    EXPECT_EQ(runtime, tmp.path() + "/cache/Tavro-" + QString::number(::geteuid()));
    EXPECT_EQ(modeOf(runtime), 0700u);
    // Owner and rights are put back so that the temporary folder can be cleared when the test
    // ends.
    ASSERT_EQ(::chown(fixedName.constData(), ::geteuid(), gid_t(-1)), 0);
    ASSERT_EQ(::chmod(fixedName.constData(), 0700), 0);
}

// The first three rows have the right owner but too wide a mode. The fourth has the right mode,
// 0700, so there the owner alone must lead to the refusal.
INSTANTIATE_TEST_SUITE_P(SpecialFolders, PlantedFixedFolder,
                         ::testing::Values(PlantedFolder{"open to all", 0777, false},
                                           PlantedFolder{"readable by others", 0755, false},
                                           PlantedFolder{"sticky and open", 01777, false},
                                           PlantedFolder{"foreign and private", 0700, true},
                                           PlantedFolder{"foreign and open", 0777, true}));

TEST(SpecialFolders, RuntimeFolderNeedsAPrivateOwnFolder)
{
    QTemporaryDir tmp;
    EnvGuard env;
    env.set("TMPDIR", tmp.path().toUtf8());
    const QString run = tmp.path() + "/run";
    ASSERT_TRUE(QDir().mkpath(run));
    ::chmod(QFile::encodeName(run).constData(), 0700);
    env.set("XDG_RUNTIME_DIR", run.toUtf8());
    // The runtime folder is returned as it is, whereas privateTempFolder adds a Tavro folder
    // inside it.
    EXPECT_EQ(specialFolder(SpecialFolder::Runtime), run);

    ::chmod(QFile::encodeName(run).constData(), 0755);
    // Once others can read it, the folder is passed over and the private temporary folder serves
    // instead, just as when the variable is unset.
    EXPECT_EQ(specialFolder(SpecialFolder::Runtime), privateTempFolder());
    env.unset("XDG_RUNTIME_DIR");
    EXPECT_EQ(specialFolder(SpecialFolder::Runtime), privateTempFolder());
}
