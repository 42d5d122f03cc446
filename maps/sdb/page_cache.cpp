/*
 * Keeps fixed-size pages of a database in a limited set of memory slots and, in the file-backed
 * store, moves them to and from a data file with optional encryption. A page handle locks a slot
 * through AcquirePage, which loads the page on a miss and evicts unlocked pages when no slot is
 * free. Changed pages stay in memory until eviction, a flush or a clear hands them to WritePage.
 * The file store first copies the old bytes of the header and pages to a journal, then overwrites
 * them, and deletes the journal once the data is synced. An open that finds a journal left behind
 * puts the old bytes back before it reads the header. Bitmap pages at regular intervals record
 * which page numbers are taken.
 */
#include "maps/sdb/page_cache.h"

#include "core/byte_order.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/sdb_errors.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A page number is the low 24 bits of a page ID, so the highest one is 16777215; the upper eight
// bits are masked off before a lookup.
constexpr uint32_t kPageNumberMask = 0x00FFFFFFu;
// Stands for the header block in the set of journaled items. Real page numbers are not negative,
// so it cannot clash with one.
constexpr int64_t kHeaderID = -1;
constexpr size_t kBlock = TGPageCacheHeader::kBlockSize;
// Our journals remember the data file's size at their start in the unused
// tail of their header block, so that pages appended after it can be cut
// off again when the journal is applied.
constexpr char kJournalMarker[4] = {'V', 'S', 'K', 'J'};
// The marker takes four bytes here, followed by the file size as two 32-bit halves, low half
// first: 12 bytes, ending at offset 4096.
constexpr size_t kJournalMarkerAt = 4084;

// The millisecond count is cut to 32 bits and wraps after about 49.7 days. Users of it must
// subtract tick values as unsigned numbers, which stays right across one wrap.
uint32_t defaultTicks()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QString qs(const std::string &s) { return QString::fromStdString(s); }

// The ceiling of 8192 matches FVirtualBuffer, which holds two pages in 16384 bytes, and the step
// of 256 lets RecomputeDerived divide a page into 256 equal paragraphs.
bool pageSizeSupported(uint32_t size) { return size >= 2048 && size <= 8192 && size % 256 == 0; }

int64_t fileSizeOf(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return -1;
    return int64_t(st.st_size);
}

// Reads as much as the file holds, up to size; -1 on an error.
ssize_t preadFull(int fd, uint8_t *buf, size_t size, int64_t offset)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t r = pread(fd, buf + done, size - done, off_t(offset + int64_t(done)));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        done += size_t(r);
    }
    // Less than size means the file ended early. That is not an error here, so callers that need
    // every byte must compare the result.
    return ssize_t(done);
}

// Continues after short writes and interrupted calls. On false, errno holds the reason, and
// callers read it for their message.
bool pwriteFull(int fd, const uint8_t *buf, size_t size, int64_t offset)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t r = pwrite(fd, buf + done, size - done, off_t(offset + int64_t(done)));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (r == 0) {
            // A write of zero bytes sets no errno, so a reason is supplied for the error text.
            errno = ENOSPC;
            return false;
        }
        done += size_t(r);
    }
    return true;
}

// One switch for the whole process. When it is off, syncData reports success without syncing and
// syncFolderOf returns at once.
bool gDurable = true;

bool syncData(int fd) { return !gDurable || ::fdatasync(fd) == 0; }

// Creating, renaming or deleting a file lasts through a power loss only when its folder is synced
// too. A path without a folder part means the current directory.
void syncFolderOf(const std::string &path)
{
    if (!gDurable)
        return;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

[[noreturn]] void ioFailure(const char *what, const std::string &path)
{
    // Saved first, because building the message strings may change errno.
    const int err = errno;
    throw EGException(
        QStringLiteral("%1 (%2): %3")
            .arg(QString::fromLatin1(what), qs(path), QString::fromLocal8Bit(strerror(err))));
}

} // namespace

void sdbSetDurableWrites(bool durable) { gDurable = durable; }

// ---------------------------------------------------------------- header

void TGPageCacheHeader::readFrom(const uint8_t *b)
{
    // The fields are packed without alignment into bytes 0 to 38, hence the byte-wise getters.
    // writeTo must use the same offsets, and the encryption checksum is taken over this form.
    Version = getI16(b + 0);
    PageSize = getU32(b + 2);
    AllocatedPageCount = getU32(b + 6);
    FreePageCount = getI32(b + 10);
    PageMapBits = getU32(b + 14);
    UniqueID = getI32(b + 18);
    SysFirstPageID = getU32(b + 22);
    SysLastPageID = getU32(b + 26);
    SysRowCount = getU32(b + 30);
    EncryptionType = b[34];
    EncryptionChecksum = getU32(b + 35);
}

void TGPageCacheHeader::writeTo(uint8_t *b) const
{
    put16(b + 0, Version);
    put32(b + 2, PageSize);
    put32(b + 6, AllocatedPageCount);
    put32(b + 10, FreePageCount);
    put32(b + 14, PageMapBits);
    put32(b + 18, UniqueID);
    put32(b + 22, SysFirstPageID);
    put32(b + 26, SysLastPageID);
    put32(b + 30, SysRowCount);
    b[34] = EncryptionType;
    put32(b + 35, EncryptionChecksum);
}

// ---------------------------------------------------------------- page handle

TGPage::TGPage(TGPageCache &cache, uint32_t pageID)
    : FCache(&cache), FPage(cache.AcquirePage(cache.CheckedPageNumber(pageID)))
{}

// Skips CheckedPageNumber for a number that was just allocated. The base AllocatePage does not
// raise AllocatedPageCount, so the check would reject its new pages.
TGPage::TGPage(TGPageCache &cache, uint32_t pageNumber, Unchecked)
    : FCache(&cache), FPage(cache.AcquirePage(pageNumber))
{}

// Tests the count before lowering it, because ClearSlots may have reset it to zero while this
// handle was alive. ReleasePage would throw in that case, which a destructor must not do.
TGPage::~TGPage()
{
    if (FPage && FPage->FLockCount > 0)
        --FPage->FLockCount;
}

uint32_t TGPage::PageSize() const { return FCache->PageSize(); }

// ---------------------------------------------------------------- base cache

TGPageCache::TGPageCache() : FTicks(defaultTicks)
{
    FHeader.PageSize = 8192;
    FHeader.PageMapBits = 65536;
    RecomputeDerived();
    RebuildSlots(1024);
}

TGPageCache::~TGPageCache() = default;

// With 8192-byte pages this gives paragraphs of 32 bytes, (8192 - 8) / 12 = 682 B-tree entries and
// (8192 - 7) / 20 = 409 R-tree entries. It must run again whenever the page size may have changed.
void TGPageCache::RecomputeDerived()
{
    const uint32_t ps = FHeader.PageSize ? FHeader.PageSize : 8192;
    FParagraphSize = ps / 256;
    FBTreeCapacity = int((ps - 8) / 12);
    FRTreeCapacity = int((ps - 7) / 20);
}

