// The map pictures' JPEG reader on arbitrary bytes; a picture read must
// have the pixels its size says and can be drawn and written again.
#include "maps/geo/geo_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TGBitmap b;
    if (!b.LoadFromJPEG(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    if (b.Pixels().size() != size_t(b.Width()) * size_t(b.Height()))
        std::abort();
    if (b.Empty() || size_t(b.Width()) * size_t(b.Height()) > 4000000)
        return 0;
    TGBitmap ziel;
    ziel.SetSize(16, 16);
    ziel.Draw(-3, -5, b);
    (void)EncodeJPEG(ziel, 50);
    return 0;
}
