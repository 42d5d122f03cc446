// The pericope file of the Gospel synopsis on arbitrary text: the block of a
// pericope and its rows, and the column titles of a references text.
#include "search/synopsis.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The pericope asked for comes from the first byte, so that missing,
    // first and later blocks are all reached.
    const int32_t id = size > 0 ? int32_t(data[0] % 8) : 1;
    for (const TPerikopenZeile &z : PerikopenBlock(text, id))
        for (const TSynEintrag &e : z.Spalte)
            if (e.K < 0 || e.V < 0 || e.B < 50 || e.B > 53)
                __builtin_trap();
    (void)SpaltentitelAusBibelstellen(text.left(400));
    return 0;
}
