// Any data stream reads as a chain store or raises EGException; what was read
// writes and reads back to the same bytes.

#include "maps/geo/point_store.h"
#include "maps/geo/stream_reader_writer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TGChainStore cs;
    TGMemoryStream in(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    try {
        cs.ReadFromStream(&in);
    } catch (const EGException &) {
        return 0;
    }
    cs.ChainStoreMER();
    cs.Centroid();
    TGMemoryStream once;
    cs.WriteToStream(&once);
    TGChainStore back;
    once.SetPosition(0);
    back.ReadFromStream(&once);
    TGMemoryStream twice;
    back.WriteToStream(&twice);
    if (twice.Bytes() != once.Bytes())
        std::abort();
    return 0;
}
