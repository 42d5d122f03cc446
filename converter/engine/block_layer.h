#pragma once
// The layout every table file shares: block sizes, the file header in block 0,
// the common block header, stream blocks and the index blocks as far as the
// sequential walk reads them.

#include "converter/engine/buffer_manager.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

struct TffFileInfo;

constexpr uint32_t kFileHeaderReadSize = 1036;
constexpr uint32_t kHeaderSignature = 0x48024646u;      // "FF", 02h, "H"
constexpr uint32_t kOlderHeaderSignature = 0x48464646u; // "FFFH"
constexpr uint32_t kEngineVersion = 21300;
constexpr uint32_t kOlderBlobLayoutVersion = 21000;
constexpr uint32_t kBlockHeaderSize = 16;
constexpr uint32_t kDataBlockHeaderSize = 32;
constexpr uint32_t kStreamBlockHeaderSize = 32;
constexpr uint32_t kIndexPageHeaderSize = 36;
constexpr uint32_t kMaxIndexes = 256;
// A block number that leads nowhere: the end of a chain, an absent index.
constexpr uint32_t kNoBlock = 0xFFFFFFFFu;

// The fields of block 0 (the first 124 bytes of the file).
struct TffFileHeader {
    uint32_t signature;
    uint32_t nextBlock;
    uint32_t thisBlock;
    uint32_t changeStamp;
    uint32_t blockSize;
    uint32_t enciphered;
    uint32_t blockShift;
    uint32_t blockCount;
    uint32_t freeBlocks;
    uint32_t firstFreeBlock;
    uint32_t recordCount;
    uint32_t deletedRecords;
    uint64_t firstDeletedRecord;
    uint32_t recordLength;
    uint32_t slotSize;
    uint32_t recordsPerBlock;
    uint32_t firstDataBlock;
    uint32_t lastDataBlock;
    uint32_t blobCount;
    uint64_t firstFreeBlobSegment;
    uint64_t lastFreeBlobSegment;
    uint32_t autoIncValue;
    uint32_t indexCount;
    uint32_t constantOne;
    uint32_t indexHeaderBlock;
    uint32_t fieldCount;
    uint32_t dictionaryBlock;
    uint32_t version;
};
constexpr std::size_t kFileHeaderSize = 124;
static_assert(offsetof(TffFileHeader, firstDeletedRecord) == 48);
static_assert(offsetof(TffFileHeader, firstFreeBlobSegment) == 80);
static_assert(offsetof(TffFileHeader, version) + 4 == kFileHeaderSize);

TffFileHeader ffDecodeFileHeader(const uint8_t *block0);

bool ffIsValidBlockSize(uint32_t size);
uint32_t ffBlockShiftOf(uint32_t size);

// Reads the first 1036 bytes of the file.
void ffReadHeaderBytes(TffFileInfo &fi, uint8_t *dest);
// Checks the header bytes and takes block size, counts and version into the
// file record.
void ffVerifyFileHeader(TffFileInfo &fi, const uint8_t *head);

// The file header of an open file (block 0 through the buffer manager).
TffFileHeader ffGetFileHeader(TffFileInfo &fi);

enum class TffBlockKind { Data, Stream, Index, Blob };

// Block n checked for its kind: 0 < n < block count, signature and own number.
TffBlockRef ffGetBlockOfKind(TffFileInfo &fi, uint32_t blockNumber, TffBlockKind kind);

// The stream that starts in block `firstBlock`.
QByteArray ffReadStream(TffFileInfo &fi, uint32_t firstBlock);

// The index header block of the file (offset 108 of the header).
struct TffIndexHeaderView {
    TffBlockRef block;
    uint16_t keyLength(uint32_t index) const;
    uint8_t flags(uint32_t index) const;
    uint32_t root(uint32_t index) const;
    uint32_t pageCount(uint32_t index) const;
};
TffIndexHeaderView ffGetIndexHeader(TffFileInfo &fi, uint32_t blockNumber);

// One node of an index's B-tree, checked against its block size.
struct TffIndexPageView {
    TffBlockRef block;
    bool leaf = true;
    uint32_t count = 0;
    uint32_t capacity = 0;
    uint32_t keyLength = 0;
    bool keysStored = false;

    uint32_t leftChild() const;
    uint32_t child(uint32_t i) const; // child holding the entries after entry i
    uint64_t refNr(uint32_t i) const;
};
TffIndexPageView ffGetIndexPage(TffFileInfo &fi, uint32_t blockNumber);
