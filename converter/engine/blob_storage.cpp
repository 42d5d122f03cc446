/*
 * Turns a BLOB number into bytes by going from the header segment through a chain of lookup
 * segments to the content segments, with fetchSegment checking each one's bounds. The count field
 * in the header tells stored segments from a file BLOB (-1) and a link to another table (-2). For
 * stored segments, Read asks the virtual locate() for the entry holding the offset, then walks the
 * chain again to that entry and copies from there. Damage raises an error, while trouble with a
 * file BLOB comes back as a code that ffReadBlob turns into an exception.
 */
#include "converter/engine/blob_storage.h"

#include "converter/engine/block_layer.h"
#include "converter/engine/engine_errors.h"
#include "converter/engine/table_file.h"
#include "core/byte_order.h"
#include "core/code_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

constexpr uint32_t kFirstSegmentOffset = 28;
constexpr uint32_t kSegmentUnit = 64;
constexpr uint32_t kSegmentHeaderSize = 20;
// A lookup entry is an 8-byte segment reference followed by a 4-byte byte count.
constexpr uint32_t kLookupEntrySize = 12;

QStringList blobArgs(const TffFileInfo &fi, uint64_t blobNr)
{
    // The number appears in messages as its high and low 32-bit halves. Callers reporting a bad
    // segment append one more argument, empty if there is no detail.
    return {fi.name, QString::number(blobNr >> 32), QString::number(static_cast<uint32_t>(blobNr))};
}

// One segment inside its fetched block, checked to lie inside the block.
struct Segment {
    // p points into this block's data, so block and pointer are kept together.
    TffBlockRef block;
    const uint8_t *p = nullptr;
    // The length includes the 20-byte segment header; the payload is length - 20.
    uint32_t length = 0;
    char kind() const { return static_cast<char>(p[0]); }
};

Segment fetchSegment(TffFileInfo &fi, uint64_t ref, uint64_t blobNr)
{
    if (!ffIsValidBlobNumber(ref))
        ffRaise(msgBadBlobNumber, blobArgs(fi, ref));
    // A reference is a byte position: the upper bits give the block, the lower ones the offset in
    // it. With 4096-byte blocks and a shift of 12, 4188 is block 1, offset 92. The mask needs a
    // block size that is a power of two.
    const uint64_t blockNumber = ref >> fi.blockShift;
    const auto offset = static_cast<uint32_t>(ref & (fi.blockSize - 1));
    // This must come before the cast to 32 bits below, which could fold a huge number onto an
    // existing block.
    if (blockNumber == 0 || blockNumber >= fi.blockCount)
        ffRaise(msgBadBlockNumber, {fi.name, QString::number(blockNumber)});
    Segment s;
    s.block = ffGetBlockOfKind(fi, static_cast<uint32_t>(blockNumber), TffBlockKind::Blob);
    if (offset + kSegmentHeaderSize > fi.blockSize)
        ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    s.p = s.block.data() + offset;
    s.length = getU16(s.p + 2);
    // The lower limit matters to callers too: they subtract the header size from the unsigned
    // length, which would wrap for anything under 20.
    if (s.length < kSegmentHeaderSize || offset + s.length > fi.blockSize)
        ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    return s;
}

bool isEmptyEntry(const uint8_t *e)
{
    const uint32_t w0 = getU32(e), w1 = getU32(e + 4), w2 = getU32(e + 8);
    // An all-ones first word is enough to mark an entry empty, whatever follows. The two fill
    // patterns further down count only when all three words carry them.
    if (w0 == 0xFFFFFFFFu || (w0 == 0 && w1 == 0))
        return true;
    const auto all = [&](uint32_t v) { return w0 == v && w1 == v && w2 == v; };
    return all(0x30303030u) || all(0x46464646u); // "0000", "FFFF"
}

