// Archive members are bounded: a small archive that unpacks to a huge member
// is refused without the memory growing, a member that goes to disk is
// streamed there, and a refused or failed extraction leaves no part behind.
#include "core/vocabulary/engine_hooks.h"
#include "platform/special_folders.h"
#include "textengine/format/module_archive.h"
#include "tests/support/faulty_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstring>
#include <fstream>
#include <string>

namespace archivelimits {

constexpr qint64 MiB = qint64(1) << 20;

// A member of `size` zero bytes, produced piece by piece so that making the
// archive needs no memory of that size.
struct Zeros {
    qint64 size;
    qint64 given = 0;
};

// Speaks libzip's source protocol: the library opens the source, reads it in pieces of its own
// choosing and asks for the size through a stat. state is the caller's Zeros, which stays owned by
// the caller, so the free command has nothing to release.
zip_int64_t zeroSource(void *state, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *z = static_cast<Zeros *>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        z->given = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The last piece is cut to what is left: with 10 bytes to go and room for 8192, n is 10,
        // and the next read gives 0, which tells libzip that the data has ended.
        const zip_uint64_t n = std::min<zip_uint64_t>(len, zip_uint64_t(z->size - z->given));
        std::memset(data, 0, n);
        z->given += qint64(n);
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(z->size);
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

// An archive holding "klein.txt" and `name` with `size` zero bytes.
bool makeArchive(const QString &path, const char *name, qint64 size)
{
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    static const char klein[] = "klein";
    zip_source_t *small = zip_source_buffer(za, klein, sizeof klein - 1, 0);
    // libzip keeps only the address of zeros and reads the source when the archive is closed, so
    // zeros has to live until zip_close below has returned.
    Zeros zeros{size};
    zip_source_t *big = zip_source_function(za, zeroSource, &zeros);
    const zip_int64_t a = zip_file_add(za, "klein.txt", small, 0);
    const zip_int64_t b = zip_file_add(za, name, big, 0);
    if (a < 0 || b < 0) {
        zip_discard(za);
        return false;
    }
    zip_set_file_compression(za, zip_uint64_t(b), ZIP_CM_DEFLATE, 1);
    return zip_close(za) == 0;
}

// Sets the stated size of every member named `name` in both of its headers.
bool stateSize(const QString &path, const QByteArray &name, uint32_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    int patched = 0;
    // Writes size with the low byte first, as ZIP stores numbers: 1000 becomes E8 03 00 00.
    const auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((size >> (8 * i)) & 0xFF);
        ++patched;
    };
    // A local header has the unpacked size at offset 22 and the name at 30, a central directory
    // entry has them at 24 and 46. The bound leaves room for the size field in either, and a mid
    // cut off at the end simply compares unequal.
    for (qsizetype i = 0; i + 46 < bytes.size(); ++i) {
        if (bytes.mid(i, 4) == QByteArray("PK\x03\x04", 4)
            && bytes.mid(i + 30, name.size()) == name)
            put(i + 22);
        if (bytes.mid(i, 4) == QByteArray("PK\x01\x02", 4)
            && bytes.mid(i + 46, name.size()) == name)
            put(i + 24);
    }
    f.seek(0);
    // One member has exactly one header of each kind, so another number of hits means that the
    // layout was not as expected, and nothing is written back.
    return patched == 2 && f.write(bytes) == bytes.size();
}

// One field of /proc/self/status in KiB.
qint64 statusKiB(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon keeps a field from matching a longer one that begins alike; stoll then skips the
    // blanks and stops before the unit.
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size()));
    return -1;
}

// Starts a new measure of the peak memory; the peak's growth since then.
class PeakMemory {
public:
    PeakMemory()
    {
        // Writing 5 to this file makes Linux set the peak, VmHWM, back to the present resident
        // size; otherwise an earlier, higher peak of the process would count as growth. The
        // temporary stream is flushed at the end of the statement, before VmRSS is read.
        std::ofstream("/proc/self/clear_refs") << "5";
        start = statusKiB("VmRSS");
    }
    qint64 growthMiB() const { return (statusKiB("VmHWM") - start) / 1024; }

private:
    qint64 start;
};

class ArchiveLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldTmp = qgetenv("TMPDIR");
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(dir.filePath("tmp")));
        qunsetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(dir.filePath("tmp"));
        resetEngineHooks();
        // Installed after the reset, which would otherwise replace it by the default that logs
        // nothing.
        GlobalLog = [this](const QString &l) { log << l; };
    }
    void TearDown() override
    {
        // The log hook holds this fixture's address and must be gone before the fixture is.
        resetEngineHooks();
        qputenv("TMPDIR", oldTmp);
        if (!oldRuntime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }
    QStringList privateFiles() const
    {
        QStringList all;
        const QString root = platform::privateTempFolder();
        for (const QString &f :
             QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            all << f;
        return all;
    }
    QTemporaryDir dir;
    QByteArray oldTmp, oldRuntime;
    QStringList log;
};

} // namespace archivelimits

