/*
 * Loads the picture of a map raster and draws it on the globe, as one bitmap or as tiles fetched
 * while drawing. For tiles, LoadRasterImage has to run first: it reads the description and opens
 * the tile file beside it. Render then picks a level from the zoom, maps the tile corners to the
 * world and asks CachedTile for the tiles in view, which turns to TileStream on a miss. The tile
 * cache is one list shared by the whole program, so its bitmaps can outlive the picture that read
 * them.
 */
#include "maps/geo/raster_data.h"

#include "maps/geo/map_raster.h"
#include "maps/geo/stream_reader_writer.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <list>
#include <utility>

namespace {

// The front entry is the most recently used. `bytes` must stay the sum of bitmapBytes over the
// entries, so whoever adds or removes an entry adjusts it too.
struct TileCache {
    std::list<std::pair<QByteArray, std::unique_ptr<TGBitmap>>> entries;
    int64_t bytes = 0;
};

TileCache &tileCache()
{
    // Lives until program end, owning its bitmaps.
    static TileCache cache;
    return cache;
}

// The cast comes first so that the product is computed in 64 bits. A 256 x 256 tile counts as
// 262144 bytes.
int64_t bitmapBytes(const TGBitmap &b) { return static_cast<int64_t>(b.Width()) * b.Height() * 4; }

bool isFile(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// The tile file beside a description: same name, extension ".dmr" in any
// letter case, since the installed data come from a case-blind file system.
QString tileFileFor(const QString &description)
{
    const QFileInfo fi(description);
    // Only the last extension is replaced: "a.b.xmr" looks for "a.b.dmr".
    const QString wanted = fi.completeBaseName() + QStringLiteral(".dmr");
    const QString exact = fi.dir().filePath(wanted);
    if (isFile(exact))
        return exact;
    const QStringList names = fi.dir().entryList(QDir::Files);
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return fi.dir().filePath(n);
    return {};
}

} // namespace

int GTileCacheCount() { return static_cast<int>(tileCache().entries.size()); }

// Looking a key up here leaves the order of use as it is.
bool GTileCacheContains(const QByteArray &key)
{
    for (const auto &e : tileCache().entries)
        if (e.first == key)
            return true;
    return false;
}

QByteArray GTileCacheKeyAt(int index)
{
    int i = 0;
    for (const auto &e : tileCache().entries)
        if (i++ == index)
            return e.first;
    return {};
}

// Destroys the bitmaps, so pointers obtained from CachedTile must not be used afterwards.
void GTileCacheClear()
{
    tileCache().entries.clear();
    tileCache().bytes = 0;
}

// --- plain picture ---

void TGRasterBitmapData::LoadRasterImage()
{
    if (isFile(FImageName)) {
        FImage.LoadFromFile(FImageName);
        return;
    }
    // A name that is no file on disk is looked up in the raster's object source instead.
    if (!FImageName.isEmpty() && FMapRaster && FMapRaster->GetObjectSource())
        FMapRaster->GetObjectSource()->ImageByName(FImage, FImageName);
}

void TGRasterBitmapData::Render(TGGlobe *Globe)
{
    if (!FMapRaster)
        return;
    const int w = FImage.Width(), h = FImage.Height();
    // World-side Y grows upwards while bitmap rows grow downwards, hence the rectangle runs from
    // top h to bottom 0.
    FMapRaster->RenderImageRect(Globe, &FImage,
                                TGRectF{0, static_cast<double>(h), static_cast<double>(w), 0},
                                QRect(QPoint(0, 0), QPoint(w, h)));
}

// --- tiled picture ---

TGRasterXMRData::TGRasterXMRData(TGMapRaster *raster) : TGRasterData(raster) {}

TGRasterXMRData::~TGRasterXMRData() = default;

void TGRasterXMRData::LoadRasterImage()
{
    QString path;
    if (isFile(FImageName))
        path = FImageName;
    else if (FMapRaster && isFile(FMapRaster->ImageFilename()))
        path = FMapRaster->ImageFilename();
    else
        return;
    if (!FImageXML.LoadFromFile(path))
        return;
    TGXML_Element *root = FImageXML.Document();
    // The Mosaic elements are the levels, in document order with the finest first; Render uses the
    // level number as their index.
    FImageLevels = root->ElementCount("Mosaic");
    FImageWidth = root->IntAttribute("Width", 0);
    FImageHeight = root->IntAttribute("Height", 0);
    FImageTileSize = root->IntAttribute("TileSize", 0);
    FImageScalePower = root->IntAttribute("ScalePower", 2);
    const QByteArray type = root->Attribute("DataType", "JPG");
    if (GSameText(type, "PNG"))
        FImageDataType = idtPNG;
    else if (GSameText(type, "JPG"))
        FImageDataType = idtJPG;
    else
        FImageDataType = idtUnknown;
    if (FImageTileSize <= 0 || FImageTileSize > MaxTileSize || FImageWidth < 0
        || FImageHeight < 0) {
        // Nothing sensible can be drawn from such a description.
        FImageLevels = 0;
        FImageWidth = FImageHeight = 0;
    }
    // The old tile file is dropped first, so tiles of a new description are never read from it.
    // Without a tile file the picture still draws, with placeholder tiles.
    FDatFile.reset();
    const QString dat = tileFileFor(path);
    if (!dat.isEmpty()) {
        auto f = std::make_unique<TGFileStream>();
        if (f->Open(dat, TGFileMode::OpenRead))
            FDatFile = std::move(f);
    }
}

// Picture pixels covered by one tile side at a level: with tile size 256 and scale power 2, level
// 3 gives 2048.
double TGRasterXMRData::LevelSpan(int level) const
{
    return static_cast<double>(FImageTileSize)
           * std::pow(static_cast<double>(FImageScalePower), level);
}

int TGRasterXMRData::SelectLevel(double scale)
{
    const double morphScale = FMapRaster ? FMapRaster->GetMorph()->ScaleX() : 1.0;
    const double bound = FImageScalePower / 4.0 + 1;
    int level = 0;
    // The tile size cancels out, leaving the stored-to-drawn ratio. With scale power 2 the bound
    // is 1.5; at a combined scale of 0.2 the ratios are 5, 2.5 and 1.25, so level 2 is chosen if
    // it exists.
    while (level < FImageLevels - 1
           && FImageTileSize / (LevelSpan(level) * scale * morphScale) > bound)
        ++level;
    return level;
}

std::unique_ptr<TGMemoryStream> TGRasterXMRData::TileStream(const QByteArray &key)
{
    if (!FDatFile)
        return nullptr;
    // The offset is the text after the last backslash or colon, or the whole key if it has
    // neither. Text that is no number, or a negative one, falls back to offset 0.
    const qsizetype cut = std::max(key.lastIndexOf('\\'), key.lastIndexOf(':'));
    bool ok = false;
    qint64 offset = key.mid(cut + 1).toLongLong(&ok);
    if (!ok || offset < 0)
        offset = 0;
    try {
        if (FDatFile->Seek(offset, TGSeekOrigin::Beginning) != offset)
            return nullptr;
        TGStreamReader r(FDatFile.get());
        const int32_t len = r.ReadInteger();
        // The length is checked against what is left in the file before anything is copied, so a
        // damaged length cannot cause a huge allocation.
        if (len < 0 || len > FDatFile->Remaining())
            return nullptr;
        auto ms = std::make_unique<TGMemoryStream>();
        int64_t left = len;
        QByteArray piece;
        while (left > 0) {
            const int64_t n = std::min<int64_t>(left, 1 << 20);
            piece.resize(static_cast<qsizetype>(n));
            r.ReadBuffer(piece.data(), n);
            ms->WriteBuffer(piece.constData(), n);
            left -= n;
        }
        ms->SetPosition(0);
        return ms;
    } catch (const EGException &) {
        return nullptr;
    }
}

TGBitmap *TGRasterXMRData::CachedTile(TGXML_Element *mosaic, TGXML_Element *tile)
{
    const QByteArray key = mosaic->Attribute("Source") + '\\' + tile->BodyText();
    TileCache &cache = tileCache();
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it)
        if (it->first == key) {
            // Splicing moves the list node without touching the bitmap, so pointers handed out
            // earlier stay valid until eviction.
            cache.entries.splice(cache.entries.begin(), cache.entries, it);
            return cache.entries.front().second.get();
        }
    auto bmp = std::make_unique<TGBitmap>();
    bmp->SetSize(FImageTileSize, FImageTileSize);
    bool drawn = false;
    if (std::unique_ptr<TGMemoryStream> data = TileStream(key)) {
        // Tiles are JPEG whatever the description declares.
        TGBitmap decoded;
        if (decoded.LoadFromJPEG(data->Bytes())) {
            bmp->Draw(0, 0, decoded);
            drawn = true;
        }
    }
    // The placeholder is cached like a real tile, so a missing tile is not read again on each
    // redraw.
    if (!drawn) {
        bmp->Fill(GClWhite);
        bmp->TextOut(bmp->Width() / 4, bmp->Height() / 2, QStringLiteral("No Image Data"));
    }
    cache.bytes += bitmapBytes(*bmp);
    cache.entries.emplace_front(key, std::move(bmp));
    // The newest tile is never evicted, as it is returned below. Tiles of side 4096 take 64 MiB
    // each: four just fit the byte limit, and a fifth pushes out the oldest.
    while (static_cast<int>(cache.entries.size()) > GTileCacheMaxTiles
           || (cache.bytes > GTileCacheMaxBytes && cache.entries.size() > 1)) {
        cache.bytes -= bitmapBytes(*cache.entries.back().second);
        cache.entries.pop_back();
    }
    return cache.entries.front().second.get();
}

