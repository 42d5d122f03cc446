// The stream reader and writer and the fixed-buffer stream.

#include "maps/geo/stream_reader_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The values are int so that bytes above 0x7F can stand in a braced list without a narrowing
// error. Zero bytes are kept too, which a plain C string would cut off.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(static_cast<char>(v));
    return out;
}

TEST(GeoStream, ScalarsAreLittleEndianWithTheStatedWidths)
{
    TGMemoryStream ms;
    TGStreamWriter w(&ms);
    // Booleans take one byte, the letter T or F. The negative values below are two's complement:
    // -2 becomes FE, and -3 in 16 bits is FFFD, stored as FD FF. The double 1.5 is 3FF8 followed
    // by zeros, so its bytes end in F8 3F.
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    w.WriteByte(0xAB);
    w.WriteShortInt(-2);
    w.WriteWord(0x1234);
    w.WriteSmallInt(-3);
    w.WriteInteger(0x01020304);
    w.WriteDouble(1.5);
    EXPECT_EQ(ms.Bytes(), bytes({'T', 'F', 0xAB, 0xFE, 0x34, 0x12, 0xFD, 0xFF, 4,    3,
                                 2,   1,   0,    0,    0,    0,    0,    0,    0xF8, 0x3F}));

    // Writer and reader share the stream's position, so it must be rewound. The data carries no
    // type marks, so the reads must follow the order of the writes.
    ms.SetPosition(0);
    TGStreamReader r(&ms);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadShortInt(), -2);
    EXPECT_EQ(r.ReadWord(), 0x1234);
    EXPECT_EQ(r.ReadSmallInt(), -3);
    EXPECT_EQ(r.ReadInteger(), 0x01020304);
    EXPECT_EQ(r.ReadDouble(), 1.5);
}

TEST(GeoStream, BooleanIsTrueOnlyForUpperCaseT)
{
    TGMemoryStream ms(QByteArray("tTFx"));
    TGStreamReader r(&ms);
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
}

TEST(GeoStream, TextsCarryTheirLengthPrefix)
{
    TGMemoryStream ms;
    TGStreamWriter w(&ms);
    // The prefix is 16 bits wide for WriteString, 32 for WriteLongString and 8 for
    // WriteShortString. An empty text still writes its prefix.
    w.WriteString("");
    w.WriteString("ab");
    w.WriteLongString("xyz");
    w.WriteShortString("\xE4q"); // 8-bit characters pass unchanged
    EXPECT_EQ(ms.Bytes(), bytes({0, 0, 2, 0, 'a', 'b', 3, 0, 0, 0, 'x', 'y', 'z', 2, 0xE4, 'q'}));
    ms.SetPosition(0);
    TGStreamReader r(&ms);
    EXPECT_EQ(r.ReadString(), QByteArray());
    EXPECT_EQ(r.ReadString(), QByteArray("ab"));
    EXPECT_EQ(r.ReadLongString(), QByteArray("xyz"));
    EXPECT_EQ(r.ReadShortString(), QByteArray("\xE4q"));

    // Both texts are too long for their prefix: 70000 exceeds 65535 and 256 exceeds 255. They
    // raise rather than store a cut length.
    EXPECT_THROW(w.WriteString(QByteArray(70000, 'a')), EGException);
    EXPECT_THROW(w.WriteShortString(QByteArray(256, 'a')), EGException);
}

TEST(GeoStream, PointsRectsAndMERs)
{
    TGMemoryStream ms;
    TGStreamWriter w(&ms);
    w.WritePoint(QPoint(-1, 2));
    w.WriteRect(QRect(QPoint(1, 2), QPoint(3, 4)));
    w.WriteMER(MER(5, 6, 7, 8));
    // Each coordinate takes 4 bytes: two for the point, four each for the rectangle and the MER.
    EXPECT_EQ(ms.Size(), 8 + 16 + 16);
    ms.SetPosition(0);
    TGStreamReader r(&ms);
    EXPECT_EQ(r.ReadPoint(), QPoint(-1, 2));
    const QRect rc = r.ReadRect();
    EXPECT_EQ(rc.left(), 1);
    EXPECT_EQ(rc.top(), 2);
    EXPECT_EQ(rc.right(), 3);
    EXPECT_EQ(rc.bottom(), 4);
    EXPECT_EQ(r.ReadMER(), MER(5, 6, 7, 8));
}

