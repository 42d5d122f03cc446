/*
 * Places a picture on the map by a morph that turns picture coordinates into world coordinates.
 * The morph keeps the position: centroid, bounding box, hit outline and drawn cells are all
 * derived from it, and its change notification drops what was cached. Setting an image name
 * chooses and fills the raster data, to which Render hands the drawing, while RenderImageRect
 * draws one rectangle of a picture cell by cell. The record's data stream has to be written and
 * read in the same order.
 */
#include "maps/geo/map_raster.h"

#include "core/code_pages.h"
#include "maps/geo/raster_data.h"
#include "maps/geo/stream_reader_writer.h"
#include "maps/geo/xml_document.h"

#include <QFileInfo>
#include <cmath>

TGMapRaster::TGMapRaster() = default;

TGMapRaster::~TGMapRaster()
{
    // The raster data refer back to this raster; free them first.
    FRasterData.reset();
}

TGBeierNeelyMorph *TGMapRaster::GetMorph()
{
    if (!FMorph) {
        FMorph = std::make_unique<TGBeierNeelyMorph>();
        // The raster owns the morph, so the captured pointer lasts as long as the callback. A
        // change the morph reports also marks the raster as modified, through Invalidate.
        FMorph->FOnChanged = [this](TGMorph *) { Invalidate(); };
    }
    return FMorph.get();
}

TGPointLL TGMapRaster::GetCentroid()
{
    if (!centroidComputed()) {
        TGBeierNeelyMorph *m = GetMorph();
        FCentroid = PointLL(m->OffsetX(), m->OffsetY(), 0);
    }
    return FCentroid;
}

void TGMapRaster::SetCentroid(const TGPointLL &Value)
{
    // The base stores a centroid and a 1 by 1 box that the last Invalidate drops again; from then
    // on the position is read back from the morph's offsets, with height 0.
    TGMapPoint::SetCentroid(Value);
    // Moves the picture; the morph's notification invalidates the raster.
    GetMorph()->SetXYOffsets(Value.iLongX, Value.iLatY);
    // Also when the offsets stood already: the MER is the picture's again.
    Invalidate();
}

QString TGMapRaster::GetImageName() { return FRasterData ? FRasterData->ImageName() : QString(); }

void TGMapRaster::SetImageName(const QString &Value)
{
    if (FRasterData && FRasterData->ImageName() == Value)
        return;
    // Keeps the first name given. SetImageFilename and ReadFromDataLink fill the field beforehand,
    // so a name they have set is not overwritten.
    if (FImageFilename.isEmpty())
        FImageFilename = Value;
    FRasterData.reset();
    // Only the part after the last dot decides, in upper or lower case: map.xmr and MAP.XMR both
    // take the first branch.
    if (QFileInfo(Value).suffix().compare(QLatin1String("XMR"), Qt::CaseInsensitive) == 0)
        FRasterData = std::make_unique<TGRasterXMRData>(this);
    else
        FRasterData = std::make_unique<TGRasterBitmapData>(this);
    FRasterData->SetImageName(Value);
    FRasterData->LoadRasterImage();
}

void TGMapRaster::SetImageFilename(const QString &Value)
{
    FImageFilename = Value;
    SetImageName(Value);
}

int TGMapRaster::ImageWidth() { return FRasterData ? FRasterData->ImageWidth() : 0; }

int TGMapRaster::ImageHeight() { return FRasterData ? FRasterData->ImageHeight() : 0; }

bool TGMapRaster::ImageEmpty()
{
    return !FRasterData || (FRasterData->ImageWidth() == 0 && FRasterData->ImageHeight() == 0);
}

void TGMapRaster::Render(TGGlobe *Globe)
{
    if (FRasterData)
        FRasterData->Render(Globe);
}

void TGMapRaster::Assign(IGMapPoint *Source)
{
    if (!Source || Source == static_cast<IGMapPoint *>(this))
        return;
    TGMapPoint::Assign(Source);
    if (auto *r = dynamic_cast<IGMapRaster *>(Source)) {
        SetImageName(r->GetImageName());
        SetTransparentColor(r->GetTransparentColor());
        SetAlphaBlend(r->GetAlphaBlend());
        GetMorph()->Assign(r->GetMorph());
    }
}

int64_t TGMapRaster::ObjectSize() { return static_cast<int64_t>(sizeof(*this)); }

