#include "core/code_pages.h"

#include <cstdlib>

// Decoding then encoding any bytes must give them back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView in(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (unicodeToAnsi(ansiToUnicode(in)) != in || unicodeToOem(oemToUnicode(in)) != in)
        std::abort();
    return 0;
}
