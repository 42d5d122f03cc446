/*
 * Builds a complete table file in memory from a design of fields and records, and can write it to
 * a folder. buildTable adds the header, the dictionary stream, the index header and the data
 * blocks to one growing BlockFile. Filling the record slots then appends BLOB blocks, there or in
 * a second file, and yields the record references, from which IndexWriter builds its pages.
 * Counters and chain heads go into the header last, once they are known. Since each new block may
 * move the buffer, positions are kept as block numbers, references or offsets and never as
 * pointers.
 */
#include "table_writer.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tw {

namespace {

// Marks the absence of a block in 32-bit links; 64-bit references use ~0ull for the same purpose.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Overwrites two bytes in place, low byte first; the array must already reach that far.
void put16(QByteArray &b, uint32_t at, uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void put64(QByteArray &b, uint32_t at, uint64_t v)
{
    putU32(b, at, static_cast<uint32_t>(v));
    putU32(b, at + 4, static_cast<uint32_t>(v >> 32));
}

// Copies exactly four characters, without the closing zero of the literal.
void putSig(QByteArray &b, uint32_t at, const char *sig) { std::memcpy(b.data() + at, sig, 4); }

// Strings need more than their units: one byte for the length or the closing zero, or two for a
// wide zero. 50 units take 51 bytes, or 102 as a WideString. BLOB fields hold just an 8-byte
// reference. An unknown type throws, since a wrong length would shift every later field.
int32_t fieldLength(const Field &f)
{
    switch (f.type) {
    case Boolean:
        return 1;
    case Int32:
        return 4;
    case Blob:
    case BlobMemo:
        return 8;
    case ShortString:
    case ShortAnsiStr:
    case NullString:
    case NullAnsiStr:
        return f.units + 1;
    case WideString:
        return 2 * f.units + 2;
    default:
        throw std::logic_error("field type not supported by the test writer");
    }
}

// The exponent of the block size, 12 for 4096. References join block number and offset by this
// shift, so the size must be a power of two.
uint32_t shiftOf(uint32_t bs)
{
    uint32_t s = 0;
    while ((1u << s) < bs)
        ++s;
    return s;
}

// Segments take whole units of 64 bytes: 64 stays 64 and 65 becomes 128.
uint32_t roundUp64(uint32_t n) { return (n + 63) / 64 * 64; }

// The filer's binary values.
struct Filer {
    QByteArray out;
    // The type byte itself carries the value, so no further byte follows.
    void boolean(bool v) { out += static_cast<char>(v ? 9 : 8); }
    void integer(int32_t v)
    {
        // Takes the shortest form that holds the value, each with its own type byte: 100 becomes
        // 02 64, 4096 becomes 03 00 10 and 70000 becomes 04 70 11 01 00 in hex.
        if (v >= -128 && v <= 127) {
            out += char(2);
            out += static_cast<char>(static_cast<int8_t>(v));
        } else if (v >= -32768 && v <= 32767) {
            out += char(3);
            out += static_cast<char>(v & 0xFF);
            out += static_cast<char>((v >> 8) & 0xFF);
        } else {
            out += char(4);
            for (int i = 0; i < 4; ++i)
                out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        }
    }
    // The length has a single byte, so a text may have 255 bytes at most.
    void string(const QByteArray &s)
    {
        out += char(6);
        out += static_cast<char>(s.size());
        out += s;
    }
};

// A growing file of blocks.
struct BlockFile {
    uint32_t bs;
    QByteArray bytes;
    // Starts with a zeroed block 0 for the file header. add therefore never returns 0, and
    // BlobWriter can use 0 for "no block yet".
    explicit BlockFile(uint32_t blockSize) : bs(blockSize), bytes(blockSize, '\0') {}
    uint32_t count() const { return static_cast<uint32_t>(bytes.size() / bs); }
    uint32_t add(const char *sig)
    {
        const uint32_t n = count();
        bytes.append(QByteArray(bs, '\0'));
        const uint32_t at = n * bs;
        putSig(bytes, at, sig);
        // The link at offset 4 stays empty unless a chain sets it later; offset 8 holds the
        // block's own number.
        putU32(bytes, at + 4, kNone);
        putU32(bytes, at + 8, n);
        return n;
    }
    uint32_t at(uint32_t block) const { return block * bs; }
};

// Fills the part of block 0 that doesn't depend on the contents. Chains start out empty and
// counters zero; buildTable overwrites them at the end, but in a separate BLOB file only the block
// count and the BLOB count.
void writeHeader(BlockFile &f, uint32_t version)
{
    QByteArray &b = f.bytes;
    b[0] = 'F';
    b[1] = 'F';
    b[2] = 2;
    b[3] = 'H';
    putU32(b, 4, kNone);
    putU32(b, 8, 0);
    putU32(b, 16, f.bs);
    putU32(b, 24, shiftOf(f.bs));
    putU32(b, 36, kNone);
    // These two halves form one 64-bit reference with all bits set, the head of the free slot
    // chain.
    putU32(b, 48, kNone);
    putU32(b, 52, kNone);
    putU32(b, 68, kNone);
    putU32(b, 72, kNone);
    put64(b, 80, ~0ull);
    put64(b, 88, ~0ull);
    putU32(b, 104, 1);
    putU32(b, 108, kNone);
    putU32(b, 120, version);
}

// BLOB segments packed into BLOB blocks.
struct BlobWriter {
    BlockFile &f;
    uint32_t version;
    // An upper limit for the content bytes of one piece, 0 for no limit. It has no effect for
    // versions up to 21000.
    uint32_t chunk;
    uint32_t block = 0;
    uint32_t next = 0; // offset of the next free segment in `block`
    uint32_t count = 0;

    uint64_t alloc(uint32_t size)
    {
        // A segment never crosses a block boundary. If it doesn't fit, the rest of the block stays
        // unused and a new block begins, with its first segment behind the 28 header bytes.
        if (block == 0 || next + size > f.bs) {
            block = f.add("FFBH");
            next = 28;
        }
        // The block number sits above the offset bits: block 5 with offset 28 gives 5 * 4096 + 28
        // = 20508.
        const uint64_t ref = (static_cast<uint64_t>(block) << shiftOf(f.bs)) + next;
        next += size;
        return ref;
    }
    uint32_t pos(uint64_t ref) const
    {
        return static_cast<uint32_t>((ref >> shiftOf(f.bs)) * f.bs + (ref & (f.bs - 1)));
    }
    uint64_t write(const QByteArray &data)
    {
        // With 4096-byte blocks the largest segment is 63 * 64 = 4032 bytes, which leaves 4012 for
        // content after its 20-byte head.
        const uint32_t largest = (f.bs - 48) / 64 * 64;
        uint32_t per = largest - 20;
        if (version <= 21000)
            per = ((f.bs - 28) / 64 * 64) - 20; // fixed capacity of the older layout
        else if (chunk)
            per = std::min(per, chunk);
        // Rounds up: 10000 bytes at 4012 each make three pieces, the last of 1976 bytes. Empty
        // data makes no piece and leaves a header segment alone.
        const uint32_t pieces = data.isEmpty()
                                    ? 0
                                    : (static_cast<uint32_t>(data.size()) + per - 1) / per;
        // Reserves all segments before it writes any of them, because header, lookup and content
        // segments refer to each other and to the next in their chain.
        const uint64_t header = alloc(64);
        // Entries go into as many lookup segments as they need, chained.
        const uint32_t perLookup = std::max<uint32_t>(1, (largest - 20) / 12);
        std::vector<uint64_t> lookups;
        std::vector<uint32_t> lookupEntries;
        for (uint32_t done = 0; done < pieces; done += perLookup) {
            const uint32_t n = std::min(perLookup, pieces - done);
            lookupEntries.push_back(n);
            lookups.push_back(alloc(roundUp64(20 + 12 * n)));
        }
        std::vector<uint64_t> contents;
        for (uint32_t i = 0; i < pieces; ++i)
            contents.push_back(
                alloc(roundUp64(20 + std::min<uint32_t>(per, data.size() - i * per))));
        QByteArray &b = f.bytes;
        uint32_t h = pos(header);
        b[h] = 'H';
        put16(b, h + 2, 64);
        putU32(b, h + 4, static_cast<uint32_t>(data.size()));
        putU32(b, h + 8, pieces);
        // Without any pieces there is no lookup segment, and the reference says so with all bits
        // set.
        put64(b, h + 12, lookups.empty() ? ~0ull : lookups.front());
        uint32_t piece = 0;
        for (size_t k = 0; k < lookups.size(); ++k) {
            const uint32_t l = pos(lookups[k]);
            b[l] = 'L';
            put16(b, l + 2, static_cast<uint16_t>(roundUp64(20 + 12 * lookupEntries[k])));
            put64(b, l + 4, header);
            put64(b, l + 12, k + 1 < lookups.size() ? lookups[k + 1] : ~0ull);
            // piece runs on across the lookup segments while e restarts at 0 in each, so the
            // entries of the second segment continue where the first stopped.
            for (uint32_t e = 0; e < lookupEntries[k]; ++e, ++piece) {
                const uint32_t i = piece;
                const uint32_t n = std::min<uint32_t>(per, data.size() - i * per);
                // Each entry is the 8-byte reference of a content segment followed by its 4-byte
                // length, which is the real count and not the rounded segment size.
                put64(b, l + 20 + 12 * e, contents[i]);
                putU32(b, l + 28 + 12 * e, n);
                const uint32_t c = pos(contents[i]);
                b[c] = 'C';
                put16(b, c + 2, static_cast<uint16_t>(roundUp64(20 + n)));
                // Every content segment points back to the header and on to the next piece, so the
                // data can also be followed without the lookup entries.
                put64(b, c + 4, header);
                put64(b, c + 12, i + 1 < pieces ? contents[i + 1] : ~0ull);
                std::memcpy(b.data() + c + 20, data.constData() + i * per, n);
            }
        }
        // An empty value counts as well, since it has a header segment of its own.
        ++count;
        return header;
    }
};

// Writes the B-tree of the sequential index over sorted RefNrs; returns the
// root page.
struct IndexWriter {
    BlockFile &f;
    // The fanouts limit how many entries a page receives; the capacities say how many it has room
    // for and fix the layout. A small fanout gives a deep tree from few records without moving
    // anything inside the page.
    uint32_t fanoutLeaf, fanoutInner, capLeaf, capInner;
    std::vector<uint32_t> pages;

    static uint32_t odd(uint32_t m) { return m % 2 ? m : m - 1; }

    // An inner page with F separators has F + 1 children and holds references itself. With a
    // fanout of 7 the depths 0, 1 and 2 take 7, 7 + 8 * 7 = 63 and 7 + 8 * 63 = 511 references.
    uint64_t capacity(int depth) const
    {
        uint64_t c = fanoutLeaf;
        for (int d = 0; d < depth; ++d)
            c = fanoutInner + (fanoutInner + 1) * c;
        return c;
    }
    // Adds a page without entries. Its count at offset 24 and first child at 32 are left for build
    // to fill in; a leaf keeps kNone as its first child.
    uint32_t page(bool leaf, uint32_t cap)
    {
        const uint32_t n = f.add("FFIH");
        const uint32_t at = f.at(n);
        f.bytes[at + 16] = 1;
        f.bytes[at + 17] = leaf ? 1 : 0;
        f.bytes[at + 18] = leaf ? 1 : 0;
        f.bytes[at + 19] = 1;
        put16(f.bytes, at + 20, 0);
        put16(f.bytes, at + 22, 8);
        putU32(f.bytes, at + 28, cap);
        putU32(f.bytes, at + 32, kNone);
        pages.push_back(n);
        return n;
    }
    // Takes n sorted references, picks the lowest depth that holds them and calls itself for each
    // child. With fanout 7 and 136 references the depth is 2, with 3 children of 45, 45 and 44 and
    // two separators between them. The caller must not pass n = 0 for an empty table, as that
    // would still create a page.
    uint32_t build(const uint64_t *e, uint32_t n)
    {
        int depth = 0;
        while (capacity(depth) < n)
            ++depth;
        if (depth == 0) {
            const uint32_t p = page(true, capLeaf);
            const uint32_t at = f.at(p);
            putU32(f.bytes, at + 24, n);
            for (uint32_t i = 0; i < n; ++i)
                put64(f.bytes, at + 36 + 8 * i, e[i]);
            return p;
        }
        const uint64_t sub = capacity(depth - 1);
        // Each child but the last is followed by a separator, so n + 1 is divided by sub + 1.
        // Rounding up makes sure that no child gets more than sub references.
        const uint32_t children = static_cast<uint32_t>((n + 1 + sub)
                                                        / (sub + 1)); // ceil((n+1)/(sub+1))
        const uint32_t seps = children - 1;
        // Created before its children, so the root is the first entry in pages.
        const uint32_t p = page(false, capInner);
        const uint32_t rest = n - seps;
        uint32_t used = 0;
        std::vector<uint32_t> childPages;
        std::vector<uint64_t> sepRefs;
        for (uint32_t c = 0; c < children; ++c) {
            const uint32_t size = rest / children + (c < rest % children ? 1 : 0);
            childPages.push_back(build(e + used, size));
            used += size;
            // The reference between two children is stored in this page alone and not repeated in
            // a leaf.
            if (c + 1 < children)
                sepRefs.push_back(e[used++]);
        }
        const uint32_t at = f.at(p);
        putU32(f.bytes, at + 24, seps);
        // The first child, with the references below the first separator, has its own place; child
        // i + 1 stands beside separator i.
        putU32(f.bytes, at + 32, childPages[0]);
        for (uint32_t i = 0; i < seps; ++i) {
            putU32(f.bytes, at + 36 + 4 * i, childPages[i + 1]);
            // The references begin after room for capInner child numbers, not after the ones in
            // use: with a capacity of 337 at 36 + 4 * 337 = 1384.
            put64(f.bytes, at + 36 + 4 * capInner + 8 * i, sepRefs[i]);
        }
        return p;
    }
};

QByteArray encodeValue(const Field &f, const Value &v, BlobWriter *blobs)
{
    const int32_t len = fieldLength(f);
    // Zeroed from the start, so unused bytes and closing zeros need no further work. A null
    // returns just these zeros and writes no BLOB; its null flag is set by buildTable.
    QByteArray out(len, '\0');
    if (!v)
        return out;
    const QByteArray &s = *v;
    switch (f.type) {
    case Boolean:
        out[0] = (s == "1" || s == "true") ? 1 : 0;
        break;
    case Int32: {
        const int32_t n = s.toInt();
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<char>((static_cast<uint32_t>(n) >> (8 * i)) & 0xFF);
        break;
    }
    case ShortString:
    case ShortAnsiStr: {
        // Cuts the text to the field's units, so that the length byte never claims more than the
        // field holds.
        const qsizetype n = std::min<qsizetype>(s.size(), f.units);
        out[0] = static_cast<char>(n);
        std::memcpy(out.data() + 1, s.constData(), n);
        break;
    }
    case NullString:
    case NullAnsiStr:
        // Copies at most units bytes, which always leaves the last byte as the closing zero.
        std::memcpy(out.data(), s.constData(), std::min<qsizetype>(s.size(), f.units));
        break;
    case WideString: {
        // Cuts after decoding, so the limit counts UTF-16 units and not UTF-8 bytes.
        const QString w = QString::fromUtf8(s).left(f.units);
        for (qsizetype i = 0; i < w.size(); ++i)
            put16(out, static_cast<uint32_t>(2 * i), w.at(i).unicode());
        break;
    }
    case Blob:
    case BlobMemo: {
        // The contents go into BLOB segments and the record gets only their reference. This may
        // add blocks to the file that holds the record.
        const uint64_t nr = blobs->write(s);
        for (int i = 0; i < 8; ++i)
            out[i] = static_cast<char>((nr >> (8 * i)) & 0xFF);
        break;
    }
    }
    return out;
}

} // namespace

void putU32(QByteArray &b, uint32_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t getU32(const QByteArray &b, uint32_t at)
{
    uint32_t v = 0;
    // Starts at the highest byte and shifts it up. The cast to uint8_t matters where char is
    // signed: 0xFF would otherwise extend to all upper bits.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// Writes the table's structure as a plain sequence of typed values without names, so the order of
// the calls is the format. An added or missing value would shift the meaning of all that follow.
QByteArray dictionaryStream(const TableDesign &design)
{
    Filer w;
    w.boolean(false);
    w.integer(design.blobsInSeparateFile ? 2 : 1);
    w.string("Data/DataDict File");
    w.string("FF2");
    w.integer(static_cast<int32_t>(design.blockSize));
    w.integer(0);
    if (design.blobsInSeparateFile) {
        w.string("BLOB File");
        w.string("BLB");
        w.integer(static_cast<int32_t>(design.blockSize));
        w.integer(2);
    }
    w.integer(static_cast<int32_t>(design.fields.size()));
    // Each field starts where the one before it ends. The final sum is written after the fields
    // and leaves out the null flags.
    int32_t offset = 0;
    for (const Field &f : design.fields) {
        w.string(f.name);
        w.string("");
        w.integer(f.units);
        w.integer(0);
        w.integer(offset);
        w.integer(fieldLength(f));
        w.integer(f.type);
        w.boolean(false);
        w.boolean(false);
        offset += fieldLength(f);
    }
    w.integer(offset);
    // The count includes the sequential index, for which no entry follows; the loop writes the
    // extra ones only.
    w.integer(static_cast<int32_t>(1 + design.extraIndexes.size()));
    for (const ExtraIndex &x : design.extraIndexes) {
        w.string(x.name);
        w.string("");
        w.integer(0);
        w.integer(x.keyLength);
        // An index with named keys has -1 in place of the number of key fields, and no field list
        // after it.
        if (x.namedKeys) {
            w.integer(-1);
        } else {
            w.integer(static_cast<int32_t>(x.keyFields.size()));
            for (const auto &[field, helper] : x.keyFields) {
                w.integer(field);
                if (!helper.isEmpty())
                    w.string(helper);
            }
        }
        w.boolean(false);
        w.boolean(true);
        w.boolean(true);
    }
    return w.out;
}

BuiltTable buildTable(const TableDesign &design)
{
    const uint32_t bs = design.blockSize;
    const uint32_t shift = shiftOf(bs);
    BuiltTable built;
    BlockFile file(bs);
    writeHeader(file, design.version);

    int32_t dataLength = 0;
    for (const Field &f : design.fields)
        dataLength += fieldLength(f);
    const uint32_t nulls = static_cast<uint32_t>((design.fields.size() + 7) / 8);
    // At least 8 data bytes, since a free slot keeps the reference to the next free one there. The
    // null flags take one bit per field, so 20 fields need 3 bytes.
    const uint32_t recLen = static_cast<uint32_t>(std::max(dataLength, 8)) + nulls;
    // Each record has one byte in front that tells a live slot from a free one.
    const uint32_t slot = recLen + 1;
    const uint32_t perBlock = (bs - 32) / slot;

    // The dictionary stream.
    const QByteArray dict = dictionaryStream(design);
    const uint32_t payload = bs - 32;
    const uint32_t streamBlocks = std::max<uint32_t>(1, (dict.size() + payload - 1) / payload);
    uint32_t prev = 0, first = 0;
    for (uint32_t k = 0; k < streamBlocks; ++k) {
        const uint32_t n = file.add("FFSH");
        const uint32_t at = file.at(n);
        putU32(file.bytes, at + 16, kNone);
        // Only the first block has the DICT mark and the length of the whole stream; the later
        // ones are linked from their predecessor, and all of them name the first block.
        if (k == 0) {
            first = n;
            std::memcpy(file.bytes.data() + at + 20, "DICT", 4);
            putU32(file.bytes, at + 24, static_cast<uint32_t>(dict.size()));
        } else {
            putU32(file.bytes, file.at(prev) + 4, n);
            putU32(file.bytes, file.at(prev) + 16, n);
        }
        putU32(file.bytes, at + 28, first);
        const uint32_t done = k * payload;
        const uint32_t take = std::min<uint32_t>(payload, dict.size() - done);
        std::memcpy(file.bytes.data() + at + 32, dict.constData() + done, take);
        prev = n;
    }
    built.dictionaryBlock = first;

    // Index header block.
    const uint32_t ih = file.add("FFIH");
    built.indexHeaderBlock = ih;
    put16(file.bytes, file.at(ih) + 36, 8);
    file.bytes[file.at(ih) + 548] = 2;
    // Room for the root pages of 256 indexes, all empty for now. Index 0 gets its root below if
    // there are live records.
    for (uint32_t i = 0; i < 256; ++i)
        putU32(file.bytes, file.at(ih) + 1828 + 4 * i, kNone);

    // Data blocks.
    const uint32_t records = static_cast<uint32_t>(design.records.size());
    const uint32_t blocks = (records + perBlock - 1) / perBlock;
    std::vector<uint32_t> dataBlocks;
    for (uint32_t i = 0; i < blocks; ++i)
        dataBlocks.push_back(file.add("FFDH"));
    // Reverses the order in which blocks are filled and chained, while their numbers stay. The
    // first record then lies in the block with the highest number, so references no longer rise
    // with the record order.
    if (design.reverseDataBlockChain)
        std::reverse(dataBlocks.begin(), dataBlocks.end());
    built.dataBlocks = dataBlocks;

    BlockFile blobFile(bs);
    writeHeader(blobFile, design.version);
    // The writer keeps a reference to the chosen file. In the shared case the BLOB blocks follow
    // the data blocks, all of which exist by now.
    BlobWriter blobs{design.blobsInSeparateFile ? blobFile : file, design.version,
                     design.blobChunk};

    std::vector<uint64_t> live;
    std::vector<uint64_t> freeSlots;
    // Runs over every slot and not just the records, so that the unused rest of the last block
    // joins the free chain.
    for (uint32_t i = 0; i < blocks * perBlock; ++i) {
        const uint32_t b = dataBlocks[i / perBlock];
        const uint32_t off = 32 + (i % perBlock) * slot;
        const uint64_t ref = (static_cast<uint64_t>(b) << shift) + off;
        if (i < records && !design.records[i].deleted) {
            const Record &r = design.records[i];
            // Built apart from the file, because encoding a BLOB value may append blocks and move
            // the file's buffer.
            QByteArray rec(recLen, '\0');
            int32_t fo = 0;
            for (size_t f = 0; f < design.fields.size(); ++f) {
                const Value v = f < r.values.size() ? r.values[f] : Value{};
                const QByteArray enc = encodeValue(design.fields[f], v, &blobs);
                std::memcpy(rec.data() + fo, enc.constData(), enc.size());
                // Field f has bit f % 8 of byte f / 8 behind the data: field 9 sets the value 2 in
                // the second byte. A value missing at the end of a record counts as null.
                if (!v)
                    rec[dataLength + static_cast<int>(f / 8)] = static_cast<char>(
                        rec[dataLength + static_cast<int>(f / 8)] | (1 << (f % 8)));
                fo += enc.size();
            }
            const uint32_t at = file.at(b) + off;
            file.bytes[at] = 0;
            std::memcpy(file.bytes.data() + at + 1, rec.constData(), recLen);
            live.push_back(ref);
            built.refNrs.push_back(ref);
        } else {
            // A deleted record adds 0, so refNrs keeps one entry per record in design order. Slots
            // beyond the last record add none.
            if (i < records)
                built.refNrs.push_back(0);
            freeSlots.push_back(ref);
        }
    }
    // Free slots: a chain from the newest to the oldest.
    for (size_t k = 0; k < freeSlots.size(); ++k) {
        const uint64_t ref = freeSlots[k];
        const uint32_t at = file.at(static_cast<uint32_t>(ref >> shift))
                            + static_cast<uint32_t>(ref & (bs - 1));
        // The first byte marks the slot as free and the next eight link to the following free
        // slot, with all bits set at the end of the chain.
        file.bytes[at] = static_cast<char>(0xFF);
        put64(file.bytes, at + 1, k + 1 < freeSlots.size() ? freeSlots[k + 1] : ~0ull);
    }
    for (size_t i = 0; i < dataBlocks.size(); ++i) {
        const uint32_t at = file.at(dataBlocks[i]);
        putU32(file.bytes, at + 16, perBlock);
        putU32(file.bytes, at + 20, recLen);
        // Next and previous follow the chain order in dataBlocks, which may run against the block
        // numbers.
        putU32(file.bytes, at + 24, i + 1 < dataBlocks.size() ? dataBlocks[i + 1] : kNone);
        putU32(file.bytes, at + 28, i > 0 ? dataBlocks[i - 1] : kNone);
    }

    // The sequential index.
    std::sort(live.begin(), live.end());
    // Page capacities are made odd: with 4096-byte blocks a leaf has room for 507 references, and
    // an inner page for 338, which becomes 337.
    const auto odd = [](uint32_t m) { return m % 2 ? m : m - 1; };
    const uint32_t capLeaf = odd((bs - 36) / 8), capInner = odd((bs - 36) / 12);
    IndexWriter iw{file,
                   design.indexFanout ? std::min(design.indexFanout, capLeaf) : capLeaf,
                   design.indexFanout ? std::min(design.indexFanout, capInner) : capInner,
                   capLeaf,
                   capInner,
                   {}};
    // Without live records no page is made; the root stays kNone and the page count 0.
    if (!live.empty()) {
        built.indexRoot = iw.build(live.data(), static_cast<uint32_t>(live.size()));
        putU32(file.bytes, file.at(ih) + 1828, built.indexRoot);
        putU32(file.bytes, file.at(ih) + 2852, static_cast<uint32_t>(iw.pages.size()));
    }
    built.indexPages = iw.pages;

    QByteArray &h = file.bytes;
    // Has to come after the index is built, since its pages count as blocks too. Block 0 starts at
    // byte 0, so the offsets here are file positions.
    putU32(h, 28, file.count());
    putU32(h, 40, static_cast<uint32_t>(live.size()));
    putU32(h, 44, static_cast<uint32_t>(freeSlots.size()));
    put64(h, 48, freeSlots.empty() ? ~0ull : freeSlots.front());
    putU32(h, 56, recLen);
    putU32(h, 60, slot);
    putU32(h, 64, perBlock);
    putU32(h, 68, dataBlocks.empty() ? kNone : dataBlocks.front());
    putU32(h, 72, dataBlocks.empty() ? kNone : dataBlocks.back());
    putU32(h, 100, static_cast<uint32_t>(1 + design.extraIndexes.size()));
    putU32(h, 108, ih);
    putU32(h, 112, static_cast<uint32_t>(design.fields.size()));
    putU32(h, 116, first);
    // The BLOB count belongs in the header of whichever file holds the BLOB blocks.
    if (design.blobsInSeparateFile) {
        putU32(blobFile.bytes, 28, blobFile.count());
        putU32(blobFile.bytes, 76, blobs.count);
        built.blobFile = blobFile.bytes;
    } else {
        putU32(h, 76, blobs.count);
    }
    built.base = file.bytes;
    return built;
}

bool writeTable(const QString &folder, const QString &name, const TableDesign &design,
                BuiltTable *built)
{
    const BuiltTable b = buildTable(design);
    QDir().mkpath(folder);
    QFile base(folder + u'/' + name + QStringLiteral(".ff2"));
    // A short write counts as a failure just like a file that can't be opened.
    if (!base.open(QIODevice::WriteOnly) || base.write(b.base) != b.base.size())
        return false;
    base.close();
    if (design.blobsInSeparateFile) {
        QFile blob(folder + u'/' + name + QStringLiteral(".BLB"));
        if (!blob.open(QIODevice::WriteOnly) || blob.write(b.blobFile) != b.blobFile.size())
            return false;
    }
    // Set only once the files are written, so after a failure the caller's object is unchanged.
    if (built)
        *built = b;
    return true;
}

// Ten texts of 50 units come first, then ten Boolean fields. addressRecord fills its values by
// position and relies on this order.
std::vector<Field> addressCardFields(int textType)
{
    std::vector<Field> fields;
    for (int i = 1; i <= 10; ++i)
        fields.push_back({QByteArray("Feld") + QByteArray::number(i), textType, 50});
    for (int i = 1; i <= 10; ++i)
        fields.push_back({QByteArray("Markierung") + QByteArray::number(i), Boolean, 0});
    return fields;
}

// Always yields 20 values, with null for whatever the lists leave out; entries beyond the tenth
// are ignored.
Record addressRecord(const std::vector<Value> &texts, const std::vector<std::optional<bool>> &marks)
{
    Record r;
    for (int i = 0; i < 10; ++i)
        r.values.push_back(i < static_cast<int>(texts.size()) ? texts[i] : Value{});
    for (int i = 0; i < 10; ++i) {
        const std::optional<bool> m = i < static_cast<int>(marks.size()) ? marks[i] : std::nullopt;
        // A set mark becomes the text "1" or "0", which encodeValue turns into the Boolean byte;
        // an unset one stays null.
        r.values.push_back(m ? Value(*m ? "1" : "0") : Value{});
    }
    return r;
}

} // namespace tw
