/*
 * Assembles integers from single bytes by shifting, so the result depends neither on the host's
 * byte order nor on the alignment of the pointer.
 */
#pragma once
// Little-endian access to block bytes; every caller has checked the bounds.

#include <cstdint>
#include <cstring>

inline uint16_t leU16(const uint8_t *p) {
    // The bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t leU32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t leI32(const uint8_t *p) {
    return static_cast<int32_t>(leU32(p));
}
inline uint64_t leU64(const uint8_t *p) {
    return static_cast<uint64_t>(leU32(p)) | (static_cast<uint64_t>(leU32(p + 4)) << 32);
}
inline int64_t leI64(const uint8_t *p) {
    return static_cast<int64_t>(leU64(p));
}
inline double leDouble(const uint8_t *p) {
    const uint64_t bits = leU64(p);
    double d;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
inline float leSingle(const uint8_t *p) {
    const uint32_t bits = leU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Marks the absence of a block, since 0 is a possible block number.
constexpr uint32_t kNoBlock = 0xFFFFFFFFu;
