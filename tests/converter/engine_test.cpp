/*
 * Checks the table engine from the file header up to BLOBs, against table files that the tw writer
 * builds in memory. A typical test fills a TableDesign, lets Fixture write it to a temporary
 * folder, opens a cursor through the engine and compares what comes back with what the design or
 * BuiltTable says. Tests for damage build good bytes first, patch them at fixed offsets and hand
 * the raw bytes to Fixture. Failures are compared by number through failureCode, so an expected -1
 * means that nothing was raised. Lower layers are reached through the TffFileInfo of the cursor's
 * table, so the cursor stays alive while that reference is used.
 */
#include "converter/engine/blob_storage.h"
#include "converter/engine/block_layer.h"
#include "converter/engine/data_records.h"
#include "converter/engine/engine_errors.h"
#include "engine_failure.h"
#include "converter/engine/open_tables.h"
#include "converter/engine/table_file.h"
#include "core/byte_order.h"
#include "table_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates an existing file, so a test can replace the table that Fixture wrote.
    // The file closes when f goes out of scope, before the caller opens it with the engine.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The first field of a record is its own index as text, so the output of a walk names the records
// it met: three records read in order give 0, 1, 2.
tw::TableDesign addressTable(int records)
{
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    for (int i = 0; i < records; ++i)
        design.records.push_back(tw::addressRecord({QByteArray::number(i)}, {true}));
    return design;
}

// A table file in a temporary folder with an engine to read it.
struct Fixture {
    // Members are destroyed in reverse order, so the engine goes before the folder holding its
    // files is removed.
    QTemporaryDir dir;
    // Filled only by the constructor that takes a design. Tests that pass raw bytes must keep
    // their own BuiltTable if they need block or reference numbers.
    tw::BuiltTable built;
    TffServerEngine engine{10};

    explicit Fixture(const tw::TableDesign &design)
    {
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. After a failed write the test runs on and fails again when it
        // opens the table.
        EXPECT_TRUE(tw::writeTable(dir.path(), "T", design, &built));
    }
    // The name has to stay T.ff2, since open() asks for table T.
    Fixture(const QByteArray &bytes) { EXPECT_TRUE(writeFile(dir.filePath("T.ff2"), bytes)); }
    std::unique_ptr<TffSrCursor> open() { return engine.OpenCursor(dir.path(), "T"); }
    // Records of a walk as the text of their first field.
    QStringList walk(TffSrCursor &c, bool forward = true)
    {
        // The walk starts wherever the cursor stands and does not rewind. It stops at the first
        // result other than resultOk and leaves the cursor beyond the last record read, so a walk
        // in the other direction can follow at once.
        QStringList out;
        std::vector<uint8_t> rec(c.recordLength());
        while ((forward ? c.NextRecord(rec.data()) : c.PriorRecord(rec.data())) == resultOk)
            out << QString::fromLatin1(c.GetField(0, rec.data()).bytes);
        return out;
    }
};

QByteArray tableBytes(const tw::TableDesign &design) { return tw::buildTable(design).base; }

// ---- file header and blocks

struct HeaderCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    // Damages the bytes of a good one-record table in place, before they are written.
    std::function<void(QByteArray &)> change;
    int code;
};

class HeaderCheckTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCheckTest, Refuses)
{
    QByteArray bytes = tableBytes(addressTable(1));
    GetParam().change(bytes);
    Fixture fx(bytes);
    EXPECT_EQ(failureCode([&] { fx.open(); }), GetParam().code);
    EXPECT_EQ(fx.engine.tables().count(), 0); // no trace of the table
}

// Each case spoils one thing in an otherwise good file. 12288 is three times 4096 but no power of
// two. Record length 100 contradicts the dictionary, which gives 523 for this layout. The stream
// case patches the signature of block 1, so it relies on the writer putting the dictionary there.
// The truncated file is shorter than its first block.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderCheckTest,
    ::testing::Values(
        HeaderCase{"OlderFormat", [](QByteArray &b) { b[2] = 'F'; }, msgOlderFormat},
        HeaderCase{"OtherSignature", [](QByteArray &b) { b[0] = 'G'; }, msgNotATableFile},
        HeaderCase{"BlockSize12288", [](QByteArray &b) { tw::putU32(b, 16, 12288); },
                   msgNotATableFile},
        HeaderCase{"NextBlockSet", [](QByteArray &b) { tw::putU32(b, 4, 7); }, msgNotATableFile},
        HeaderCase{"OwnNumberSet", [](QByteArray &b) { tw::putU32(b, 8, 1); }, msgNotATableFile},
        HeaderCase{"Version21301", [](QByteArray &b) { tw::putU32(b, 120, 21301); },
                   msgNewerVersion},
        HeaderCase{"MoreBlocksThanTheFile", [](QByteArray &b) { tw::putU32(b, 28, 1000); },
                   msgNotATableFile},
        HeaderCase{"Enciphered", [](QByteArray &b) { tw::putU32(b, 20, 1); }, msgNotATableFile},
        HeaderCase{"NoDictionary", [](QByteArray &b) { tw::putU32(b, 116, 0); }, msgNoDictionary},
        HeaderCase{"DictionaryNotAStream", [](QByteArray &b) { b[4096 + 2] = 'D'; },
                   msgNotAStreamBlock},
        HeaderCase{"RecordLengthDiffers", [](QByteArray &b) { tw::putU32(b, 56, 100); },
                   msgNotATableFile},
        HeaderCase{"TooShort", [](QByteArray &b) { b.truncate(1000); }, msgNotATableFile}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HeaderTest, NewerVersionMessageAndAcceptedVersions)
{
    QByteArray bytes = tableBytes(addressTable(1));
    tw::putU32(bytes, 120, 21301);
    Fixture fx(bytes);
    QString message;
    EXPECT_EQ(failureCode([&] { fx.open(); }, &message), msgNewerVersion);
    // The stored number is the version times 10000, so 21301 is shown as 2.1301. The message ends
    // with the highest version the engine accepts.
    EXPECT_TRUE(message.contains("version 2.1301 of FlashFiler")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("(2.1300).")) << message.toStdString();
    // 21000 also selects the older BLOB layout, but a table without BLOBs must read the same under
    // both numbers.
    for (uint32_t version : {21300u, 21000u}) {
        tw::TableDesign design = addressTable(2);
        design.version = version;
        Fixture ok(design);
        auto cursor = ok.open();
        EXPECT_EQ(ok.walk(*cursor), QStringList({"0", "1"}));
    }
}

