/*
 * Turns raw blocks of a table file into checked, decoded structures. The first access to block 0
 * leads from the buffer manager into ffReadHeaderBytes and ffVerifyFileHeader, which put the block
 * size, block count and limits into the file record. The readers of other blocks rely on those
 * values, so the header has to be fetched first. Stream and index readers get their blocks through
 * ffGetBlockOfKind, and the index views hold a block reference that keeps the page in memory while
 * their accessors read from it.
 */
#include "converter/engine/block_layer.h"

#include "converter/engine/engine_errors.h"
#include "converter/engine/table_file.h"
#include "core/byte_order.h"

#include <cstring>

namespace {

constexpr uint32_t kBlockLimit = 2147483647u;

// The low byte of each constant comes first in the file, so 0x48444646 is stored as 46 46 44 48.
uint32_t signatureOf(TffBlockKind kind)
{
    switch (kind) {
    case TffBlockKind::Data:
        return 0x48444646u; // "FFDH"
    case TffBlockKind::Stream:
        return 0x48534646u; // "FFSH"
    case TffBlockKind::Index:
        return 0x48494646u; // "FFIH"
    case TffBlockKind::Blob:
        return 0x48424646u; // "FFBH"
    }
    return 0;
}

int messageOf(TffBlockKind kind)
{
    switch (kind) {
    case TffBlockKind::Data:
        return msgNotADataBlock;
    case TffBlockKind::Stream:
        return msgNotAStreamBlock;
    case TffBlockKind::Index:
        return msgNotAnIndexBlock;
    case TffBlockKind::Blob:
        return msgNotABlobBlock;
    }
    return msgNotATableFile;
}

[[noreturn]] void notATableFile(const TffFileInfo &fi) { ffRaise(msgNotATableFile, {fi.name}); }

} // namespace

// Reads 124 bytes from b and judges none of them; ffVerifyFileHeader does the checking.
TffFileHeader ffDecodeFileHeader(const uint8_t *b)
{
    TffFileHeader h{};
    h.signature = getU32(b + 0);
    h.nextBlock = getU32(b + 4);
    h.thisBlock = getU32(b + 8);
    h.changeStamp = getU32(b + 12);
    h.blockSize = getU32(b + 16);
    h.enciphered = getU32(b + 20);
    h.blockShift = getU32(b + 24);
    h.blockCount = getU32(b + 28);
    h.freeBlocks = getU32(b + 32);
    h.firstFreeBlock = getU32(b + 36);
    h.recordCount = getU32(b + 40);
    h.deletedRecords = getU32(b + 44);
    h.firstDeletedRecord = getU64(b + 48);
    h.recordLength = getU32(b + 56);
    h.slotSize = getU32(b + 60);
    h.recordsPerBlock = getU32(b + 64);
    h.firstDataBlock = getU32(b + 68);
    h.lastDataBlock = getU32(b + 72);
    h.blobCount = getU32(b + 76);
    h.firstFreeBlobSegment = getU64(b + 80);
    h.lastFreeBlobSegment = getU64(b + 88);
    h.autoIncValue = getU32(b + 96);
    h.indexCount = getU32(b + 100);
    h.constantOne = getU32(b + 104);
    h.indexHeaderBlock = getU32(b + 108);
    h.fieldCount = getU32(b + 112);
    h.dictionaryBlock = getU32(b + 116);
    h.version = getU32(b + 120);
    return h;
}

bool ffIsValidBlockSize(uint32_t size)
{
    return size == 4096 || size == 8192 || size == 16384 || size == 32768 || size == 65536;
}

// Finds the smallest shift with 1 << shift >= size: 4096 gives 12 and 65536 gives 16. The bound of
// 31 keeps the shift within 32 bits for sizes above 2^31.
uint32_t ffBlockShiftOf(uint32_t size)
{
    uint32_t shift = 0;
    while ((1u << shift) < size && shift < 31)
        ++shift;
    return shift;
}

