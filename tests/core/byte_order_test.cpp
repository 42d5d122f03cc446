/*
 * Checks the little-endian decoders and encoders and the ByteReader against byte sequences written
 * out by hand. The encoders come in two forms, one writing in place and one appending to a
 * QByteArray. The reader moves a position forward through a buffer and remembers a failed read in
 * ok().
 */
#include "core/byte_order.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The bytes at index 1, 3 and 7 have their top bit set. They are the high bytes of the 16, 32 and
// 64 bit values, so the signed decoders must give negative numbers.
const uint8_t kBytes[8] = {0x01, 0x82, 0x03, 0xF4, 0x05, 0x06, 0x07, 0x88};

TEST(ByteOrder, DecodersTakeTheLowByteFirst)
{
    EXPECT_EQ(getU16(kBytes), 0x8201u);
    // 0x8201 is 33281, and 33281 - 65536 = -32255.
    EXPECT_EQ(getI16(kBytes), int16_t(-32255));
    EXPECT_EQ(getU32(kBytes), 0xF4038201u);
    EXPECT_EQ(getI32(kBytes), int32_t(0xF4038201u));
    EXPECT_EQ(getU64(kBytes), 0x88070605F4038201ull);
    EXPECT_EQ(getI64(kBytes), int64_t(0x88070605F4038201ull));
    // Where char is signed, 0x82 is negative and would spread its sign into the higher bytes
    // unless converted to unsigned first.
    const char *c = reinterpret_cast<const char *>(kBytes);
    EXPECT_EQ(getU16(c), 0x8201u);
    EXPECT_EQ(getU32(c), 0xF4038201u);
    EXPECT_EQ(getI32(c), int32_t(0xF4038201u));
}

struct FloatRow {
    double value;
};

class ByteOrderDouble : public ::testing::TestWithParam<FloatRow> {};

