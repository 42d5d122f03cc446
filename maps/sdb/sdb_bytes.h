/*
 * Reads and writes integers and doubles at a byte pointer, lowest byte first whatever the host's
 * byte order, and without needing alignment. The caller must make sure that the whole field lies
 * inside the buffer.
 */
#pragma once
// Little-endian field access for the packed structures of the database file.

#include <cstdint>
#include <cstring>

namespace sdb {

inline uint16_t getU16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
inline int16_t getI16(const uint8_t *p) { return int16_t(getU16(p)); }
inline uint32_t getU32(const uint8_t *p)
{
    // Each byte is widened to uint32_t first; as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t getI32(const uint8_t *p) { return int32_t(getU32(p)); }
inline void putU16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void putI16(uint8_t *p, int16_t v) { putU16(p, uint16_t(v)); }
inline void putU32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void putI32(uint8_t *p, int32_t v) { putU32(p, uint32_t(v)); }
inline double getF64(const uint8_t *p)
{
    uint64_t bits = uint64_t(getU32(p)) | uint64_t(getU32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
inline void putF64(uint8_t *p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    putU32(p, uint32_t(bits));
    putU32(p + 4, uint32_t(bits >> 32));
}

} // namespace sdb
