#pragma once
// The buffer manager: every block of every table file is read through it and
// kept in memory pages up to a memory limit, least recently used pages going
// first. The converter reads only, so no transaction copies are kept.

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct TffFileInfo;

// One cached block.
struct TffbmRAMPage {
    uint32_t blockNumber = 0;
    uint32_t blockSize = 0;
    std::unique_ptr<uint8_t[]> block;
    std::atomic<int> refCount{0};
    uint64_t lastAccess = 0;
    TffFileInfo *file = nullptr;
    TffbmRAMPage *filePrev = nullptr;
    TffbmRAMPage *fileNext = nullptr;
    TffbmRAMPage *usePrev = nullptr; // towards the most recently used
    TffbmRAMPage *useNext = nullptr;
};

// A node of a file's four-level page index over the block number's bytes.
struct PageIndexNode {
    void *entries[256] = {};
    int used = 0;
};

// The bytes of a fetched block; releases the block when it goes.
class TffBlockRef {
public:
    TffBlockRef() = default;
    explicit TffBlockRef(TffbmRAMPage *page) : page_(page) {}
    TffBlockRef(TffBlockRef &&other) noexcept : page_(other.page_) { other.page_ = nullptr; }
    TffBlockRef &operator=(TffBlockRef &&other) noexcept
    {
        if (this != &other) {
            release();
            page_ = other.page_;
            other.page_ = nullptr;
        }
        return *this;
    }
    TffBlockRef(const TffBlockRef &) = delete;
    TffBlockRef &operator=(const TffBlockRef &) = delete;
    ~TffBlockRef() { release(); }

    const uint8_t *data() const { return page_->block.get(); }
    uint32_t size() const { return page_->blockSize; }
    uint32_t blockNumber() const { return page_->blockNumber; }
    const TffbmRAMPage *page() const { return page_; }
    explicit operator bool() const { return page_ != nullptr; }
    void release()
    {
        if (page_)
            page_->refCount.fetch_sub(1, std::memory_order_acq_rel);
        page_ = nullptr;
    }

private:
    TffbmRAMPage *page_ = nullptr;
};

class TffBufferManager {
public:
    explicit TffBufferManager(uint32_t memoryLimitMB = 10);
    ~TffBufferManager();
    TffBufferManager(const TffBufferManager &) = delete;
    TffBufferManager &operator=(const TffBufferManager &) = delete;

    // Block 0 of the file; read and verified on first use.
    TffBlockRef GetHeaderBlock(TffFileInfo &fi);
    // Block n, from memory or read from the file.
    TffBlockRef GetBlock(TffFileInfo &fi, uint32_t blockNumber);
    // Drops every page of the file (when it is closed).
    void RemoveFile(TffFileInfo &fi);

    void SetMemoryLimitMB(uint32_t mb);
    uint64_t BytesInUse() const { return bytesInUse_; }
    uint64_t PageCount() const { return pageCount_; }
    uint64_t BlocksRead() const { return blocksRead_; }

private:
    TffbmRAMPage *findPage(TffFileInfo &fi, uint32_t blockNumber) const;
    void indexPage(TffFileInfo &fi, TffbmRAMPage *page);
    void unindexPage(TffFileInfo &fi, TffbmRAMPage *page);
    TffbmRAMPage *obtainPage(TffFileInfo &fi, uint32_t blockNumber);
    void linkPage(TffFileInfo &fi, TffbmRAMPage *page);
    void unlinkPage(TffbmRAMPage *page);
    void dropPage(TffbmRAMPage *page);
    void touch(TffbmRAMPage *page);
    std::unique_ptr<uint8_t[]> takeBuffer(uint32_t size);
    void giveBuffer(std::unique_ptr<uint8_t[]> buffer, uint32_t size);

    mutable std::recursive_mutex lock_;
    TffbmRAMPage *useHead_ = nullptr; // most recently used
    TffbmRAMPage *useTail_ = nullptr;
    uint64_t memoryLimit_ = 0;
    uint64_t bytesInUse_ = 0;
    uint64_t pageCount_ = 0;
    uint64_t blocksRead_ = 0;
    uint64_t clock_ = 0;
    std::vector<std::unique_ptr<uint8_t[]>> pools_[5]; // spare buffers per block size
};
