// Feeds arbitrary bytes to the capella score reader and builds every stream.
#include "songs/model/capella_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    capScore score;
    score.CreateBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    auto st = TCapSteuerStream::CreateStream(score);
    for (int i = 1; i <= 11; ++i)
        auto n = TCapNotenStream::CreateStream(uint8_t(i), score);
    return 0;
}
