#pragma once
// One open table file and the primitives the engine reads it with.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class TffBufferManager;
struct TffbmRAMPage;
struct PageIndexNode;

enum class TffOpenMode { ReadOnly, ReadWrite };
enum class TffShareMode { Exclusive, Shared, ShareRead };

constexpr uint32_t kFileInfoSignature = 0xFF15FABBu;

struct TffFileInfo {
    uint32_t signature = kFileInfoSignature;
    int handle = -1;
    uint32_t blockSize = 0;
    uint32_t blockSizeKB = 0;
    uint32_t blockShift = 0;
    uint32_t blockCount = 0;
    uint32_t recordLength = 0;
    uint32_t slotSize = 0;
    TffBufferManager *bufferManager = nullptr;
    QString name;
    TffOpenMode openMode = TffOpenMode::ReadOnly;
    TffShareMode shareMode = TffShareMode::Shared;
    bool writeThrough = false;
    bool enciphered = false;
    uint32_t blockLimit = 0;
    uint32_t blobSegmentLimit = 0;
    uint32_t version = 0;
    uint32_t flags = 0;
    uint64_t fileSize = 0;

    // Cached pages of this file, kept by the buffer manager.
    TffbmRAMPage *firstPage = nullptr;
    TffbmRAMPage *lastPage = nullptr;
    TffbmRAMPage *block0Page = nullptr;
    std::array<PageIndexNode *, 256> pageIndex{};

    // Bytes read ahead of the block last asked for, and where they start.
    std::unique_ptr<uint8_t[]> readAhead;
    uint64_t readAheadStart = 0;
    uint32_t readAheadLength = 0;

    TffFileInfo() = default;
    TffFileInfo(const TffFileInfo &) = delete;
    TffFileInfo &operator=(const TffFileInfo &) = delete;
    ~TffFileInfo();
};

// The record for `path` with its extension replaced by `extension`.
std::unique_ptr<TffFileInfo> ffAllocFileInfo(const QString &path, const QString &extension,
                                             TffBufferManager *manager);

// Opens the file. A file that cannot be written is opened read-only and
// shared whatever was asked.
void ffOpenFile(TffFileInfo &fi, TffOpenMode openMode, TffShareMode shareMode, bool writeThrough);
void ffCloseFile(TffFileInfo &fi);
bool ffFileIsOpen(const TffFileInfo &fi);

// Reads exactly `count` bytes at `position`.
void ffReadExact(TffFileInfo &fi, uint64_t position, uint32_t count, uint8_t *dest);

// Reads block `n` whole (the caller has checked it lies in the file).
void ffReadBlock(TffFileInfo &fi, uint32_t n, uint8_t *dest);
