// The second half of the globe handler: the view follows the dataset's
// areas and the window, the zoom commands, the mouse tools, the distance
// measurement, the drawing on every render, the picture export and the
// element commands.
#include "maps/ui/globe_handler.h"

#include "core/step_log.h"
#include "maps/front/road_presenters.h"
#include "maps/geo/geo_exception.h"
#include "shell/startup.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Held as a double so that the divisions and the fmod below work in floating point.
constexpr double kEinheitenProGrad = GU_DEGREE;

// A span of zero degrees would divide by zero.
double spanne(double d) { return std::max(std::fabs(d), 1e-7); }

} // namespace

// --- areas and scale ---

void TGlobeHandler::ErmittleGlobeMasse(bool Druck)
{
    GlobeVisible = true;
    // With Druck set, the width and height that GetBitmap put into M stay in force; otherwise they
    // come from the globe's viewport.
    if (!Druck && Globe) {
        M.GlobeBreite = Globe->ViewportSize().width();
        M.GlobeHoehe = Globe->ViewportSize().height();
    }
    // A hidden widget has no width; the ratio stays as it was.
    if (M.GlobeBreite > 0 && M.GlobeHoehe > 0)
        M.VHoeheBreite = double(M.GlobeHoehe) / M.GlobeBreite;
    else if (M.VHoeheBreite <= 0)
        M.VHoeheBreite = 1;
}

// Rebuilds the extended area from the largest one and derives the smallest scale. With Erweitern
// the area grows along one axis, around its centre, until it has the shape of the window.
// GetBitmap passes false, because the picture already has the shape of its area.
void TGlobeHandler::SetMaxVisibleArea(bool Erweitern, bool Druck)
{
    ErmittleGlobeMasse(Druck);
    TMapVisibleArea &e = M.GlobeExtVisibleArea;
    // The flag belongs to the extended area itself and is put back after the Assign.
    const bool def = e.IsDefined;
    e.Assign(M.GlobeMaxVisibleArea);
    e.IsDefined = def;
    if (Erweitern) {
        const double dLat = spanne(e.MaxLat - e.MinLat), dLong = spanne(e.MaxLong - e.MinLong);
        const double cLat = (e.MaxLat + e.MinLat) / 2, cLong = (e.MaxLong + e.MinLong) / 2;
        // The area is taller than the window, so it gains longitude. With a window of 1000 x 500
        // (ratio 0.5) and an area of 10 x 10 degrees, h is 10 / 0.5 / 2 = 10 and the longitudes
        // span 20 degrees.
        if (M.VHoeheBreite < dLat / dLong) {
            const double h = dLat / M.VHoeheBreite / 2;
            e.MinLong = cLong - h;
            e.MaxLong = cLong + h;
        } else {
            // The area is wider than the window or of the same shape, so latitude is adjusted: at
            // ratio 0.5 an area of 10 degrees latitude by 40 longitude gets h = 10, hence 20
            // degrees of latitude.
            const double h = dLong * M.VHoeheBreite / 2;
            e.MinLat = cLat - h;
            e.MaxLat = cLat + h;
        }
    }
    if (Globe)
        Globe->SetLimits(e.MinLat, e.MinLong, e.MaxLat, e.MaxLong);
    // The smallest scale is the one at which the area before widening just fits the window; the
    // centre is not needed here.
    double sf = 0, cl = 0, cb = 0;
    Area2GlobePar(M.GlobeMaxVisibleArea, sf, cl, cb);
    M.SF_Min = sf;
}

// Works out the scale and centre that show an area completely. Area is a by-value copy, so
// limiting it leaves the caller's area alone. The extended area and the sizes in M must be up to
// date before the call.
void TGlobeHandler::Area2GlobePar(TMapVisibleArea Area, double &SF, double &CLong,
                                  double &CLat) const
{
    Area.Begrenzen(M.GlobeExtVisibleArea);
    const double dLat = spanne(Area.MaxLat - Area.MinLat);
    const double dLong = spanne(Area.MaxLong - Area.MinLong);
    // The tighter axis decides, in pixels per globe unit. In a window of 1000 x 500 an area of 10
    // x 10 degrees is bound by the height: 500 / 10 = 50 pixels per degree, then divided by the
    // units of a degree.
    if (M.VHoeheBreite >= dLat / dLong)
        SF = M.GlobeBreite / dLong / kEinheitenProGrad;
    else
        SF = M.GlobeHoehe / dLat / kEinheitenProGrad;
    CLong = Area.MinLong + dLong / 2;
    CLat = Area.MinLat + dLat / 2;
}

