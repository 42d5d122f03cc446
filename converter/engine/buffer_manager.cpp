/*
 * Caches file blocks in pages that sit in three structures at once: a use list shared by all
 * files, a list per file, and a per-file index tree keyed by block number. A request looks in the
 * tree first; on a miss it obtains a page, fills it from the file and hands it out with its
 * reference count raised. linkPage and unlinkPage keep the three structures in step, and the
 * public calls that change them hold the lock. Only pages without a reference can be reused for
 * another block.
 */
#include "converter/engine/buffer_manager.h"

#include "converter/engine/block_layer.h"
#include "converter/engine/engine_errors.h"
#include "converter/engine/table_file.h"

#include <cstring>

namespace {

int poolIndex(uint32_t size)
{
    switch (size) {
    case 4096:
        return 0;
    case 8192:
        return 1;
    case 16384:
        return 2;
    case 32768:
        return 3;
    case 65536:
        return 4;
    default:
        return -1;
    }
}

constexpr uint8_t kFreshFill = 0x46;

} // namespace

TffBufferManager::TffBufferManager(uint32_t memoryLimitMB) { SetMemoryLimitMB(memoryLimitMB); }

// RemoveFile works on the file record a page points to, so a file with pages left here must still
// be alive.
TffBufferManager::~TffBufferManager()
{
    // Files unregister themselves; whatever is left is dropped here.
    while (useHead_) {
        TffbmRAMPage *page = useHead_;
        if (page->file)
            RemoveFile(*page->file);
        else
            dropPage(page);
    }
}

// Lowering the limit evicts nothing by itself; obtainPage compares against it on the next miss.
// The cast comes before the multiplication because 4096 MB would wrap to 0 in 32 bits.
void TffBufferManager::SetMemoryLimitMB(uint32_t mb)
{
    std::lock_guard guard(lock_);
    memoryLimit_ = static_cast<uint64_t>(mb) * 1024 * 1024;
}

// bytesInUse_ counts buffers that belong to pages, not the spares in the pools. Spares are
// refilled too, so no bytes of an earlier block remain in them.
std::unique_ptr<uint8_t[]> TffBufferManager::takeBuffer(uint32_t size)
{
    std::unique_ptr<uint8_t[]> buffer;
    const int pool = poolIndex(size);
    if (pool >= 0 && !pools_[pool].empty()) {
        buffer = std::move(pools_[pool].back());
        pools_[pool].pop_back();
    } else {
        buffer.reset(new uint8_t[size]); // filled below
    }
    std::memset(buffer.get(), kFreshFill, size);
    bytesInUse_ += size;
    return buffer;
}

// Must get the size the buffer was taken with, since that picks the pool and the amount
// subtracted. A buffer that is not pooled is freed when the parameter goes out of scope.
void TffBufferManager::giveBuffer(std::unique_ptr<uint8_t[]> buffer, uint32_t size)
{
    bytesInUse_ -= size;
    const int pool = poolIndex(size);
    // Keep a few spares; the rest goes back to the heap.
    if (pool >= 0 && pools_[pool].size() < 16)
        pools_[pool].push_back(std::move(buffer));
}

// Each level uses one byte of the number, highest first: block 0x00012345 goes through entries
// 0x00, 0x01, 0x23 and 0x45. Block 0 is kept outside the tree.
TffbmRAMPage *TffBufferManager::findPage(TffFileInfo &fi, uint32_t blockNumber) const
{
    if (blockNumber == 0)
        return fi.block0Page;
    auto *n1 = fi.pageIndex[(blockNumber >> 24) & 0xFF];
    if (!n1)
        return nullptr;
    auto *n2 = static_cast<PageIndexNode *>(n1->entries[(blockNumber >> 16) & 0xFF]);
    if (!n2)
        return nullptr;
    auto *n3 = static_cast<PageIndexNode *>(n2->entries[(blockNumber >> 8) & 0xFF]);
    if (!n3)
        return nullptr;
    return static_cast<TffbmRAMPage *>(n3->entries[blockNumber & 0xFF]);
}