TEST(BlockTest, BlockNumbersOutOfRangeAndWrongKinds)
{
    Fixture fx(addressTable(1));
    auto cursor = fx.open();
    TffFileInfo &fi = cursor->table().baseFile();
    // Usable numbers run from 1 to blockCount - 1: block 0 is the file header and blockCount is
    // one past the last block. The range failure comes up whichever kind is asked for.
    for (TffBlockKind kind : {TffBlockKind::Data, TffBlockKind::Stream, TffBlockKind::Index}) {
        EXPECT_EQ(failureCode([&] { ffGetBlockOfKind(fi, 0, kind); }), msgBadBlockNumber);
        EXPECT_EQ(failureCode([&] { ffGetBlockOfKind(fi, fi.blockCount, kind); }),
                  msgBadBlockNumber);
    }
    // The failure names the kind that was asked for, not the kind found: a stream block requested
    // as data gives msgNotADataBlock.
    EXPECT_EQ(
        failureCode([&] { ffGetBlockOfKind(fi, fx.built.dictionaryBlock, TffBlockKind::Data); }),
        msgNotADataBlock);
    EXPECT_EQ(
        failureCode([&] { ffGetBlockOfKind(fi, fx.built.dataBlocks[0], TffBlockKind::Index); }),
        msgNotAnIndexBlock);
    EXPECT_EQ(
        failureCode([&] { ffGetBlockOfKind(fi, fx.built.dataBlocks[0], TffBlockKind::Data); }), -1);
}

TEST(BlockTest, BlocksReadInAnyOrderAreTheFileBytesAndAShortBlockFails)
{
    // At 7 records to a block this makes 60 data blocks, enough for the check on more than 40
    // blocks below.
    Fixture fx(addressTable(7 * 60));
    QByteArray bytes = fx.built.base;
    // Half a block more at the end of the file.
    bytes += QByteArray(2000, 'z');
    // Replaces the file before the first open, so the engine never sees the version without the
    // tail.
    ASSERT_TRUE(writeFile(fx.dir.filePath("T.ff2"), bytes));
    auto cursor = fx.open();
    TffFileInfo &fi = cursor->table().baseFile();
    // Counted from the bytes without the tail, so block number blocks is the partial one, with
    // 2000 of its 4096 bytes present.
    const uint32_t blocks = static_cast<uint32_t>(fx.built.base.size() / 4096);
    ASSERT_GT(blocks, 40u);
    std::vector<uint32_t> order;
    for (uint32_t n = 0; n < blocks; ++n)
        order.push_back(n);
    // The test comes before the decrement, so n runs from blocks - 1 down to 0 and the unsigned
    // counter ends the loop without another pass.
    for (uint32_t n = blocks; n-- > 0;)
        order.push_back(n);
    // Jumps about the file after the forward and backward passes, so that a read relying on the
    // previous file position would return wrong bytes.
    for (uint32_t n = 0; n < blocks; n += 7)
        order.push_back((n * 13) % blocks);
    std::vector<uint8_t> block(4096);
    for (uint32_t n : order) {
        ffReadBlock(fi, n, block.data());
        ASSERT_EQ(QByteArray(reinterpret_cast<const char *>(block.data()), 4096),
                  bytes.mid(qsizetype(n) * 4096, 4096))
            << n;
    }
    // A block cut short and a block wholly past the end give the same failure. ffReadBlock reports
    // the short read here, where ffGetBlockOfKind reports a bad block number.
    EXPECT_EQ(failureCode([&] { ffReadBlock(fi, blocks, block.data()); }), msgReadNotExact);
    EXPECT_EQ(failureCode([&] { ffReadBlock(fi, blocks + 5, block.data()); }), msgReadNotExact);
    // The blocks before still read after the failure.
    EXPECT_EQ(failureCode([&] { ffReadBlock(fi, blocks - 1, block.data()); }), -1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(block.data()), 4096),
              bytes.mid(qsizetype(blocks - 1) * 4096, 4096));
}

// A table whose file gets extra stream blocks appended.
QByteArray withStream(const QByteArray &payload, uint32_t &first, bool differentOffset4)
{
    QByteArray b = tableBytes(addressTable(0));
    const uint32_t bs = 4096;
    // Blocks are numbered from 0, so the old block count is the number of the first appended
    // block.
    first = static_cast<uint32_t>(b.size() / bs);
    // Rounds up to blocks of 4064 payload bytes, the 4096 less a 32-byte header: 4064 bytes give
    // 8127 / 4064 = 1 block and 4065 give 8128 / 4064 = 2. An empty payload would give 0, hence
    // the minimum of 1.
    const uint32_t blocks = std::max<uint32_t>(1, (payload.size() + bs - 33) / (bs - 32));
    for (uint32_t k = 0; k < blocks; ++k) {
        QByteArray block(bs, '\0');
        std::memcpy(block.data(), "FFSH", 4);
        const uint32_t n = first + k;
        const uint32_t next = k + 1 < blocks ? n + 1 : 0xFFFFFFFFu;
        // The next block's number normally stands at offset 4 and at offset 16. With
        // differentOffset4 the field at 4 says end of chain throughout, so a reader following it
        // would stop after the first block.
        tw::putU32(block, 4, differentOffset4 ? 0xFFFFFFFFu : next);
        tw::putU32(block, 8, n);
        tw::putU32(block, 16, next);
        tw::putU32(block, 24, static_cast<uint32_t>(payload.size()));
        tw::putU32(block, 28, first);
        // mid() stops at the end of the payload, so the last part may be shorter and the rest of
        // its block stays zero.
        const QByteArray part = payload.mid(k * (bs - 32), bs - 32);
        std::memcpy(block.data() + 32, part.constData(), part.size());
        b += block;
    }
    // The header's block count must cover the appended blocks, because numbers from blockCount
    // upwards are refused.
    tw::putU32(b, 28, static_cast<uint32_t>(b.size() / bs));
    return b;
}

