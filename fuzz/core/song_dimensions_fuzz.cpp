#include "core/song_dimensions.h"

#include <cstdlib>

// Any text must parse without harm into a complete record; its formatted
// text must read back to the same text, and an unchanged record must give
// back what it read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TDimensions d;
    d.InitDimensions(false);
    d.DimensionSetAsString(text);
    if (!text.isEmpty() && d.DimensionGetAsString() != text)
        std::abort();
    const QByteArray formatted = d.formattedText();
    TDimensions e = d;
    e.DimensionSetAsString(formatted);
    if (e.formattedText() != formatted)
        std::abort();
    return 0;
}
