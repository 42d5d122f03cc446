// File page store: header block, page maps, allocation, cache, read-ahead,
// journal and crash recovery, enciphered pages.

#include "maps/sdb/page_cache.h"
#include "maps/sdb/sdb_errors.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty array, so a missing file and an empty one look alike
// to the caller.
QByteArray readAll(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Must return void, because ASSERT_TRUE leaves a function with a plain return. A failed open ends
// this helper but not the test that called it.
void writeAll(const std::string &path, const QByteArray &bytes)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

bool exists(const std::string &path) { return QFile::exists(QString::fromStdString(path)); }

// Keeps the codes in the order they arrive, so a test can compare the whole sequence and not just
// whether a code was sent.
struct Recorder : IGPageCacheObserver {
    std::vector<int> codes;
    void PageCacheNotify(TGPageCache *, int code) override { codes.push_back(code); }
};

// Each test gets its own fixture object and so its own temporary directory, which is removed with
// it. Files from one test therefore cannot reach another, and all of them can use the same path().
class SdbPageStore : public ::testing::Test {
protected:
    // The setting belongs to the process and not to one cache, so TearDown has to put it back for
    // the tests that follow.
    void SetUp() override { sdbSetDurableWrites(false); }
    void TearDown() override { sdbSetDurableWrites(true); }

    QTemporaryDir dir;
    std::string path() const { return dir.filePath(QStringLiteral("t.sdb")).toStdString(); }

    // Fills a page with one byte value.
    static void fill(TGPageCache &cache, uint32_t id, uint8_t value)
    {
        TGPage p(cache, id);
        std::memset(p.Data(), value, p.PageSize());
        // The page object lives just for this call, so fill leaves no pin behind. Without the
        // modified mark the cache would have no reason to write the new bytes.
        p.SetModified();
    }
    static uint8_t firstByte(TGPageCache &cache, uint32_t id)
    {
        TGPage p(cache, id);
        // Reads offset 100, not offset 0. For pages written by fill() this makes no difference, as
        // every byte of the page has the same value.
        return p.Data()[100];
    }
};

// E cannot be deduced and has to be named by the caller. An exception of another type passes
// through and fails the test, while no exception gives a text that matches none of the expected
// messages.
template<class E> std::string messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const E &e) {
        return e.what();
    }
    return "<no exception>";
}

} // namespace