// One row of the round trip: height adds the third coordinate, b16 picks 16-bit storage, and size
// is the byte count expected. Reader and writer must get the same two flags, as the data does not
// record them.
struct PointLLCase {
    TGPointLL in;
    bool height;
    bool b16;
    int size;
    TGPointLL out;
};

TEST(GeoStream, PointLLInEveryWidth)
{
    // The 16-bit form keeps whole steps of 90000, so -89999 becomes 0 and -180001 becomes -180000;
    // rounding down would give -90000 and -270000. Without height the third value reads back as 0.
    const PointLLCase cases[] = {
        {{100, -200, 300}, false, false, 8, {100, -200, 0}},
        {{100, -200, 300}, true, false, 12, {100, -200, 300}},
        {{-89999, 180000, 270000}, false, true, 4, {0, 180000, 0}}, // truncation toward zero
        {{-180001, 90000, 270000}, true, true, 6, {-180000, 90000, 270000}},
        {{972000000, 0, 0}, false, false, 8, {972000000, 0, 0}},  // 180° stays
        {{-972000000, 0, 0}, false, false, 8, {972000000, 0, 0}}, // -180° wraps to +180°
    };
    for (const auto &c : cases) {
        TGMemoryStream ms;
        TGStreamWriter(&ms).WritePointLL(c.in, c.height, c.b16);
        EXPECT_EQ(ms.Size(), c.size);
        ms.SetPosition(0);
        EXPECT_EQ(TGStreamReader(&ms).ReadPointLL(c.height, c.b16), c.out) << c.in.iLongX;
    }
}

TEST(GeoStream, ReadingPastTheEndRaises)
{
    // Three bytes are one short of an integer. The read must raise instead of returning a partly
    // filled value.
    TGMemoryStream ms(bytes({1, 0, 0}));
    TGStreamReader r(&ms);
    EXPECT_THROW(r.ReadInteger(), EGException);

    // A stored length beyond the data is refused before anything is allocated.
    TGMemoryStream big(bytes({0xFF, 0xFF, 0xFF, 0x7F, 'a'}));
    EXPECT_THROW(TGStreamReader(&big).ReadLongString(), EGException);
    // The prefix reads as -1. A negative length counts as an empty text, not as an error.
    TGMemoryStream neg(bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(TGStreamReader(&neg).ReadLongString(), QByteArray());
}

TEST(GeoBufferStream, WritesWithinTheBufferAndRefusesOverflow)
{
    char buf[16];
    std::memset(buf, 0, sizeof buf);
    TGBufferStream bs(buf, sizeof buf);
    EXPECT_EQ(bs.Size(), 16);
    // The source has 17 bytes so that the overflowing write below still reads only memory it owns.
    char src[17];
    std::memset(src, 'x', sizeof src);
    EXPECT_EQ(bs.Write(src, 16), 16);
    EXPECT_EQ(bs.Position(), 16);
    EXPECT_EQ(std::memcmp(buf, src, 16), 0);

    bs.SetPosition(0);
    try {
        bs.Write(src, 17);
        FAIL();
    } catch (const EGException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TGBufferStream.Write: Buffer overflow"));
    }
    // Counts of zero or less, and a position before the start, write nothing and return 0. Only a
    // write running past the end raises.
    EXPECT_EQ(bs.Write(src, -1), 0);
    EXPECT_EQ(bs.Write(src, 0), 0);
    bs.SetPosition(-4);
    EXPECT_EQ(bs.Write(src, 2), 0);

    // Reading behaves as a memory stream.
    bs.SetPosition(14);
    char out[4] = {};
    EXPECT_EQ(bs.Read(out, 4), 2);
}

TEST(GeoMemoryStream, GrowsOnWriteAndZeroFillsGaps)
{
    TGMemoryStream ms;
    ms.SetPosition(4);
    TGStreamWriter(&ms).WriteByte(9);
    EXPECT_EQ(ms.Bytes(), bytes({0, 0, 0, 0, 9}));
    TGMemoryStream copy;
    // A count of 0 copies the whole source from its start, although ms stands behind its last byte
    // at this point.
    copy.CopyFrom(ms, 0);
    EXPECT_EQ(copy.Bytes(), ms.Bytes());
}

} // namespace
