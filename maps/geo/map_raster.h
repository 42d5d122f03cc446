#pragma once
// A picture laid onto the globe: a map point with a morph from its pixels to
// globe units, an opacity, a transparent colour and the picture itself in a
// raster data object (a plain picture or a tiled multi-resolution one).

#include "maps/geo/geo_bitmap.h"
#include "maps/geo/map_objects.h"
#include "maps/geo/morph.h"

#include <QString>
#include <memory>

class TGRasterData;

class IGMapRaster : public virtual IGMapPoint {
public:
    virtual QString GetImageName() = 0;
    virtual void SetImageName(const QString &Value) = 0;
    virtual TGBeierNeelyMorph *GetMorph() = 0;
    virtual uint8_t GetAlphaBlend() = 0;
    virtual void SetAlphaBlend(uint8_t Value) = 0;
    virtual uint32_t GetTransparentColor() = 0;
    virtual void SetTransparentColor(uint32_t Value) = 0;
    virtual int ImageWidth() = 0;
    virtual int ImageHeight() = 0;
};

// A rectangle as given: left, top, right and bottom, not normalised.
struct TGRectF {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TGMapRaster : public TGMapPoint, public virtual IGMapRaster {
    G_CREATABLE_CLASS(TGMapRaster)
public:
    TGMapRaster();
    ~TGMapRaster() override;

    // Texture cells span at most this many globe units (4°).
    static constexpr int32_t CellSpan = 21600000;

    TGPointLL GetCentroid() override;
    void SetCentroid(const TGPointLL &Value) override;
    TGMER GetObjectMER() override;
    void Assign(IGMapPoint *Source) override;
    using TGMapPoint::Assign;
    bool CachableObject() override { return true; }
    void ReadFromDataLink(TGDataLink *aDataLink) override;
    void WriteToDataLink(TGDataLink *aDataLink) override;
    void LoadFromXML(TGXML_Element *Element) override;
    void SaveToXML(TGXML_Element *Element) override;
    void Render(TGGlobe *Globe) override;
    bool LLInObject(const TGPointLL &ptLL, int32_t iTolerance) override;
    bool IntersectMER(const TGMER &aMER) override;
    int64_t ObjectSize() override;

    uint8_t GetAlphaBlend() override { return FAlphaBlend; }
    QString GetImageName() override;
    TGBeierNeelyMorph *GetMorph() override;
    uint32_t GetTransparentColor() override { return FTransparentColor; }
    void SetAlphaBlend(uint8_t Value) override { FAlphaBlend = Value; }
    void SetImageName(const QString &Value) override;
    void SetTransparentColor(uint32_t Value) override { FTransparentColor = Value; }
    // Draws a picture rectangle (morph pixels) of the bitmap's texture
    // rectangle (bitmap pixels) as textured cells.
    virtual void RenderImageRect(TGGlobe *Globe, TGBitmap *Bitmap, const TGRectF &PictureRect,
                                 const QRect &TextureRect);
    int ImageWidth() override;
    int ImageHeight() override;
    virtual bool ImageEmpty();

    QString ImageFilename() const { return FImageFilename; }
    void SetImageFilename(const QString &Value);
    TGRasterData *RasterData() const { return FRasterData.get(); }

private:
    std::unique_ptr<TGBeierNeelyMorph> FMorph;
    std::unique_ptr<TGRasterData> FRasterData;
    uint8_t FAlphaBlend = 255;
    uint32_t FTransparentColor = GClNone;
    QString FImageFilename;
};
