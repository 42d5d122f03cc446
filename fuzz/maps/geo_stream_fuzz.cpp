// Any bytes given to the stream reader either read or raise EGException;
// nothing may crash, hang or allocate without bound.

#include "maps/geo/stream_reader_writer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks a sequence of reads, the rest is the stream.
    const uint8_t plan = data[0];
    TGMemoryStream ms(QByteArray(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)));
    TGStreamReader r(&ms);
    try {
        for (int step = 0; step < 64; ++step) {
            switch ((plan + step) % 10) {
            case 0: r.ReadBoolean(); break;
            case 1: r.ReadWord(); break;
            case 2: r.ReadDouble(); break;
            case 3: r.ReadString(); break;
            case 4: r.ReadLongString(); break;
            case 5: r.ReadShortString(); break;
            case 6: r.ReadPointLL(plan & 1, plan & 2); break;
            case 7: r.ReadMER(); break;
            case 8: r.ReadRect(); break;
            default: r.ReadPoint(); break;
            }
        }
    } catch (const EGException &) {
    }
    return 0;
}
