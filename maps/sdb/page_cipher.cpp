/*
 * Enciphers and deciphers a block of 32-bit words in place, and checksums one, with a four-word
 * key parsed from text. All three methods share one round scheme, in which a running sum selects
 * the key words and each word is mixed with the one before it, so a change to the scheme in one
 * method has to be made in the others too.
 */
#include "maps/sdb/page_cipher.h"

#include "core/byte_order.h"
#include "core/int_parse.h"
#include "maps/sdb/comma_text.h"
#include "maps/sdb/sdb_errors.h"

#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

inline uint32_t mix(uint32_t z) { return ((z << 4) ^ (z >> 5)) + z; }

} // namespace

TGSDBTeaCrypt::TGSDBTeaCrypt(const std::string &keyText)
{
    const std::vector<std::string> items = sdbSplitCommaText(keyText);
    if (items.size() < 4)
        throw EGException(QStringLiteral("TGSDBTeaCrypt: Passed invalid Key"));
    // Items past the fourth are ignored. A negative number wraps to 32 bits, so -1 becomes
    // 0xFFFFFFFF.
    for (int i = 0; i < 4; ++i) {
        const auto v = parseDelphiInt(
            QByteArrayView(items[size_t(i)].data(), qsizetype(items[size_t(i)].size())));
        if (!v)
            throw EGException(QStringLiteral("TGSDBTeaCrypt: Passed invalid Key"));
        FKey[size_t(i)] = uint32_t(*v);
    }
}

void TGSDBTeaCrypt::Encrypt(uint8_t *block, size_t size) const
{
    const size_t n = size / 4;
    if (n == 0)
        return;
    std::vector<uint32_t> w(n);
    for (size_t p = 0; p < n; ++p)
        w[p] = getU32(block + 4 * p);
    uint32_t z = w[n - 1];
    uint32_t s = 0;
    // Short blocks get more rounds: 8 words give 6 + 52 / 8 = 12, the 1024 words of a 4096-byte
    // block give 6.
    for (size_t q = 6 + 52 / n; q > 0; --q) {
        s += kDelta;
        const uint32_t e = (s >> 2) & 3;
        for (size_t p = 0; p < n; ++p) {
            w[p] += mix(z) ^ (FKey[(p & 3) ^ e] + s);
            z = w[p];
        }
    }
    for (size_t p = 0; p < n; ++p)
        put32(block + 4 * p, w[p]);
}

void TGSDBTeaCrypt::Decrypt(uint8_t *block, size_t size) const
{
    const size_t n = size / 4;
    if (n == 0)
        return;
    std::vector<uint32_t> w(n);
    for (size_t p = 0; p < n; ++p)
        w[p] = getU32(block + 4 * p);
    // Starts at the sum of Encrypt's last round and counts down. kDelta is odd, so the sum cannot
    // reach 0 early.
    uint32_t s = uint32_t(6 + 52 / n) * kDelta;
    while (s != 0) {
        const uint32_t e = (s >> 2) & 3;
        for (size_t p = n - 1; p >= 1; --p) {
            const uint32_t z = w[p - 1];
            w[p] -= mix(z) ^ (FKey[(p & 3) ^ e] + s);
        }
        // Word 0 comes last because Encrypt mixed it with the last word as it stood before the
        // round, which the loop has just restored.
        const uint32_t z = w[n - 1];
        w[0] -= mix(z) ^ (FKey[e] + s);
        s -= kDelta;
    }
    for (size_t p = 0; p < n; ++p)
        put32(block + 4 * p, w[p]);
}

// The block stays unchanged, so each round reads its original words again and only z carries over.
uint32_t TGSDBTeaCrypt::CheckSum(const uint8_t *block, size_t size) const
{
    const size_t n = size / 4;
    if (n == 0)
        return 0;
    uint32_t z = getU32(block + 4 * (n - 1));
    uint32_t s = 0;
    for (size_t q = 6 + 52 / n; q > 0; --q) {
        s += kDelta;
        const uint32_t e = (s >> 2) & 3;
        for (size_t p = 0; p < n; ++p)
            z = getU32(block + 4 * p) + (mix(z) ^ (FKey[(p & 3) ^ e] + s));
    }
    return z;
}