// The header segment of a BLOB; a deleted one is error 48.
Segment fetchHeader(TffFileInfo &fi, uint64_t blobNr)
{
    // A BLOB number is itself the reference of its header segment, hence the same value twice.
    Segment h = fetchSegment(fi, blobNr, blobNr);
    if (h.kind() == 'D')
        ffRaise(msgBlobDeleted, blobArgs(fi, blobNr));
    if (h.kind() != 'H')
        ffRaise(msgBadBlobSegment,
                blobArgs(fi, blobNr)
                    << QStringLiteral(" Expected header segment but segment marked with '%1'.")
                           .arg(QChar::fromLatin1(h.kind())));
    return h;
}

// A length-prefixed 8-bit string at `at` inside the header segment.
QByteArray segmentString(const TffFileInfo &fi, const Segment &h, uint32_t at, uint64_t blobNr,
                         uint32_t &end)
{
    // The length byte must lie inside the segment before it is read; the second check then covers
    // the text.
    if (at + 1 > h.length)
        ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    const uint8_t n = h.p[at];
    if (at + 1 + n > h.length)
        ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    // The first offset after the string, where a link keeps its BLOB number. With at = 20 and n =
    // 5 the text fills 21 to 25 and end is 26.
    end = at + 1 + n;
    return QByteArray(reinterpret_cast<const char *>(h.p + at + 1), n);
}

// Only plain names of files beside the table: a table must not make the
// engine read arbitrary files of the system.
QString fileBlobPath(const TffFileInfo &fi, const QByteArray &stored)
{
    QString name = ansiToUnicode(stored);
    // Backslashes are turned first so that one test finds both kinds of separator. A refused name
    // gives an empty path, which callers report as a failure to open the file.
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return {};
    return QFileInfo(fi.name).absolutePath() + u'/' + name;
}

// One lookup entry: the content segment's reference and the number of BLOB bytes it holds.
struct Entry {
    uint64_t ref = 0;
    uint32_t count = 0;
};

// Walks the lookup entries of a BLOB in order, across its lookup segments.
class LookupWalker {
public:
    // The step limit is the number of 64-byte units in the file, as many segments as could exist
    // at most: 10 blocks of 4096 bytes allow 640 steps.
    LookupWalker(TffFileInfo &fi, uint64_t blobNr, uint64_t firstLookup)
        : fi_(fi), blobNr_(blobNr), next_(firstLookup),
          stepsLeft_(static_cast<uint64_t>(fi.blockCount) * (fi.blockSize / kSegmentUnit))
    {}

    // The next non-empty entry; false at the end of the chain.
    bool next(Entry &e)
    {
        for (;;) {
            if (!seg_.p || entry_ >= entries_) {
                // Only the low half of the reference is compared for the end mark.
                if (static_cast<uint32_t>(next_) == 0xFFFFFFFFu)
                    return false;
                // A damaged chain can point back into itself.
                if (stepsLeft_-- == 0)
                    ffRaise(msgBadBlobSegment, blobArgs(fi_, blobNr_) << QString());
                seg_ = fetchSegment(fi_, next_, blobNr_);
                next_ = getU64(seg_.p + 12);
                // A remainder too small for an entry is ignored: a length of 1044 leaves 1024
                // bytes, so 85 entries.
                entries_ = (seg_.length - kSegmentHeaderSize) / kLookupEntrySize;
                entry_ = 0;
                // Goes back to the test at the top, so a lookup segment without room for a single
                // entry is passed over instead of being read.
                continue;
            }
            const uint8_t *raw = seg_.p + kSegmentHeaderSize + kLookupEntrySize * entry_++;
            // An empty entry ends the walk; it is not skipped, and later lookup segments are not
            // visited.
            if (isEmptyEntry(raw))
                return false;
            e.ref = getU64(raw);
            e.count = getU32(raw + 8);
            return true;
        }
    }

private:
    TffFileInfo &fi_;
    uint64_t blobNr_;
    uint64_t next_;
    uint64_t stepsLeft_;
    Segment seg_;
    uint32_t entries_ = 0;
    uint32_t entry_ = 0;
};

} // namespace