TEST(StreamTest, LengthsAtTheBlockBoundaryAndTheChainField)
{
    // 4064 bytes fill one block exactly. 4065 need a second block that holds just the closing z,
    // which is lost if the chain is followed wrongly.
    for (int extra : {0, 1}) {
        QByteArray payload(4096 - 32 + extra, 'a');
        payload[payload.size() - 1] = 'z';
        uint32_t first = 0;
        // The field at offset 4 is made to differ only in the two-block case, as a single block
        // has no successor to miss.
        Fixture fx(withStream(payload, first, extra == 1));
        auto cursor = fx.open();
        TffFileInfo &fi = cursor->table().baseFile();
        EXPECT_EQ(fi.blockCount, first + 1 + extra);
        EXPECT_EQ(ffReadStream(fi, first), payload);
    }
}

TEST(StreamTest, DamagedLengthsAreRefused)
{
    uint32_t first = 0;
    QByteArray b = withStream(QByteArray(5000, 'x'), first, false);
    tw::putU32(b, first * 4096 + 24, 0x7FFFFFFF); // far more than the file holds
    Fixture fx(b);
    // Opening succeeds, because the damaged stream is not the dictionary. The length is first
    // looked at when the stream is read.
    auto cursor = fx.open();
    EXPECT_EQ(failureCode([&] { ffReadStream(cursor->table().baseFile(), first); }),
              msgNotAStreamBlock);
}

// ---- buffer manager

TEST(BufferManagerTest, SameBlockSamePageAndTheMemoryLimit)
{
    Fixture fx(addressTable(7 * 400)); // 400 data blocks
    // 1 MB holds 256 pages of 4096 bytes, well short of the 400 data blocks.
    fx.engine.bufferManager().SetMemoryLimitMB(1);
    auto cursor = fx.open();
    TffFileInfo &fi = cursor->table().baseFile();
    TffBufferManager &bm = fx.engine.bufferManager();
    const uint32_t b = fx.built.dataBlocks[0];
    const uint64_t readsBefore = bm.BlocksRead();
    // The block reference is a temporary, so the page is no longer held after this statement. The
    // pointers are compared and not followed. With no other block asked for in between, the second
    // call must find the same page.
    const TffbmRAMPage *first = bm.GetBlock(fi, b).page();
    const TffbmRAMPage *second = bm.GetBlock(fi, b).page();
    EXPECT_EQ(first, second);
    EXPECT_EQ(bm.BlocksRead(), readsBefore + 1);
    // Reading more distinct blocks than fit reuses pages instead of growing.
    for (uint32_t d : fx.built.dataBlocks)
        bm.GetBlock(fi, d);
    EXPECT_LE(bm.BytesInUse(), 1024u * 1024u);
    EXPECT_LE(bm.PageCount(), 256u);
    // Pages still held are never taken, even past the limit.
    std::vector<TffBlockRef> held;
    // Keeping the references holds all 400 pages at once, so the manager has to grow past its
    // limit.
    for (uint32_t d : fx.built.dataBlocks)
        held.push_back(bm.GetBlock(fi, d));
    EXPECT_GE(bm.PageCount(), fx.built.dataBlocks.size());
    // Offset 8 of a block is its own number. A page taken for another block while still held would
    // show a different one.
    for (const TffBlockRef &ref : held)
        EXPECT_EQ(getU32(ref.data() + 8), ref.blockNumber());
}

TEST(BufferManagerTest, FileWithoutWritePermissionOpensReadOnly)
{
    Fixture fx(addressTable(1));
    const QString path = fx.dir.filePath("T.ff2");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    auto cursor = fx.engine.OpenCursor(fx.dir.path(), "T", {}, 0, TffOpenMode::ReadOnly);
    EXPECT_EQ(cursor->table().baseFile().openMode, TffOpenMode::ReadOnly);
    // Closing the last cursor also drops the table from the open tables, so the request below
    // opens the file anew instead of sharing a table already open for reading.
    fx.engine.CloseCursor(std::move(cursor));
    // A cursor asking to change the table is refused on such a file.
    EXPECT_EQ(failureCode(
                  [&] { fx.engine.OpenCursor(fx.dir.path(), "T", {}, 0, TffOpenMode::ReadWrite); }),
              msgCursorReadOnly);
}

// ---- dictionary

TEST(DictionaryTest, AddressCardLayout)
{
    Fixture fx(addressTable(1));
    auto cursor = fx.open();
    const TffServerDataDict &d = cursor->dictionary();
    EXPECT_EQ(d.fieldCount(), 20);
    // The last field is one byte at offset 519, which ends the data at 520. The record takes 3
    // bytes more, and its slot in the block one more again: 524. After the 32-byte block header,
    // 4064 / 524 leaves room for 7 records.
    EXPECT_EQ(d.recordDataLength(), 520);
    EXPECT_EQ(d.recordLength(), 523);
    EXPECT_EQ(d.field(0).length, 51);
    EXPECT_EQ(d.field(0).units, 50);
    EXPECT_EQ(d.field(10).type, fftBoolean);
    EXPECT_EQ(d.field(19).offset, 519);
    EXPECT_EQ(cursor->table().baseFile().slotSize, 524u);
    EXPECT_EQ(ffGetTableInfo(cursor->table().baseFile()).recordsPerBlock, 7u);
    // Names match without regard to case. An unknown name gives -1, while a field number out of
    // range raises a failure.
    EXPECT_EQ(d.fieldByName(u"feld1"), 0);
    EXPECT_EQ(d.fieldByName(u"MARKIERUNG10"), 19);
    EXPECT_EQ(d.fieldByName(u"Feld11"), -1);
    EXPECT_EQ(d.indexCount(), 1);
    EXPECT_EQ(d.index(0).name, QString("Sequential Access Index"));
    EXPECT_EQ(failureCode([&] { d.field(20); }), msgNumberOutOfRange);
}

