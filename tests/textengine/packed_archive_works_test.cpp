// Module files loose in the work's folder or inside its password archives.

#include "platform/special_folders.h"
#include "tests/support/fixture_works.h"
#include "core/vocabulary/last_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// True only when the file could be opened and took the full length of data; the destructor flushes
// and closes it.
bool schreibe(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A password archive made with Info-ZIP from the files named.
bool zippe(const QString &ordner, const QString &archiv, const QStringList &dateien)
{
    // The folder is the working directory of zip, so both the archive path and the members are
    // relative to it: "../arch.tvz" lands one level above "pack", in the folder of the work. A
    // missing zip program or a run of over 20 seconds gives false.
    QProcess p;
    p.setWorkingDirectory(ordner);
    p.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-P"),
                                               QStringLiteral("Wolkenbar"), archiv}
                                       + dateien);
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

// A work with a single verse and two archives beside it that share the member beide.txt. Its
// content differs between them, so the text read tells which archive was used.
class ArchivTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        desc = fixtureDescriptor(QStringLiteral("arch"), 401, 1, 1);
        ASSERT_TRUE(buildFixtureWorks(folder, QStringLiteral("x"),
                                      {{1, 1, 1, QStringLiteral("Wort")}}, desc));
        QDir().mkpath(folder + QStringLiteral("/pack"));
        ASSERT_TRUE(schreibe(folder + QStringLiteral("/pack/karte1.bmp"), "BM-archiv"));
        ASSERT_TRUE(schreibe(folder + QStringLiteral("/pack/Vortrag.pdf"), "%PDF"));
        ASSERT_TRUE(schreibe(folder + QStringLiteral("/pack/beide.txt"), "aus dem Archiv"));
        ASSERT_TRUE(zippe(folder + QStringLiteral("/pack"), QStringLiteral("../arch.tvz"),
                          {QStringLiteral("karte1.bmp"), QStringLiteral("Vortrag.pdf"),
                           QStringLiteral("beide.txt")}));
        // Overwritten between the two zip runs, so arch.tvz holds "aus dem Archiv" and arch.zip
        // "aus der zip".
        ASSERT_TRUE(schreibe(folder + QStringLiteral("/pack/beide.txt"), "aus der zip"));
        ASSERT_TRUE(zippe(folder + QStringLiteral("/pack"), QStringLiteral("../arch.zip"),
                          {QStringLiteral("beide.txt")}));
        werk = openFixtureBibel(folder, desc);
        ASSERT_TRUE(werk);
    }
    void TearDown() override { LoescheFehler(); }

    QTemporaryDir dir;
    QString folder;
    TBibDesc desc;
    // Declared last and so destroyed first, while the descriptor and the folder still exist.
    std::unique_ptr<TBibel> werk;
};

TEST_F(ArchivTest, FilesComeFromThePasswordArchiveTheTvzWinsAndLooseFilesWinOverBoth)
{
    QByteArray s;
    EXPECT_TRUE(werk->HoleTvzDatei2Stream(QStringLiteral("beide.txt"), s));
    EXPECT_EQ(s, "aus dem Archiv");
    // This copy lies directly in the folder of the work, not in "pack", and from now on it hides
    // the member of the same name in both archives.
    ASSERT_TRUE(schreibe(folder + QStringLiteral("/beide.txt"), "lose"));
    EXPECT_TRUE(werk->HoleTvzDatei2Stream(QStringLiteral("beide.txt"), s));
    EXPECT_EQ(s, "lose");
    // A missing member: true (the archive exists) and nothing read.
    QByteArray leer;
    EXPECT_TRUE(werk->HoleTvzDatei2Stream(QStringLiteral("fehlt.txt"), leer));
    EXPECT_TRUE(leer.isEmpty());
    QString u;
    EXPECT_TRUE(werk->HoleTvzDatei2StringU(QStringLiteral("Vortrag.pdf"), u));
    EXPECT_EQ(u, QStringLiteral("%PDF"));
    // Names with a folder part stay outside.
    EXPECT_FALSE(werk->HoleTvzDatei2Stream(QStringLiteral("../arch/beide.txt"), s));
    EXPECT_TRUE(
        werk->HoleTvzDatei(platform::privateTempFolder(), QStringLiteral("../beide.txt"), true)
            .isEmpty());
}