bool ffIsValidBlobNumber(uint64_t blobNr)
{
    // Segments start at 28, 92, 156, ... of a block; every block size is a
    // multiple of 64, so the test needs no block size.
    return blobNr != 0 && blobNr % kSegmentUnit == kFirstSegmentOffset;
}

uint32_t ffOlderBlobCapacity(uint32_t blockSize)
{
    // The space after the first 28 bytes, rounded down to whole units, less one segment header:
    // 4096 gives 63 * 64 - 20 = 4012. Block sizes below 92 would make the unsigned result wrap.
    return ((blockSize - kFirstSegmentOffset) / kSegmentUnit) * kSegmentUnit - kSegmentHeaderSize;
}

int64_t TffBaseBLOBEngine::BlobGetLength(TffFileInfo &fi, uint64_t blobNr, int &error,
                                         const TffBlobLinkReader *link) const
{
    error = 0;
    const Segment h = fetchHeader(fi, blobNr);
    // Negative values select the special kinds. Their data, a length-prefixed name, starts right
    // after the segment header.
    const int32_t segments = getI32(h.p + 8);
    if (segments == -1) {
        uint32_t end = 0;
        const QString path = fileBlobPath(fi,
                                          segmentString(fi, h, kSegmentHeaderSize, blobNr, end));
        QFileInfo info(path);
        if (path.isEmpty() || !info.isFile()) {
            error = blobFileOpenError;
            return 0;
        }
        return info.size();
    }
    if (segments == -2) {
        uint32_t end = 0;
        const QString table = ansiToUnicode(segmentString(fi, h, kSegmentHeaderSize, blobNr, end));
        if (!link || !*link || end + 8 > h.length)
            ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
        // The linked BLOB is read in full just to learn its size, so ffReadBlob calls the reader
        // twice for a link.
        return (*link)(table, getU64(h.p + end)).size();
    }
    const int32_t length = getI32(h.p + 4);
    // A length the file cannot hold is a damaged header.
    if (length < 0 || static_cast<uint64_t>(length) > fi.fileSize)
        ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    return length;
}

bool TffBaseBLOBEngine::BlobGetFileName(TffFileInfo &fi, uint64_t blobNr, QString &fileName) const
{
    const Segment h = fetchHeader(fi, blobNr);
    // For the other kinds fileName is left untouched. For a file BLOB it is the stored name
    // without the table's directory.
    if (getI32(h.p + 8) != -1)
        return false;
    uint32_t end = 0;
    fileName = ansiToUnicode(segmentString(fi, h, kSegmentHeaderSize, blobNr, end));
    return true;
}

