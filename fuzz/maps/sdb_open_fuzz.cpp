// Opens arbitrary bytes as a spatial database file, read-only, and walks
// everything it finds: layers, metadata, records, texts, data streams and
// area queries. Damaged files must end in an exception, never a crash.

#include "maps/geo/geo_stream.h"
#include "maps/sdb/sdb_errors.h"
#include "maps/sdb/spatial_database.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = [] {
        char name[] = "/tmp/sdb_open_fuzz_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    sdbSetDurableWrites(false);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        TGSpatialDatabase db;
        db.SetPageCacheSize(64);
        db.SetReadOnly(true);
        db.SetDataSourceName(path);
        db.SetActive(true);
        TGSDBLayerList &layers = db.SDBLayers();
        for (int i = 0; i < layers.Count() && i < 8; ++i) {
            TGSDBLayer *layer = layers.SDBLayer(i);
            (void)layer->MetaData().Value("PresenterXML");
            TGSDBTable *objects = layer->ObjectTable();
            int n = 0;
            for (TGRowID r = objects->First(); r != 0 && n < 200; r = objects->Next(r), ++n) {
                TGSDBDataLink link(layer, r);
                (void)link.GetObjectDataCSL();
                (void)link.GetUserID();
                TGMemoryStream stream;
                link.ReadDataStream(&stream);
            }
            std::vector<uint32_t> found;
            layer->SpatialIndex()->Search(TGMER{-972000000, -486000000, 1944000000, 972000000}, 0, found);
            (void)layer->BlobIndex();
        }
        db.SetActive(false);
    } catch (const std::exception &) {
    }
    return 0;
}
