/*
 * Checks how the settings folder of an installation is derived from its program path, and how such
 * folders are recognised and listed. The folder's name is an MD5 hash, which cannot be turned back
 * into a path, so the search reads the program folder from the ini file inside. A fake folder
 * provider moves everything into a temporary directory.
 */
#include "core/user_data_folder.h"

#include "core/code_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Missing parent folders are created first, since opening a file does not do so. The function
// returns void because ASSERT_TRUE needs that; a failure leaves only this helper, not the calling
// test.
void writeFile(const QString &name, const QByteArray &bytes = {})
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Takes the reference value from the external command, independent of the code under test. The
// command reads to the end of its input, so the write channel must be closed before waiting. Its
// first 32 characters are the digest, in lower case. A timeout yields an empty text, which makes
// the comparison fail.
QString md5sum(const QByteArray &bytes)
{
    QProcess p;
    p.start("md5sum", {});
    p.write(bytes);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput().left(32)).toUpper();
}

// An empty path stands for a system that reports no application data folder.
class FixedFolders : public IWinFolder {
public:
    explicit FixedFolders(QString appData) : appData(std::move(appData)) {}
    QString Anwenderdaten() const override { return appData + "/docs"; }
    QString Anwendungsdaten() const override { return appData; }
    QString appData;
};

class UserDataFolder : public ::testing::Test {
protected:
    QString path(const QString &rel) const { return root.filePath(rel); }
    // Must stay above folder, whose initialiser already uses its path; members are set up in order
    // of declaration.
    QTemporaryDir root;
    TTavroFolder folder{std::make_shared<FixedFolders>(root.path())};
};

TEST_F(UserDataFolder, HashMatchesMd5sum)
{
    EXPECT_EQ(folder.HashFromPath(""), "");
    for (const QString &p :
         {QString("/opt/tavro"), QStringView(u"/home/j\u00fcrgen/Tavro Bibel").toString(),
          QString(300, u'x')}) {
        const QString h = folder.HashFromPath(p);
        EXPECT_EQ(h.size(), 32);
        // The hash covers the ANSI bytes, cut to 255, so the path of 300 characters hashes like
        // one of 255.
        EXPECT_EQ(h, md5sum(unicodeToAnsi(p).left(255))) << p.toStdString();
    }
    // Case is folded here and not in HashFromPath, which hashed the mixed-case path above
    // unchanged.
    EXPECT_EQ(folder.AnwendungsdatenTavro("/Opt/Tavro"), folder.AnwendungsdatenTavro("/opt/TAVRO"));
    EXPECT_EQ(folder.AnwendungsdatenTavro("/opt/tavro"),
              root.path() + "/Korvane/Tavro/" + md5sum("/opt/tavro"));
    TTavroFolder noAppData(std::make_shared<FixedFolders>(QString()));
    // Without a base folder the result is empty rather than a path starting at the root.
    EXPECT_EQ(noAppData.AnwendungsdatenTavro("/opt/tavro"), "");
}

TEST_F(UserDataFolder, RecognisesAnInstallationsFolder)
{
    writeFile(path("prog/referenz.bax"));
    writeFile(path("a/vesk.ini"), "[Pfade]\nExeVerz=" + QFile::encodeName(path("prog")) + "\n");
    writeFile(path("b/Tavro.ini"), "[Pfade]\nExeVerz=" + QFile::encodeName(path("prog")) + "\n");
    writeFile(path("c/vesk.ini"), "[Pfade]\nExeVerz=/does/not/exist\n");
    QDir().mkpath(path("d"));
    EXPECT_EQ(folder.Ini2Exeverz(path("a/vesk.ini")), path("prog"));
    EXPECT_TRUE(folder.IstAnwendungsdatenTavro(path("a")));
    EXPECT_TRUE(folder.IstAnwendungsdatenTavro(path("b")));
    EXPECT_FALSE(folder.IstAnwendungsdatenTavro(path("c")));
    EXPECT_FALSE(folder.IstAnwendungsdatenTavro(path("d")));
    EXPECT_FALSE(folder.IstAnwendungsdatenTavro(path("missing")));
    // The ini file itself is refused; a folder is expected.
    EXPECT_FALSE(folder.IstAnwendungsdatenTavro(path("a/vesk.ini")));
}

TEST_F(UserDataFolder, OtherInstallations)
{
    const QString base = path("Korvane/Tavro");
    auto settings = [&](const QString &entry, const QString &exe) {
        writeFile(base + "/" + entry + "/vesk.ini",
                  "[Pfade]\nExeVerz=" + QFile::encodeName(exe) + "\n");
    };
    // Only A1 and D4 should survive. B2 lacks the reference file, C3 holds the demo program, E5
    // has no ini file and .hidden is skipped although its target is valid. The upper-case ending
    // shows that the file name is matched without regard to case.
    writeFile(path("good/Referenz.BAX"));
    writeFile(path("nobax/other"));
    writeFile(path("demo/referenz.bax"));
    writeFile(path("demo/VeskDemo.exe"));
    writeFile(path("good2/referenz.bax"));
    settings("A1", path("good"));
    settings("B2", path("nobax"));
    settings("C3", path("demo"));
    settings("D4", path("good2").replace('/', '\\'));
    QDir().mkpath(base + "/E5");
    writeFile(base + "/.hidden/vesk.ini",
              "[Pfade]\nExeVerz=" + QFile::encodeName(path("good")) + "\n");

    QStringList ini;
    folder.MoeglicheNeueIniVerzeichnisse(ini);
    // Sorted because the order of folder entries is not guaranteed.
    ini.sort();
    EXPECT_EQ(ini, QStringList({base + "/A1", base + "/D4"}));
    QStringList prog;
    folder.MoeglicheNeueZielVerzeichnisse(prog);
    prog.sort();
    EXPECT_EQ(prog, QStringList({path("good"), path("good2")}));

    TTavroFolder empty(std::make_shared<FixedFolders>(path("nothing")));
    QStringList none;
    empty.MoeglicheNeueIniVerzeichnisse(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(UserDataFolderServices, Registered)
{
    // A local container keeps these registrations out of the global one.
    TDiContainer c;
    RegistriereOrdnerDienste(c);
    auto win = c.Resolve<IWinFolder>();
    auto tavro = c.Resolve<ITavroFolder>();
    ASSERT_TRUE(win && tavro);
    EXPECT_EQ(tavro->HashFromPath("a"), "0CC175B9C0F1B6A831C399E269772661");
    // Full rights here are those of the superuser.
    const bool superuser = ::geteuid() == 0;
    EXPECT_EQ(CheckAdmin(), superuser);
    EXPECT_EQ(IsAdmin(), superuser);
}

} // namespace