// Puts the chosen section on the globe, or the whole extended area when none is defined. It relies
// on SetMaxVisibleArea having filled the extended area.
void TGlobeHandler::SetAktVisibleArea()
{
    ErmittleGlobeMasse(false);
    TMapVisibleArea &a = M.GlobeAktVisibleArea;
    if (a.IsDefined) {
        a.Begrenzen(M.GlobeExtVisibleArea);
    } else {
        a.Assign(M.GlobeExtVisibleArea);
        // The area now holds usable numbers but still counts as not chosen, so the next call takes
        // the extended area afresh.
        a.IsDefined = false;
    }
    double sf = 0, cl = 0, cb = 0;
    Area2GlobePar(a, sf, cl, cb);
    if (Globe) {
        Globe->SetScale(sf);
        Globe->SetCentre(PointLLFromDD(cl, cb));
    }
    // Mode 0 lets DoOnResize fit the map to the window again; mode 3 makes it keep the current
    // scale.
    ZoomMode = a.IsDefined ? 3 : 0;
}

void TGlobeHandler::SetScale()
{
    // The order matters: the next call limits its section to the extended area computed here.
    SetMaxVisibleArea(true, false);
    SetAktVisibleArea();
    // From here on DoOnResize reacts; earlier resize events find no valid areas to work with.
    Running = true;
}

void TGlobeHandler::CheckScaleFactorMin()
{
    if (!Globe)
        return;
    // std::clamp needs a lower bound that is not above the upper one. For a tiny area SF_Min can
    // exceed the largest scale, and the std::min then makes both bounds equal.
    Globe->SetScale(
        std::clamp(Globe->Scale(), std::min(M.SF_Min, kGroessterMassstab), kGroessterMassstab));
}

// --- zoom ---

void TGlobeHandler::AcAKlein()
{
    ZoomMode = 3;
    // The factor is the inverse of the one in AcAGross, so one step in and one step out cancel.
    // The same holds for the 1.1 of the two wheel commands.
    Globe->SetScale(Globe->Scale() / 1.5);
    Redraw();
}

void TGlobeHandler::AcAGross()
{
    if (Globe->Scale() > kGroessterMassstab)
        return;
    ZoomMode = 3;
    Globe->SetScale(Globe->Scale() * 1.5);
    Redraw();
}

void TGlobeHandler::AcAOriginal()
{
    ZoomMode = 3;
    SetScale();
    Redraw();
}

void TGlobeHandler::AcAGanzeSeite()
{
    Globe->ScaleAbout(1e-8, QPointF(M.GlobeBreite / 2.0, M.GlobeHoehe / 2.0));
    Redraw();
}

void TGlobeHandler::DoOnMouseWheelDown(const QPoint &MousePos)
{
    ZoomMode = 3;
    Globe->ScaleAbout(1 / 1.1, MousePos);
    Redraw();
}

void TGlobeHandler::DoOnMouseWheelUp(const QPoint &MousePos)
{
    if (Globe->Scale() > kGroessterMassstab)
        return;
    ZoomMode = 3;
    Globe->ScaleAbout(1.1, MousePos);
    Redraw();
}

void TGlobeHandler::DoOnResize()
{
    if (!Running)
        return;
    // Refreshes SF_Min for the new window size, which both the clamping and the refit below read.
    SetMaxVisibleArea(true, false);
    CheckScaleFactorMin();
    // Only a view that was never zoomed follows the window; a zoomed one keeps its scale within
    // the limits.
    if (ZoomMode == 0)
        Globe->SetScale(M.SF_Min);
    Redraw();
}

// --- tools ---

void TGlobeHandler::SetMouseState(TMouseState State)
{
    MouseState = State;
    // The kit's buttons: pan and select in msPoint, zoom in msZoom, select
    // in msDiff, none otherwise.
    Globe->MousePan = State == msPoint;
    Globe->MouseZoom = State == msZoom;
    Globe->MouseSelect = State == msPoint || State == msDiff;
}