void ffReadHeaderBytes(TffFileInfo &fi, uint8_t *dest)
{
    // A file too short for a header is no table file at all.
    if (fi.fileSize < kFileHeaderReadSize)
        notATableFile(fi);
    ffReadExact(fi, 0, kFileHeaderReadSize, dest);
}

// Raises on the first mismatch and writes to fi only after the last check, so a refused file
// leaves the record untouched.
void ffVerifyFileHeader(TffFileInfo &fi, const uint8_t *head)
{
    const TffFileHeader h = ffDecodeFileHeader(head);
    if (h.signature != kHeaderSignature) {
        if (h.signature == kOlderHeaderSignature)
            ffRaise(msgOlderFormat, {fi.name, QString::number(h.signature)});
        notATableFile(fi);
    }
    if (h.nextBlock != kNoBlock || h.thisBlock != 0 || !ffIsValidBlockSize(h.blockSize))
        notATableFile(fi);
    // The version is held as a whole number of ten-thousandths, so 21300 is reported as 2.1300.
    if (h.version > kEngineVersion)
        ffRaise(msgNewerVersion, {fi.name, QString::number(h.version / 10000.0, 'f', 4),
                                  QString::number(kEngineVersion / 10000.0, 'f', 4)});
    // Beyond the checks of the format: the counts must fit the file, since
    // every later read trusts them.
    const uint32_t shift = ffBlockShiftOf(h.blockSize);
    if (h.blockShift != shift || h.blockCount == 0
        || (static_cast<uint64_t>(h.blockCount) << shift) > fi.fileSize)
        notATableFile(fi);
    // The block scrambler of enciphered tables is not available here.
    if (h.enciphered != 0)
        notATableFile(fi);
    fi.blockSize = h.blockSize;
    fi.blockSizeKB = h.blockSize / 1024;
    fi.blockShift = shift;
    fi.blockCount = h.blockCount;
    fi.recordLength = h.recordLength;
    fi.slotSize = h.slotSize;
    fi.enciphered = false;
    fi.version = h.version;
    fi.blockLimit = kBlockLimit;
    // Rounds the room behind 48 bytes down to a multiple of 64: a 4096-byte block leaves 4048,
    // which gives 63 * 64 = 4032.
    fi.blobSegmentLimit = ((h.blockSize - 48) / 64) * 64;
}

TffFileHeader ffGetFileHeader(TffFileInfo &fi)
{
    TffBlockRef block = fi.bufferManager->GetHeaderBlock(fi);
    return ffDecodeFileHeader(block.data());
}

TffBlockRef ffGetBlockOfKind(TffFileInfo &fi, uint32_t blockNumber, TffBlockKind kind)
{
    // Block 0 is refused here because it has a layout of its own and is reached through
    // ffGetFileHeader. blockCount comes from the verified header.
    if (blockNumber == 0 || blockNumber >= fi.blockCount)
        ffRaise(msgBadBlockNumber, {fi.name, QString::number(blockNumber)});
    TffBlockRef block = fi.bufferManager->GetBlock(fi, blockNumber);
    if (getU32(block.data()) != signatureOf(kind) || getU32(block.data() + 8) != blockNumber)
        ffRaise(messageOf(kind), {fi.name, QString::number(blockNumber)});
    return block;
}

// Follows the chain from block to block and copies each payload. With 4096-byte blocks the payload
// is 4064, so a stream of 5000 bytes takes 4064 from the first block and 936 from the second. A
// length of 0 ends after the first block with an empty result.
QByteArray ffReadStream(TffFileInfo &fi, uint32_t firstBlock)
{
    TffBlockRef block = ffGetBlockOfKind(fi, firstBlock, TffBlockKind::Stream);
    const uint32_t payload = fi.blockSize - kStreamBlockHeaderSize;
    // Only the first block's length field is used. Block 0 cannot carry stream data, hence
    // blockCount - 1 in the limit, which also bounds the loop if the chain runs in a circle.
    const uint32_t length = getU32(block.data() + 24);
    // A length the file cannot hold is a damaged stream, not an allocation.
    if (length > static_cast<uint64_t>(fi.blockCount - 1) * payload)
        ffRaise(msgNotAStreamBlock, {fi.name, QString::number(firstBlock)});
    QByteArray out;
    out.resize(length);
    uint32_t done = 0;
    for (;;) {
        const uint32_t n = std::min(length - done, payload);
        std::memcpy(out.data() + done, block.data() + kStreamBlockHeaderSize, n);
        done += n;
        if (done >= length)
            break;
        // The chain must not end before the promised length is reached; kNoBlock here means bytes
        // are missing.
        const uint32_t next = getU32(block.data() + 16);
        if (next == kNoBlock)
            ffRaise(msgNotAStreamBlock, {fi.name, QString::number(block.blockNumber())});
        block = ffGetBlockOfKind(fi, next, TffBlockKind::Stream);
    }
    return out;
}