// Creates missing nodes on the way down. used counts the filled entries of a node and rises only
// when an empty entry is filled, because unindexPage frees a node when it drops to 0.
void TffBufferManager::indexPage(TffFileInfo &fi, TffbmRAMPage *page)
{
    const uint32_t b = page->blockNumber;
    if (b == 0) {
        fi.block0Page = page;
        return;
    }
    PageIndexNode *&n1 = fi.pageIndex[(b >> 24) & 0xFF];
    if (!n1)
        n1 = new PageIndexNode;
    void *&e2 = n1->entries[(b >> 16) & 0xFF];
    if (!e2) {
        e2 = new PageIndexNode;
        ++n1->used;
    }
    auto *n2 = static_cast<PageIndexNode *>(e2);
    void *&e3 = n2->entries[(b >> 8) & 0xFF];
    if (!e3) {
        e3 = new PageIndexNode;
        ++n2->used;
    }
    auto *n3 = static_cast<PageIndexNode *>(e3);
    void *&e4 = n3->entries[b & 0xFF];
    if (!e4)
        ++n3->used;
    e4 = page;
}

void TffBufferManager::unindexPage(TffFileInfo &fi, TffbmRAMPage *page)
{
    const uint32_t b = page->blockNumber;
    if (b == 0) {
        if (fi.block0Page == page)
            fi.block0Page = nullptr;
        return;
    }
    PageIndexNode *&n1 = fi.pageIndex[(b >> 24) & 0xFF];
    if (!n1)
        return;
    void *&e2 = n1->entries[(b >> 16) & 0xFF];
    auto *n2 = static_cast<PageIndexNode *>(e2);
    if (!n2)
        return;
    void *&e3 = n2->entries[(b >> 8) & 0xFF];
    auto *n3 = static_cast<PageIndexNode *>(e3);
    if (!n3)
        return;
    void *&e4 = n3->entries[b & 0xFF];
    // The entry is cleared only if it still points to this page.
    if (e4 != page)
        return;
    e4 = nullptr;
    // Nodes go as soon as they hold nothing.
    if (--n3->used == 0) {
        // Freed from the bottom up: e3 lies inside n2 and e2 inside n1, so each entry has to be
        // reset before the node that holds it is deleted.
        delete n3;
        e3 = nullptr;
        if (--n2->used == 0) {
            delete n2;
            e2 = nullptr;
            if (--n1->used == 0) {
                delete n1;
                n1 = nullptr;
            }
        }
    }
}

// The page's blockNumber must already be set, because indexPage files it under that number.
void TffBufferManager::linkPage(TffFileInfo &fi, TffbmRAMPage *page)
{
    page->file = &fi;
    page->usePrev = nullptr;
    page->useNext = useHead_;
    if (useHead_)
        useHead_->usePrev = page;
    useHead_ = page;
    if (!useTail_)
        useTail_ = page;
    page->filePrev = fi.lastPage;
    page->fileNext = nullptr;
    if (fi.lastPage)
        fi.lastPage->fileNext = page;
    else
        fi.firstPage = page;
    fi.lastPage = page;
    indexPage(fi, page);
}

// Must run before blockNumber is changed, since unindexPage finds the entry by the old number. The
// page itself and its buffer survive, so obtainPage can use them again.
void TffBufferManager::unlinkPage(TffbmRAMPage *page)
{
    if (page->usePrev)
        page->usePrev->useNext = page->useNext;
    else if (useHead_ == page)
        useHead_ = page->useNext;
    if (page->useNext)
        page->useNext->usePrev = page->usePrev;
    else if (useTail_ == page)
        useTail_ = page->usePrev;
    page->usePrev = page->useNext = nullptr;
    if (TffFileInfo *fi = page->file) {
        if (page->filePrev)
            page->filePrev->fileNext = page->fileNext;
        else
            fi->firstPage = page->fileNext;
        if (page->fileNext)
            page->fileNext->filePrev = page->filePrev;
        else
            fi->lastPage = page->filePrev;
        unindexPage(*fi, page);
    }
    page->filePrev = page->fileNext = nullptr;
    page->file = nullptr;
}

// Deletes the page without looking at refCount, so no TffBlockRef to it may be left.
void TffBufferManager::dropPage(TffbmRAMPage *page)
{
    unlinkPage(page);
    giveBuffer(std::move(page->block), page->blockSize);
    --pageCount_;
    delete page;
}