void TGlobeHandler::GlobeMouseDown(Qt::MouseButton Button, int X, int Y)
{
    switch (MouseState) {
    case msZoom:
        // Keeps the selection across the zoom click; GlobeMouseUp selects the object again and
        // drops the reference.
        SaveSelectedObj = TGRef<IGMapPoint>(Globe->LastSelectedObject());
        break;
    case msAuswahl:
        F2FocusRect = QRect(QPoint(X, Y), QPoint(X, Y));
        F2DrawFocusRect = true;
        F2MouseCapture = true;
        break;
    case msPoly:
        if (Button == Qt::LeftButton && FPolyObject) {
            const QPointF at(X, Y);
            // A point outside the viewport is not added to the line.
            if (QRectF(QPointF(0, 0), QSizeF(Globe->ViewportSize())).contains(at)) {
                FPolyObject->GetChains()->Chain(0)->Add(Globe->DeviceToLL(at));
                FPolyObject->Invalidate();
                Redraw();
            }
        }
        break;
    default:
        break;
    }
}

void TGlobeHandler::GlobeMouseMove(int X, int Y)
{
    if (MouseState == msAuswahl && F2MouseCapture) {
        // The corner may lie left of or above the start, which leaves the rectangle with negative
        // extents. Drawing normalizes it and GlobeMouseUp sorts the edges itself.
        F2FocusRect.setBottomRight(QPoint(X, Y));
        Redraw();
    }
}

void TGlobeHandler::GlobeMouseUp(Qt::MouseButton, int X, int Y)
{
    // The zoom tool ends here, so the rectangle code below is reached only by msAuswahl with a
    // drag under way.
    if (MouseState == msZoom) {
        if (SaveSelectedObj)
            Globe->SelectObject(SaveSelectedObj.get());
        SaveSelectedObj = {};
        Redraw();
        return;
    }
    if (MouseState != msAuswahl || !F2MouseCapture)
        return;
    F2FocusRect.setBottomRight(QPoint(X, Y));
    F2MouseCapture = false;
    F2DrawFocusRect = false;
    // Left, top, right and bottom as the user dragged them.
    const int breite = std::abs(F2FocusRect.right() - F2FocusRect.left());
    const int hoehe = std::abs(F2FocusRect.bottom() - F2FocusRect.top());
    // A drag of up to 9 pixels in either direction counts as a slip and leaves the section alone;
    // 10 x 10 is the smallest that sets one.
    if (breite <= 9 || hoehe <= 9) {
        Redraw();
        return;
    }
    const QRect r = QRect(QPoint(std::min(F2FocusRect.left(), F2FocusRect.right()),
                                 std::min(F2FocusRect.top(), F2FocusRect.bottom())),
                          QPoint(std::max(F2FocusRect.left(), F2FocusRect.right()),
                                 std::max(F2FocusRect.top(), F2FocusRect.bottom())));
    const QRectF globus(QPointF(0, 0), QSizeF(Globe->ViewportSize()));
    // Both corners have to lie in the viewport. Otherwise the earlier section stays and the map is
    // merely repainted.
    if (globus.contains(QPointF(r.topLeft())) && globus.contains(QPointF(r.bottomRight()))) {
        const TGPointLL a = Globe->DeviceToLL(QPointF(r.topLeft()));
        const TGPointLL b = Globe->DeviceToLL(QPointF(r.bottomRight()));
        // Has to come before the dereference in the next line, since the dataset may have no
        // section yet.
        ActualDataset->InitAktVisibleArea();
        TMapVisibleArea &area = *ActualDataset->AktVisibleArea;
        // Device y grows downwards while latitude grows upwards, so the two corners are sorted per
        // axis instead of being taken by position.
        area.MinLat = GUToDeg(std::min(a.iLatY, b.iLatY));
        area.MaxLat = GUToDeg(std::max(a.iLatY, b.iLatY));
        area.MinLong = GUToDeg(std::min(a.iLongX, b.iLongX));
        area.MaxLong = GUToDeg(std::max(a.iLongX, b.iLongX));
        if (ActualDataset->MaxVisibleArea)
            area.Begrenzen(*ActualDataset->MaxVisibleArea);
        area.IsDefined = true;
        Geaendert = true;
    }
    RePaint();
}