TEST_F(ArchivTest, ExtractedFilesGetTemporaryNames)
{
    // A subfolder of its own, so that the test can remove it whole at the end.
    const QString temp = platform::privateTempFolder() + QStringLiteral("/archivtest");
    // The name is given without an extension; the member karte1.bmp is found and its extension
    // goes into the temporary name.
    const QString karte = werk->HoleTvzDatei(temp, QStringLiteral("karte1"), true);
    EXPECT_TRUE(QFileInfo(karte).fileName().startsWith(QLatin1String("$$$")));
    EXPECT_TRUE(karte.endsWith(QLatin1String(".bmp")));
    QFile f(karte);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "BM-archiv");
    const QString pdf = werk->HoleTvzDatei(temp, QStringLiteral("Vortrag.pdf"), true);
    // With a full name given, the original name follows a hyphen at the end of the temporary one.
    EXPECT_TRUE(pdf.endsWith(QLatin1String("-Vortrag.pdf"))) << pdf.toStdString();
    EXPECT_NE(pdf, karte);
    // A member the archive lacks gives no name, not one of a file that is not there.
    EXPECT_TRUE(werk->HoleTvzDatei(temp, QStringLiteral("fehlt.png"), true).isEmpty());
    EXPECT_TRUE(werk->HoleTvzDatei(temp, QStringLiteral("fehlt.png"), false).isEmpty());
    QDir(temp).removeRecursively();
}

// A work class whose pictures lie in a big archive of its own.
class TGrossBibel : public TFixtureBibel {
public:
    // Only the extension decides which archive is asked, and the second argument plays no part.
    // The comparison heeds case, so ".JPG" would go to the small archive.
    bool IstTvzDateiBig(const QString &Datei, bool) override
    {
        return Datei.endsWith(QLatin1String(".jpg"));
    }
    // Only bmiDatei gets an answer here; for other kinds of information the result is empty.
    QByteArray BigTvzInfo(TBigTvzInfo bmi) override
    {
        return bmi == bmiDatei ? QByteArray("gross.tvz") : QByteArray();
    }
};

TEST_F(ArchivTest, TheBigArchiveIsOpenedForEachRequestTheSmallOneKept)
{
    // bild.jpg goes into gross.tvz alone, so reading it proves that the big archive was used.
    ASSERT_TRUE(schreibe(folder + QStringLiteral("/pack/bild.jpg"), "JPEG"));
    ASSERT_TRUE(zippe(folder + QStringLiteral("/pack"), QStringLiteral("../gross.tvz"),
                      {QStringLiteral("bild.jpg")}));
    TGrossBibel gross;
    gross.Create(nullptr, folder, false, &desc);
    // After each round the slot of the big archive is empty, so the second round has to open it
    // again.
    for (int i = 0; i < 2; ++i) {
        QByteArray s;
        EXPECT_TRUE(gross.HoleTvzDatei2Stream(QStringLiteral("bild.jpg"), s));
        EXPECT_EQ(s, "JPEG");
        EXPECT_FALSE(gross.FUnZipper[size_t(TWelcherUnZipper::big)]);
    }
    // Not in the small archive: the big one is not asked for it.
    QByteArray s;
    // The name does not end in .jpg, so the small archive is asked. It exists but lacks the
    // member, which gives true with an empty result.
    EXPECT_TRUE(gross.HoleTvzDatei2Stream(QStringLiteral("bild.txt"), s));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(gross.HoleTvzDatei2Stream(QStringLiteral("beide.txt"), s));
    EXPECT_EQ(s, "aus dem Archiv");
    EXPECT_TRUE(gross.FUnZipper[size_t(TWelcherUnZipper::small)]);
    // Without the big archive its files are missing: error 18 with its name
    // empty, reported by CheckUnzipper as false and cleared.
    QFile::remove(folder + QStringLiteral("/gross.tvz"));
    EXPECT_FALSE(gross.HoleTvzDatei2Stream(QStringLiteral("bild.jpg"), s));
    EXPECT_EQ(HoleFehler(), 18);
    // Cleared so that the 0 below is the doing of CheckUnzipper and the 18 from the stream call
    // does not mix in.
    LoescheFehler();
    EXPECT_FALSE(gross.CheckUnzipper(QStringLiteral("bild.jpg"), false));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(ArchivTest, CheckUnzipperWithoutArchiveIsFalseAndLeavesNoError)
{
    QFile::remove(folder + QStringLiteral("/arch.tvz"));
    QFile::remove(folder + QStringLiteral("/arch.zip"));
    // The fixture's work was opened while the archives were there, so a second one is opened after
    // their removal.
    auto ohne = openFixtureBibel(folder, desc);
    ASSERT_TRUE(ohne);
    EXPECT_FALSE(ohne->CheckUnzipper(QStringLiteral("nirgends.txt"), false));
    EXPECT_EQ(HoleFehler(), 0);
    QByteArray s;
    // False because there is no archive at all; a member missing from an existing archive gives
    // true instead.
    EXPECT_FALSE(ohne->HoleTvzDatei2Stream(QStringLiteral("nirgends.txt"), s));
}

} // namespace