void TGMapRaster::WriteToDataLink(TGDataLink *aDataLink)
{
    TGMapPoint::WriteToDataLink(aDataLink);
    if (!FDataLink)
        return;
    FDataLink->SetKind(tgokRaster);
    const QString name = GetImageName();
    const QString stored = FObjectSource ? FObjectSource->ImportImage(name)
                                         : QFileInfo(name).fileName();
    TGMemoryStream ms;
    // The order is morph, stored image name, alpha, transparent colour, original filename. Nothing
    // written here labels the fields, so ReadFromDataLink has to take them in exactly this order.
    GetMorph()->WriteToStream(&ms);
    TGStreamWriter w(&ms);
    w.WriteString(unicodeToAnsi(stored));
    w.WriteByte(FAlphaBlend);
    w.WriteInteger(static_cast<int32_t>(FTransparentColor));
    w.WriteString(unicodeToAnsi(FImageFilename));
    ms.SetPosition(0);
    FDataLink->WriteDataStream(&ms);
}

void TGMapRaster::ReadFromDataLink(TGDataLink *aDataLink)
{
    TGMapPoint::ReadFromDataLink(aDataLink);
    if (!FDataLink)
        return;
    TGMemoryStream ms;
    FDataLink->ReadDataStream(&ms);
    ms.SetPosition(0);
    GetMorph()->ReadFromStream(&ms);
    TGStreamReader r(&ms);
    const QString name = ansiToUnicode(r.ReadString());
    FAlphaBlend = r.ReadByte();
    FTransparentColor = static_cast<uint32_t>(r.ReadInteger());
    // Set before SetImageName, which would otherwise put the stored name into a field that is
    // still empty.
    FImageFilename = ansiToUnicode(r.ReadString());
    SetImageName(name);
    // Reading the record is no change of the object.
    FModified = false;
}

void TGMapRaster::LoadFromXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGMapPoint::LoadFromXML(Element);
    SetTransparentColor(static_cast<uint32_t>(
        Element->IntAttribute("TransparentColor", static_cast<int32_t>(GClNone))));
    SetAlphaBlend(static_cast<uint8_t>(Element->IntAttribute("Alpha", 255)));
    // The base call has already set the offsets through SetCentroid; the morph is loaded after it
    // so that its own values are not overwritten.
    GetMorph()->LoadFromXML(Element->Element("Morph"));
    SetImageName(ansiToUnicode(Element->Attribute("ImageName")));
}

void TGMapRaster::SaveToXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGMapPoint::SaveToXML(Element);
    Element->AddAttribute("ImageName", unicodeToAnsi(GetImageName()));
    Element->AddIntAttribute("TransparentColor", static_cast<int32_t>(FTransparentColor),
                             static_cast<int32_t>(GClNone));
    Element->AddIntAttribute("Alpha", FAlphaBlend, 255);
    GetMorph()->SaveToXML(Element->AddElement("Morph"));
}

TGMER TGMapRaster::GetObjectMER()
{
    if (MER_IsEmpty(FObjectMER) && !ImageEmpty()) {
        const double W = ImageWidth(), H = ImageHeight();
        TGBeierNeelyMorph *m = GetMorph();
        TGPointStore border;
        // The morph can bend the edges, so the corners alone do not bound the picture. This takes
        // 16 points: five each along top and bottom, at x 0, 250, 500, 750 and 1000 for a width of
        // 1000, and three on each side between the corners.
        for (int i = 0; i <= 4; ++i) {
            const double x = static_cast<double>(GRound(i * W / 4));
            border.Add(m->XYToWorld(x, 0));
            border.Add(m->XYToWorld(x, H));
        }
        for (int i = 1; i <= 3; ++i) {
            const double y = static_cast<double>(GRound(i * H / 4));
            border.Add(m->XYToWorld(0, y));
            border.Add(m->XYToWorld(W, y));
        }
        FObjectMER = border.PointStoreMER();
    }
    return FObjectMER;
}