void TGRasterXMRData::Render(TGGlobe *Globe)
{
    if (!Globe || !FMapRaster || FImageLevels <= 0)
        return;
    const int level = SelectLevel(Globe->ScaleFactor());
    TGXML_Element *mosaic = FImageXML.Document()->Element("Mosaic", level);
    if (!mosaic)
        return;
    const double span = LevelSpan(level);
    // A scale power of 0 makes the span 0 beyond level 0, and the divisions below need a positive
    // one.
    if (!(span > 0))
        return;
    const double W = FImageWidth, H = FImageHeight, T = FImageTileSize;
    TGBeierNeelyMorph *morph = FMapRaster->GetMorph();
    const std::vector<TGXML_Element *> rows = mosaic->Elements();
    for (size_t i = 0; i < rows.size(); ++i) {
        const double rowY = std::trunc(static_cast<double>(i) * span);
        const std::vector<TGXML_Element *> tiles = rows[i]->Elements();
        for (size_t j = 0; j < tiles.size(); ++j) {
            const double colX = std::trunc(static_cast<double>(j) * span);
            // Tiles at the right and bottom edges are used only in part. With width 1000, tile
            // size 256 and span 512, column 1 gets fx 0.953125, so tw is 243 and x2 is 1000.
            const double fx = std::min(1.0, (W - static_cast<double>(j) * span) / span);
            const double fy = std::min(1.0, (H - static_cast<double>(i) * span) / span);
            const int tw = GTrunc32((T - 1) * fx);
            const int th = GTrunc32((T - 1) * fy);
            const double x2 = std::trunc(fx * span) + colX;
            const double y2 = std::trunc(fy * span) + rowY;
            const TGPointLL p0 = morph->XYToWorld(colX, H - rowY);
            const TGPointLL p1 = morph->XYToWorld(x2, H - rowY);
            const TGPointLL p2 = morph->XYToWorld(x2, H - y2);
            const TGPointLL p3 = morph->XYToWorld(colX, H - y2);
            // The two triangles share the diagonal p1 to p3 and together cover the tile, so only
            // tiles in view are read. The bitmap is drawn at once, before a later CachedTile call
            // could evict it.
            if (Globe->TriangleVisible(p0, p1, p3) || Globe->TriangleVisible(p2, p1, p3)) {
                TGBitmap *bmp = CachedTile(mosaic, tiles[j]);
                FMapRaster->RenderImageRect(Globe, bmp, TGRectF{colX, H - rowY, x2, H - y2},
                                            QRect(QPoint(0, 0), QPoint(tw, th)));
            }
        }
    }
}

// --- picture formats ---

namespace {

QList<TGPictureFormat> &pictureFormats()
{
    static QList<TGPictureFormat> formats{
        {QStringLiteral("XMR"), QStringLiteral("Multi-Resolution Images")}};
    return formats;
}

} // namespace

QList<TGPictureFormat> GPictureFormats() { return pictureFormats(); }

void GUnregisterPictureFormat(const QString &extension)
{
    pictureFormats().removeIf([&](const TGPictureFormat &f) {
        return f.Extension.compare(extension, Qt::CaseInsensitive) == 0;
    });
}