// --- lines ---

void TGlobeHandler::AddPolylineStart()
{
    // A line still being drawn is stored first, because FPolyObject can hold only one.
    SavePoly();
    TGRef<TGMapPoly> poly = TGNew<TGMapPoly>();
    poly->SetClosed(false);
    poly->SetPresenterID(3);
    MainPolyLayer->AddObject(TGRef<IGMapPoint>(poly.get()));
    poly->Edit();
    FPolyObject = TGRef<IGMapPoly>(poly.get());
}

// Ends the line in progress and turns its points into a user layer of the dataset. Without a line
// it does nothing, so other commands can call it at any time.
void TGlobeHandler::SavePoly()
{
    if (!FPolyObject)
        return;
    // The local reference keeps the object alive while the member is cleared, so from here on the
    // handler no longer sees a line in progress.
    TGRef<IGMapPoly> poly = FPolyObject;
    FPolyObject = {};
    poly->Post();
    TGPointStore *chain = poly->GetChains()->Chain(0);
    // A line without points creates no layer and uses up neither a layer id nor a line number.
    if (chain->Count() >= 1) {
        auto l = std::make_unique<TMapLayer>();
        const int32_t id = GlobalMapHandler->GetNextLayerID();
        l->LayerID = uint32_t(id);
        l->Creator = mcUser;
        l->InitPolygon();
        l->Polygon->Name = QStringLiteral("Linie ")
                           + QString::number(GlobalMapHandler->GetNextPolyNr());
        for (int i = 0; i < chain->Count(); ++i) {
            // The chain holds globe units, the layer degrees, with longitude first.
            const TGPointLL p = chain->GetLL(i);
            l->Polygon->Add(GUToDeg(p.iLongX), GUToDeg(p.iLatY));
        }
        // The object on the globe carries "id,name", for example "12,Linie 3", which ties it to
        // the layer. This must happen before l is moved away, as the name is read from it.
        poly->SetObjectDataCSL(
            (QString::number(id) + QLatin1Char(',') + l->Polygon->Name).toUtf8());
        // The save list takes ownership of the layer; AllLayers and the dataset's SubLayers get
        // just the id. AcKLoeschen takes the id out of SubLayers again.
        GlobalMapHandler->MapLayerSaveList.nhtSetNode(id, std::move(l));
        GlobalMapHandler->AllLayers.Add(id);
        if (!ActualDataset->SubLayers)
            ActualDataset->SubLayers = std::make_unique<TMapLayerRefList>();
        ActualDataset->SubLayers->Add(id);
    }
    RePaint();
}

bool TGlobeHandler::PolyLoeschbar() const
{
    return FPolyObject && FPolyObject->GetChains()->Chain(0)->Count() > 0;
}

// --- distance measurement ---

void TGlobeHandler::EntfernungsmessungStart()
{
    // Both ends start at the selected place. If A is selected, the next click on B measures B to
    // A, and one on C then measures C to B.
    AktuellerEntfernungOrt.LayerID = SelectedId();
    VorigerEntfernungOrt.LayerID = SelectedId();
    Redraw();
}

void TGlobeHandler::EntfernungsmessungNaechster()
{
    const int32_t id = SelectedId();
    // Without a selected object the measurement stays as it was.
    if (id < 0)
        return;
    // The current place moves back before the new one is stored; the other way round both ends
    // would be the same place.
    VorigerEntfernungOrt = AktuellerEntfernungOrt;
    AktuellerEntfernungOrt.LayerID = id;
    QString tAkt, tVor;
    TGPointLL pAkt, pVor;
    HoleTownData(AktuellerEntfernungOrt.LayerID, AktuellerEntfernungOrt.CLat,
                 AktuellerEntfernungOrt.CLong, tAkt, pAkt);
    HoleTownData(VorigerEntfernungOrt.LayerID, VorigerEntfernungOrt.CLat,
                 VorigerEntfernungOrt.CLong, tVor, pVor);
    // The distance comes in whole globe units and is converted to kilometres for the text.
    const double km = GUToUnits(double(MapEntfernungGU(pAkt, pVor)), guKilometer);
    const QString akt = MapOrtText(tAkt, AktuellerEntfernungOrt.CLong, AktuellerEntfernungOrt.CLat);
    // If the measurement began with nothing selected, the first click has no predecessor, and the
    // text names only the place, without a distance.
    if (VorigerEntfernungOrt.LayerID > 0)
        Entfernungsmessung = MapEntfernungText(km) + QLatin1Char(' ') + akt + QStringLiteral(" zu ")
                             + MapOrtText(tVor, VorigerEntfernungOrt.CLong,
                                          VorigerEntfernungOrt.CLat);
    else
        Entfernungsmessung = akt;
    RePaint();
}

