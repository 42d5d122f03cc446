/*
 * Checks a settings store that keeps typed values under registry-like key paths in a JSON file.
 * Values are written through one store object and in places read through a second one on the same
 * path, so they have to travel through the file and not just through memory. Writing and deleting
 * report success as a bool, while reading yields either an optional or the default passed in. The
 * other tests cover a damaged file, a location that cannot be written and the path of the user's
 * own store.
 */
#include "platform/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every test gets its own temporary folder, so no stored value carries over to the next.
class Store : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // The folder sub is not created here. The first write has to make it, and two tests put
    // something in its way beforehand.
    QString file() const { return tmp.path() + "/sub/registry.json"; }
};

const QString kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavro";

} // namespace

TEST_F(Store, WriteReadAndTypes)
{
    SettingsStore s(file());
    EXPECT_FALSE(s.keyExists(kUninstall));
    EXPECT_EQ(s.readString(kUninstall, "DisplayName", "def"), "def");

    ASSERT_TRUE(
        s.writeString(kUninstall, "DisplayName", QString::fromUtf8("Tavro Bibelprogramm – ä")));
    ASSERT_TRUE(s.writeInt(kUninstall, "NoModify", 1));
    // 2^60 exceeds both 32 bits and 2^53, the limit up to which a double holds every integer
    // exactly, so a detour through a floating-point JSON number could lose precision.
    ASSERT_TRUE(s.writeInt(kUninstall, "Big", int64_t(1) << 60));

    // A second object over the same file sees it, keys and names ignore case
    // and both separators.
    SettingsStore t(file());
    EXPECT_TRUE(t.keyExists("software/microsoft/windows/currentversion/uninstall/TAVRO"));
    // No value was written to this key directly; it exists because a deeper key does.
    EXPECT_TRUE(t.keyExists("Software/Microsoft"));
    EXPECT_EQ(t.readString(kUninstall.toLower(), "displayname").value_or(""),
              QString::fromUtf8("Tavro Bibelprogramm – ä"));
    EXPECT_EQ(t.readInt(kUninstall, "nomodify", 0), 1);
    EXPECT_EQ(t.readInt(kUninstall, "Big", 0), int64_t(1) << 60);
    // A value of the other type reads as absent.
    EXPECT_FALSE(t.readInt(kUninstall, "DisplayName").has_value());
    EXPECT_FALSE(t.readString(kUninstall, "NoModify").has_value());

    // Overwriting keeps the stored spelling of the name.
    ASSERT_TRUE(t.writeString(kUninstall, "DISPLAYNAME", "neu"));
    // The first object was created before the second one's write and still sees it, so it must not
    // answer from a stale copy.
    EXPECT_EQ(s.readString(kUninstall, "DisplayName", ""), "neu");
    EXPECT_EQ(s.valueNames(kUninstall), QStringList({"Big", "DisplayName", "NoModify"}));

    // Masking leaves the read bits of group and others, and both have to be clear.
    EXPECT_EQ(QFileInfo(file()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST_F(Store, DeleteValuesAndKeys)
{
    SettingsStore s(file());
    ASSERT_TRUE(s.writeString("A/B", "x", "1"));
    ASSERT_TRUE(s.writeString("A/B/C", "y", "2"));
    ASSERT_TRUE(s.writeString("A/BX", "z", "3"));
    // Only direct children are listed: C lies below B and is left out.
    EXPECT_EQ(s.subKeys("a"), QStringList({"B", "BX"}));
    EXPECT_EQ(s.subKeys("A/B"), QStringList({"C"}));

    EXPECT_TRUE(s.deleteValue("a/b", "X"));
    // The second attempt finds nothing to remove and says so with false.
    EXPECT_FALSE(s.deleteValue("a/b", "X"));
    EXPECT_FALSE(s.valueExists("A/B", "x"));
    // A key outlives its last value.
    EXPECT_TRUE(s.keyExists("A/B"));

    // Removes the whole subtree, so A/B/C disappears along with A/B.
    EXPECT_TRUE(s.deleteKey("a\\b"));
    EXPECT_FALSE(s.keyExists("A/B"));
    EXPECT_FALSE(s.keyExists("A/B/C"));
    EXPECT_TRUE(s.keyExists("A/BX")); // a key sharing the prefix stays
    EXPECT_EQ(s.readString("A/BX", "z", ""), "3");
    EXPECT_FALSE(s.deleteKey("A/B"));
    // An empty path is refused and does not stand for the root.
    EXPECT_FALSE(s.deleteKey(""));
}

TEST_F(Store, ACorruptFileIsKeptAside)
{
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/sub"));
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    SettingsStore s(file());
    EXPECT_FALSE(s.keyExists("A"));
    // Unreadable content behaves like an empty store, so the default comes back. The next write
    // succeeds, and the damaged text must afterwards be found under the .bad name.
    EXPECT_EQ(s.readInt("A", "n", 5), 5);
    ASSERT_TRUE(s.writeInt("A", "n", 6));
    EXPECT_EQ(s.readInt("A", "n", 0), 6);
    QFile bad(file() + ".bad");
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_EQ(bad.readAll(), "{ not json");
}

TEST_F(Store, UnwritableLocationFails)
{
    QFile blocker(tmp.path() + "/sub");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    SettingsStore s(file());
    EXPECT_FALSE(s.writeString("A", "x", "1"));
    EXPECT_FALSE(s.createKey("A"));
}

TEST(StoreLocation, UserFileInTheConfigFolder)
{
    // The environment is shared by the whole process. qgetenv gives an empty result for an unset
    // variable as well, so an empty old value is put back as unset.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(SettingsStore::userFilePath(), "/cfg/Korvane/registry.json");
    EXPECT_EQ(SettingsStore::user().filePath(), "/cfg/Korvane/registry.json");
    if (old.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}
