// Opens damaged spatial database files read-only and walks everything it
// finds: layers, metadata, records, texts, data streams, pictures and area
// queries. Damaged files must end in an exception, never a crash or a hang.
//
// An input whose first byte is even is the file itself. Otherwise the rest
// is a list of patches (4-byte offset, 1-byte value) applied to a valid
// database made at start, so that the damage reaches the pages behind the
// header checks.

#include "maps/geo/geo_stream.h"
#include "maps/sdb/sdb_errors.h"
#include "maps/sdb/spatial_database.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A file in a folder of this run with a unique name: nobody else can plant a
// link under its name.
std::string tempName()
{
    static QTemporaryDir dir; // removed again when the run ends
    return QFile::encodeName(dir.filePath(QStringLiteral("fuzz.sdb"))).toStdString();
}

QByteArray makeBase(const std::string &path)
{
    ::unlink(path.c_str());
    {
        TGSpatialDatabase db;
        db.SetDataSourceName(path);
        db.SetActive(true);
        db.CreateLayer("Orte");
        db.CreateLayer("Linien");
        TGSDBLayer *orte = db.SDBLayers().LayerByName("Orte");
        TGSDBLayer *linien = db.SDBLayers().LayerByName("Linien");
        orte->MetaData().SetValue("PresenterXML", "<P a=\"1\"/>");
        for (int i = 0; i < 600; ++i) {
            TGSDBDataLink link(i % 3 ? orte : linien, 0);
            link.SetKind(i % 3 ? 0 : 1);
            link.SetMER(TGMER{i * 100000, i * 70000, i % 3 ? 1 : 500000, i % 3 ? 1 : 300000});
            link.SetObjectDataCSL("Ort," + QByteArray::number(i));
            if (i % 3 == 0) {
                TGMemoryStream s(QByteArray(200 + i % 50, char(i)));
                link.WriteDataStream(&s);
            }
            link.Post();
        }
        orte->BlobTable()->AppendString("bild.jpg");
        orte->BlobTable()->AppendString(std::string(9000, 'j'));
    }
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sdbSetDurableWrites(false);
    static const std::string path = tempName();
    static const QByteArray base = makeBase(path);
    QByteArray file;
    if (size > 0 && (data[0] & 1) && !base.isEmpty()) {
        file = base;
        for (size_t i = 1; i + 5 <= size; i += 5) {
            const uint32_t at = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8
                                | uint32_t(data[i + 2]) << 16 | uint32_t(data[i + 3]) << 24;
            file[qsizetype(at % uint32_t(file.size()))] = char(data[i + 4]);
        }
    } else {
        file = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(file.constData(), 1, size_t(file.size()), f);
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
            for (TGRowID r = objects->First(); r != 0 && n < 1000; r = objects->Next(r), ++n) {
                TGSDBDataLink link(layer, r);
                (void)link.GetObjectDataCSL();
                (void)link.GetUserID();
                TGMemoryStream stream;
                link.ReadDataStream(&stream);
            }
            std::vector<uint32_t> found;
            layer->SpatialIndex()->Search(TGMER{-972000000, -486000000, 1944000000, 972000000}, 0,
                                          found);
            layer->SpatialIndex()->Search(TGMER{0, 0, 5000000, 5000000}, 1000, found);
            for (const auto &[name, row] : layer->BlobIndex())
                (void)layer->BlobTable()->RowLength(row);
        }
        db.SetActive(false);
    } catch (const std::exception &) {
    }
    return 0;
}