// The object itself is not used, as the measurement reads SelectedId. The selection must therefore
// be updated before this call, in the order TGlobeView::Klick keeps.
void TGlobeHandler::DoOnGlobeObjectClick(IGMapPoint *)
{
    if (MouseState == msDiff)
        EntfernungsmessungNaechster();
}

// --- drawing on every render ---

void TGlobeHandler::DoOnRender(QPainter &Painter, bool LatLonLabels)
{
    if (MouseState == msDiff) {
        Globe->Renderer().Pen = TGPen{clRed, gpsSolid, 2, guPixel};
        // Ids that are not positive mean that an end is missing. The coordinates and the title are
        // fetched only because HoleTownData returns them along with the points.
        if (AktuellerEntfernungOrt.LayerID > 0 && VorigerEntfernungOrt.LayerID > 0) {
            double la, lo;
            QString t;
            TGPointLL a, b;
            HoleTownData(AktuellerEntfernungOrt.LayerID, la, lo, t, a);
            HoleTownData(VorigerEntfernungOrt.LayerID, la, lo, t, b);
            Globe->DrawGreatCircle(a, b);
        }
    }
    if (LatLonLabels)
        RenderLatLonLabels(Painter);
    if (MouseState == msAuswahl) {
        if (M.GlobeAktVisibleArea.IsDefined) {
            const TMapVisibleArea &a = M.GlobeAktVisibleArea;
            const QPointF p1 = Globe->LLToDeviceF(PointLLFromDD(a.MinLong, a.MinLat));
            // The two points are the lower left and upper right corners, so the rectangle has to
            // be normalized before it is drawn.
            const QPointF p2 = Globe->LLToDeviceF(PointLLFromDD(a.MaxLong, a.MaxLat));
            Painter.save();
            Painter.setPen(QPen(ToQColor(Globe->Renderer().Brush.Color), 1));
            Painter.setBrush(Qt::NoBrush);
            Painter.drawRect(QRectF(p1, p2).normalized());
            Painter.restore();
        }
        if (F2DrawFocusRect) {
            Painter.save();
            Painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            Painter.setBrush(Qt::NoBrush);
            Painter.drawRect(F2FocusRect.normalized());
            Painter.restore();
        }
    }
}