TEST(DictionaryTest, OneBooleanFieldAndLargeBlocks)
{
    tw::TableDesign design;
    design.blockSize = 65536;
    design.fields = {{"B", tw::Boolean, 0}};
    design.records = {{{QByteArray("1")}}, {{std::nullopt}}, {{QByteArray("0")}}};
    Fixture fx(design);
    auto cursor = fx.open();
    EXPECT_EQ(cursor->dictionary().recordDataLength(), 1);
    // A record can be much longer than its data: one byte of data here still makes a record of 9
    // bytes.
    EXPECT_EQ(cursor->dictionary().recordLength(), 9);
    std::vector<uint8_t> rec(cursor->recordLength());
    std::vector<int> seen;
    while (cursor->NextRecord(rec.data()) == resultOk) {
        const TffFieldValue v = cursor->GetField(0, rec.data());
        // NULL is mapped to -1 so that it cannot pass for a stored false, which gives 0.
        seen.push_back(v.kind == TffFieldValue::Null ? -1 : v.boolean);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, -1, 0}));
}

TEST(DictionaryTest, IndexEntriesWithNamedKeysAndHelperNames)
{
    tw::TableDesign design = addressTable(1);
    // Extra indexes follow the sequential one, which is number 0, so they become 1, 2 and 3. The
    // index without key fields reads back with a keyFieldCount of -1 and keeps its stated key
    // length of 12.
    design.extraIndexes = {{"ByName", 0, {{1, "Text"}, {2, ""}}, false},
                           {"Routine", 12, {}, true},
                           {"ByPlace", 0, {{5, ""}}, false}};
    Fixture fx(design);
    auto cursor = fx.open();
    const TffServerDataDict &d = cursor->dictionary();
    ASSERT_EQ(d.indexCount(), 4);
    EXPECT_EQ(d.index(1).keyFields, (std::vector<int32_t>{1, 2}));
    // A missing helper name stays in the list as an empty string, so that helperNames and
    // keyFields run in parallel.
    EXPECT_EQ(d.index(1).helperNames, (std::vector<QString>{"Text", ""}));
    EXPECT_EQ(d.index(2).keyFieldCount, -1);
    EXPECT_EQ(d.index(2).keyLength, 12);
    EXPECT_TRUE(d.index(2).ascending);
    EXPECT_EQ(d.index(3).keyFields, (std::vector<int32_t>{5}));
    EXPECT_EQ(d.indexByName(u"byplace"), 3);
}

// Dictionary streams taken apart in the ways a damaged file can.
TEST(DictionaryTest, MalformedStreams)
{
    const QByteArray good = tw::dictionaryStream(addressTable(0));
    // The stream is taken by value and each call reads into a new dictionary, so one malformed
    // case leaves nothing behind for the next.
    const auto code = [](QByteArray stream) {
        return failureCode([&] {
            TffDataDictionary d;
            d.ReadFromStream(stream);
        });
    };
    EXPECT_EQ(code(good), -1);
    EXPECT_EQ(code(good.left(good.size() - 1)), msgNotATableFile);
    EXPECT_EQ(code(good.left(40)), msgNotATableFile);
    QByteArray badTag = good;
    badTag[0] = 5;
    EXPECT_EQ(code(badTag), msgNotATableFile);
    // The file extension becomes part of a path.
    QByteArray badExt = good;
    // The literal is split because F is a hex digit: written in one piece, \x03FF2 would be read
    // as a single escape. Both sides are 5 bytes long, so the rest of the stream keeps its place.
    badExt.replace("\x06\x03"
                   "FF2",
                   "\x06\x03"
                   "../");
    EXPECT_EQ(code(badExt), 334);
    // An unknown field type and a field reaching past the record.
    tw::TableDesign design;
    design.fields = {{"A", tw::Int32, 0}};
    QByteArray s = tw::dictionaryStream(design);
    const qsizetype typeAt = s.indexOf("\x02\x08\x08\x08"); // type 8, required, no check
    // indexOf gives -1 if the writer's field layout has changed, and the patch below would then
    // hit an unrelated byte.
    ASSERT_GT(typeAt, 0);
    QByteArray unknown = s;
    unknown[typeAt + 1] = 30;
    EXPECT_EQ(code(unknown), msgUnknownFieldType);
    QByteArray past = s;
    past[past.size() - 3] = 2; // record data length 2 for a 4-byte field
    EXPECT_EQ(code(past), msgRecordTooLong);
}

// ---- records