using namespace archivelimits;

TEST_F(ArchiveLimits, AHugeMemberIsRefusedWithoutTheMemoryGrowing)
{
    const QString archiv = dir.filePath("gross.tvz");
    ASSERT_TRUE(makeArchive(archiv, "riesig.bmp", 600 * MiB));
    ASSERT_LT(QFileInfo(archiv).size(), 4 * MiB);

    PeakMemory peak;
    TTavroUnzipper z;
    z.SetFilename(archiv);
    // Old content shows that a refused extraction empties the buffer instead of leaving it as it
    // was.
    QByteArray data("alt");
    EXPECT_FALSE(z.ExtractToStream(QStringLiteral("riesig.bmp"), data));
    EXPECT_TRUE(data.isEmpty());
    ASSERT_TRUE(z.Open());
    EXPECT_FALSE(z.ExtractToFile(QStringLiteral("riesig.bmp")));
    EXPECT_EQ(z.LastExtractedFile(), "");
    EXPECT_LT(peak.growthMiB(), 100);
    EXPECT_TRUE(privateFiles().isEmpty()) << privateFiles().join(' ').toStdString();
    ASSERT_EQ(log.size(), 2);
    for (const QString &l : log) {
        EXPECT_TRUE(l.contains("riesig.bmp: Die Datei ist zu groß (629145600 Bytes"))
            << l.toStdString();
    }

    // The small member of the same archive is read as ever.
    EXPECT_TRUE(z.ExtractToStream(QStringLiteral("klein.txt"), data));
    EXPECT_EQ(data, "klein");
}

TEST_F(ArchiveLimits, AStatedSizeThatLiesDoesNotGetPastTheLimit)
{
    const QString archiv = dir.filePath("luege.tvz");
    ASSERT_TRUE(makeArchive(archiv, "luege.txt", 200 * MiB));
    // Both headers now say 1000 bytes while the data still unpacks to 209715200, so a check of the
    // stated size alone would let the member through.
    ASSERT_TRUE(stateSize(archiv, "luege.txt", 1000));

    PeakMemory peak;
    TTavroUnzipper z;
    z.SetFilename(archiv);
    QByteArray data;
    EXPECT_FALSE(z.ExtractToStream(QStringLiteral("luege.txt"), data));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_LT(peak.growthMiB(), 100);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("luege.txt: beschädigt")) << log[0].toStdString();
}

TEST_F(ArchiveLimits, AMemberForTheDiskIsStreamedThere)
{
    const QString archiv = dir.filePath("film.tvz");
    ASSERT_TRUE(makeArchive(archiv, "vortrag.pdf", 150 * MiB));

    PeakMemory peak;
    TTavroUnzipper z;
    z.SetFilename(archiv);
    ASSERT_TRUE(z.Open());
    ASSERT_TRUE(z.ExtractToFile(QStringLiteral("vortrag.pdf"))) << log.join('\n').toStdString();
    // The member has 150 MiB, so growth below 100 means it was not held in memory as a whole.
    EXPECT_LT(peak.growthMiB(), 100);
    const QString out = z.LastExtractedFile();
    EXPECT_EQ(out, platform::privateTempFolder() + "/vortrag.pdf");
    EXPECT_EQ(QFileInfo(out).size(), 150 * MiB);
    EXPECT_EQ(privateFiles(), QStringList{"vortrag.pdf"});
    QFile::remove(out);
}

TEST_F(ArchiveLimits, AFullDiskLeavesNoPartOfTheMemberAndSaysWhy)
{
    const QString archiv = dir.filePath("bild.tvz");
    ASSERT_TRUE(makeArchive(archiv, "karte.bmp", 2 * MiB));
    // The first function prepares the folder, the second one works in it under the fault and hands
    // its outcome back as text.
    const std::string got = faultyfolder::inFaultyFolder(
        faultyfolder::Fault::DiskFull,
        [](const QString &folder) {
            qputenv("TMPDIR", QFile::encodeName(folder));
            platform::privateTempFolder();
        },
        [&](const QString &) {
            QStringList zeilen;
            GlobalLog = [&](const QString &l) { zeilen << l; };
            TTavroUnzipper z;
            z.SetFilename(archiv);
            const bool ok = z.Open() && z.ExtractToFile(QStringLiteral("karte.bmp"));
            // Outcome, leftover files and log lines, joined by bars: a refusal that leaves nothing
            // gives `refused||` and the message, which splits into three parts. A bar inside a
            // file name or a message would give more and fail the count.
            return std::string(ok ? "extracted" : "refused") + "|"
                   + privateFiles().join(',').toStdString() + "|" + zeilen.join('\n').toStdString();
        });
    const QStringList parts = QString::fromStdString(got).split('|');
    ASSERT_EQ(parts.size(), 3) << got;
    EXPECT_EQ(parts[0], "refused");
    EXPECT_EQ(parts[1], "") << "no part of the member is left";
    EXPECT_TRUE(parts[2].contains("karte.bmp: Der Datenträger ist voll")) << got;
}