// Destroys the old slot objects without writing them, so changed pages must be saved beforehand
// and no page handle may still point to a slot. Page buffers stay empty until AcquirePage first
// uses a slot.
void TGPageCache::RebuildSlots(int slotCount)
{
    if (slotCount < 1)
        slotCount = 1;
    FDesiredSlots = slotCount;
    FHashList.clear();
    FCache.clear();
    FFreeCacheList.clear();
    FCache.reserve(size_t(slotCount));
    for (int i = 0; i < slotCount; ++i) {
        auto slot = std::make_unique<TGCachedPage>();
        slot->FPageCache = this;
        slot->FIndex = i;
        FCache.push_back(std::move(slot));
        FFreeCacheList.push_back(i);
    }
}

void TGPageCache::SetCacheSize(int slotCount)
{
    // Saves changed pages while their slots still exist, and throws before the rebuild if a page
    // is locked.
    ClearCache(true);
    RebuildSlots(slotCount);
    ClearCache(true);
}

void TGPageCache::Notify(int code)
{
    // Works on a copy, so an observer may subscribe or unsubscribe during its callback without
    // upsetting the loop. The latest subscriber is called first.
    const std::vector<IGPageCacheObserver *> list = FSubscribers;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->PageCacheNotify(this, code);
}

void TGPageCache::Subscribe(IGPageCacheObserver *observer)
{
    if (observer
        && std::find(FSubscribers.begin(), FSubscribers.end(), observer) == FSubscribers.end())
        FSubscribers.push_back(observer);
}

void TGPageCache::UnSubscribe(IGPageCacheObserver *observer)
{
    FSubscribers.erase(std::remove(FSubscribers.begin(), FSubscribers.end(), observer),
                       FSubscribers.end());
}

// Opening and closing both go through here. Either way, a failure leaves the cache inactive with
// its file closed, and the exception goes on to the caller.
void TGPageCache::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (!value) {
        try {
            // Observers are told while the cache is still active, so pages they change now are
            // still written by the ClearCache below.
            Notify(3);
            Notify(2);
            // Each commit ends one nesting level, so the loop runs until the outermost transaction
            // is finished.
            while (InTransaction())
                CommitTransaction();
            ClearCache(true);
            CloseDataFile();
        } catch (...) {
            FActive = false;
            try {
                ClearCache(false);
            } catch (...) {
            }
            CloseDataFile();
            throw;
        }
        FActive = false;
        return;
    }
    // Set before the open, because observers notified from OpenDataFile may create pages and
    // NewPage refuses to work on an inactive cache.
    FActive = true;
    try {
        OpenDataFile();
        Notify(1);
    } catch (...) {
        FActive = false;
        try {
            ClearCache(false);
        } catch (...) {
        }
        CloseDataFile();
        throw;
    }
}

// Turns a page ID into a number that may be loaded. Page 0 and each multiple of PageMapBits are
// map pages, so with 65536 bits per map an ID that masks to 65536 is refused even when it lies
// below the allocated count.
uint32_t TGPageCache::CheckedPageNumber(uint32_t pageID) const
{
    const uint32_t n = pageID & kPageNumberMask;
    if (n == 0)
        sdbAssertFail("TGPage: Passed 0 pageID");
    if (n >= FHeader.AllocatedPageCount || (FHeader.PageMapBits && n % FHeader.PageMapBits == 0))
        sdbCorrupt("page " + std::to_string(n) + " is not a page in use");
    return n;
}

// Returns the slot with its lock count raised by one. Each call needs a matching ReleasePage or a
// TGPage handle, otherwise the slot can never be evicted.
TGCachedPage *TGPageCache::AcquirePage(uint32_t pageNumber)
{
    TGCachedPage *slot;
    const auto it = FHashList.find(pageNumber);
    if (it != FHashList.end()) {
        slot = it->second;
        ++FCacheHits;
    } else {
        // Either puts at least one slot on the free list or throws, so back() below is valid.
        if (FFreeCacheList.empty())
            MakeCacheSpace();
        const int idx = FFreeCacheList.back();
        FFreeCacheList.pop_back();
        slot = FCache[size_t(idx)].get();
        if (slot->FPageID != -1)
            sdbAssertFail("Cache Slot already assigned");
        slot->FPageID = pageNumber;
        slot->FIndex = idx;
        // Slot buffers are taken on first use.
        const uint32_t ps = FHeader.PageSize && FHeader.PageSize <= 8192 ? FHeader.PageSize : 8192;
        if (slot->PageData.size() != ps)
            slot->PageData.assign(ps, 0);
        slot->FModified = false;
        slot->FLockCount = 0;
        slot->MRU = {Now(), 0, 0};
        try {
            ReadPage(slot);
        } catch (...) {
            // The slot goes back to the free list, so a failed read costs no cache space and
            // leaves no half-loaded page findable.
            slot->FPageID = -1;
            FFreeCacheList.push_back(idx);
            throw;
        }
        FHashList.emplace(pageNumber, slot);
        ++FCacheMisses;
    }
    const uint32_t now = Now();
    const uint32_t d = now - slot->MRU[0];
    // Repeated use within the same tick leaves the history as it is.
    if (d != 0) {
        slot->MRU[2] = slot->MRU[1] + d;
        slot->MRU[1] = slot->MRU[0] + d;
        slot->MRU[0] = now;
    }
    ++slot->FLockCount;
    return slot;
}

void TGPageCache::ReleasePage(TGCachedPage *page)
{
    if (!page)
        sdbAssertFail("ReleasePage passed nil Page");
    if (page->FLockCount <= 0)
        sdbAssertFail("Page UnLock Underflow");
    --page->FLockCount;
}