// Labels whole degrees along the four edges by testing each pixel column and row. Longitudes are
// read along the top edge and latitudes along the left one, and each value is also written at the
// opposite edge.
void TGlobeHandler::RenderLatLonLabels(QPainter &Painter)
{
    const int w = Globe->ViewportSize().width(), h = Globe->ViewportSize().height();
    if (w <= 0 || h <= 0)
        return;
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(10);
    Painter.save();
    Painter.setFont(font);
    const QFontMetrics fm(font);
    // Globe units covered by one pixel; the lower bound avoids a division by zero.
    const double proPixel = 1.0 / std::max(Globe->Scale(), 1e-12);
    auto label = [&](const QPoint &at, const QString &text, int ausrichtung) {
        // One pixel more on the left and right keeps the digits off the edge of the white box.
        QRect r = fm.boundingRect(text).adjusted(-1, 0, 1, 0);
        // Bottom, top, right and left of the point as the title alignments.
        switch (ausrichtung) {
        case 8:
            r.moveTopLeft(QPoint(at.x() - r.width() / 2, at.y()));
            break;
        case 5:
            // The caller passes h - 25, so in a viewport 400 pixels high the box ends at 375 + 20
            // = 395.
            r.moveBottomLeft(QPoint(at.x() - r.width() / 2, at.y() + 20));
            break;
        case 3:
            r.moveTopLeft(QPoint(at.x(), at.y() - r.height() / 2));
            break;
        default:
            r.moveTopLeft(QPoint(at.x(), at.y() - r.height() / 2));
            break;
        }
        Painter.fillRect(r, Qt::white);
        Painter.setPen(ToQColor(Globe->SurfaceColor));
        Painter.drawText(r, Qt::AlignCenter, text);
    };
    auto ganz = [&](int32_t units, QString &text, bool laenge) {
        // A column or row counts when less than one pixel's worth of units lies between it and the
        // degree line towards zero. At 1000 units per pixel a remainder of 999 is labelled and one
        // of 1000 is not. The fabs makes western and southern values, whose remainder is negative,
        // behave alike.
        if (std::fabs(std::fmod(double(units), kEinheitenProGrad)) >= proPixel)
            return false;
        text = MapGradText(units, laenge);
        return true;
    };
    QString t;
    for (int x = 0; x < w; ++x) {
        const TGPointLL top = Globe->DeviceToLL(QPointF(x, 0));
        if (ganz(top.iLongX, t, true)) {
            label(QPoint(x, 2), t, 8);
            label(QPoint(x, h - 25), t, 5);
        }
    }
    for (int y = 0; y < h; ++y) {
        const TGPointLL left = Globe->DeviceToLL(QPointF(0, y));
        if (ganz(left.iLatY, t, false)) {
            label(QPoint(2, y), t, 3);
            label(QPoint(w - 27, y), t, 2);
        }
    }
    Painter.restore();
}

QString MapGradText(int32_t Einheiten, bool Laenge)
{
    // Rounds the magnitude, so a position a fraction of a pixel past the line still shows the
    // whole degree; the sign is added as a letter.
    const long grad = std::lround(std::fabs(Einheiten / kEinheitenProGrad));
    // A value just below zero rounds to 0 and gets the positive suffix, so both sides of the zero
    // line read "0°O" or "0°N".
    const bool negativ = Einheiten < 0 && grad != 0;
    return QString::number(grad)
           + (Laenge ? (negativ ? QStringLiteral("W") : QStringLiteral("°O"))
                     : (negativ ? QStringLiteral("S") : QStringLiteral("°N")));
}

// --- picture export ---

QImage TGlobeHandler::GetBitmap()
{
    // Exports the chosen section if there is one, otherwise the whole area. It is a copy, so
    // normalizing it does not touch M.
    TMapVisibleArea area = M.GlobeAktVisibleArea.IsDefined ? M.GlobeAktVisibleArea
                                                           : M.GlobeMaxVisibleArea;
    area.NormiereArea();
    const double h = std::fabs(area.MaxLat - area.MinLat);
    const double w = spanne(area.MaxLong - area.MinLong);
    const TMapVisibleArea gespeichert = M.GlobeMaxVisibleArea;
    // The export area takes the place of the largest area for the duration of the rendering, since
    // SetMaxVisibleArea derives the limits from it.
    M.GlobeMaxVisibleArea.Assign(area);
    int32_t breite = GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiKarteExportBreite) : 0;
    // Without settings, or with a width of zero or less, the picture is 1024 pixels wide;
    // PixelMaxBreite is the upper bound.
    if (breite <= 0)
        breite = 1024;
    breite = std::min(breite, PixelMaxBreite);
    // The height follows the shape of the area: 8 degrees of longitude by 6 of latitude at width
    // 1024 gives 1024 * 6 / 8 = 768. A flat area still gets one row.
    const int32_t hoehe = std::max<int32_t>(1, GRound32(breite * h / w));
    const int32_t altB = M.GlobeBreite, altH = M.GlobeHoehe;
    const QSize altViewport = Globe->ViewportSize();
    QImage bild;
    try {
        M.GlobeBreite = breite;
        M.GlobeHoehe = hoehe;
        // Druck keeps the picture size just stored in M from being replaced by that of the window.
        SetMaxVisibleArea(false, true);
        double sf = 0, cl = 0, cb = 0;
        Area2GlobePar(M.GlobeMaxVisibleArea, sf, cl, cb);
        Globe->SetViewportSize(QSize(breite, hoehe));
        Globe->SetScale(sf);
        Globe->SetCentre(PointLLFromDD(cl, cb));
        bild = Globe->RenderToImage(QSize(breite, hoehe));
    } catch (const std::exception &e) {
        LogText(QStringLiteral("#Karte: ") + QString::fromUtf8(e.what()));
        // A failed rendering yields a null image, and the code below still restores the window.
        bild = QImage();
    }
    M.GlobeMaxVisibleArea.Assign(gespeichert);
    // Back to the window, also after an error.
    Globe->SetViewportSize(altViewport);
    // Area, viewport and sizes must be back before AcAOriginal, which computes the scale from
    // them. The window then shows its original view, not the zoom it had before the export.
    M.GlobeBreite = altB;
    M.GlobeHoehe = altH;
    AcAOriginal();
    return bild;
}