TEST_F(SdbPageStore, NewFileLayout)
{
    sdbSetDurableWrites(true);
    // Declared outside the block so that it outlives the cache that holds a pointer to it.
    Recorder rec;
    {
        TGFilePageCache cache;
        cache.Subscribe(&rec);
        cache.SetDataFile(path());
        cache.Open();
        EXPECT_EQ(rec.codes, (std::vector<int>{0, 1}));
        // The count includes page 0, the map page, so a store with no data pages already stands at
        // 1.
        EXPECT_EQ(cache.Header().AllocatedPageCount, 1u);
        EXPECT_EQ(cache.Header().FreePageCount, 0);
        EXPECT_EQ(cache.GroupCount(), 1u);
        // One 8192-byte map page has 8192 * 8 = 65536 bits, one for each page of the group. The
        // map page takes one itself, which leaves 65535.
        EXPECT_EQ(cache.GroupFreeCount(0), 65535);
        cache.Close();
        EXPECT_EQ(rec.codes, (std::vector<int>{0, 1, 3, 2}));
    }
    const QByteArray bytes = readAll(path());
    // A 4096-byte header block followed by a single 8192-byte page, the map. Page n thus starts at
    // 4096 + n * 8192.
    ASSERT_EQ(bytes.size(), 4096 + 8192);
    // Integers are little-endian: 0400 is version 4, 00200000 is 0x2000 = 8192 for the page size,
    // then one allocated page, no free pages, and 00000100 is 0x10000 = 65536 pages a group.
    EXPECT_EQ(bytes.left(22).toHex(), QByteArray("0400"
                                                 "00200000"
                                                 "01000000"
                                                 "00000000"
                                                 "00000100"
                                                 "00000000"));
    for (int i = 22; i < 4096; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // A set bit means a page in use, lowest bit first. The value 1 marks page 0, the map page
    // itself, as taken and leaves the other pages free.
    EXPECT_EQ(bytes[4096], 1);
    for (int i = 4097; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_FALSE(exists(path() + ".TRN"));
}

TEST_F(SdbPageStore, AllocateFreeAndGroups)
{
    TGFilePageCache cache;
    cache.SetDataFile(path());
    cache.Open();
    EXPECT_EQ(cache.AllocatePage(), 1u);
    EXPECT_EQ(cache.Header().AllocatedPageCount, 2u);
    // Freeing raises the free count but does not lower AllocatedPageCount, which stays at 2. The
    // next allocation takes the freed page again before the store grows.
    cache.FreePage(1);
    EXPECT_EQ(cache.Header().FreePageCount, 1);
    EXPECT_EQ(cache.AllocatePage(), 1u);
    EXPECT_EQ(cache.Header().FreePageCount, 0);
    EXPECT_EQ(cache.Header().AllocatedPageCount, 2u);
    for (uint32_t i = 2; i <= 65535; ++i)
        ASSERT_EQ(cache.AllocatePage(), i);
    EXPECT_EQ(cache.GroupFreeCount(0), 0);
    // Page 65536 is skipped because it is the map page of the second group. Pages 0 to 65537 now
    // exist, hence the count of 65538.
    EXPECT_EQ(cache.AllocatePage(), 65537u);
    EXPECT_EQ(cache.GroupCount(), 2u);
    EXPECT_EQ(cache.Header().AllocatedPageCount, 65538u);
    // A page ID with a high byte addresses the same page.
    fill(cache, 7, 0x5A);
    // Just the low 24 bits select the page: 0x2A000007 & 0xFFFFFF = 7. Row IDs carry a row number
    // in the high byte, so they can be passed where a page ID is wanted.
    TGPage same(cache, 0x2A000007u);
    EXPECT_EQ(same.PageID(), 7u);
    EXPECT_EQ(same.Data()[0], 0x5A);
}

// A file that ends exactly where a page group ends: the next group's map
// page is not in the file yet, yet the store must go on allocating.
TEST_F(SdbPageStore, FileEndingOnAGroupBoundaryGrows)
{
    struct Case {
        uint8_t map1;          // second byte of the first group's map
        int32_t freePages;     // pages of the first group that are free
        std::vector<uint32_t> expected;
    };
    // In the first case all sixteen bits are set, so allocation starts in the next group at 17,
    // after its map page 16. In the second, 0x7F leaves bit 7 of the second byte clear, which is
    // page 8 + 7 = 15, and that page must be handed out first.
    const Case cases[] = {
        {0xFF, 0, {17, 18}},
        {0x7F, 1, {15, 17, 18}},
    };
    for (const Case &c : cases) {
        // Room for the header block and pages 0 to 15 only. Page 16, the map of the second group,
        // would start exactly at the end of the file.
        QByteArray file(4096 + 16 * 8192, '\0');
        // Writes the low width bytes of v, lowest byte first, whatever the byte order of the host.
        auto put = [&](int at, uint32_t v, int width) {
            for (int i = 0; i < width; ++i)
                file[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        put(0, 4, 2);
        put(2, 8192, 4);
        put(6, 16, 4);
        put(10, uint32_t(c.freePages), 4);
        put(14, 16, 4); // sixteen pages a group
        file[4096] = char(0xFF);
        file[4097] = char(c.map1);
        writeAll(path(), file);
        {
            TGFilePageCache cache;
            cache.SetDataFile(path());
            cache.Open();
            // The second group counts from the moment of opening, although no byte of it is in the
            // file.
            EXPECT_EQ(cache.GroupCount(), 2u);
            for (uint32_t want : c.expected)
                ASSERT_EQ(cache.AllocatePage(), want) << int(c.map1);
            // Pages 0 to 18 are 19 pages. Of the second group, pages 16, 17 and 18 are taken,
            // which leaves 16 - 3 = 13 free.
            EXPECT_EQ(cache.Header().AllocatedPageCount, 19u);
            EXPECT_EQ(cache.Header().FreePageCount, 0);
            EXPECT_EQ(cache.GroupFreeCount(1), 16 - 3);
            fill(cache, 18, 0x33);
        }
        TGFilePageCache again;
        again.SetDataFile(path());
        again.Open();
        EXPECT_EQ(firstByte(again, 18), 0x33);
        EXPECT_EQ(again.AllocatePage(), 19u);
    }
}

TEST_F(SdbPageStore, PageReferencesAreChecked)
{
    TGFilePageCache cache;
    cache.SetDataFile(path());
    cache.Open();
    // Page 0 is a map page and cannot be reached through TGPage. It is refused as a caller's
    // error, while an ID beyond the allocated pages is reported as damage to the file.
    EXPECT_EQ(messageOf<EGSDBAssertion>([&] { TGPage p(cache, 0); }), "TGPage: Passed 0 pageID");
    EXPECT_NE(messageOf<EGException>([&] { TGPage p(cache, 5); }).find("SDB file damaged"),
              std::string::npos);
    cache.AllocatePage();
    EXPECT_NO_THROW(TGPage(cache, 1));
}

TEST_F(SdbPageStore, PinsAndEviction)
{
    TGFilePageCache cache;
    cache.SetDataFile(path());
    cache.Open();
    // A counter in place of the clock gives each use of a page a later time than the one before,
    // so the order of eviction does not depend on the speed of the machine.
    uint32_t now = 1000;
    cache.SetTickSource([&] { return now++; });
    std::vector<uint32_t> ids;
    for (int i = 0; i < 1300; ++i)
        ids.push_back(cache.AllocatePage());
    // Acquiring a page twice gives the same cache entry with a count of two. It takes two releases
    // to balance this, and the third one throws.
    TGCachedPage *a = cache.AcquirePage(ids[0]);
    TGCachedPage *b = cache.AcquirePage(ids[0]);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->FLockCount, 2);
    cache.ReleasePage(a);
    cache.ReleasePage(a);
    EXPECT_EQ(messageOf<EGSDBAssertion>([&] { cache.ReleasePage(a); }), "Page UnLock Underflow");
    EXPECT_EQ(messageOf<EGSDBAssertion>([&] { cache.ReleasePage(nullptr); }),
              "ReleasePage passed nil Page");

    // The map page (page 0) holds one slot; fill the other 1023.
    for (int i = 0; i < 1023; ++i) {
        TGPage p(cache, ids[size_t(i)]);
    }
    EXPECT_EQ(cache.CachedPageCount(), 1024);
    {
        TGPage p(cache, ids[1023]);
    }
    // With the table full, one more page makes the cache drop a batch: 1023 / 5 + 1 = 205 pages go
    // and one comes in, so 1024 - 205 + 1 = 820 remain.
    EXPECT_EQ(cache.CachedPageCount(), 1024 - (1023 / 5 + 1) + 1);
}

TEST_F(SdbPageStore, AllPinnedAndCloseWithPinnedPage)
{
    TGFilePageCache cache;
    cache.SetCacheSize(8);
    cache.SetDataFile(path());
    cache.Open();
    std::vector<TGCachedPage *> pinned;
    // Seven pinned pages and the map page fill all eight slots, leaving nothing that can be
    // evicted.
    for (int i = 0; i < 7; ++i)
        pinned.push_back(cache.AcquirePage(cache.NewPage()));
    // Allocating still works, since it needs just the map page that is already cached. The failure
    // comes when the new page itself wants a slot.
    const uint32_t extra = cache.AllocatePage();
    EXPECT_EQ(messageOf<EGException>([&] { cache.AcquirePage(extra); }),
              "MakeCacheSpace: Out of Cache Table Space");
    // Starts at 1 on purpose: the first page stays pinned, which makes Close() throw. The store
    // must be inactive afterwards all the same.
    for (size_t i = 1; i < pinned.size(); ++i)
        cache.ReleasePage(pinned[i]);
    EXPECT_EQ(messageOf<EGSDBAssertion>([&] { cache.Close(); }),
              "ClearCache(): Locked Pages still in the PageCache");
    EXPECT_FALSE(cache.Active());
    // Everything was written before the failure.
    TGFilePageCache again;
    again.SetDataFile(path());
    again.Open();
    // Page 0, the seven pinned pages and the extra one make nine.
    EXPECT_EQ(again.Header().AllocatedPageCount, 9u);
}

TEST_F(SdbPageStore, ReadAheadReadsTwoPagesAtOnce)
{
    {
        TGFilePageCache cache;
        cache.SetDataFile(path());
        cache.Open();
        for (int i = 1; i <= 6; ++i)
            fill(cache, cache.NewPage(), uint8_t(i));
    }
    TGFilePageCache cache;
    cache.SetDataFile(path());
    cache.Open();
    // Taken after Open(), so the reads made while opening are left out of the count.
    const int64_t before = cache.FileReads();
    EXPECT_EQ(firstByte(cache, 3), 3);
    EXPECT_EQ(firstByte(cache, 4), 4);
    // Two pages for one read: asking for page 3 brought page 4 along.
    EXPECT_EQ(cache.FileReads(), before + 1);
    // Page 1 came with the map page at open and was kept in a buffer when
    // page 3 was read.
    EXPECT_EQ(firstByte(cache, 1), 1);
    EXPECT_EQ(cache.FileReads(), before + 1);
    EXPECT_EQ(firstByte(cache, 5), 5);
    EXPECT_EQ(firstByte(cache, 6), 6);
    EXPECT_EQ(cache.FileReads(), before + 2);
}

TEST_F(SdbPageStore, HeaderChecks)
{
    {
        TGFilePageCache cache;
        cache.SetDataFile(path());
        cache.Open();
    }
    const QByteArray good = readAll(path());
    // Patches a fresh copy of the good file each time, so the changes of one check do not carry
    // over to the next.
    auto withByte = [&](int at, const QByteArray &bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        writeAll(path(), b);
    };
    // An empty result means that the file opened. The cache goes away on return, so each call
    // opens the file anew.
    auto openError = [&](const std::string &key) -> std::string {
        TGFilePageCache cache;
        cache.SetEncryptionKey(key);
        cache.SetDataFile(path());
        try {
            cache.Open();
        } catch (const std::exception &e) {
            return e.what();
        }
        return "";
    };
    withByte(0, QByteArray("\x03\x00", 2));
    EXPECT_EQ(openError(""), "SDB Version Error");
    // Offset 14 holds the pages per group. Zero is accepted there and taken as 65536, as the next
    // block shows.
    withByte(14, QByteArray(4, '\0'));
    EXPECT_EQ(openError(""), "");
    {
        TGFilePageCache cache;
        cache.SetDataFile(path());
        cache.Open();
        EXPECT_EQ(cache.Header().PageMapBits, 65536u);
        EXPECT_EQ(cache.GroupFreeCount(0), 65535);
    }
    // Byte 34 holds the encryption type. The unknown value 7 does no harm as long as no key is
    // given, but with a key the file is refused.
    withByte(34, QByteArray("\x07", 1));
    EXPECT_EQ(openError(""), "");
    EXPECT_EQ(openError("TEA:1,2,3,4"), "Incorrect Encryption Key supplied");
    // 00400000 in little-endian order is 0x4000 = 16384, a page size the store does not take.
    withByte(2, QByteArray("\x00\x40\x00\x00", 4));
    EXPECT_NE(openError("").find("page size"), std::string::npos);
    // Cut to 100 bytes, the file ends inside its 4096-byte header block.
    writeAll(path(), good.left(100));
    EXPECT_NE(openError("").find("SDB file damaged"), std::string::npos);
}

TEST_F(SdbPageStore, EncipheredPages)
{
    // The blanks and the lower case are deliberate: the key must still be recognised, although the
    // other keys here start with TEA.
    const std::string key = "  tea:11,22,33,44";
    {
        TGFilePageCache cache;
        cache.SetEncryptionKey(key);
        ASSERT_NE(cache.Crypt(), nullptr);
        cache.SetDataFile(path());
        cache.Open();
        EXPECT_EQ(cache.Header().EncryptionType, 1);
        fill(cache, cache.NewPage(), 0x77);
    }
    const QByteArray bytes = readAll(path());
    EXPECT_EQ(bytes[34], 1);
    // Page 1 starts after the header block and the map page. Its first 16 bytes must differ from
    // the plain fill value.
    EXPECT_NE(bytes.mid(4096 + 8192, 16), QByteArray(16, '\x77'));
    {
        TGFilePageCache cache;
        cache.SetEncryptionKey(key);
        cache.SetDataFile(path());
        cache.Open();
        EXPECT_EQ(firstByte(cache, 1), 0x77);
    }
    // No key and a key wrong in its last number must fail with the same message.
    for (const std::string &bad : {std::string(), std::string("TEA:11,22,33,45")}) {
        TGFilePageCache cache;
        cache.SetEncryptionKey(bad);
        cache.SetDataFile(path());
        EXPECT_EQ(messageOf<EGCryptException>([&] { cache.Open(); }),
                  "Encryption Key missing or Incorrect");
    }
    TGFilePageCache plain;
    // An unknown prefix does not throw; it leaves the cache without a cipher.
    plain.SetEncryptionKey("NOTEA:1,2,3,4");
    EXPECT_EQ(plain.Crypt(), nullptr);
}

TEST_F(SdbPageStore, ReadOnlyFileIsNeverWritten)
{
    {
        TGFilePageCache cache;
        cache.SetDataFile(path());
        cache.Open();
        fill(cache, cache.NewPage(), 9);
    }
    const QByteArray journal("journal that must stay");
    // A read-only store must neither play back nor delete a journal it finds, so any text will do
    // as its content.
    writeAll(path() + ".TRN", journal);
    const QByteArray before = readAll(path());
    // The order matters, as the second pass takes the write permission away from the file. There
    // the cache is not asked to be read-only and has to become so by itself.
    for (bool requested : {true, false}) {
        if (!requested)
            chmod(path().c_str(), 0444);
        if (!requested && access(path().c_str(), W_OK) == 0)
            continue; // running as root: the mode does not stop writing
        TGFilePageCache cache;
        cache.SetReadOnly(requested);
        cache.SetDataFile(path());
        cache.Open();
        EXPECT_TRUE(cache.ReadOnly());
        // Changes and new pages are accepted in memory. Neither Flush() nor Close() may carry them
        // to the file, which is compared byte for byte.
        fill(cache, 1, 1);
        cache.NewPage();
        cache.Flush();
        cache.Close();
        EXPECT_EQ(readAll(path()), before);
        EXPECT_EQ(readAll(path() + ".TRN"), journal);
    }
    chmod(path().c_str(), 0644);
    TGFilePageCache missing;
    missing.SetReadOnly(true);
    missing.SetDataFile(dir.filePath(QStringLiteral("none.sdb")).toStdString());
    EXPECT_THROW(missing.Open(), EGException);
    EXPECT_FALSE(exists(dir.filePath(QStringLiteral("none.sdb")).toStdString()));
}

TEST_F(SdbPageStore, RollbackRestoresPages)
{
    TGFilePageCache cache;
    cache.SetDataFile(path());
    cache.Open();
    for (int i = 0; i < 5; ++i)
        fill(cache, cache.NewPage(), 1);
    // Puts the value 1 into the file before the transaction starts, so that the rollback has a
    // known state to return to.
    cache.Flush();
    Recorder rec;
    cache.Subscribe(&rec);
    cache.BeginTransaction();
    EXPECT_TRUE(exists(path() + ".TRN"));
    for (uint32_t id = 1; id <= 5; ++id)
        fill(cache, id, 2);
    cache.NewPage();
    // Flushing before the rollback sends the changes out of the cache, so dropping the cached
    // pages is not enough to undo them.
    cache.Flush();
    cache.RollbackTransaction();
    EXPECT_EQ(rec.codes, (std::vector<int>{4}));
    EXPECT_FALSE(exists(path() + ".TRN"));
    // Page 0 and the five filled pages. The page added inside the transaction is gone again.
    EXPECT_EQ(cache.Header().AllocatedPageCount, 6u);
    for (uint32_t id = 1; id <= 5; ++id)
        EXPECT_EQ(firstByte(cache, id), 1);
    cache.BeginTransaction();
    fill(cache, 2, 3);
    cache.CommitTransaction();
    EXPECT_FALSE(exists(path() + ".TRN"));
    // The recorder was declared after the cache and is destroyed before it, so it has to be taken
    // off the list first.
    cache.UnSubscribe(&rec);
    cache.Close();
    TGFilePageCache again;
    again.SetDataFile(path());
    again.Open();
    EXPECT_EQ(firstByte(again, 2), 3);
}

// The process is killed after n writes of a transaction; reopening must
// give either the state before the transaction or the state after it.
TEST_F(SdbPageStore, CrashBetweenWritesRecovers)
{
    {
        TGFilePageCache cache;
        cache.SetDataFile(path());
        cache.Open();
        for (int i = 0; i < 20; ++i)
            fill(cache, cache.NewPage(), 1);
    }
    const QByteArray initial = readAll(path());
    // Count which of the two allowed outcomes each kill point led to.
    int sawOld = 0, sawNew = 0;
    for (int killAfter : {1, 2, 3, 4, 6, 9, 13, 18, 24, 31, 40, 52}) {
        writeAll(path(), initial);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int writes = 0;
            TGFilePageCache *cache = new TGFilePageCache; // never freed: the process dies
            // Eight slots for more than thirty pages force changed pages out during the
            // transaction, so kills can fall before, between and after writes to the data file.
            cache->SetCacheSize(8);
            cache->SetWriteHook([&](int) {
                // _exit skips destructors and buffered output, so the child stops in the middle of
                // its work like a killed process and nothing gets closed or tidied up.
                if (++writes == killAfter)
                    _exit(0);
            });
            cache->SetDataFile(path());
            cache->Open();
            cache->BeginTransaction();
            for (uint32_t id = 1; id <= 20; ++id)
                fill(*cache, id, 2);
            for (int i = 0; i < 10; ++i)
                fill(*cache, cache->NewPage(), 2);
            cache->CommitTransaction();
            // Reached when the whole transaction needs fewer than killAfter writes. The parent
            // then finds the new state.
            _exit(0);
        }
        int status = 0;
        // The child has to be gone before the file is opened here, or both would work on it at
        // once.
        waitpid(pid, &status, 0);
        TGFilePageCache cache;
        cache.SetDataFile(path());
        cache.Open();
        EXPECT_FALSE(exists(path() + ".TRN"));
        const uint8_t v = firstByte(cache, 1);
        // A mix of old and new pages would mean a half-applied transaction, so every page must
        // agree with page 1.
        for (uint32_t id = 2; id <= 20; ++id)
            ASSERT_EQ(firstByte(cache, id), v) << "kill after " << killAfter;
        if (v == 1) {
            ++sawOld;
            // Page 0 and twenty data pages make 21. The file must also shrink back to its old size
            // if the transaction had made it longer.
            EXPECT_EQ(cache.Header().AllocatedPageCount, 21u);
            cache.Close();
            EXPECT_EQ(readAll(path()).size(), initial.size());
        } else {
            ++sawNew;
            EXPECT_EQ(v, 2);
            EXPECT_EQ(cache.Header().AllocatedPageCount, 31u);
        }
    }
    // Both outcomes must turn up, or the list of kill points misses one side of the commit. A
    // change in the number of writes may call for other values in the list.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

TEST_F(SdbPageStore, DamagedJournalIsRefused)
{
    {
        TGFilePageCache cache;
        cache.SetDataFile(path());
        cache.Open();
        fill(cache, cache.NewPage(), 1);
    }
    // Longer than 4096 bytes, so the header block is complete but its content is wrong. Such a
    // journal must stop the opening and stay on disk.
    QByteArray junk(4096 + 100, 'x');
    writeAll(path() + ".TRN", junk);
    TGFilePageCache cache;
    cache.SetDataFile(path());
    EXPECT_NE(messageOf<EGException>([&] { cache.Open(); }).find("journal damaged"),
              std::string::npos);
    EXPECT_TRUE(exists(path() + ".TRN"));
    // A journal cut before its header block was complete changed nothing.
    writeAll(path() + ".TRN", QByteArray(100, '\0'));
    // The same object is opened again, so a failed Open() must leave the cache fit for another
    // try.
    cache.Open();
    EXPECT_FALSE(exists(path() + ".TRN"));
    EXPECT_EQ(firstByte(cache, 1), 1);
}

// A read-only store keeps the pages it changed in memory even when the
// cache runs full, so that its view stays whole.
TEST_F(SdbPageStore, ReadOnlyStoreKeepsChangedPages)
{
    {
        TGFilePageCache cache;
        cache.SetDataFile(path());
        cache.Open();
        for (int i = 0; i < 40; ++i)
            fill(cache, cache.NewPage(), 1);
    }
    TGFilePageCache cache;
    cache.SetCacheSize(16);
    cache.SetReadOnly(true);
    cache.SetDataFile(path());
    cache.Open();
    fill(cache, 3, 9);
    const uint32_t fresh = cache.NewPage();
    fill(cache, fresh, 8);
    // Forty pages through sixteen slots, three times over, keep the cache evicting. The changed
    // pages cannot be written out to make room, so losing them would show the old bytes, and the
    // new page is not in the file at all.
    for (int round = 0; round < 3; ++round)
        for (uint32_t id = 1; id <= 40; ++id)
            firstByte(cache, id);
    EXPECT_EQ(firstByte(cache, 3), 9);
    EXPECT_EQ(firstByte(cache, fresh), 8);
}