TEST(RecordTest, ReferenceNumbersAreChecked)
{
    tw::TableDesign design = addressTable(3);
    design.records[1].deleted = true;
    Fixture fx(design);
    auto cursor = fx.open();
    TffFileInfo &fi = cursor->table().baseFile();
    std::vector<uint8_t> rec(cursor->recordLength());
    const uint64_t live = fx.built.refNrs[0];
    EXPECT_EQ(failureCode([&] { ffReadRecord(fi, live, rec.data()); }), -1);
    // The number lies 5 bytes behind the start of a slot, where no record can begin. 0 is refused
    // too, since it stands for no record.
    EXPECT_EQ(failureCode([&] { ffReadRecord(fi, live + 5, rec.data()); }), msgBadRefNr);
    EXPECT_EQ(failureCode([&] { ffReadRecord(fi, 0, rec.data()); }), msgBadRefNr);
    // A reference number is the block number shifted by 12 bits plus the offset in the block.
    // Slots start at 32, so the second is at 32 + 524 = 556; in block 2 that makes 8192 + 556 =
    // 8748. It is worked out here because the writer notes 0 for a deleted record.
    const uint64_t deletedSlot = (uint64_t{fx.built.dataBlocks[0]} << 12) + 32 + fi.slotSize;
    EXPECT_EQ(failureCode([&] { ffReadRecord(fi, deletedSlot, rec.data()); }), msgRecordDeleted);
    EXPECT_EQ(failureCode([&] { ffReadRecord(fi, (uint64_t{500} << 12) + 32, rec.data()); }),
              msgBadBlockNumber);
    EXPECT_EQ(failureCode([&] {
                  ffReadRecord(fi, (uint64_t{fx.built.dictionaryBlock} << 12) + 32, rec.data());
              }),
              msgNotADataBlock);
}

TEST(RecordTest, WalkInFileOrder)
{
    tw::TableDesign design = addressTable(10);
    // Puts the chain order at odds with the block numbers, so a walk that simply counted through
    // the blocks would give another order.
    design.reverseDataBlockChain = true;
    // At 7 records to a block, records 0 and 7 are the first slots of the two blocks, so the walk
    // must skip a deleted slot right after entering a block.
    design.records[0].deleted = true;
    design.records[7].deleted = true;
    Fixture fx(design);
    auto cursor = fx.open();
    TffFileInfo &fi = cursor->table().baseFile();
    std::vector<uint64_t> forward, backward;
    // 0 asks for the first record and also reports the end, so the loop starts and stops on the
    // same value.
    for (uint64_t r = ffNextRecordInFileOrder(fi, 0); r; r = ffNextRecordInFileOrder(fi, r))
        forward.push_back(r);
    for (uint64_t r = ffPriorRecordInFileOrder(fi, 0); r; r = ffPriorRecordInFileOrder(fi, r))
        backward.push_back(r);
    std::vector<uint64_t> expected;
    for (uint64_t r : fx.built.refNrs)
        if (r)
            expected.push_back(r);
    EXPECT_EQ(forward, expected); // chain order, the order of adding
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, expected);
}

TEST(RecordTest, AllDeletedWalksToTheEndAtOnce)
{
    tw::TableDesign design = addressTable(9);
    for (auto &r : design.records)
        r.deleted = true;
    Fixture fx(design);
    auto cursor = fx.open();
    EXPECT_EQ(ffNextRecordInFileOrder(cursor->table().baseFile(), 0), 0u);
    // Taken after the walk above, which did go through the data blocks. The cursor's own step is
    // measured apart from it.
    const uint64_t reads = fx.engine.bufferManager().BlocksRead();
    std::vector<uint8_t> rec(cursor->recordLength());
    EXPECT_EQ(cursor->NextRecord(rec.data()), resultAtEnd);
    EXPECT_LE(fx.engine.bufferManager().BlocksRead(), reads + 1); // the index header only
    EXPECT_EQ(cursor->GetRecordCount(), 0u);
}

struct DateCase {
    int y, m, d;
    // Days since 1600-01-01, which is day 0, or -1 for a date that is refused.
    int32_t day;
};

