#pragma once
// Fixed-length numbers in every file format of the system are little-endian:
// least-significant byte first. Nothing here depends on the byte order of the
// machine.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <cstring>

// --- Decoders for bytes whose bounds the caller has checked ------------------

inline uint16_t getU16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t getU32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t getU64(const uint8_t *p)
{
    return uint64_t(getU32(p)) | uint64_t(getU32(p + 4)) << 32;
}
inline int16_t getI16(const uint8_t *p) { return int16_t(getU16(p)); }
inline int32_t getI32(const uint8_t *p) { return int32_t(getU32(p)); }
inline int64_t getI64(const uint8_t *p) { return int64_t(getU64(p)); }
inline float getF32(const uint8_t *p)
{
    const uint32_t bits = getU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
inline double getF64(const uint8_t *p)
{
    const uint64_t bits = getU64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The same on the bytes of a QByteArray or std::string.
inline uint16_t getU16(const char *p) { return getU16(reinterpret_cast<const uint8_t *>(p)); }
inline uint32_t getU32(const char *p) { return getU32(reinterpret_cast<const uint8_t *>(p)); }
inline int32_t getI32(const char *p) { return getI32(reinterpret_cast<const uint8_t *>(p)); }

// --- Encoders into bytes the caller has made room for -------------------------

inline void put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void put32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void put64(uint8_t *p, uint64_t v)
{
    put32(p, uint32_t(v));
    put32(p + 4, uint32_t(v >> 32));
}
inline void putF64(uint8_t *p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    put64(p, bits);
}

inline void put16(char *p, uint16_t v) { put16(reinterpret_cast<uint8_t *>(p), v); }
inline void put32(char *p, uint32_t v) { put32(reinterpret_cast<uint8_t *>(p), v); }

// --- Appenders: the value goes to the end of the buffer ----------------------

inline void put8(QByteArray &out, uint8_t v) { out.append(char(v)); }
inline void put16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}
inline void put32(QByteArray &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// --- Reader over bytes that come from outside ---------------------------------

// Reads fields one after the other. A read or skip past the end yields zero
// (an empty view), leaves the position where it was and makes ok() false for
// good, so that a caller may check once after a group of reads. The bytes
// must stay alive while the reader is in use.
class ByteReader {
public:
    ByteReader(const uint8_t *data, qsizetype size) : p(data), n(size < 0 ? 0 : size) {}
    explicit ByteReader(QByteArrayView bytes)
        : ByteReader(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size())
    {}

    // True when `k` more bytes are there; a negative `k` never is.
    bool has(qsizetype k) const { return k >= 0 && k <= n - at; }
    qsizetype pos() const { return at; }
    qsizetype rest() const { return n - at; }
    // False once a read or skip has gone past the end.
    bool ok() const { return good; }

    uint8_t u8() { return take(1) ? p[at - 1] : 0; }
    uint16_t u16() { return take(2) ? getU16(p + at - 2) : 0; }
    uint32_t u32() { return take(4) ? getU32(p + at - 4) : 0; }
    int16_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }
    QByteArrayView bytes(qsizetype k)
    {
        if (!take(k))
            return {};
        return QByteArrayView(p + at - k, k);
    }
    void skip(qsizetype k) { take(k); }

private:
    bool take(qsizetype k)
    {
        if (!has(k)) {
            good = false;
            return false;
        }
        at += k;
        return true;
    }

    const uint8_t *p;
    qsizetype n;
    qsizetype at = 0;
    bool good = true;
};
