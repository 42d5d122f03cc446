// A tile file of any bytes, with tile offsets from the input, draws without
// crashing: damaged tiles show "No Image Data".

#include "maps/geo/map_raster.h"
#include "maps/geo/raster_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

namespace {

// Stands in for a real globe: each point projects to the device origin, each triangle counts as
// visible, and the drawing calls discard their input, so a tile is not skipped here for being out
// of view.
class NullGlobe : public TGGlobe {
public:
    bool Project(const TGPointLL &, QPoint &device) override
    {
        device = QPoint();
        return true;
    }
    double ScaleFactor() override { return 1.0; }
    void DrawEllipse(const QRect &) override {}
    void DrawChainStore(TGChainStore *, bool) override {}
    void DrawTextureTriangle(const QPoint *, const TGPointLL *, TGBitmap *, bool) override {}
    bool TriangleVisible(const TGPointLL &, const TGPointLL &, const TGPointLL &) override
    {
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    // The first 36 bytes are nine 4-byte tile offsets; a shorter input could not fill the table
    // below.
    if (!dir.isValid() || size < 36)
        return 0;
    // At 40 pixels and a tile size of 16, each side needs three tiles (16 + 16 + 8), hence the 3
    // by 3 offsets.
    QByteArray xmr = "<MRI Width=\"40\" Height=\"40\" TileSize=\"16\"><Mosaic Source=\"L0\">";
    for (int r = 0; r < 3; ++r) {
        xmr += "<R>";
        for (int c = 0; c < 3; ++c) {
            uint32_t off;
            std::memcpy(&off, data + (r * 3 + c) * 4, 4);
            // The remainder keeps offsets within 0 to 4095, close to a small file yet still able
            // to point past its end.
            xmr += "<T>" + QByteArray::number(off % 4096) + "</T>";
        }
        xmr += "</R>";
    }
    xmr += "</Mosaic></MRI>";
    const QString base = dir.filePath(QStringLiteral("f"));
    QFile x(base + QStringLiteral(".XMR"));
    x.open(QIODevice::WriteOnly | QIODevice::Truncate);
    x.write(xmr);
    x.close();
    QFile d(base + QStringLiteral(".dmr"));
    d.open(QIODevice::WriteOnly | QIODevice::Truncate);
    d.write(reinterpret_cast<const char *>(data + 36), static_cast<qint64>(size - 36));
    d.close();

    // Each run reuses the same file names, so tiles cached from an earlier input must go first.
    GTileCacheClear();
    TGRef<TGMapRaster> raster = TGNew<TGMapRaster>();
    raster->SetImageName(base + QStringLiteral(".XMR"));
    NullGlobe globe;
    raster->Render(&globe);
    raster->GetObjectMER();
    GTileCacheClear();
    return 0;
}