// Raises the count that the TffBlockRef built right afterwards takes over and later gives back;
// its constructor does not count by itself. Eviction goes by list position, not by lastAccess.
void TffBufferManager::touch(TffbmRAMPage *page)
{
    page->lastAccess = ++clock_;
    page->refCount.fetch_add(1, std::memory_order_acq_rel);
    if (useHead_ == page)
        return;
    // Move to the head of the use list.
    page->usePrev->useNext = page->useNext;
    if (page->useNext)
        page->useNext->usePrev = page->usePrev;
    else
        useTail_ = page->usePrev;
    page->usePrev = nullptr;
    page->useNext = useHead_;
    useHead_->usePrev = page;
    useHead_ = page;
}

// Returns a linked page whose contents the caller still has to read, with a count of 0. At most
// one page is reused per call, and if none is free a new one is allocated beyond the limit. At 10
// MB and 4096-byte blocks the search starts with the 2561st page.
TffbmRAMPage *TffBufferManager::obtainPage(TffFileInfo &fi, uint32_t blockNumber)
{
    const uint32_t size = fi.blockSize;
    TffbmRAMPage *page = nullptr;
    if (bytesInUse_ + size > memoryLimit_) {
        // Reuse the least recently used page that nobody holds. Block 0 stays,
        // and a page still referenced is never taken, however old.
        for (TffbmRAMPage *p = useTail_; p; p = p->usePrev) {
            if (p->blockNumber != 0 && p->refCount.load(std::memory_order_acquire) == 0) {
                page = p;
                break;
            }
        }
    }
    if (page) {
        // The page may belong to another file; unlinkPage takes it out of that file's list and
        // index.
        unlinkPage(page);
        if (page->blockSize != size) {
            giveBuffer(std::move(page->block), page->blockSize);
            page->block = takeBuffer(size);
        } else {
            std::memset(page->block.get(), 0x46, size);
        }
    } else {
        page = new TffbmRAMPage;
        page->block = takeBuffer(size);
        ++pageCount_;
    }
    page->blockNumber = blockNumber;
    page->blockSize = size;
    page->refCount.store(0, std::memory_order_release);
    linkPage(fi, page);
    return page;
}

TffBlockRef TffBufferManager::GetHeaderBlock(TffFileInfo &fi)
{
    std::lock_guard guard(lock_);
    if (TffbmRAMPage *page = fi.block0Page) {
        touch(page);
        return TffBlockRef(page);
    }
    // The block size is not known yet, and obtainPage needs it, so a fixed-size piece is read and
    // verified before the whole block is fetched. Block 0 is not evicted, so this happens once
    // until the file's pages are dropped.
    uint8_t head[kFileHeaderReadSize];
    ffReadHeaderBytes(fi, head);
    ffVerifyFileHeader(fi, head);
    TffbmRAMPage *page = obtainPage(fi, 0);
    try {
        ffReadBlock(fi, 0, page->block.get());
        ++blocksRead_;
    } catch (...) {
        dropPage(page);
        throw;
    }
    touch(page);
    return TffBlockRef(page);
}

// Relies on the block size from the header, so the header block has to be fetched before any
// other. The range of blockNumber is checked in ffGetBlockOfKind, not here.
TffBlockRef TffBufferManager::GetBlock(TffFileInfo &fi, uint32_t blockNumber)
{
    std::lock_guard guard(lock_);
    // GetHeaderBlock takes the same lock again, which is why the mutex is recursive.
    if (blockNumber == 0)
        return GetHeaderBlock(fi);
    if (TffbmRAMPage *page = findPage(fi, blockNumber)) {
        touch(page);
        return TffBlockRef(page);
    }
    TffbmRAMPage *page = obtainPage(fi, blockNumber);
    try {
        ffReadBlock(fi, blockNumber, page->block.get());
        ++blocksRead_;
    } catch (...) {
        // A failed fill drops the page, so a later access reads again.
        dropPage(page);
        throw;
    }
    touch(page);
    return TffBlockRef(page);
}

void TffBufferManager::RemoveFile(TffFileInfo &fi)
{
    std::lock_guard guard(lock_);
    // dropPage moves firstPage on to the next page, which ends the loop.
    while (fi.firstPage)
        dropPage(fi.firstPage);
    for (auto &n1 : fi.pageIndex) {
        if (!n1)
            continue;
        for (void *e2 : n1->entries) {
            auto *n2 = static_cast<PageIndexNode *>(e2);
            if (!n2)
                continue;
            for (void *e3 : n2->entries)
                delete static_cast<PageIndexNode *>(e3);
            delete n2;
        }
        delete n1;
        n1 = nullptr;
    }
}