// --- element commands ---

bool TGlobeHandler::EtwasLoeschbar() const
{
    if (MouseState == msAuswahl)
        return ActualDataset->AktVisibleArea && ActualDataset->AktVisibleArea->IsDefined;
    if (MouseState == msPoly)
        return PolyLoeschbar();
    return SelectLayer && SelectLayer->Polygon;
}

void TGlobeHandler::AcKLoeschen()
{
    // The section tool clears only the section and leaves the elements untouched.
    if (MouseState == msAuswahl) {
        TMapLayer::ClearArea(ActualDataset->AktVisibleArea.get());
        RePaint();
        return;
    }
    // While a line is being drawn, each call takes back its last point. The selected elements are
    // not reached, even when the line is already empty.
    if (FPolyObject) {
        TGPointStore *chain = FPolyObject->GetChains()->Chain(0);
        if (chain->Count() > 0)
            chain->Delete(chain->Count() - 1);
        FPolyObject->Invalidate();
        Redraw();
        return;
    }
    // The selected objects, the last selected first.
    std::vector<int32_t> ids;
    // The globe may still remember an object that has since been deselected, hence the second
    // test.
    if (IGMapPoint *last = Globe->LastSelectedObject(); last && last->GetSelected())
        ids.push_back(IdFromMapPoint(last));
    // The ids are gathered before anything is deleted. The find skips the last selected object,
    // which turns up here a second time.
    for (TGGlobeLayer *l : {MainPolyLayer, MainPlaceLayer})
        for (int i = l->ObjectCount() - 1; i >= 0; --i)
            if (l->Object(i)->GetSelected()) {
                const int32_t id = IdFromMapPoint(l->Object(i));
                if (std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
            }
    for (int32_t id : ids)
        if (const TMapLayer *l = layer(id); l && l->Creator == mcUser) {
            // The dataset's reference goes first, then the layer itself. Layers of other creators
            // are skipped even when selected.
            if (ActualDataset->SubLayers)
                ActualDataset->SubLayers->Remove(id);
            GlobalMapHandler->Delete(id);
        }
    // The pointer may refer to a layer just deleted.
    SelectLayer = nullptr;
    RePaint();
}

void TGlobeHandler::elementDialog(TMapAttributes &Attr, const QString &Name, bool &Ok)
{
    Attr.AktualTemplate = -1;
    Attr.Name = Name;
    // Without an installed dialog the result is false, as on a cancel. The callback repaints the
    // map while the dialog is still open.
    Ok = ElementDialog && ElementDialog(Owner, Attr, [this] { GlobeHandlerOnChange(); });
    if (Ok)
        Geaendert = true;
}

// Edits the look of the selected element in one of three ways: an existing modification of the
// dataset is reused, a publisher's element gets a new modification so that its layer stays
// unchanged, and other elements are edited in their own attributes.
void TGlobeHandler::AcKAttribute()
{
    const int32_t id = SelectedId();
    TMapLayer *l = id == INT32_MIN ? nullptr : layer(id);
    if (!l)
        return;
    try {
        const QString ortName = l->Town
                                    ? QStringLiteral("Ort '") + l->Town->Text() + QLatin1Char('\'')
                                : l->Polygon ? l->Polygon->Name
                                             : QString();
        if (!ActualDataset->SubLayersAttributeModifikations)
            ActualDataset->SubLayersAttributeModifikations = std::make_unique<TMapAttributesList>();
        TMapAttributesList &mods = *ActualDataset->SubLayersAttributeModifikations;
        int idx = -1;
        bool ok = false;
        if (mods.FindID(id, idx)) {
            elementDialog(*mods.Get(idx), ortName, ok);
            RePaint();
        } else if (l->Creator == mcPublisher) {
            auto mod = std::make_unique<TMapAttributes>(
                *GlobalMapHandler->AttributesTemplates.Get(mtStandard));
            mod->LayerID = id;
            mod->ParentTemplate = -1;
            // The copied template values serve as a starting point; with an empty Apply set none
            // of them is marked as set for this element.
            mod->CreateSingle().Apply = TMapApplySet{};
            TMapAttributes *m = mods.Add(std::move(mod));
            // Restores the id order after the append. The pointer from Add is used afterwards, so
            // sorting must not move the attribute objects themselves.
            mods.SortId();
            elementDialog(*m, ortName, ok);
            RePaint();
        } else {
            // A line edited for the first time starts from the normal line template as its parent,
            // again with nothing marked as set.
            if (l->Polygon && !l->Attributes) {
                l->Attributes = std::make_unique<TMapAttributes>(
                    *GlobalMapHandler->AttributesTemplates.Get(mtLinieNormal));
                l->Attributes->ParentTemplate = mtLinieNormal;
                l->Attributes->CreateSingle().Apply = TMapApplySet{};
            }
            // Covers elements that still have no attributes; the dialog call below dereferences
            // them.
            l->InitAttributes();
            elementDialog(*l->Attributes, ortName, ok);
            if (ok) {
                if (l->Polygon) {
                    // After OK the line takes the title set in the dialog if that one is applied,
                    // otherwise the name of the attribute set, which elementDialog filled with the
                    // line's old name.
                    const TMapAttributesPrim &a = l->Attributes->CreateSingle();
                    l->Polygon->Name = a.Apply.Has(maOtherTitle) ? a.Title.OtherTitle
                                                                 : l->Attributes->Name;
                }
                RePaint();
            }
        }
    } catch (const std::exception &e) {
        // The command ends; the step log keeps why.
        LogText(QStringLiteral("#Karte: ") + QString::fromUtf8(e.what()));
    }
}

// Assigns one of ten templates to the selected element without a dialog. Only the parent changes;
// in an existing set the values marked as set stay in place.
void TGlobeHandler::AcKAAttributVorlageX(int Nr)
{
    const int32_t id = SelectedId();
    TMapLayer *l = id == INT32_MIN ? nullptr : layer(id);
    if (!l || Nr < 1 || Nr > 10)
        return;
    try {
        if (!ActualDataset->SubLayersAttributeModifikations)
            ActualDataset->SubLayersAttributeModifikations = std::make_unique<TMapAttributesList>();
        TMapAttributesList &mods = *ActualDataset->SubLayersAttributeModifikations;
        int idx = -1;
        if (mods.FindID(id, idx)) {
            // The commands count from 1 and the templates from 0, so Nr 1 selects template 0 and
            // Nr 10 template 9.
            mods.Get(idx)->ParentTemplate = Nr - 1;
        } else if (l->Creator == mcPublisher) {
            auto mod = std::make_unique<TMapAttributes>();
            mod->LayerID = id;
            mod->ParentTemplate = Nr - 1;
            mod->CreateSingle();
            mods.Add(std::move(mod));
            mods.SortId();
        } else if (l->Polygon) {
            // Creates the attribute set if the line has none, as the next lines write to it.
            l->InitAttributes();
            l->Attributes->Name = l->Polygon->Name;
            l->Attributes->ParentTemplate = Nr - 1;
            l->Polygon->Name = l->Attributes->Name;
        } else if (l->Attributes) {
            l->Attributes->ParentTemplate = Nr - 1;
        } else {
            // An element without a line or attributes takes no template, and the dataset is not
            // marked as changed.
            return;
        }
        Geaendert = true;
        RePaint();
    } catch (const std::exception &e) {
        LogText(QStringLiteral("#Karte: ") + QString::fromUtf8(e.what()));
    }
}

void TGlobeHandler::AcKUnsichtbareZeigen()
{
    // A line in progress is stored as a layer before the display is switched and repainted.
    SavePoly();
    UnsichtbareZeigen = !UnsichtbareZeigen;
    RePaint();
}
