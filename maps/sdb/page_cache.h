#pragma once
// The page cache of the spatial database and its file page store.
//
// All page traffic goes through TGPageCache: a fixed number of slotCount with pin
// counts, a hash from page number to slot and an eviction rule. The file
// store TGFilePageCache binds it to an ".sdb" file: the 4096-byte header
// block, pages of PageSize bytes after it, page-map groups, one page of
// read-ahead, deferred batch writes, the page cipher and the ".TRN" journal.
//
// Every in-place write to the file goes through the journal: the first time
// a page that exists in the file is overwritten after the last consistent
// state, its old bytes are appended to the journal and the journal is synced
// before the page is written. Flushing outside a transaction (and committing
// the outermost transaction) writes every changed page and the header,
// syncs the file and only then deletes the journal, so a crash at any moment
// leaves a file that the journal brings back to its last consistent state.

#include "maps/sdb/page_cipher.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Syncing the file and the journal to the disk at each consistent point is
// on by default; tests that only kill the process may switch it off to run
// fast (the operating system keeps the written bytes of a dead process).
void sdbSetDurableWrites(bool durable);

// The 39 packed bytes at the start of the header block.
struct TGPageCacheHeader {
    int16_t Version = 0;
    uint32_t PageSize = 0;
    uint32_t AllocatedPageCount = 0;
    int32_t FreePageCount = 0;
    uint32_t PageMapBits = 0;
    int32_t UniqueID = 0;
    uint32_t SysFirstPageID = 0;
    uint32_t SysLastPageID = 0;
    uint32_t SysRowCount = 0;
    uint8_t EncryptionType = 0;
    uint32_t EncryptionChecksum = 0;

    static constexpr size_t kSize = 39;
    static constexpr size_t kBlockSize = 4096;
    void readFrom(const uint8_t *bytes);
    void writeTo(uint8_t *bytes) const;
};

class TGPageCache;
class TGXML_Element;

class IGPageCacheObserver {
public:
    virtual ~IGPageCacheObserver() = default;
    // 0 created, 1 opened, 3 then 2 about to close, 4 rolled back.
    virtual void PageCacheNotify(TGPageCache *cache, int code) = 0;
};

struct TGCachedPage {
    TGPageCache *FPageCache = nullptr;
    int64_t FPageID = -1;
    int64_t FBatchWritePageID = -1;
    bool FModified = false;
    int FLockCount = 0;
    int FIndex = 0;
    std::array<uint32_t, 3> MRU{};
    std::vector<uint8_t> PageData;
};

// A short-lived handle that pins one page while it lives.
class TGPage {
public:
    // Pins a page that a structure of the file refers to: the ID is masked to
    // its low 24 bits; 0 is an assertion failure; a page outside the
    // allocated range or a page-map page is a damaged file.
    TGPage(TGPageCache &cache, uint32_t pageID);
    ~TGPage();
    TGPage(const TGPage &) = delete;
    TGPage &operator=(const TGPage &) = delete;

    uint8_t *Data() { return FPage->PageData.data(); }
    const uint8_t *Data() const { return FPage->PageData.data(); }
    uint32_t PageID() const { return uint32_t(FPage->FPageID); }
    bool Modified() const { return FPage->FModified; }
    void SetModified() { FPage->FModified = true; }
    TGPageCache &Cache() const { return *FCache; }
    uint32_t PageSize() const;

    // Pins a page by number without the checks (the allocator's own use).
    struct Unchecked {};
    TGPage(TGPageCache &cache, uint32_t pageNumber, Unchecked);

protected:
    TGPageCache *FCache;
    TGCachedPage *FPage;
};

class TGPageCache {
public:
    TGPageCache();
    virtual ~TGPageCache();
    TGPageCache(const TGPageCache &) = delete;
    TGPageCache &operator=(const TGPageCache &) = delete;

    bool Active() const { return FActive; }
    virtual void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    int CacheSize() const { return int(FCache.size()); }
    virtual void SetCacheSize(int slotCount);