uint32_t TffBaseBLOBEngine::Read(TffFileInfo &fi, uint64_t blobNr, uint32_t offset, uint32_t count,
                                 uint8_t *dest, int &error, const TffBlobLinkReader *link) const
{
    error = 0;
    // Returns before the header is fetched, so a zero count raises nothing, even for a deleted
    // BLOB. Otherwise dest must have room for count bytes.
    if (count == 0)
        return 0;
    const Segment h = fetchHeader(fi, blobNr);
    const int32_t segments = getI32(h.p + 8);
    if (segments == -2) {
        uint32_t end = 0;
        const QString table = ansiToUnicode(segmentString(fi, h, kSegmentHeaderSize, blobNr, end));
        if (!link || !*link || end + 8 > h.length)
            ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
        const QByteArray data = (*link)(table, getU64(h.p + end));
        if (offset >= static_cast<uint64_t>(data.size()))
            return 0;
        const uint32_t n = std::min<uint64_t>(count, data.size() - offset);
        std::memcpy(dest, data.constData() + offset, n);
        return n;
    }
    if (segments == -1) {
        uint32_t end = 0;
        const QString path = fileBlobPath(fi,
                                          segmentString(fi, h, kSegmentHeaderSize, blobNr, end));
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            error = blobFileOpenError;
            return 0;
        }
        if (!file.seek(offset)) {
            error = blobFileReadError;
            return 0;
        }
        // A short read is no error; the caller gets the number of bytes actually read.
        const qint64 n = file.read(reinterpret_cast<char *>(dest), count);
        if (n < 0) {
            error = blobFileReadError;
            return 0;
        }
        return static_cast<uint32_t>(n);
    }
    const int32_t length = getI32(h.p + 4);
    if (length < 0)
        ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    // This also handles length zero, so an empty BLOB never reaches the lookup chain.
    if (offset >= static_cast<uint32_t>(length))
        return 0;
    const uint32_t wanted = std::min<uint32_t>(count, static_cast<uint32_t>(length) - offset);
    const uint64_t firstLookup = getU64(h.p + 12);

    uint64_t lookupSeg = 0;
    uint32_t entryIndex = 0, position = 0;
    // Only the entry index and the position are used here; both engines set lookupSeg to 0.
    if (!locate(fi, firstLookup, blobNr, offset, lookupSeg, entryIndex, position))
        ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    // Copy from the entry found on, across the following entries.
    LookupWalker walker(fi, blobNr, firstLookup);
    Entry e;
    // The walker starts before the first entry, so reaching index 2 takes three calls. The older
    // engine computes its index without looking at the chain, so this loop is where a missing
    // entry shows up.
    for (uint32_t i = 0; i <= entryIndex; ++i)
        if (!walker.next(e))
            ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    uint32_t done = 0;
    for (;;) {
        const Segment c = fetchSegment(fi, e.ref, blobNr);
        // Keeps the copy inside the segment and e.count - position from wrapping. The position
        // needs the test because the older engine derives it from the capacity, not from this
        // entry's count.
        if (c.kind() != 'C' || e.count > c.length - kSegmentHeaderSize || position > e.count)
            ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
        // With counts 100, 100, 50 and 80 bytes wanted from offset 150, copying starts in entry 1
        // at position 50: first 50 bytes, then 30 from entry 2.
        const uint32_t n = std::min(e.count - position, wanted - done);
        std::memcpy(dest + done, c.p + kSegmentHeaderSize + position, n);
        done += n;
        // Only the first segment can start in the middle.
        position = 0;
        if (done >= wanted)
            break;
        // A chain that ends before the promised length is damage, not a short read.
        if (!walker.next(e))
            ffRaise(msgBadBlobSegment, blobArgs(fi, blobNr) << QString());
    }
    (void)lookupSeg;
    return done;
}

bool TffBLOBEngine::locate(TffFileInfo &fi, uint64_t firstLookup, uint64_t blobNr, uint32_t offset,
                           uint64_t &lookupSeg, uint32_t &entry, uint32_t &position) const
{
    LookupWalker walker(fi, blobNr, firstLookup);
    Entry e;
    uint64_t before = 0;
    for (uint32_t i = 0; walker.next(e); ++i) {
        // Adds up the counts until they pass the offset, so segments may be filled to different
        // degrees. Counts 100, 100, 50 and offset 150 give entry 1, position 50. The 64-bit sum
        // cannot overflow 32 bits on the way.
        if (before + e.count > offset) {
            entry = i;
            position = static_cast<uint32_t>(offset - before);
            lookupSeg = 0;
            return true;
        }
        before += e.count;
    }
    return false;
}

bool Tff210BLOBEngine::locate(TffFileInfo &fi, uint64_t firstLookup, uint64_t blobNr,
                              uint32_t offset, uint64_t &lookupSeg, uint32_t &entry,
                              uint32_t &position) const
{
    (void)firstLookup;
    (void)blobNr;
    const uint32_t capacity = ffOlderBlobCapacity(fi.blockSize);
    // Plain division works because segments in this layout are taken as full: capacity 4012 and
    // offset 10000 give entry 2, position 1976. The file is not touched, so the result is true
    // even for an entry that does not exist.
    entry = offset / capacity;
    position = offset % capacity;
    lookupSeg = 0;
    return true;
}