bool TGMapRaster::LLInObject(const TGPointLL &ptLL, int32_t iTolerance)
{
    const double W = ImageWidth(), H = ImageHeight();
    TGBeierNeelyMorph *m = GetMorph();
    // The points form a polygon, so they have to run once round the border: top to the right,
    // right side down, bottom to the left, left side up to the starting corner. That makes 11 + 9
    // + 11 + 10 = 41 points, the last equal to the first.
    TGPointStore outline;
    auto r = [](double v) { return static_cast<double>(GRound(v)); };
    for (int i = 0; i <= 10; ++i)
        outline.Add(m->XYToWorld(r(i * W / 10), 0));
    for (int i = 1; i <= 9; ++i)
        outline.Add(m->XYToWorld(W, r(i * H / 10)));
    for (int i = 10; i >= 0; --i)
        outline.Add(m->XYToWorld(r(i * W / 10), H));
    for (int i = 9; i >= 0; --i)
        outline.Add(m->XYToWorld(0, r(i * H / 10)));
    return outline.PointInPolygon(ptLL.iLongX, ptLL.iLatY, LLInObjectMER(ptLL, 0));
}

// Compares boxes only, so a query near a corner of a turned picture can count as a hit.
bool TGMapRaster::IntersectMER(const TGMER &aMER) { return MER_Intersect(GetObjectMER(), aMER); }

void TGMapRaster::RenderImageRect(TGGlobe *Globe, TGBitmap *Bitmap, const TGRectF &PictureRect,
                                  const QRect &TextureRect)
{
    if (!Globe || !Bitmap)
        return;
    TGLayer *layer = Layer();
    const int layerAlpha = layer ? layer->AdjustedAlpha() : 255;
    // The two opacities multiply: layer 128 and raster 128 give 128 * 128 / 255 = 64.25, rounded
    // to 64.
    Bitmap->Alpha = static_cast<uint8_t>(
        std::clamp<int64_t>(GRound(layerAlpha * FAlphaBlend / 255.0), 0, 255));
    Bitmap->TransparentColor = FTransparentColor;

    TGBeierNeelyMorph *m = GetMorph();
    const TGPointLL a = m->XYToWorld(PictureRect.Left, PictureRect.Top);
    const TGPointLL c = m->XYToWorld(PictureRect.Right, PictureRect.Bottom);
    const int texW = TextureRect.right() - TextureRect.left();
    const int texH = TextureRect.bottom() - TextureRect.top();
    // One cell for each CellSpan between the two opposite corners, plus one, but never more than
    // texW. A texture without extent gives 0 and returns below, before the divisions by nx and ny.
    const int nx = std::min<int64_t>(texW, std::llabs(LongDiff(a.iLongX, c.iLongX)) / CellSpan + 1);
    const int ny = std::min<int64_t>(
        texH, std::llabs(static_cast<int64_t>(c.iLatY) - a.iLatY) / CellSpan + 1);
    if (nx <= 0 || ny <= 0)
        return;
    // QRect::right() is left + width - 1, so a texture 256 pixels wide has texW 255. With nx 4, tx
    // is 63.875 and the edges truncate to 0, 63, 127, 191 and 255; the added half keeps rounding
    // errors from ending the last cell at 254.
    const double tx = (texW + 0.5) / nx, ty = (texH + 0.5) / ny;
    const double px = (PictureRect.Right - PictureRect.Left) / nx,
                 py = (PictureRect.Bottom - PictureRect.Top) / ny;
    const bool selected = GetSelected();
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const double tX = TextureRect.left() + i * tx, tY = TextureRect.top() + j * ty;
            const double pX = PictureRect.Left + i * px, pY = PictureRect.Top + j * py;
            const QPoint t1[3] = {{GTrunc32(tX), GTrunc32(tY)},
                                  {GTrunc32(tX + tx), GTrunc32(tY)},
                                  {GTrunc32(tX), GTrunc32(tY + ty)}};
            const TGPointLL w1[3] = {m->XYToWorld(pX, pY), m->XYToWorld(pX + px, pY),
                                     m->XYToWorld(pX, pY + py)};
            Globe->DrawTextureTriangle(t1, w1, Bitmap, selected);
            // The second triangle shares the diagonal from top right to bottom left, so the two
            // together fill the cell.
            const QPoint t2[3] = {{GTrunc32(tX + tx), GTrunc32(tY + ty)},
                                  {GTrunc32(tX + tx), GTrunc32(tY)},
                                  {GTrunc32(tX), GTrunc32(tY + ty)}};
            const TGPointLL w2[3] = {m->XYToWorld(pX + px, pY + py), m->XYToWorld(pX + px, pY),
                                     m->XYToWorld(pX, pY + py)};
            Globe->DrawTextureTriangle(t2, w2, Bitmap, selected);
        }
}