TEST_P(ByteOrderDouble, RoundTrips)
{
    uint8_t b[8] = {};
    putF64(b, GetParam().value);
    EXPECT_EQ(getF64(b), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Rows, ByteOrderDouble,
                         ::testing::Values(FloatRow{0.0}, FloatRow{1.0}, FloatRow{-2.5},
                                           FloatRow{std::numeric_limits<double>::max()},
                                           FloatRow{std::numeric_limits<double>::denorm_min()}));

TEST(ByteOrder, DoubleAndFloatHaveTheirIeeeBytes)
{
    uint8_t b[8] = {};
    putF64(b, 1.0);
    // 1.0 has sign 0, a zero fraction and the biased exponent 1023 = 0x3FF.
    EXPECT_EQ(getU64(b), 0x3FF0000000000000ull);
    const uint8_t f[4] = {0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(getF32(f), 1.0f);
}

TEST(ByteOrder, EncodersWriteInPlace)
{
    uint8_t b[10] = {};
    put16(b, 0xA1B2);
    put32(b + 2, 0xC1D2E3F4u);
    const uint8_t want[6] = {0xB2, 0xA1, 0xF4, 0xE3, 0xD2, 0xC1};
    EXPECT_EQ(QByteArrayView(b, 6), QByteArrayView(want, 6));
    // Overwrites the six bytes checked above.
    put64(b, 0x0102030405060708ull);
    EXPECT_EQ(QByteArrayView(b, 8), QByteArrayView("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    char c[6] = {};
    put16(c, 0x1234);
    // -2 is 0xFFFFFFFE, so FE comes first.
    put32(c + 2, uint32_t(-2));
    EXPECT_EQ(QByteArrayView(c, 6), QByteArrayView("\x34\x12\xFE\xFF\xFF\xFF", 6));
}

TEST(ByteOrder, AppendersGrowTheBuffer)
{
    QByteArray out("x");
    put8(out, 0xFE);
    put16(out, 0x0102);
    put32(out, 0x03040506u);
    put32(out, uint32_t(int32_t(-1)));
    // 1 + 1 + 2 + 4 + 4 = 12 bytes, the initial "x" included.
    EXPECT_EQ(out, QByteArray("x\xFE\x02\x01\x06\x05\x04\x03\xFF\xFF\xFF\xFF", 12));
}

TEST(ByteReader, ReadsFieldsInOrder)
{
    ByteReader r(kBytes, 8);
    EXPECT_TRUE(r.has(8));
    EXPECT_FALSE(r.has(9));
    EXPECT_FALSE(r.has(-1));
    EXPECT_EQ(r.u8(), 0x01);
    // Continues at index 1: 0x82 is the low byte and 0x03 the high one. The next read takes F4 05,
    // which leaves the position at 1 + 2 + 2 = 5.
    EXPECT_EQ(r.u16(), 0x0382u);
    EXPECT_EQ(r.i16(), int16_t(0x05F4));
    EXPECT_EQ(r.pos(), 5);
    EXPECT_EQ(r.rest(), 3);
    EXPECT_EQ(r.bytes(2), QByteArrayView("\x06\x07", 2));
    r.skip(1);
    EXPECT_EQ(r.rest(), 0);
    EXPECT_TRUE(r.has(0));
    EXPECT_TRUE(r.ok());

    ByteReader s(QByteArrayView("\xFF\xFF\xFF\xFF\x01\x00\x00\x80", 8));
    EXPECT_EQ(s.i32(), -1);
    EXPECT_EQ(s.u32(), 0x80000001u);
    EXPECT_TRUE(s.ok());
}

// Every read with one byte too few: zero, the position kept, and the reader
// failed from then on even for reads that would fit.
struct ShortRow {
    const char *name;
    qsizetype size;
    // Reduces each result to an int so that one table can hold reads of different types; for
    // bytes() it is the size of the view.
    int (*read)(ByteReader &);
};

class ByteReaderShort : public ::testing::TestWithParam<ShortRow> {};

TEST_P(ByteReaderShort, FailsSafely)
{
    const ShortRow &row = GetParam();
    // Starts at 0x82 so that a read returning part of its data would not look like zero.
    ByteReader r(kBytes + 1, row.size);
    EXPECT_EQ(row.read(r), 0) << row.name;
    EXPECT_EQ(r.pos(), 0) << row.name;
    EXPECT_FALSE(r.ok()) << row.name;
    if (row.size > 0) {
        // A read that fits still delivers its byte after a failure, while ok() stays false.
        // Callers must therefore ask ok() and not judge by the value.
        EXPECT_EQ(r.u8(), 0x82) << row.name;
        EXPECT_FALSE(r.ok()) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ByteReaderShort,
    ::testing::Values(ShortRow{"u8", 0, [](ByteReader &r) { return int(r.u8()); }},
                      ShortRow{"u16", 1, [](ByteReader &r) { return int(r.u16()); }},
                      ShortRow{"i16", 1, [](ByteReader &r) { return int(r.i16()); }},
                      ShortRow{"u32", 3, [](ByteReader &r) { return int(r.u32()); }},
                      ShortRow{"i32", 3, [](ByteReader &r) { return r.i32(); }},
                      ShortRow{"bytes", 3, [](ByteReader &r) { return int(r.bytes(4).size()); }},
                      ShortRow{"skip", 3,
                               [](ByteReader &r) {
                                   r.skip(4);
                                   return 0;
                               }},
                      ShortRow{"negative skip", 3, [](ByteReader &r) {
                                   // Moving backwards counts as a failure, just like running past
                                   // the end.
                                   r.skip(-1);
                                   return 0;
                               }}));

TEST(ByteReader, NegativeSizeIsEmpty)
{
    ByteReader r(kBytes, -4);
    EXPECT_EQ(r.rest(), 0);
    EXPECT_FALSE(r.has(1));
    EXPECT_EQ(r.u8(), 0);
    EXPECT_FALSE(r.ok());
}

} // namespace
