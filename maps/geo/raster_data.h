#pragma once
// The picture of a map raster: a plain picture, or a pyramid of JPEG tiles
// described by an ".XMR" file with its ".dmr" tile file, drawn at the finest
// level that suits the zoom with the most recently used tiles kept.

#include "maps/geo/geo_bitmap.h"
#include "maps/geo/geo_stream.h"
#include "maps/geo/root_classes.h"
#include "maps/geo/xml_document.h"

#include <QString>
#include <memory>

class TGGlobe;
class TGMapRaster;

class TGRasterData : public TGRoot {
    G_CLASS_NAME(TGRasterData)
public:
    explicit TGRasterData(TGMapRaster *raster) : FMapRaster(raster) {}
    QString ImageName() const { return FImageName; }
    virtual void SetImageName(const QString &Value) { FImageName = Value; }
    virtual void LoadRasterImage() = 0;
    virtual void Render(TGGlobe *Globe) = 0;
    virtual int ImageWidth() = 0;
    virtual int ImageHeight() = 0;

protected:
    QString FImageName;
    TGMapRaster *FMapRaster;
};

class TGRasterBitmapData : public TGRasterData {
    G_CLASS_NAME(TGRasterBitmapData)
public:
    using TGRasterData::TGRasterData;
    void LoadRasterImage() override;
    void Render(TGGlobe *Globe) override;
    int ImageWidth() override { return FImage.Width(); }
    int ImageHeight() override { return FImage.Height(); }
    TGBitmap &Image() { return FImage; }

private:
    TGBitmap FImage;
};

enum TGImageDataType : uint8_t { idtJPG, idtPNG, idtUnknown };

class TGRasterXMRData : public TGRasterData {
    G_CLASS_NAME(TGRasterXMRData)
public:
    explicit TGRasterXMRData(TGMapRaster *raster);
    ~TGRasterXMRData() override;

    // Tiles larger than this make the picture empty: a damaged description
    // must not ask for huge tile bitmaps.
    static constexpr int MaxTileSize = 4096;

    void LoadRasterImage() override;
    void Render(TGGlobe *Globe) override;
    int ImageWidth() override { return FImageWidth; }
    int ImageHeight() override { return FImageHeight; }

    double LevelSpan(int level) const;
    int SelectLevel(double scale);
    // The tile data at the offset the key ends with, or none.
    std::unique_ptr<TGMemoryStream> TileStream(const QByteArray &key);
    // The tile bitmap from the program-wide cache, read on a miss.
    TGBitmap *CachedTile(TGXML_Element *mosaic, TGXML_Element *tile);

    int ImageLevels() const { return FImageLevels; }
    int ImageTileSize() const { return FImageTileSize; }
    int ImageScalePower() const { return FImageScalePower; }
    TGImageDataType ImageDataType() const { return FImageDataType; }
    bool HasTileFile() const { return FDatFile != nullptr; }
    TGXML_Document &ImageXML() { return FImageXML; }

private:
    int32_t FImageLevels = 0;
    int32_t FImageWidth = 0;
    int32_t FImageHeight = 0;
    int32_t FImageTileSize = 0;
    int32_t FImageScalePower = 2;
    TGImageDataType FImageDataType = idtJPG;
    std::unique_ptr<TGFileStream> FDatFile;
    TGXML_Document FImageXML{"MRI"};
};

// The program-wide cache of tile bitmaps, most recently used first.
constexpr int GTileCacheMaxTiles = 256;
// Beyond this many bytes of pixels older tiles go too, whatever their count.
constexpr int64_t GTileCacheMaxBytes = int64_t(256) * 1024 * 1024;
int GTileCacheCount();
bool GTileCacheContains(const QByteArray &key);
QByteArray GTileCacheKeyAt(int index);
void GTileCacheClear();

// The picture file format of the multi-resolution descriptions, as the
// picture dialogs list it. It draws nothing and loads and saves nothing.
class TGMRGraphic {
public:
    int Width() const { return 0; }
    int Height() const { return 0; }
    bool Empty() const { return false; }
    void LoadFromFile(const QString &) {}
    void SaveToFile(const QString &) {}
};

struct TGPictureFormat {
    QString Extension;
    QString Description;
};
// The registered picture formats ("XMR", "Multi-Resolution Images").
QList<TGPictureFormat> GPictureFormats();
void GUnregisterPictureFormat(const QString &extension);
