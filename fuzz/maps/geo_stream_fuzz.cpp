// Any bytes given to the stream reader, and to the readers built on it (the
// morph and the raster record), either read or raise EGException; nothing
// may crash, hang or allocate without bound.

#include "maps/geo/morph.h"
#include "maps/geo/stream_reader_writer.h"

#include <cstdint>

namespace {

void readScalars(uint8_t plan, TGStreamReader &r)
{
    for (int step = 0; step < 64; ++step) {
        switch ((plan + step) % 10) {
        case 0:
            r.ReadBoolean();
            break;
        case 1:
            r.ReadWord();
            break;
        case 2:
            r.ReadDouble();
            break;
        case 3:
            r.ReadString();
            break;
        case 4:
            r.ReadLongString();
            break;
        case 5:
            r.ReadShortString();
            break;
        case 6:
            r.ReadPointLL(plan & 1, plan & 2);
            break;
        case 7:
            r.ReadMER();
            break;
        case 8:
            r.ReadRect();
            break;
        default:
            r.ReadPoint();
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks what is read, the rest is the stream.
    const uint8_t plan = data[0];
    TGMemoryStream ms(
        QByteArray(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)));
    TGStreamReader r(&ms);
    try {
        if (plan & 0x80) {
            // A raster record's data stream: morph, image name, alpha,
            // colour, file name.
            TGBeierNeelyMorph m;
            m.ReadFromStream(&ms);
            r.ReadString();
            r.ReadByte();
            r.ReadInteger();
            r.ReadString();
            m.XYToWorld(12.5, -3.0);
            m.WorldToXY({1, 2, 0});
        } else {
            readScalars(plan, r);
        }
    } catch (const EGException &) {
    }
    return 0;
}
