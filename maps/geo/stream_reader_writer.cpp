/*
 * Turns scalars, counted texts, points and rectangles into little-endian bytes and back. Composite
 * values break down into the integer or byte routines, and those end in ReadBuffer or WriteBuffer,
 * where a missing stream or a short transfer raises an exception. The bytes carry no type marks,
 * so a reader has to repeat the writer's sequence of calls with the same height and 16-bit flags.
 */
#include "maps/geo/stream_reader_writer.h"

#include <cstring>

namespace {

// The bytes are combined by shifts, so the result does not depend on the machine's byte order:
// 0x34, 0x12 gives 0x1234 as uint16_t. The work is done in the unsigned type to keep the sign bit
// out of the shifts.
template<class T> T fromLE(const unsigned char *b)
{
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<U>(static_cast<U>(b[i]) << (8 * i));
    return static_cast<T>(v);
}

template<class T> void toLE(T v, unsigned char *b)
{
    using U = std::make_unsigned_t<T>;
    // Made unsigned first so that negative values shift in zeros: -2 as int16_t becomes 0xFFFE and
    // is stored as 0xFE, 0xFF.
    const U u = static_cast<U>(v);
    for (size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<unsigned char>(u >> (8 * i));
}

} // namespace

void TGStreamReader::ReadBuffer(void *Buffer, int64_t iSize)
{
    // A zero or negative size succeeds without touching the buffer, even when there is no stream.
    if (iSize <= 0)
        return;
    if (!FDataStream || FDataStream->Read(Buffer, iSize) != iSize)
        throw EGException(QStringLiteral("TGStreamReader: Read beyond end of stream"));
}

// Any byte other than 'T' reads as false, not just the 'F' that WriteBoolean stores.
bool TGStreamReader::ReadBoolean() { return ReadByte() == 'T'; }

uint8_t TGStreamReader::ReadByte()
{
    unsigned char b;
    ReadBuffer(&b, 1);
    return b;
}

int8_t TGStreamReader::ReadShortInt() { return static_cast<int8_t>(ReadByte()); }

uint16_t TGStreamReader::ReadWord()
{
    unsigned char b[2];
    ReadBuffer(b, 2);
    return fromLE<uint16_t>(b);
}

int16_t TGStreamReader::ReadSmallInt() { return static_cast<int16_t>(ReadWord()); }

int32_t TGStreamReader::ReadInteger()
{
    unsigned char b[4];
    ReadBuffer(b, 4);
    return fromLE<int32_t>(b);
}

double TGStreamReader::ReadDouble()
{
    unsigned char b[8];
    ReadBuffer(b, 8);
    const uint64_t bits = fromLE<uint64_t>(b);
    double d;
    // Copying the bits with memcpy avoids the aliasing violation of reading an integer through a
    // double pointer.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Shared by the three counted text forms, which differ only in the width of the length in front. A
// negative length, which only ReadLongString can deliver, gives an empty text just as zero does.
QByteArray TGStreamReader::readText(int64_t n)
{
    if (n <= 0)
        return {};
    // A stored length beyond the data is damage; check before allocating.
    if (!FDataStream || n > FDataStream->Remaining())
        throw EGException(QStringLiteral("TGStreamReader: Read beyond end of stream"));
    QByteArray s(static_cast<qsizetype>(n), '\0');
    ReadBuffer(s.data(), n);
    return s;
}

QByteArray TGStreamReader::ReadString() { return readText(ReadWord()); }

QByteArray TGStreamReader::ReadLongString() { return readText(ReadInteger()); }

QByteArray TGStreamReader::ReadShortString() { return readText(ReadByte()); }

QPoint TGStreamReader::ReadPoint()
{
    const int32_t x = ReadInteger();
    const int32_t y = ReadInteger();
    return {x, y};
}

// The flags decide whether 4, 6, 8 or 12 bytes are taken. Without bHeight the height is 0.
TGPointLL TGStreamReader::ReadPointLL(bool bHeight, bool b16Bit)
{
    int64_t lon, lat, h = 0;
    if (b16Bit) {
        // Widened before the multiplication so that the product is not limited to 32 bits.
        lon = static_cast<int64_t>(ReadSmallInt()) * GU_MINUTE;
        lat = static_cast<int64_t>(ReadSmallInt()) * GU_MINUTE;
        if (bHeight)
            h = static_cast<int64_t>(ReadSmallInt()) * GU_MINUTE;
    } else {
        lon = ReadInteger();
        lat = ReadInteger();
        if (bHeight)
            h = ReadInteger();
    }
    return PointLL(lon, GClamp32(lat), GClamp32(h));
}

QRect TGStreamReader::ReadRect()
{
    // Separate locals fix the read order; as nested constructor arguments the calls could run in
    // any order.
    const int32_t l = ReadInteger();
    const int32_t t = ReadInteger();
    const int32_t r = ReadInteger();
    const int32_t b = ReadInteger();
    return QRect(QPoint(l, t), QPoint(r, b));
}

TGMER TGStreamReader::ReadMER()
{
    TGMER m;
    m.iLongX = ReadInteger();
    m.iLatY = ReadInteger();
    m.iWidthX = ReadInteger();
    m.iHeightY = ReadInteger();
    return m;
}

void TGStreamWriter::WriteBuffer(const void *Buffer, int64_t iSize)
{
    if (iSize <= 0)
        return;
    if (!FDataStream || FDataStream->Write(Buffer, iSize) != iSize)
        throw EGException(QStringLiteral("Stream write error"));
}

void TGStreamWriter::WriteBoolean(bool v) { WriteByte(v ? 'T' : 'F'); }

void TGStreamWriter::WriteByte(uint8_t v) { WriteBuffer(&v, 1); }

void TGStreamWriter::WriteShortInt(int8_t v) { WriteByte(static_cast<uint8_t>(v)); }

void TGStreamWriter::WriteWord(uint16_t v)
{
    unsigned char b[2];
    toLE(v, b);
    WriteBuffer(b, 2);
}

void TGStreamWriter::WriteSmallInt(int16_t v) { WriteWord(static_cast<uint16_t>(v)); }

void TGStreamWriter::WriteInteger(int32_t v)
{
    unsigned char b[4];
    toLE(v, b);
    WriteBuffer(b, 4);
}

void TGStreamWriter::WriteDouble(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    unsigned char b[8];
    toLE(bits, b);
    WriteBuffer(b, 8);
}

void TGStreamWriter::WriteString(const QByteArray &s)
{
    // The length must fit its 16-bit field, otherwise the reader would take the rest of the text
    // for the next value.
    if (s.size() > 0xFFFF)
        throw EGException(QStringLiteral("TGStreamWriter.WriteString: Text too long"));
    WriteWord(static_cast<uint16_t>(s.size()));
    WriteBuffer(s.constData(), s.size());
}

void TGStreamWriter::WriteLongString(const QByteArray &s)
{
    WriteInteger(static_cast<int32_t>(s.size()));
    WriteBuffer(s.constData(), s.size());
}

void TGStreamWriter::WriteShortString(const QByteArray &s)
{
    if (s.size() > 0xFF)
        throw EGException(QStringLiteral("TGStreamWriter.WriteShortString: Text too long"));
    WriteByte(static_cast<uint8_t>(s.size()));
    WriteBuffer(s.constData(), s.size());
}

void TGStreamWriter::WritePoint(const QPoint &pt)
{
    WriteInteger(pt.x());
    WriteInteger(pt.y());
}

void TGStreamWriter::WritePointLL(const TGPointLL &ptLL, bool bHeight, bool b16Bit)
{
    if (b16Bit) {
        // Only whole multiples of GU_MINUTE survive in this form, so a point read back can differ
        // from the one written.
        WriteSmallInt(static_cast<int16_t>(ptLL.iLongX / GU_MINUTE));
        WriteSmallInt(static_cast<int16_t>(ptLL.iLatY / GU_MINUTE));
        if (bHeight)
            WriteSmallInt(static_cast<int16_t>(ptLL.iHeightZ / GU_MINUTE));
    } else {
        WriteInteger(ptLL.iLongX);
        WriteInteger(ptLL.iLatY);
        if (bHeight)
            WriteInteger(ptLL.iHeightZ);
    }
}

void TGStreamWriter::WriteRect(const QRect &r)
{
    // QRect counts right and bottom as inside: a 10 by 5 rectangle at 0, 0 is stored as 0, 0, 9,
    // 4, which the two-corner constructor in ReadRect restores.
    WriteInteger(r.left());
    WriteInteger(r.top());
    WriteInteger(r.right());
    WriteInteger(r.bottom());
}

void TGStreamWriter::WriteMER(const TGMER &m)
{
    WriteInteger(m.iLongX);
    WriteInteger(m.iLatY);
    WriteInteger(m.iWidthX);
    WriteInteger(m.iHeightY);
}
