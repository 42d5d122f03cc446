// The map pictures' JPEG reader on arbitrary bytes; a picture read must
// have the pixels its size says and can be drawn and written again.
//
// The reader refuses pictures of more than 4096 x 4096 pixels itself; the
// harness keeps each input to 4 million pixels still, since a few hundred
// bytes declaring a picture near the reader's limit take seconds to decode
// in the fuzz build while they explore nothing new.
#include "maps/geo/geo_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint64_t kMaxPixels = 4000000;

// The largest frame any start-of-frame marker of the data declares.
uint64_t declaredPixels(const uint8_t *data, size_t size)
{
    uint64_t most = 0;
    for (size_t i = 0; i + 9 <= size; ++i) {
        if (data[i] != 0xFF || data[i + 1] < 0xC0 || data[i + 1] > 0xCF || data[i + 1] == 0xC4
            || data[i + 1] == 0xC8 || data[i + 1] == 0xCC)
            continue;
        const uint64_t h = uint64_t(data[i + 5]) << 8 | data[i + 6];
        const uint64_t w = uint64_t(data[i + 7]) << 8 | data[i + 8];
        most = std::max(most, w * h);
    }
    return most;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (declaredPixels(data, size) > kMaxPixels)
        return 0;
    TGBitmap b;
    if (!b.LoadFromJPEG(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    if (b.Pixels().size() != size_t(b.Width()) * size_t(b.Height()))
        std::abort();
    if (b.Empty())
        return 0;
    TGBitmap ziel;
    ziel.SetSize(16, 16);
    ziel.Draw(-3, -5, b);
    (void)EncodeJPEG(ziel, 50);
    return 0;
}