// Frees about a fifth of the evictable slots in one go, so that the writes can be batched. Locked
// pages and map pages are not candidates; if nothing else is cached, it throws.
void TGPageCache::MakeCacheSpace()
{
    const uint32_t bits = FHeader.PageMapBits ? FHeader.PageMapBits : 1;
    std::vector<TGCachedPage *> candidates;
    // A read-only store cannot write a changed page, so it keeps it: the
    // few pages that lookups create in memory must not fall back to the
    // file's bytes.
    const bool keepChanged = ReadOnly();
    for (const auto &slot : FCache)
        if (slot->FPageID != -1 && slot->FLockCount == 0 && (bits == 1 || slot->FPageID % bits != 0)
            && !(keepChanged && slot->FModified))
            candidates.push_back(slot.get());
    if (candidates.empty())
        throw EGException(QStringLiteral("MakeCacheSpace: Out of Cache Table Space"));
    const uint32_t now = Now();
    // The page with the highest score leaves first. The time since its last use counts for a
    // quarter: 400 idle ticks add 100.
    auto score = [now](const TGCachedPage *s) {
        return ((now - s->MRU[0]) >> 2) + ((s->MRU[0] - s->MRU[1]) >> 1) + s->MRU[1] - s->MRU[2];
    };
    std::vector<std::pair<uint32_t, TGCachedPage *>> scored;
    scored.reserve(candidates.size());
    for (TGCachedPage *s : candidates)
        scored.emplace_back(score(s), s);
    // Ten candidates give 3 evictions, four give 1. With at least one candidate the result cannot
    // exceed their number, so the partial sort stays in range.
    const size_t evict = candidates.size() / 5 + 1;
    std::partial_sort(scored.begin(), scored.begin() + std::ptrdiff_t(evict), scored.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    BeginBatchWrite();
    try {
        for (size_t i = 0; i < evict; ++i) {
            TGCachedPage *s = scored[i].second;
            FHashList.erase(uint32_t(s->FPageID));
            if (s->FModified)
                WritePage(s);
            // In the file store the write is only queued at this point. The slot can be given up
            // already because WritePage noted the page number separately and the buffer is not
            // reused before EndBatchWrite.
            s->FPageID = -1;
            s->FModified = false;
            FFreeCacheList.push_back(s->FIndex);
        }
    } catch (...) {
        EndBatchWrite();
        throw;
    }
    EndBatchWrite();
}

// Writes nothing: the caller must have saved the page if it was changed, and must know that it is
// not locked.
void TGPageCache::DropFromCache(TGCachedPage *slot)
{
    FHashList.erase(uint32_t(slot->FPageID));
    slot->FPageID = -1;
    slot->FModified = false;
    FFreeCacheList.push_back(slot->FIndex);
}

void TGPageCache::ClearCache(bool write)
{
    if (ClearSlots(write) > 0)
        sdbAssertFail("ClearCache(): Locked Pages still in the PageCache");
}

// Empties each slot, writing changed pages first if asked and allowed. It returns the number of
// locked pages instead of throwing, so the file store can finish its sync before it reports them.
int TGPageCache::ClearSlots(bool write)
{
    FHashList.clear();
    FFreeCacheList.clear();
    const bool mayWrite = write && FActive && !ReadOnly();
    if (mayWrite) {
        BeginBatchWrite();
        try {
            for (const auto &slot : FCache)
                if (slot->FPageID != -1 && slot->FModified)
                    WritePage(slot.get());
        } catch (...) {
            EndBatchWrite();
            // Both lists were emptied at the start, so they are rebuilt from the slots. The
            // changed pages that could not be written stay findable.
            for (size_t i = 0; i < FCache.size(); ++i)
                if (FCache[i]->FPageID != -1)
                    FHashList.emplace(uint32_t(FCache[i]->FPageID), FCache[i].get());
                else
                    FFreeCacheList.push_back(int(i));
            throw;
        }
        EndBatchWrite();
    }
    int locked = 0;
    for (size_t i = 0; i < FCache.size(); ++i) {
        TGCachedPage *slot = FCache[i].get();
        FFreeCacheList.push_back(int(i));
        if (slot->FPageID != -1) {
            if (slot->FLockCount > 0)
                ++locked;
            slot->FPageID = -1;
            slot->FLockCount = 0;
            slot->FModified = false;
        }
    }
    // The header goes last, after the pages that its counters describe.
    if (mayWrite && FModified)
        WriteHeader();
    FModified = false;
    return locked;
}

int TGPageCache::LockedPageCount() const
{
    int n = 0;
    for (const auto &slot : FCache)
        if (slot->FPageID != -1 && slot->FLockCount > 0)
            ++n;
    return n;
}

// The base store counts upward and does not reuse numbers, which is why its FreePage has nothing
// to do.
uint32_t TGPageCache::AllocatePage() { return FNextPageID++; }

void TGPageCache::FreePage(uint32_t) {}

// Returns the ID of a page filled with zeros. The handle is local, so the page is unlocked on
// return and callers must acquire it again to fill it.
uint32_t TGPageCache::NewPage()
{
    if (!FActive)
        sdbAssertFail("PageCache is not Active");
    const uint32_t id = AllocatePage();
    TGPage page(*this, id & kPageNumberMask, TGPage::Unchecked{});
    // A reused page number may have loaded the bytes of its former owner.
    std::memset(page.Data(), 0, page.PageSize());
    page.SetModified();
    return id;
}

void TGPageCache::DeletePage(uint32_t pageID)
{
    if (!FActive)
        sdbAssertFail("PageCache is not Active");
    const uint32_t n = pageID & kPageNumberMask;
    const auto it = FHashList.find(n);
    if (it != FHashList.end() && it->second->FLockCount == 0) {
        TGCachedPage *slot = it->second;
        // A changed page is passed to WritePage before its slot is dropped, because dropping a
        // slot discards its contents.
        if (slot->FModified)
            WritePage(slot);
        DropFromCache(slot);
    }
    FreePage(n);
}

int32_t TGPageCache::NextUniqueID()
{
    // Adds as unsigned, so 2147483647 is followed by -2147483648 without signed overflow.
    FHeader.UniqueID = int32_t(uint32_t(FHeader.UniqueID) + 1);
    MarkHeaderModified();
    return FHeader.UniqueID;
}

// Creates the page on first request, so this getter can allocate a page and change the header.
// With one page in the chain, first and last are the same.
uint32_t TGPageCache::SysFirstPageID()
{
    if (FHeader.SysFirstPageID == 0) {
        const uint32_t id = NewPage();
        FHeader.SysFirstPageID = id;
        FHeader.SysLastPageID = id;
        MarkHeaderModified();
    }
    return FHeader.SysFirstPageID;
}

void TGPageCache::SetSysFirstPageID(uint32_t id)
{
    // An unchanged value does not mark the header, which spares a header write at the next flush.
    if (FHeader.SysFirstPageID != id) {
        FHeader.SysFirstPageID = id;
        MarkHeaderModified();
    }
}

void TGPageCache::SetSysLastPageID(uint32_t id)
{
    if (FHeader.SysLastPageID != id) {
        FHeader.SysLastPageID = id;
        MarkHeaderModified();
    }
}

void TGPageCache::SetSysRowCount(uint32_t count)
{
    if (FHeader.SysRowCount != count) {
        FHeader.SysRowCount = count;
        MarkHeaderModified();
    }
}

// Saves changed pages but keeps them cached, unlike ClearCache. Locked pages are written too, and
// their locks stay.
void TGPageCache::Flush()
{
    if (!FActive || ReadOnly())
        return;
    BeginBatchWrite();
    try {
        for (const auto &slot : FCache)
            if (slot->FPageID != -1 && slot->FModified)
                WritePage(slot.get());
    } catch (...) {
        EndBatchWrite();
        throw;
    }
    EndBatchWrite();
    if (FModified)
        WriteHeader();
}

void TGPageCache::Clear()
{
    if (FActive)
        ClearCache(true);
}

void TGPageCache::SetReadOnly(bool value)
{
    // Must come before the flag is set, since Flush does nothing on a read-only store.
    if (value && FActive && !ReadOnly())
        Flush();
    FReadOnly = value;
}

void TGPageCache::SetEncryptionKey(const std::string &key)
{
    if (key == FEncryptionKey)
        return;
    // Pages already read or written with the old key would mix with pages
    // of the new one in the same file.
    if (FActive)
        throw EGException(QStringLiteral("EncryptionKey cannot change while the database is open"));
    FEncryptionKey = key;
    FCrypt.reset();
    const size_t colon = key.find(':');
    if (colon == std::string::npos)
        return;
    // The part up to the colon chooses the cipher and is compared without outer blanks and in
    // upper case: " tea:abc" gives the prefix "TEA:" and the key text "abc". With a different
    // prefix FCrypt stays null.
    std::string prefix = key.substr(0, colon + 1);
    size_t b = 0, e = prefix.size();
    while (b < e && static_cast<unsigned char>(prefix[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(prefix[e - 1]) <= 32)
        --e;
    prefix = prefix.substr(b, e - b);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
    if (prefix == "TEA:")
        FCrypt = std::make_unique<TGSDBTeaCrypt>(key.substr(colon + 1));
}

void TGPageCache::SaveToXML(TGXML_Element *element)
{
    element->AddAttribute("PageSize", QByteArray::number(FHeader.PageSize), true);
    element->AddAttribute("PageCount", QByteArray::number(FHeader.AllocatedPageCount), true);
    element->AddAttribute("FreeCount", QByteArray::number(FHeader.FreePageCount), true);
}

// ---------------------------------------------------------------- file store

void TGFilePageCache::SaveToXML(TGXML_Element *element)
{
    TGPageCache::SaveToXML(element);
    element->AddAttribute("Filename", QByteArray::fromStdString(FDataFileAndPath), true);
}

// The value -1 marks a side buffer as empty.
TGFilePageCache::TGFilePageCache() { FPageBufferIDs.fill(-1); }

TGFilePageCache::~TGFilePageCache()
{
    try {
        // Closing has to happen in this destructor, because the base destructor could no longer
        // reach this class's overrides. Errors are swallowed, as none may leave a destructor.
        SetActive(false);
    } catch (...) {
    }
    if (FDataFileHandle >= 0)
        ::close(FDataFileHandle);
}

// An upper bound for the number of pages that can exist, since a page is either in the file or in
// a cache slot. With ten 8192-byte pages after the header block and 1024 slots, the second term is
// 11 + 1024 = 1035. A header claiming millions of pages then yields 1037 with the margin of 2.
int64_t TGFilePageCache::PageWalkLimit() const
{
    const int64_t filePages = FHeader.PageSize
                                  ? (FDataFileSize - int64_t(kBlock)) / FHeader.PageSize + 1
                                  : 1;
    return std::min<int64_t>(FHeader.AllocatedPageCount, filePages + CacheSize()) + 2;
}

void TGFilePageCache::SetDataFile(const std::string &name)
{
    const bool was = Active();
    // Closes under the old name first, so pending changes go to the file they belong to.
    SetActive(false);
    FDataFile = name;
    if (name.empty())
        FDataFileAndPath.clear();
    else
        FDataFileAndPath =
            std::filesystem::absolute(std::filesystem::path(name)).lexically_normal().string();
    if (was)
        SetActive(true);
}

void TGFilePageCache::DropReadAhead()
{
    // Zero can mean "nothing read ahead" because the page read ahead is n + 1 and so at least 1.
    FReadAheadPageID = 0;
    FPageBufferIDs.fill(-1);
}

void TGFilePageCache::DropFromPageBuffers(uint32_t pageNumber)
{
    for (auto &id : FPageBufferIDs)
        if (id == int64_t(pageNumber))
            id = -1;
}

// The hook runs before the bytes are written and receives 1 for the header and 0 for a page;
// journal writes call it with 2.
void TGFilePageCache::WriteRaw(int64_t offset, const uint8_t *data, size_t size, int what)
{
    if (FWriteHook)
        FWriteHook(what);
    if (!pwriteFull(FDataFileHandle, data, size, offset))
        ioFailure(what == 1 ? "TGFilePageCache.WriteHeader: Failed" : "SDB page write failed",
                  FDataFileAndPath);
}

void TGFilePageCache::BuildHeaderBlock(uint8_t *block)
{
    std::memset(block, 0, kBlock);
    FHeader.writeTo(block);
}

// Builds the file under a temporary name and renames it, so the real name never shows a
// half-written database. The contents are the header block and the first map page.
void TGFilePageCache::CreateDataFile()
{
    const std::string tmp = FDataFileAndPath + ".new";
    const int fd = ::open(tmp.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        ioFailure("Cannot create SDB file", FDataFileAndPath);
    TGPageCacheHeader h;
    h.Version = 4;
    h.PageSize = 8192;
    h.PageMapBits = 65536;
    h.AllocatedPageCount = 1;
    h.EncryptionType = FCrypt ? 1 : 0;
    std::vector<uint8_t> block(kBlock + 8192, 0);
    h.writeTo(block.data());
    if (FCrypt) {
        // The checksum covers the header with its checksum field still zero, and ReadHeader clears
        // the field in the same way before comparing.
        h.EncryptionChecksum = FCrypt->CheckSum(block.data(), TGPageCacheHeader::kSize);
        h.writeTo(block.data());
    }
    // Sets bit 0 of the first map page: the map page itself counts as taken.
    block[kBlock] = 1;
    if (FCrypt)
        FCrypt->Encrypt(block.data() + kBlock, 8192);
    const bool ok = pwriteFull(fd, block.data(), block.size(), 0) && syncData(fd);
    // Saved because close and unlink may overwrite the reason for the failure.
    const int err = errno;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), FDataFileAndPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        errno = ok ? errno : err;
        ioFailure("Cannot create SDB file", FDataFileAndPath);
    }
    syncFolderOf(FDataFileAndPath);
}

// Resets the per-file state, then opens, recovers and reads the header in that order. A missing
// file is created unless the store is read-only.
void TGFilePageCache::OpenDataFile()
{
    DropReadAhead();
    // Room for two pages of the largest size, 8192 bytes: the wanted page and the one after it.
    FVirtualBuffer.assign(16384, 0);
    FCreated = false;
    FCacheReadOnly = false;
    FJournalActive = false;
    FTransactionPages.clear();
    FTransactionCounter = 0;
    FBatchWriteCounter = 0;
    FBatchWriteList.clear();
    if (!FDataFileAndPath.empty()) {
        struct stat st {};
        const bool exists = ::stat(FDataFileAndPath.c_str(), &st) == 0;
        if (!exists) {
            if (FReadOnly)
                throw EGException(
                    QStringLiteral("SDB file not found: %1").arg(qs(FDataFileAndPath)));
            CreateDataFile();
            FCreated = true;
        }
        if (!FReadOnly)
            FDataFileHandle = ::open(FDataFileAndPath.c_str(), O_RDWR | O_CLOEXEC);
        // Reached for a read-only store and also when opening for writing failed. In both cases
        // the file is then used for reading only.
        if (FDataFileHandle < 0) {
            FCacheReadOnly = true;
            FDataFileHandle = ::open(FDataFileAndPath.c_str(), O_RDONLY | O_CLOEXEC);
        }
        if (FDataFileHandle < 0)
            ioFailure("Cannot open SDB file", FDataFileAndPath);
        FDataFileSize = fileSizeOf(FDataFileHandle);
        // Must run before ReadHeader, because the journal may replace the header itself.
        if (!FCacheReadOnly)
            RecoverJournal();
        ReadHeader();
        if (FCreated)
            Notify(0);
    }
    // ReadHeader returns normally for a different version, so the file is refused here.
    if (FHeader.Version != 4)
        sdbDamaged("SDB Version Error");
}

// Writes nothing and leaves an existing journal on disk. If the last changes were not completed by
// SyncPoint, the next writable open finds that journal and undoes them.
void TGFilePageCache::CloseDataFile()
{
    DropReadAhead();
    if (FDataFileHandle >= 0)
        ::close(FDataFileHandle);
    FDataFileHandle = -1;
    FVirtualBuffer.clear();
    FVirtualBuffer.shrink_to_fit();
    FMapPageSpace.clear();
    FJournalActive = false;
    FTransactionPages.clear();
    FTransactionCounter = 0;
    FBatchWriteCounter = 0;
    FBatchWriteList.clear();
}

void TGFilePageCache::ReadHeader()
{
    FDataFileSize = fileSizeOf(FDataFileHandle);
    FDiskHeader.assign(kBlock, 0);
    const ssize_t got = preadFull(FDataFileHandle, FDiskHeader.data(), kBlock, 0);
    if (got < 0)
        ioFailure("SDB read failed", FDataFileAndPath);
    if (size_t(got) < kBlock)
        sdbCorrupt("the header block is incomplete");
    FHeader.readFrom(FDiskHeader.data());
    if (FHeader.Version == 4 && !pageSizeSupported(FHeader.PageSize))
        throw EGException(QStringLiteral("SDB page size not supported: %1").arg(FHeader.PageSize));
    // Zero means that a whole page of bits is used: 8192 * 8 = 65536.
    if (FHeader.PageMapBits == 0)
        FHeader.PageMapBits = FHeader.PageSize * 8;
    if (FHeader.EncryptionType > 2)
        FHeader.EncryptionType = 0;
    if (FCrypt && FHeader.EncryptionType == 0)
        throw EGCryptException(QStringLiteral("Incorrect Encryption Key supplied"));
    if (FHeader.EncryptionType != 0) {
        const uint32_t stored = FHeader.EncryptionChecksum;
        // The checksum was computed with this field at zero. It stays zero in memory until
        // WriteHeader computes it anew.
        FHeader.EncryptionChecksum = 0;
        uint8_t bytes[TGPageCacheHeader::kSize];
        FHeader.writeTo(bytes);
        if (!FCrypt || FCrypt->CheckSum(bytes, sizeof bytes) != stored)
            throw EGCryptException(QStringLiteral("Encryption Key missing or Incorrect"));
    }
    FModified = false;
    if (FHeader.Version != 4) {
        // The open refuses the file right after this; keep the engine sane.
        FHeader.PageSize = 8192;
        FHeader.PageMapBits = 65536;
    }
    // A map has to fit into one page, which holds PageSize * 8 bits.
    if (FHeader.PageMapBits < 8 || FHeader.PageMapBits > FHeader.PageSize * 8)
        sdbCorrupt("page map size " + std::to_string(FHeader.PageMapBits));
    if (FHeader.AllocatedPageCount > kPageNumberMask + 1)
        sdbCorrupt("allocated page count " + std::to_string(FHeader.AllocatedPageCount));
    RecomputeDerived();
    // Discards all cached pages, so after a rollback nothing from before the restore can be
    // served. The buffers also follow the page size just read.
    RebuildSlots(CacheSize());
    FMapPageSpace.clear();
    if (FHeader.Version != 4)
        return;
    // One map page covers itself and the pages up to the next map page. With 8192-byte pages and
    // 65536 bits that is 512 MiB, so 600 MiB of data gives two groups and an empty data area gives
    // one.
    const int64_t groupBytes = int64_t(FHeader.PageSize) * FHeader.PageMapBits;
    const int64_t groups = (std::max<int64_t>(FDataFileSize - int64_t(kBlock), 0)) / groupBytes + 1;
    for (int64_t g = 0; g < groups; ++g) {
        const int64_t mapPage = g * int64_t(FHeader.PageMapBits);
        if (mapPage > int64_t(kPageNumberMask))
            break;
        // A map page beyond the end of the file loads as zeros, so its whole group counts as free;
        // AllocatePage sets that map up when it first needs it.
        TGCachedPage *slot = AcquirePage(uint32_t(mapPage));
        FMapPageSpace.push_back(CountFree(slot));
        ReleasePage(slot);
    }
}

void TGFilePageCache::WriteHeader()
{
    if (ReadOnly())
        return;
    if (FHeader.EncryptionType != 0) {
        if (!FCrypt)
            sdbAssertFail("Encryption Key Needed");
        FHeader.EncryptionChecksum = 0;
        uint8_t bytes[TGPageCacheHeader::kSize];
        FHeader.writeTo(bytes);
        FHeader.EncryptionChecksum = FCrypt->CheckSum(bytes, sizeof bytes);
    }
    std::vector<uint8_t> block(kBlock);
    BuildHeaderBlock(block.data());
    // StartJournal saves FDiskHeader as the old header, so it must run before the block is written
    // and before FDiskHeader is replaced.
    StartJournal();
    WriteRaw(0, block.data(), kBlock, 1);
    FDiskHeader = block;
    if (InTransaction())
        WriteTransactionPage(kHeaderID);
    FModified = false;
    RecomputeDerived();
}

// Creates the journal with the header block as it is on disk and the current file size. It is
// synced before returning, so the old state is safe on disk before the first overwrite. It does
// nothing while a journal is active.
void TGFilePageCache::StartJournal()
{
    if (FJournalActive)
        return;
    const std::string journal = JournalFileName();
    std::vector<uint8_t> block = FDiskHeader;
    block.resize(kBlock, 0);
    std::memcpy(block.data() + kJournalMarkerAt, kJournalMarker, 4);
    // The 64-bit size is stored as a low and a high half, which RecoverJournal joins again.
    put32(block.data() + kJournalMarkerAt + 4, uint32_t(uint64_t(FDataFileSize)));
    put32(block.data() + kJournalMarkerAt + 8, uint32_t(uint64_t(FDataFileSize) >> 32));
    if (FWriteHook)
        FWriteHook(2);
    const int fd = ::open(journal.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        ioFailure("TGFilePageCache.WriteTransactionPage: Failed", journal);
    const bool ok = pwriteFull(fd, block.data(), kBlock, 0) && syncData(fd);
    const int err = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(journal.c_str());
        errno = err;
        ioFailure("TGFilePageCache.WriteTransactionPage: Failed", journal);
    }
    syncFolderOf(journal);
    FJournalActive = true;
    FTransactionPages.clear();
    FTransactionPages.insert(kHeaderID);
}

void TGFilePageCache::WriteTransactionPage(int64_t pageID) { JournalPages({pageID}); }

// Appends the present file bytes of the given pages to the journal. A record is a four-byte page
// number followed by the page exactly as stored, still encrypted if a cipher is in use. Callers
// must do this before they overwrite the pages.
void TGFilePageCache::JournalPages(const std::vector<int64_t> &pageIDs)
{
    StartJournal();
    const uint32_t ps = FHeader.PageSize;
    std::vector<int64_t> todo;
    for (int64_t id : pageIDs) {
        // Each page is saved once per journal. A second record would hold changed bytes and, being
        // applied later, would undo the restoring of the first.
        if (id == kHeaderID || FTransactionPages.count(id))
            continue;
        // A page past the end of the file has no old bytes to save. Recovery removes it by cutting
        // the file back to its former size.
        if (int64_t(kBlock) + id * int64_t(ps) >= FDataFileSize)
            continue;
        if (std::find(todo.begin(), todo.end(), id) == todo.end())
            todo.push_back(id);
    }
    if (todo.empty())
        return;
    const std::string journal = JournalFileName();
    if (FWriteHook)
        FWriteHook(2);
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        ioFailure("TGFilePageCache.WriteTransactionPage: Failed", journal);
    int64_t at = fileSizeOf(fd);
    std::vector<uint8_t> record(4 + ps);
    bool ok = at >= int64_t(kBlock);
    for (size_t i = 0; ok && i < todo.size(); ++i) {
        const int64_t id = todo[i];
        put32(record.data(), uint32_t(id));
        // Cleared for each record, so a short read at the end of the file leaves zeros and not
        // bytes of the record before.
        std::fill(record.begin() + 4, record.end(), 0);
        ok = preadFull(FDataFileHandle, record.data() + 4, ps, int64_t(kBlock) + id * int64_t(ps))
                 >= 0
             && pwriteFull(fd, record.data(), record.size(), at);
        at += int64_t(record.size());
    }
    ok = ok && syncData(fd);
    const int err = errno;
    ::close(fd);
    if (!ok) {
        errno = err;
        ioFailure("TGFilePageCache.WriteTransactionPage: Failed", journal);
    }
    // Noted only after the sync succeeded. After a failure the pages do not count as saved, and a
    // later call tries again.
    for (int64_t id : todo)
        FTransactionPages.insert(id);
}

// Makes the changes since the journal began final. The data must be synced before the journal is
// deleted: in the other order, a crash in between could leave half-written pages with nothing to
// restore them from.
void TGFilePageCache::SyncPoint()
{
    if (!FJournalActive || FDataFileHandle < 0)
        return;
    if (!syncData(FDataFileHandle))
        ioFailure("SDB sync failed", FDataFileAndPath);
    ::unlink(JournalFileName().c_str());
    syncFolderOf(FDataFileAndPath);
    FJournalActive = false;
    FTransactionPages.clear();
}

// Puts the file back to its state at the start of the journal. The journal is checked first, then
// header and pages are copied back, appended pages are cut off, and the journal is deleted last.
// Without a journal it returns at once.
void TGFilePageCache::RecoverJournal()
{
    const std::string journal = JournalFileName();
    const int jfd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (jfd < 0)
        return;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{jfd};
    const int64_t size = fileSizeOf(jfd);
    if (size < int64_t(kBlock)) {
        // The journal's header block was never completed, so nothing of the
        // data file was overwritten yet.
        ::unlink(journal.c_str());
        return;
    }
    std::vector<uint8_t> block(kBlock);
    if (preadFull(jfd, block.data(), kBlock, 0) != ssize_t(kBlock))
        ioFailure("SDB journal read failed", journal);
    TGPageCacheHeader h;
    h.readFrom(block.data());
    auto refuse = [&](const char *why) {
        throw EGException(QStringLiteral("SDB journal damaged, not applied (%1): %2")
                              .arg(QString::fromLatin1(why), qs(journal)));
    };
    if (h.Version != 4 || !pageSizeSupported(h.PageSize))
        refuse("header");
    uint8_t current[TGPageCacheHeader::kSize];
    // Page offsets depend on the page size, so a journal with a size other than the data file's
    // would put its records in the wrong places.
    if (preadFull(FDataFileHandle, current, sizeof current, 0) == ssize_t(sizeof current)) {
        TGPageCacheHeader dh;
        dh.readFrom(current);
        if (dh.Version == 4 && dh.PageSize != h.PageSize)
            refuse("page size");
    }
    const int64_t recordSize = 4 + int64_t(h.PageSize);
    const int64_t records = (size - int64_t(kBlock))
                            / recordSize; // a torn last record was never applied
    std::vector<uint8_t> record(static_cast<size_t>(recordSize));
    // All page numbers are checked before anything is written, so a refused journal leaves the
    // data file untouched.
    for (int64_t r = 0; r < records; ++r) {
        if (preadFull(jfd, record.data(), 4, int64_t(kBlock) + r * recordSize) != 4)
            ioFailure("SDB journal read failed", journal);
        if (getU32(record.data()) > kPageNumberMask)
            refuse("page number");
    }
    const bool ours = std::memcmp(block.data() + kJournalMarkerAt, kJournalMarker, 4) == 0;
    const int64_t sizeAtStart = int64_t(uint64_t(getU32(block.data() + kJournalMarkerAt + 4))
                                        | uint64_t(getU32(block.data() + kJournalMarkerAt + 8))
                                              << 32);
    // The marker belongs to the journal only, so it is wiped before the block becomes the data
    // file's header again.
    std::memset(block.data() + kJournalMarkerAt, 0, kBlock - kJournalMarkerAt);

    // Cached pages may hold the changes being undone, so they are dropped without writing.
    ClearCache(false);
    DropReadAhead();
    FHeader = h;
    if (!pwriteFull(FDataFileHandle, block.data(), kBlock, 0))
        ioFailure("SDB journal apply failed", FDataFileAndPath);
    for (int64_t r = 0; r < records; ++r) {
        if (preadFull(jfd, record.data(), size_t(recordSize), int64_t(kBlock) + r * recordSize)
            != recordSize)
            ioFailure("SDB journal read failed", journal);
        const int64_t page = getU32(record.data());
        if (!pwriteFull(FDataFileHandle, record.data() + 4, h.PageSize,
                        int64_t(kBlock) + page * int64_t(h.PageSize)))
            ioFailure("SDB journal apply failed", FDataFileAndPath);
    }
    // Without the marker the bytes read as a size mean nothing, so the length is left alone. A
    // file that is already shorter is not extended.
    if (ours && sizeAtStart >= int64_t(kBlock) && sizeAtStart < fileSizeOf(FDataFileHandle))
        if (ftruncate(FDataFileHandle, off_t(sizeAtStart)) != 0)
            ioFailure("SDB journal apply failed", FDataFileAndPath);
    // The journal may go only after the restored bytes are synced. If recovery is interrupted
    // earlier, it can run again from the start, because the records hold whole pages.
    if (!syncData(FDataFileHandle))
        ioFailure("SDB sync failed", FDataFileAndPath);
    ::unlink(journal.c_str());
    syncFolderOf(FDataFileAndPath);
    FJournalActive = false;
    FTransactionPages.clear();
    FDataFileSize = fileSizeOf(FDataFileHandle);
    FDiskHeader = block;
}

// Looks for the page in the read-ahead half of FVirtualBuffer, then in the side buffers, and only
// then in the file. A page past the end of the file is new and reads as zeros.
void TGFilePageCache::ReadPage(TGCachedPage *page)
{
    const uint32_t ps = FHeader.PageSize;
    const uint32_t n = uint32_t(page->FPageID);
    page->FModified = false;
    const int64_t offset = int64_t(kBlock) + int64_t(n) * ps;
    if (offset >= FDataFileSize) {
        std::memset(page->PageData.data(), 0, ps);
        return;
    }
    if (FReadAheadPageID != 0 && FReadAheadPageID == n) {
        std::memcpy(page->PageData.data(), FVirtualBuffer.data() + ps, ps);
        ++FCacheHits;
        FReadAheadPageID = 0;
        return;
    }
    for (size_t i = 0; i < FPageBuffers.size(); ++i)
        if (FPageBufferIDs[i] == int64_t(n)) {
            std::memcpy(page->PageData.data(), FPageBuffers[i].data(), ps);
            // The copy is given up once the cache has the page, since the cached one may be
            // changed and this one would then be out of date.
            FPageBufferIDs[i] = -1;
            ++FCacheHits;
            return;
        }
    // The read below overwrites FVirtualBuffer, so an unused read-ahead page is first moved to a
    // side buffer. If the page is already cached it is skipped, as the cached copy may be newer.
    if (FReadAheadPageID != 0 && !FHashList.count(FReadAheadPageID)) {
        size_t slot = FPageBuffers.size();
        for (size_t i = 0; i < FPageBuffers.size(); ++i)
            if (FPageBufferIDs[i] == -1) {
                slot = i;
                break;
            }
        // With no empty buffer, a random one is replaced.
        if (slot == FPageBuffers.size())
            slot = size_t(FRandom() % FPageBuffers.size());
        FPageBuffers[slot].assign(FVirtualBuffer.begin() + ps, FVirtualBuffer.begin() + 2 * ps);
        FPageBufferIDs[slot] = FReadAheadPageID;
    }
    FReadAheadPageID = 0;
    ++FFileReads;
    // Fetches this page and the next in one read, which pays off when pages are visited in order.
    const ssize_t got = preadFull(FDataFileHandle, FVirtualBuffer.data(), 2 * size_t(ps), offset);
    if (got < 0)
        ioFailure("SDB read failed", FDataFileAndPath);
    std::fill(FVirtualBuffer.begin() + got, FVirtualBuffer.begin() + 2 * ps, 0);
    if (FCrypt) {
        FCrypt->Decrypt(FVirtualBuffer.data(), ps);
        // A partly read second page is neither decrypted nor offered as read-ahead.
        if (got == ssize_t(2 * ps))
            FCrypt->Decrypt(FVirtualBuffer.data() + ps, ps);
    }
    std::memcpy(page->PageData.data(), FVirtualBuffer.data(), ps);
    if (got == ssize_t(2 * ps) && n < kPageNumberMask)
        FReadAheadPageID = n + 1;
}

// During a batch the page is only queued, with its number noted, and EndBatchWrite does the work.
// Otherwise the old bytes are journaled and the page is written at once.
void TGFilePageCache::WritePage(TGCachedPage *page)
{
    if (ReadOnly()) {
        page->FModified = false;
        return;
    }
    if (FBatchWriteCounter > 0) {
        page->FBatchWritePageID = page->FPageID;
        FBatchWriteList.push_back(page);
        return;
    }
    if (page->FPageID == -1)
        sdbAssertFail("Internal Write passed Free Page");
    JournalPages({page->FPageID});
    WriteSlot(page, uint32_t(page->FPageID));
}

void TGFilePageCache::WriteSlot(TGCachedPage *page, uint32_t pageNumber)
{
    const uint32_t ps = FHeader.PageSize;
    const int64_t offset = int64_t(kBlock) + int64_t(pageNumber) * ps;
    // Encryption works on a copy, so the cached page stays readable.
    std::memcpy(FVirtualBuffer.data(), page->PageData.data(), ps);
    if (FCrypt)
        FCrypt->Encrypt(FVirtualBuffer.data(), ps);
    WriteRaw(offset, FVirtualBuffer.data(), ps, 0);
    if (offset + int64_t(ps) > FDataFileSize)
        FDataFileSize = offset + int64_t(ps);
    page->FModified = false;
    // Copies of this page taken from the file earlier are now out of date, and the page read ahead
    // may be this same one.
    DropFromPageBuffers(pageNumber);
    FReadAheadPageID = 0;
}

void TGFilePageCache::BeginBatchWrite() { ++FBatchWriteCounter; }

// Batches can be nested, and only the outermost end writes. All old pages are journaled together,
// so one journal sync serves the whole batch.
void TGFilePageCache::EndBatchWrite()
{
    if (FBatchWriteCounter <= 0)
        return;
    if (--FBatchWriteCounter > 0)
        return;
    std::vector<TGCachedPage *> list;
    // Takes the queue over first, so a failure below leaves no old entries for the next batch.
    list.swap(FBatchWriteList);
    if (list.empty())
        return;
    std::sort(list.begin(), list.end(), [](const TGCachedPage *a, const TGCachedPage *b) {
        return a->FBatchWritePageID < b->FBatchWritePageID;
    });
    // A slot queued twice ends up next to itself after the sort and is written once.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    std::vector<int64_t> ids;
    ids.reserve(list.size());
    for (const TGCachedPage *p : list)
        ids.push_back(p->FBatchWritePageID);
    JournalPages(ids);
    // The highest page goes first, so the file reaches its final length with one write, and the
    // rest follow in ascending order. Pages 5, 9 and 12 are written as 12, 5, 9.
    WriteSlot(list.back(), uint32_t(list.back()->FBatchWritePageID));
    for (size_t i = 0; i + 1 < list.size(); ++i)
        WriteSlot(list[i], uint32_t(list[i]->FBatchWritePageID));
}

void TGFilePageCache::ClearCache(bool write)
{
    const int locked = ClearSlots(write);
    // Inside a transaction the journal must survive, since a rollback still needs it. The sync
    // comes before the locked-page report so that written data is completed either way.
    if (write && FActive && !ReadOnly() && !InTransaction())
        SyncPoint();
    if (locked > 0)
        sdbAssertFail("ClearCache(): Locked Pages still in the PageCache");
}

void TGFilePageCache::Flush()
{
    if (!Active() || ReadOnly())
        return;
    TGPageCache::Flush();
    if (!InTransaction())
        SyncPoint();
}

// Deletes the data file and starts over. The journal has to go as well, or the next open would
// apply old pages to the new file. If the store was active, reopening creates a fresh file.
void TGFilePageCache::Clear()
{
    if (FReadOnly)
        return;
    const bool was = Active();
    SetActive(false);
    if (!FDataFileAndPath.empty()) {
        ::unlink(FDataFileAndPath.c_str());
        ::unlink(JournalFileName().c_str());
    }
    if (was)
        SetActive(true);
}

void TGFilePageCache::SetReadOnly(bool value) { TGPageCache::SetReadOnly(value); }

void TGFilePageCache::BeginTransaction()
{
    if (FTransactionCounter <= 0) {
        // Earlier changes are completed before the counter is raised, because Flush ends the
        // journal only outside a transaction. A rollback therefore goes back to this point and no
        // further.
        Flush();
        FTransactionCounter = 1;
        // Writing the header starts a new journal, which records the header and file size at the
        // start of the transaction.
        if (Active() && !ReadOnly())
            WriteHeader();
        return;
    }
    ++FTransactionCounter;
}

void TGFilePageCache::CommitTransaction()
{
    if (FTransactionCounter <= 0)
        return;
    // Inner commits only lower the counter; nothing becomes final before the outermost one.
    if (--FTransactionCounter == 0)
        Flush(); // the pages reach the file before the journal goes
}

// Ends all nesting levels at once, whatever the depth, and returns to the state at the outermost
// BeginTransaction.
void TGFilePageCache::RollbackTransaction()
{
    if (FTransactionCounter <= 0)
        return;
    FTransactionCounter = 0;
    FTransactionPages.clear();
    if (!ReadOnly()) {
        RecoverJournal();
        // The restored file decides the in-memory state again.
        ReadHeader();
    }
    // Sent after file and header are restored, so observers that read again get the earlier data.
    Notify(4);
}

// Takes the lowest free page of the first group with space and creates a group when all are full.
// FMapPageSpace holds the free count of each group, so full maps need not be searched.
uint32_t TGFilePageCache::AllocatePage()
{
    const uint32_t bits = FHeader.PageMapBits;
    size_t g = 0;
    while (g < FMapPageSpace.size() && FMapPageSpace[g] <= 0)
        ++g;
    TGCachedPage *map;
    if (g == FMapPageSpace.size()) {
        const int64_t mapPage = int64_t(g) * bits;
        if (mapPage > int64_t(kPageNumberMask))
            sdbAssertFail("FilePageCache has Run out of space");
        map = AcquirePage(uint32_t(mapPage));
        // Bit 0 stands for the map page itself and must be taken before the free pages are
        // counted.
        SetBit(map, 0);
        FMapPageSpace.push_back(CountFree(map));
        FHeader.AllocatedPageCount = std::max<uint32_t>(FHeader.AllocatedPageCount + 1,
                                                        uint32_t(mapPage) + 1);
    } else {
        const uint32_t mapPage = uint32_t(int64_t(g) * bits);
        map = AcquirePage(mapPage);
        // A file that ends on a group boundary counts the next group before
        // its map page was ever written; that group is created now.
        if (g > 0 && (map->PageData[0] & 1) == 0) {
            SetBit(map, 0);
            FMapPageSpace[g] = CountFree(map);
            FHeader.AllocatedPageCount = std::max<uint32_t>(FHeader.AllocatedPageCount,
                                                            mapPage + 1);
        }
    }
    int64_t bit = 0;
    const uint8_t *bytes = map->PageData.data();
    const uint32_t byteCount = (bits + 7) / 8;
    for (uint32_t i = 0; i < byteCount; ++i)
        if (bytes[i] != 255) {
            // Counts the taken pages at the low end of the byte: 00000111 gives 3, so in byte 2
            // the free bit is 2 * 8 + 3 = 19.
            const int b = std::countr_one(bytes[i]);
            // The last byte may have bits beyond the group, which must not be handed out.
            if (int64_t(i) * 8 + b < bits)
                bit = int64_t(i) * 8 + b;
            break;
        }
    // Bit 0 is the map page and never a result, so zero serves as "nothing found". The group's
    // count is then set to zero so that later calls pass over it.
    if (bit == 0) {
        ReleasePage(map);
        FMapPageSpace[g] = 0;
        sdbAssertFail("FilePageCache has Run out of space");
    }
    SetBit(map, bit);
    --FMapPageSpace[g]; // the bit was clear
    ReleasePage(map);
    // Bit 19 in group 1 with 65536 bits per map is page 65536 + 19 = 65555.
    const int64_t n = int64_t(g) * bits + bit;
    if (n > int64_t(kPageNumberMask))
        sdbAssertFail("FilePageCache has Run out of space");
    // A number below the allocated count is a freed page used again; a higher one extends the
    // range of known pages.
    if (uint32_t(n) < FHeader.AllocatedPageCount)
        --FHeader.FreePageCount;
    else
        FHeader.AllocatedPageCount = uint32_t(n) + 1;
    MarkHeaderModified();
    return uint32_t(n);
}

void TGFilePageCache::FreePage(uint32_t pageID)
{
    const uint32_t n = pageID & kPageNumberMask;
    const uint32_t bits = FHeader.PageMapBits;
    const size_t g = n / bits;
    // The first page of a group is its map and cannot be freed.
    if (g >= FMapPageSpace.size() || n % bits == 0)
        sdbCorrupt("freeing page " + std::to_string(n));
    TGCachedPage *map = AcquirePage(uint32_t(g * bits));
    const uint32_t bit = n - uint32_t(g) * bits;
    const bool wasSet = (map->PageData[bit / 8] >> (bit % 8)) & 1;
    ClearBit(map, int64_t(bit));
    // The group gains space only if the bit was set, which keeps this count equal to the clear
    // bits in the map.
    if (wasSet)
        ++FMapPageSpace[g];
    ReleasePage(map);
    ++FHeader.FreePageCount;
    // Forgets copies read from the file earlier, so the old contents cannot come back when the
    // number is reused.
    DropFromPageBuffers(n);
    if (FReadAheadPageID == n)
        FReadAheadPageID = 0;
    MarkHeaderModified();
}

void TGFilePageCache::SetBit(TGCachedPage *mapPage, int64_t bit)
{
    if (bit < 0 || bit >= int64_t(FHeader.PageMapBits))
        sdbAssertFail("SetBit: Invalid Index");
    mapPage->PageData[size_t(bit / 8)] |= uint8_t(1u << (bit % 8));
    // A map page is saved like any other changed page, with the next flush or clear.
    mapPage->FModified = true;
}

void TGFilePageCache::ClearBit(TGCachedPage *mapPage, int64_t bit)
{
    if (bit < 0 || bit >= int64_t(FHeader.PageMapBits))
        sdbAssertFail("ClearBit: Invalid Index");
    mapPage->PageData[size_t(bit / 8)] &= uint8_t(~(1u << (bit % 8)));
    mapPage->FModified = true;
}

// Counts the clear bits of a group's map. A fresh map with only its own bit set gives 65536 - 1 =
// 65535.
int64_t TGFilePageCache::CountFree(const TGCachedPage *mapPage) const
{
    const uint32_t bits = FHeader.PageMapBits;
    int64_t used = 0;
    const uint8_t *bytes = mapPage->PageData.data();
    for (uint32_t i = 0; i < bits / 8; ++i)
        used += std::popcount(bytes[i]);
    // Covers a bit count that is not a multiple of eight: of 20 bits, two bytes are counted whole
    // and bits 16 to 19 singly.
    for (uint32_t b = bits / 8 * 8; b < bits; ++b)
        used += (bytes[b / 8] >> (b % 8)) & 1;
    return int64_t(bits) - used;
}