const TffBaseBLOBEngine &BlobEngineFor(const TffFileInfo &fi)
{
    // The engines hold no data of their own, so one shared instance of each serves every file.
    static const TffBLOBEngine current;
    static const Tff210BLOBEngine older;
    if (fi.version <= kOlderBlobLayoutVersion)
        return older;
    return current;
}

QByteArray ffReadBlob(TffFileInfo &fi, uint64_t blobNr, const TffBlobLinkReader *link)
{
    const TffBaseBLOBEngine &engine = BlobEngineFor(fi);
    int error = 0;
    const int64_t length = engine.BlobGetLength(fi, blobNr, error, link);
    if (error)
        throw TableEngineError(error, ffFormatMessage(error, {}));
    QByteArray out;
    out.resize(length);
    const uint32_t n = engine.Read(fi, blobNr, 0, static_cast<uint32_t>(length),
                                   reinterpret_cast<uint8_t *>(out.data()), error, link);
    if (error)
        throw TableEngineError(error, ffFormatMessage(error, {}));
    // Read may deliver less than the length asked for before, for instance when a file BLOB shrank
    // in between; the unfilled tail is cut off.
    out.truncate(n);
    return out;
}

void BlobListSegments(TffFileInfo &fi, uint64_t blobNr, QStringList &sink)
{
    const Segment h = fetchHeader(fi, blobNr);
    const int32_t segments = getI32(h.p + 8);
    const uint64_t firstLookup = getU64(h.p + 12);
    // The special kinds are sorted out first, since only stored segments have a lookup chain to
    // follow.
    if (segments == -2) {
        sink << QStringLiteral("This is a BLOB link.") << QString();
        return;
    }
    if (segments == -1) {
        sink << QStringLiteral("This is a file BLOB.") << QString();
        return;
    }
    if (static_cast<uint32_t>(firstLookup) == 0xFFFFFFFFu) {
        sink << QStringLiteral("BLOB has been truncated to length zero.") << QString();
        return;
    }
    sink << QStringLiteral("Segment list for BLOB %1:%2 \r\n")
                .arg(blobNr >> 32)
                .arg(static_cast<uint32_t>(blobNr));
    LookupWalker walker(fi, blobNr, firstLookup);
    Entry e;
    for (int n = 0; walker.next(e); ++n) {
        const uint64_t blockNumber = e.ref >> fi.blockShift;
        if (!ffIsValidBlobNumber(e.ref))
            ffRaise(msgBadBlobNumber, blobArgs(fi, e.ref));
        if (blockNumber == 0 || blockNumber >= fi.blockCount)
            ffRaise(msgBadBlockNumber, {fi.name, QString::number(blockNumber)});
        // The signature is tested before fetchSegment so that the error can name the block. Lines
        // already added to sink stay there when an error is raised.
        TffBlockRef block = fi.bufferManager->GetBlock(fi, static_cast<uint32_t>(blockNumber));
        if (std::memcmp(block.data(), "FFBH", 4) != 0)
            throw TableEngineError(
                msgNotABlobBlock,
                QStringLiteral("Invalid BLOB block signature, block: %1").arg(blockNumber));
        const Segment c = fetchSegment(fi, e.ref, blobNr);
        if (c.kind() != 'C')
            throw TableEngineError(
                msgBadBlobSegment,
                QStringLiteral(
                    "Invalid signature for content segment, offset: %1,%2, signature: %3")
                    .arg(e.ref >> 32)
                    .arg(static_cast<uint32_t>(e.ref))
                    .arg(QChar::fromLatin1(c.kind())));
        sink << QStringLiteral("Segment %1, %2:%3, Len %4\r\n")
                    .arg(n)
                    .arg(e.ref >> 32)
                    .arg(static_cast<uint32_t>(e.ref))
                    .arg(e.count);
    }
    // Each listing that completes, the short ones above included, ends with an empty string; sink
    // is appended to and not cleared first.
    sink << QString();
}