// The per-index arrays have room for 256 entries: key lengths run from 36 to 548, where the flags
// begin, and roots from 1828 to 2852, where the page counts begin. The last array ends at 3876,
// inside even a 4096-byte block. The accessors do not check index, so callers keep it below
// kMaxIndexes.
uint16_t TffIndexHeaderView::keyLength(uint32_t index) const
{
    return getU16(block.data() + 36 + 2 * index);
}
uint8_t TffIndexHeaderView::flags(uint32_t index) const { return block.data()[548 + index]; }
uint32_t TffIndexHeaderView::root(uint32_t index) const
{
    return getU32(block.data() + 1828 + 4 * index);
}
uint32_t TffIndexHeaderView::pageCount(uint32_t index) const
{
    return getU32(block.data() + 2852 + 4 * index);
}

TffIndexHeaderView ffGetIndexHeader(TffFileInfo &fi, uint32_t blockNumber)
{
    TffIndexHeaderView view;
    view.block = ffGetBlockOfKind(fi, blockNumber, TffBlockKind::Index);
    if (view.block.data()[16] != 0)
        ffRaise(msgNotAnIndexBlock, {fi.name, QString::number(blockNumber)});
    return view;
}

uint32_t TffIndexPageView::leftChild() const { return getU32(block.data() + 32); }
uint32_t TffIndexPageView::child(uint32_t i) const
{
    return getU32(block.data() + kIndexPageHeaderSize + 4 * i);
}
// Inner pages place an array of 4-byte child numbers, sized by capacity and not by count, before
// the references. With a capacity of 126 the references start at 36 + 504 = 540; in a leaf they
// start at 36.
uint64_t TffIndexPageView::refNr(uint32_t i) const
{
    const uint32_t base = kIndexPageHeaderSize + (leaf ? 0 : 4 * capacity);
    return getU64(block.data() + base + 8 * i);
}

TffIndexPageView ffGetIndexPage(TffFileInfo &fi, uint32_t blockNumber)
{
    TffIndexPageView view;
    view.block = ffGetBlockOfKind(fi, blockNumber, TffBlockKind::Index);
    const uint8_t *b = view.block.data();
    auto bad = [&] { ffRaise(msgNotAnIndexBlock, {fi.name, QString::number(blockNumber)}); };
    // Byte 16 tells an index page (1) from the index header block (0), which carries the same
    // signature; byte 17 is the leaf flag.
    if (b[16] != 1 || b[17] > 1)
        bad();
    view.leaf = b[17] == 1;
    view.keysStored = b[19] != 1;
    view.keyLength = getU16(b + 22);
    view.count = getU32(b + 24);
    view.capacity = getU32(b + 28);
    if (view.keysStored && (view.keyLength == 0 || view.keyLength > 1024))
        bad();
    // A reference takes 8 bytes and an inner entry 4 more for its child. An inner page with stored
    // 20-byte keys needs 32 per entry, so a 4096-byte block holds at most 4060 / 32 = 126.
    const uint32_t entrySize = (view.leaf ? 8 : 12) + (view.keysStored ? view.keyLength : 0);
    // The arrays are laid out by capacity; they must lie inside the block.
    if (view.capacity == 0 || view.capacity > (fi.blockSize - kIndexPageHeaderSize) / entrySize
        || view.count > view.capacity)
        bad();
    return view;
}