    TGCachedPage *AcquirePage(uint32_t pageNumber);
    virtual void ReleasePage(TGCachedPage *page);

    uint32_t NewPage();
    void DeletePage(uint32_t pageID);
    int32_t NextUniqueID();

    uint32_t SysFirstPageID();
    void SetSysFirstPageID(uint32_t id);
    uint32_t SysLastPageID() const { return FHeader.SysLastPageID; }
    void SetSysLastPageID(uint32_t id);
    uint32_t SysRowCount() const { return FHeader.SysRowCount; }
    void SetSysRowCount(uint32_t count);

    virtual void Flush();
    virtual void Clear();

    bool ReadOnly() const { return FActive ? (FReadOnly || FCacheReadOnly) : FReadOnly; }
    virtual void SetReadOnly(bool value);

    int LockedPageCount() const;
    // Slots that hold a page.
    int CachedPageCount() const { return int(FHashList.size()); }
    int64_t CacheHits() const { return FCacheHits; }
    int64_t CacheMisses() const { return FCacheMisses; }

    void Subscribe(IGPageCacheObserver *observer);
    void UnSubscribe(IGPageCacheObserver *observer);

    const std::string &EncryptionKey() const { return FEncryptionKey; }
    void SetEncryptionKey(const std::string &key);
    const TGSDBCrypt *Crypt() const { return FCrypt.get(); }

    const TGPageCacheHeader &Header() const { return FHeader; }
    bool HeaderModified() const { return FModified; }

    // Attributes "PageSize", "PageCount" and "FreeCount".
    virtual void SaveToXML(TGXML_Element *element);

    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    virtual bool InTransaction() const = 0;

    // Constants derived from PageSize: data-page paragraph size, B-tree
    // items per page and R-tree tuples per node.
    uint32_t PageSize() const { return FHeader.PageSize; }
    uint32_t ParagraphSize() const { return FParagraphSize; }
    int BTreeCapacity() const { return FBTreeCapacity; }
    int RTreeCapacity() const { return FRTreeCapacity; }

    // An upper bound for walks along page chains, so that a damaged chain
    // that loops ends: the pages that can hold data.
    virtual int64_t PageWalkLimit() const { return int64_t(FHeader.AllocatedPageCount) + 2; }

    // Page number for a page reference read from a structure of the file.
    uint32_t CheckedPageNumber(uint32_t pageID) const;

    // Tick source in milliseconds for the eviction rule (tests inject one).
    void SetTickSource(std::function<uint32_t()> ticks) { FTicks = std::move(ticks); }

    virtual uint32_t AllocatePage();
    virtual void FreePage(uint32_t pageID);

protected:
    virtual void ClearCache(bool write);
    // ClearCache without the final check; returns the pinned slots found.
    int ClearSlots(bool write);
    virtual void CloseDataFile() = 0;
    virtual void OpenDataFile() = 0;
    virtual void ReadPage(TGCachedPage *page) = 0;
    virtual void WritePage(TGCachedPage *page) = 0;
    virtual void BeginBatchWrite() = 0;
    virtual void EndBatchWrite() = 0;
    virtual void ReadHeader() = 0;
    virtual void WriteHeader() = 0;

    void Notify(int code);
    void RecomputeDerived();
    void RebuildSlots(int slotCount);
    void MakeCacheSpace();
    void DropFromCache(TGCachedPage *slot);
    void MarkHeaderModified() { FModified = true; }
    uint32_t Now() const { return FTicks(); }

