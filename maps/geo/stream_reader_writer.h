#pragma once
// Scalar values, texts and coordinates of the map objects in a byte stream,
// little-endian. Texts are 8-bit characters of the system's code page.

#include "maps/geo/geo_stream.h"
#include "maps/geo/geo_types.h"
#include "maps/geo/root_classes.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>

class TGStreamReader : public TGRoot {
    G_CLASS_NAME(TGStreamReader)
public:
    // Binds to the stream at its current position; the stream is not owned.
    explicit TGStreamReader(TGStream *aStream) : FDataStream(aStream) {}
    TGStream *DataStream() const { return FDataStream; }

    // The raw transfer; a read that finds fewer bytes than it needs raises
    // EGException, so damaged data never yields made-up values.
    virtual void ReadBuffer(void *Buffer, int64_t iSize);

    bool ReadBoolean();
    uint8_t ReadByte();
    int8_t ReadShortInt();
    uint16_t ReadWord();
    int16_t ReadSmallInt();
    int32_t ReadInteger();
    double ReadDouble();
    QByteArray ReadString();
    QByteArray ReadLongString();
    QByteArray ReadShortString();
    QPoint ReadPoint();
    TGPointLL ReadPointLL(bool bHeight, bool b16Bit);
    QRect ReadRect();
    TGMER ReadMER();

private:
    QByteArray readText(int64_t n);
    TGStream *FDataStream;
};

class TGStreamWriter : public TGRoot {
    G_CLASS_NAME(TGStreamWriter)
public:
    explicit TGStreamWriter(TGStream *aStream) : FDataStream(aStream) {}
    TGStream *DataStream() const { return FDataStream; }

    virtual void WriteBuffer(const void *Buffer, int64_t iSize);

    void WriteBoolean(bool v);
    void WriteByte(uint8_t v);
    void WriteShortInt(int8_t v);
    void WriteWord(uint16_t v);
    void WriteSmallInt(int16_t v);
    void WriteInteger(int32_t v);
    void WriteDouble(double v);
    // At most 65,535 bytes; longer texts raise EGException.
    void WriteString(const QByteArray &s);
    void WriteLongString(const QByteArray &s);
    // At most 255 bytes; longer texts raise EGException.
    void WriteShortString(const QByteArray &s);
    void WritePoint(const QPoint &pt);
    void WritePointLL(const TGPointLL &ptLL, bool bHeight, bool b16Bit);
    void WriteRect(const QRect &r);
    void WriteMER(const TGMER &m);

private:
    TGStream *FDataStream;
};