TEST(RecordTest, DayNumbers)
{
    // 29 February 1600 is 31 + 28 = 59. 400 years hold 400 * 365 + 97 = 146097 days, so the same
    // day in 2000 is 146097 + 59. 1900 has no such day, and it is refused for 4000 as well,
    // although 4000 divides by 400. Year 99 is refused and not taken for 1999.
    for (const DateCase &c :
         {DateCase{1600, 1, 1, 0}, DateCase{1600, 2, 29, 59}, DateCase{1600, 3, 1, 60},
          DateCase{1601, 1, 1, 366}, DateCase{2000, 2, 29, 146097 + 59}, DateCase{1900, 2, 29, -1},
          DateCase{4000, 2, 29, -1}, DateCase{99, 1, 1, -1}, DateCase{2023, 13, 1, -1}}) {
        EXPECT_EQ(ffDateToDayNumber(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
        if (c.day >= 0) {
            int y = 0, m = 0, d = 0;
            ASSERT_TRUE(ffDayNumberToDate(c.day, y, m, d));
            EXPECT_EQ(std::tie(y, m, d), std::tie(c.y, c.m, c.d));
        }
    }
    int y = 0, m = 0, d = 0;
    EXPECT_FALSE(ffDayNumberToDate(-1, y, m, d));
    // 200000 days reach about 547 years past 1600, across several century years without a leap
    // day.
    for (int32_t n = 0; n < 200000; n += 997) {
        ASSERT_TRUE(ffDayNumberToDate(n, y, m, d));
        EXPECT_EQ(ffDateToDayNumber(y, m, d), n);
    }
    int h = 0, mi = 0, s = 0;
    // A negative count gives midnight instead of failing, and below an hour past the day wraps:
    // 25:01:02 counts as 01:01:02, or 3662 seconds.
    ffSecondsToTime(-1, h, mi, s);
    EXPECT_EQ(std::tie(h, mi, s), std::make_tuple(0, 0, 0));
    EXPECT_EQ(ffTimeToSeconds(25, 1, 2), 3600 + 62);
}

// ---- cursors

TEST(CursorTest, WalksTheSequentialIndexInReferenceOrder)
{
    tw::TableDesign design = addressTable(60);
    // With the chain reversed, reference order differs from the order of adding, so a walk along
    // the data blocks would not pass for a walk along the index.
    design.reverseDataBlockChain = true;
    design.indexFanout = 3; // three levels
    // Deletes records 0, 4, up to 56, which is 15 of 60 and leaves the 45 counted below.
    for (int i = 0; i < 60; i += 4)
        design.records[i].deleted = true;
    Fixture fx(design);
    std::vector<std::pair<uint64_t, int>> byRef;
    for (int i = 0; i < 60; ++i)
        if (fx.built.refNrs[i])
            byRef.emplace_back(fx.built.refNrs[i], i);
    std::sort(byRef.begin(), byRef.end());
    QStringList expected;
    for (const auto &p : byRef)
        expected << QString::number(p.second);
    auto cursor = fx.open();
    EXPECT_EQ(cursor->GetRecordCount(), 45u);
    EXPECT_EQ(fx.walk(*cursor), expected);
    // At the end it stays at the end; back from there it walks in reverse.
    std::vector<uint8_t> rec(cursor->recordLength());
    // Past the last record there is no current record to fetch, yet the next step back returns the
    // last record itself, so the reversed walk is complete.
    EXPECT_EQ(cursor->NextRecord(rec.data()), resultAtEnd);
    EXPECT_EQ(cursor->GetRecord(rec.data()), resultNoCurrentRecord);
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(fx.walk(*cursor, false), reversed);
    EXPECT_EQ(cursor->PriorRecord(rec.data()), resultAtBeginning);
    cursor->SetToBegin();
    EXPECT_EQ(fx.walk(*cursor), expected);
}

TEST(CursorTest, ChangingDirectionMidWay)
{
    tw::TableDesign design = addressTable(20);
    design.indexFanout = 3;
    Fixture fx(design);
    auto cursor = fx.open();
    std::vector<uint8_t> rec(cursor->recordLength());
    const auto current = [&] { return QString::fromLatin1(cursor->GetField(0, rec.data()).bytes); };
    QStringList seen;
    // A turn moves to the neighbour of the current record and does not return that record again:
    // after 3 a step back gives 2. The small fan-out makes the steps cross index pages as well.
    for (int step : {1, 1, 1, 1, -1, -1, 1, 1, 1, -1, 1, 1, 1, 1, 1, -1, -1, -1}) {
        ASSERT_EQ(step > 0 ? cursor->NextRecord(rec.data()) : cursor->PriorRecord(rec.data()),
                  resultOk);
        seen << current();
    }
    EXPECT_EQ(seen.join(','), QString("0,1,2,3,2,1,2,3,4,3,4,5,6,7,8,7,6,5"));
}

TEST(CursorTest, OpeningFailures)
{
    Fixture fx(addressTable(1));
    // A name with an extension is refused as a name, although a file called T.ff2 exists.
    EXPECT_EQ(failureCode([&] { fx.engine.OpenCursor(fx.dir.path(), "T.ff2"); }),
              msgInvalidTableName);
    EXPECT_EQ(failureCode([&] { fx.engine.OpenCursor(fx.dir.path(), "Fehlt"); }), msgTableNotFound);
    EXPECT_EQ(failureCode([&] { fx.engine.OpenCursor(fx.dir.path(), "T", {}, 3); }),
              msgNoSuchIndex);
    EXPECT_EQ(failureCode([&] { fx.engine.OpenCursor(fx.dir.path(), "T", "Fehlt"); }),
              msgNoSuchIndex);
    // The two index failures concern a table that does exist, and even so it must not stay open.
    EXPECT_EQ(fx.engine.tables().count(), 0);
    // Two cursors share one open table.
    auto a = fx.open();
    // The lower-case name must find the table already open. It stays open until the second of its
    // two cursors is closed.
    auto b = fx.engine.OpenCursor(fx.dir.path(), "t");
    EXPECT_EQ(&a->table(), &b->table());
    EXPECT_EQ(fx.engine.tables().count(), 1);
    fx.engine.CloseCursor(std::move(a));
    EXPECT_EQ(fx.engine.tables().count(), 1);
    fx.engine.CloseCursor(std::move(b));
    EXPECT_EQ(fx.engine.tables().count(), 0);
}

TEST(CursorTest, DamagedIndexesFailInsteadOfLooping)
{
    tw::TableDesign design = addressTable(30);
    design.indexFanout = 3;
    tw::BuiltTable built = tw::buildTable(design);
    ASSERT_GT(built.indexPages.size(), 3u);
    // The root's leftmost child pointing back at the root.
    QByteArray cyclic = built.base;
    // Offset 32 of the root holds its leftmost child. Pointing back at itself, it would send a
    // descent round without end, so the reader has to notice the cycle.
    tw::putU32(cyclic, built.indexRoot * 4096 + 32, built.indexRoot);
    // An entry count beyond the page's capacity.
    QByteArray overfull = built.base;
    tw::putU32(overfull, built.indexPages.back() * 4096 + 24, 100000);
    // A leaf entry pointing into a free slot.
    QByteArray dangling = built.base;
    const uint32_t leaf = built.indexPages.back();
    // Moves the entry's reference number by 3, off the start of a slot, much like live + 5 in
    // ReferenceNumbersAreChecked.
    dangling[leaf * 4096 + 36] = static_cast<char>(dangling[leaf * 4096 + 36] + 3);
    for (const QByteArray &bytes : {cyclic, overfull, dangling}) {
        Fixture fx(bytes);
        auto cursor = fx.open();
        const int code = failureCode([&] { fx.walk(*cursor); });
        // Either failure is accepted for each of the three files. A walk that ends normally gives
        // -1 and fails the test.
        EXPECT_TRUE(code == msgNotAnIndexBlock || code == msgBadRefNr) << code;
    }
}

TEST(CursorTest, TablesWithAFurtherFile)
{
    // Starts without records because the BLOB field is added afterwards and a record needs a value
    // for it. It is the 21st field, hence number 20 below.
    tw::TableDesign design = addressTable(0);
    design.fields.push_back({"Bild", tw::Blob, 0});
    design.blobsInSeparateFile = true;
    design.records.push_back(tw::addressRecord({"a"}, {}));
    design.records.back().values.push_back(QByteArray("PNG data"));
    Fixture fx(design);
    {
        auto cursor = fx.open();
        ASSERT_EQ(cursor->table().fileCount(), 2);
        std::vector<uint8_t> rec(cursor->recordLength());
        ASSERT_EQ(cursor->NextRecord(rec.data()), resultOk);
        EXPECT_EQ(cursor->GetBlobField(20, rec.data()), QByteArray("PNG data"));
    }
    // The cursor was destroyed at the end of the block and not passed to CloseCursor. Unused
    // tables are dropped here so that the next open has to look for the BLOB file again.
    fx.engine.RemoveUnusedTables();
    QFile::remove(fx.dir.filePath("T.BLB"));
    EXPECT_EQ(failureCode([&] { fx.open(); }), msgOpenFailed);
    EXPECT_EQ(fx.engine.tables().count(), 0);
}

// ---- BLOBs

struct BlobFixture {
    std::unique_ptr<Fixture> fx;
    // Declared after fx so that it is destroyed first, while the engine that opened it still
    // exists.
    std::unique_ptr<TffSrCursor> cursor;
    uint64_t blobNr = 0;

    BlobFixture(const QByteArray &content, uint32_t version, uint32_t chunk)
    {
        tw::TableDesign design;
        design.version = version;
        design.blobChunk = chunk;
        design.fields = {{"Id", tw::Int32, 0}, {"Daten", tw::Blob, 0}};
        design.records.push_back({{QByteArray("1"), content}});
        fx = std::make_unique<Fixture>(design);
        cursor = fx->open();
        std::vector<uint8_t> rec(cursor->recordLength());
        // The BLOB number is part of the record's own bytes, so a record must be read before the
        // field can give it.
        EXPECT_EQ(cursor->NextRecord(rec.data()), resultOk);
        const TffFieldValue v = cursor->GetField(1, rec.data());
        EXPECT_EQ(v.kind, TffFieldValue::BlobNumber);
        blobNr = v.unsignedValue;
    }
    TffFileInfo &file() { return cursor->table().blobFile(); }
    // Returns just the bytes delivered, so a read that runs past the end comes back shorter than
    // count. Failures that are raised pass through to the caller, while a reported error number
    // fails the test here.
    QByteArray read(uint32_t offset, uint32_t count)
    {
        QByteArray out(count, '\0');
        int error = 0;
        const uint32_t n = BlobEngineFor(file()).Read(
            file(), blobNr, offset, count, reinterpret_cast<uint8_t *>(out.data()), error);
        EXPECT_EQ(error, 0);
        out.truncate(n);
        return out;
    }
};

QByteArray pattern(int n)
{
    QByteArray b(n, '\0');
    // The letters repeat every 26 bytes. The segment sizes used, 25 and 10, do not divide by 26,
    // so a segment swapped with its neighbour shows up in the comparison.
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>('a' + i % 26);
    return b;
}

TEST(BlobTest, NumbersOnTheSegmentGrid)
{
    // A BLOB number is built like a reference number, from the block number and an offset. Offsets
    // 28 and 28 + 5 * 64 = 348 lie on the grid and 30 does not.
    EXPECT_TRUE(ffIsValidBlobNumber((uint64_t{3} << 12) + 28));
    EXPECT_TRUE(ffIsValidBlobNumber((uint64_t{3} << 12) + 28 + 64 * 5));
    EXPECT_FALSE(ffIsValidBlobNumber((uint64_t{3} << 12) + 30));
    EXPECT_FALSE(ffIsValidBlobNumber(0));
    EXPECT_FALSE(ffIsValidBlobNumber(12));
}

TEST(BlobTest, ReadsAcrossSegmentsInTheCurrentLayout)
{
    const QByteArray content = pattern(120);
    BlobFixture bf(content, 21300, 25); // five content segments
    int error = 0;
    EXPECT_EQ(BlobEngineFor(bf.file()).BlobGetLength(bf.file(), bf.blobNr, error), 120);
    // Only 30 bytes remain after offset 90, and the read crosses the segment border at 100.
    // Reading at the very end gives nothing and is no error.
    EXPECT_EQ(bf.read(90, 100), content.mid(90));
    EXPECT_EQ(bf.read(120, 10), QByteArray());
    EXPECT_EQ(bf.read(20, 10), content.mid(20, 10));
    EXPECT_EQ(bf.read(0, 0), QByteArray());
    EXPECT_EQ(ffReadBlob(bf.file(), bf.blobNr), content);
    EXPECT_EQ(failureCode([&] { bf.read(0, 1); }), -1);
    // Invalid numbers.
    uint8_t buf[4];
    EXPECT_EQ(failureCode([&] {
                  // Two bytes off the grid. Such a number is raised as a failure and not reported
                  // through error.
                  BlobEngineFor(bf.file()).Read(bf.file(), bf.blobNr + 2, 0, 4, buf, error);
              }),
              msgBadBlobNumber);
}

TEST(BlobTest, LongBlobsUseSeveralLookupSegments)
{
    const QByteArray content = pattern(9000);
    BlobFixture bf(content, 21300, 10); // 900 segments, three lookup segments
    EXPECT_EQ(ffReadBlob(bf.file(), bf.blobNr), content);
    EXPECT_EQ(bf.read(4005, 20), content.mid(4005, 20));
}

TEST(BlobTest, OlderLayoutHasFixedCapacity)
{
    EXPECT_EQ(ffOlderBlobCapacity(4096), 4012u);
    const QByteArray content = pattern(9000);
    BlobFixture bf(content, 21000, 0);
    // 9000 bytes split into 4012, 4012 and 976. Offset 4012 is the first byte of the second
    // segment, the next read takes two bytes from either side of that border, and the one at 8000
    // gets the last 1000 of the 2000 asked for.
    EXPECT_EQ(bf.read(4012, 1), content.mid(4012, 1));
    EXPECT_EQ(bf.read(4010, 4), content.mid(4010, 4));
    EXPECT_EQ(bf.read(8000, 2000), content.mid(8000));
    EXPECT_EQ(ffReadBlob(bf.file(), bf.blobNr), content);
}

TEST(BlobTest, SegmentListing)
{
    BlobFixture bf(pattern(60), 21300, 25);
    QStringList lines;
    BlobListSegments(bf.file(), bf.blobNr, lines);
    // A heading, three segments of 25, 25 and 10 bytes, and an empty last line.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QString("Segment list for BLOB 0:%1 \r\n").arg(bf.blobNr));
    EXPECT_TRUE(lines[1].startsWith("Segment 0, 0:")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(", Len 25\r\n"));
    EXPECT_TRUE(lines[3].endsWith(", Len 10\r\n"));
    EXPECT_EQ(lines[4], QString());
    BlobFixture empty(QByteArray(), 21300, 0);
    lines.clear();
    BlobListSegments(empty.file(), empty.blobNr, lines);
    EXPECT_EQ(lines, QStringList({"BLOB has been truncated to length zero.", ""}));
    EXPECT_EQ(ffReadBlob(empty.file(), empty.blobNr), QByteArray());
}

// A file BLOB names a file beside the table; names that lead elsewhere are
// not followed.
TEST(BlobTest, FileBlobsReadOnlyFilesBesideTheTable)
{
    tw::TableDesign design;
    design.fields = {{"Id", tw::Int32, 0}, {"Daten", tw::Blob, 0}};
    design.records.push_back({{QByteArray("1"), QByteArray()}});
    const QByteArray base = tw::buildTable(design).base;
    // The length is given because the pattern contains zero bytes, which would otherwise end it.
    // The search begins after the first block to pass over the file header.
    const qsizetype header = base.indexOf(QByteArray("H\0@\0", 4), 4096);
    ASSERT_GT(header, 0);
    for (const QByteArray &name :
         {QByteArray("extern.txt"), QByteArray("../extern.txt"), QByteArray("/etc/hostname")}) {
        QByteArray bytes = base;
        tw::putU32(bytes, static_cast<uint32_t>(header + 8), 0xFFFFFFFFu);
        // Offset 20 holds the length of the name and the text follows from 21, so extern.txt is
        // stored as 10 and ten characters. The replacement is as long as what it covers, so
        // nothing behind it moves.
        bytes[header + 20] = static_cast<char>(name.size());
        bytes.replace(header + 21, name.size(), name);
        Fixture fx(bytes);
        ASSERT_TRUE(writeFile(fx.dir.filePath("extern.txt"), "Inhalt der Datei"));
        auto cursor = fx.open();
        std::vector<uint8_t> rec(cursor->recordLength());
        ASSERT_EQ(cursor->NextRecord(rec.data()), resultOk);
        const uint64_t nr = cursor->GetField(1, rec.data()).unsignedValue;
        TffFileInfo &fi = cursor->table().blobFile();
        QString stored;
        // The stored name is returned as it stands, even one that will not be followed. The
        // refusal comes when the content is read.
        EXPECT_TRUE(BlobEngineFor(fi).BlobGetFileName(fi, nr, stored));
        EXPECT_EQ(stored, QString::fromLatin1(name));
        QStringList lines;
        BlobListSegments(fi, nr, lines);
        EXPECT_EQ(lines, QStringList({"This is a file BLOB.", ""}));
        if (name == "extern.txt") {
            EXPECT_EQ(cursor->GetBlobField(1, rec.data()), QByteArray("Inhalt der Datei"));
        } else {
            int error = 0;
            uint8_t buf[8];
            // Read delivers no bytes and reports the error number, while GetBlobField raises the
            // same number as a failure.
            EXPECT_EQ(BlobEngineFor(fi).Read(fi, nr, 0, 8, buf, error), 0u);
            EXPECT_EQ(error, blobFileOpenError);
            EXPECT_EQ(failureCode([&] { cursor->GetBlobField(1, rec.data()); }), blobFileOpenError);
        }
    }
}

TEST(BlobTest, DeletedAndDamagedBlobs)
{
    tw::TableDesign design;
    design.fields = {{"Id", tw::Int32, 0}, {"Daten", tw::Blob, 0}};
    design.records.push_back({{QByteArray("1"), pattern(50)}});
    tw::BuiltTable built = tw::buildTable(design);
    const qsizetype header = built.base.indexOf(QByteArray("H\0@\0", 4), 4096);
    ASSERT_GT(header, 0);
    QByteArray deleted = built.base;
    deleted[header] = 'D';
    QByteArray longer = built.base;
    // Claims 268435456 bytes for a BLOB of 50, more than its segments can supply.
    tw::putU32(longer, static_cast<uint32_t>(header + 4), 0x10000000);
    QByteArray badLookup = built.base;
    // 17 is not on the segment grid, so it is refused as a BLOB number.
    tw::putU32(badLookup, static_cast<uint32_t>(header + 12), 17);
    // The codes are cast to int so that the three pairs have one type, which the braced list
    // needs.
    for (const auto &[bytes, code] :
         {std::pair{deleted, int(msgBlobDeleted)}, std::pair{longer, int(msgBadBlobSegment)},
          std::pair{badLookup, int(msgBadBlobNumber)}}) {
        Fixture fx(bytes);
        auto cursor = fx.open();
        std::vector<uint8_t> rec(cursor->recordLength());
        // The record itself still reads. The damage shows only when the BLOB's content is fetched.
        ASSERT_EQ(cursor->NextRecord(rec.data()), resultOk);
        EXPECT_EQ(failureCode([&] { cursor->GetBlobField(1, rec.data()); }), code);
    }
}

} // namespace