    TGPageCacheHeader FHeader;
    uint32_t FNextPageID = 1;
    bool FActive = false;
    std::vector<std::unique_ptr<TGCachedPage>> FCache;
    std::vector<int> FFreeCacheList;
    std::vector<IGPageCacheObserver *> FSubscribers;
    int64_t FCacheMisses = 0;
    int64_t FCacheHits = 1;
    bool FModified = false;
    bool FCacheReadOnly = false;
    bool FReadOnly = false;
    std::string FEncryptionKey;
    std::unordered_map<uint32_t, TGCachedPage *> FHashList;
    std::unique_ptr<TGSDBCrypt> FCrypt;
    std::function<uint32_t()> FTicks;
    uint32_t FParagraphSize = 32;
    int FBTreeCapacity = 682;
    int FRTreeCapacity = 409;
    int FDesiredSlots = 1024;

    friend class TGPage;
};

class TGFilePageCache : public TGPageCache {
public:
    TGFilePageCache();
    ~TGFilePageCache() override;

    const std::string &DataFile() const { return FDataFile; }
    void SetDataFile(const std::string &name);
    const std::string &DataFileAndPath() const { return FDataFileAndPath; }
    std::string JournalFileName() const { return FDataFileAndPath + ".TRN"; }
    int64_t DataFileSize() const { return FDataFileSize; }

    void Flush() override;
    void Clear() override;
    void SetReadOnly(bool value) override;
    void SaveToXML(TGXML_Element *element) override;

    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    bool InTransaction() const override { return FTransactionCounter > 0; }

    uint32_t AllocatePage() override;
    void FreePage(uint32_t pageID) override;

    // The number of page-map groups and the free count of one group.
    size_t GroupCount() const { return FMapPageSpace.size(); }
    int64_t GroupFreeCount(size_t group) const { return FMapPageSpace[group]; }

    // Test hook: called before every write to the data file or the journal
    // (0 = data page, 1 = header, 2 = journal), so a test can stop the
    // process between writes.
    void SetWriteHook(std::function<void(int)> hook) { FWriteHook = std::move(hook); }

    int64_t PageWalkLimit() const override;

    // Number of read calls made on the data file (to observe read-ahead).
    int64_t FileReads() const { return FFileReads; }

protected:
    void ClearCache(bool write) override;
    void CloseDataFile() override;
    void OpenDataFile() override;
    void ReadPage(TGCachedPage *page) override;
    void WritePage(TGCachedPage *page) override;
    void BeginBatchWrite() override;
    void EndBatchWrite() override;
    void ReadHeader() override;
    void WriteHeader() override;

private:
    void CreateDataFile();
    void RecoverJournal();
    void WriteTransactionPage(int64_t pageID);
    void JournalPages(const std::vector<int64_t> &pageIDs);
    void StartJournal();
    void SyncPoint();
    void DropReadAhead();
    void DropFromPageBuffers(uint32_t pageNumber);
    void WriteRaw(int64_t offset, const uint8_t *data, size_t size, int what);
    void SetBit(TGCachedPage *mapPage, int64_t bit);
    void ClearBit(TGCachedPage *mapPage, int64_t bit);
    int64_t CountFree(const TGCachedPage *mapPage) const;
    void WriteSlot(TGCachedPage *page, uint32_t pageNumber);
    void BuildHeaderBlock(uint8_t *block);

    std::vector<uint8_t> FVirtualBuffer;
    int FDataFileHandle = -1;
    uint32_t FReadAheadPageID = 0;
    std::array<std::vector<uint8_t>, 17> FPageBuffers;
    std::array<int64_t, 17> FPageBufferIDs;
    std::string FDataFile;
    std::string FDataFileAndPath;
    int64_t FDataFileSize = 0;
    std::vector<int64_t> FMapPageSpace;
    std::vector<TGCachedPage *> FBatchWriteList;
    int FBatchWriteCounter = 0;
    std::unordered_set<int64_t> FTransactionPages;
    int FTransactionCounter = 0;
    bool FJournalActive = false;
    bool FCreated = false;
    std::vector<uint8_t> FDiskHeader; // the header block as it stands in the file
    std::mt19937 FRandom{20240611u};
    std::function<void(int)> FWriteHook;
    int64_t FFileReads = 0;
};
