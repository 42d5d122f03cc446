/*
 * Describes how map objects look, stores those descriptions as XML and sets up the globe's
 * renderer from them. Pens, brushes and fonts write attributes into an element the caller hands
 * over; a presenter gives them child elements. Assign and Clone copy through the same SaveToXML
 * and LoadFromXML pair, so a new field must go into both or it is lost in copies. When drawing,
 * BeginLayerRender comes first and stores the layer's opacity, then RenderObject fills the shared
 * renderer and calls the globe. TGPresenterStore owns presenters by id; PresenterFromXML builds
 * one from a stored class name.
 */
#include "maps/front/presenter_kit.h"

#include "maps/geo/map_objects.h"
#include "maps/geo/xml_document.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct PresenterColorName {
    TGColor color;
    const char *name;
};

// Red sits in the lowest byte, so 0x000080 is the dark red clMaroon and 0x800000 the dark blue
// clNavy. The names are what ColorToText stores, so renaming one makes texts already stored under
// it fall back to the default.
constexpr std::array<PresenterColorName, 16> kPresenterColorNames{{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
}};

// A unit attribute; a missing or unknown unit gives `def`.
TGUnitTypes unitAttribute(TGXML_Element *element, const QByteArray &tag, TGUnitTypes def)
{
    if (!element->HasAttribute(tag))
        return def;
    // An EGException ends here, so a bad unit costs one field and not the whole load.
    try {
        return StrToUnits(element->Attribute(tag));
    } catch (const EGException &) {
        return def;
    }
}

} // namespace

QByteArray ColorToText(TGColor color)
{
    for (const PresenterColorName &c : kPresenterColorNames)
        if (c.color == color)
            return c.name;
    // Eight upper-case hex digits: 0x123456 gives "$00123456", which TextToColor reads back to the
    // same value.
    return '$' + QByteArray::number(color, 16).toUpper().rightJustified(8, '0');
}

TGColor TextToColor(const QByteArray &text, TGColor def)
{
    const QByteArray t = GTrim(text);
    for (const PresenterColorName &c : kPresenterColorNames)
        if (GSameText(t, c.name))
            return c.color;
    // "$0000FF" and "255" both give 255, which is red. "0xFF" and an empty text fail the parse and
    // give `def`.
    bool ok = false;
    const uint32_t v = t.startsWith('$') ? t.mid(1).toUInt(&ok, 16) : t.toUInt(&ok, 10);
    return ok ? v : def;
}

void TGPen::SaveToXML(TGXML_Element *element) const
{
    // A fresh pen supplies the defaults passed along with the values. LoadFromXML starts from the
    // same initializers, so writing and reading agree on them.
    const TGPen d;
    element->AddAttribute("Color", ColorToText(Color), false, ColorToText(d.Color));
    element->AddIntAttribute("Style", Style, d.Style);
    element->AddIntAttribute("Width", Width, d.Width);
    element->AddAttribute("Unit", UnitsToStr(Unit), false, UnitsToStr(d.Unit));
}

void TGPen::LoadFromXML(TGXML_Element *element)
{
    *this = TGPen{};
    // The pen is already reset here, so a null element means the default pen, not the former one.
    if (!element)
        return;
    Color = TextToColor(element->Attribute("Color"), Color);
    // Clamped before the cast, which would otherwise wrap: 260 would become 4, while -1 now gives
    // gpsSolid and 9 gives gpsClear.
    Style = static_cast<TGPenStyle>(
        std::clamp<int32_t>(element->IntAttribute("Style", Style), gpsSolid, gpsClear));
    Width = element->IntAttribute("Width", Width);
    Unit = unitAttribute(element, "Unit", Unit);
}

void TGBrush::SaveToXML(TGXML_Element *element) const
{
    const TGBrush d;
    element->AddAttribute("Color", ColorToText(Color), false, ColorToText(d.Color));
    element->AddIntAttribute("Style", Style, d.Style);
}

void TGBrush::LoadFromXML(TGXML_Element *element)
{
    *this = TGBrush{};
    if (!element)
        return;
    Color = TextToColor(element->Attribute("Color"), Color);
    Style = static_cast<TGBrushStyle>(
        std::clamp<int32_t>(element->IntAttribute("Style", Style), gbsSolid, gbsHatch));
}

void TGFont::SaveToXML(TGXML_Element *element) const
{
    const TGFont d;
    element->AddAttribute("Name", Name.toUtf8());
    element->AddIntAttribute("Size", Size, d.Size);
    element->AddAttribute("Unit", UnitsToStr(SizeUnit), false, UnitsToStr(d.SizeUnit));
    element->AddAttribute("Color", ColorToText(Color), false, ColorToText(d.Color));
    element->AddAttribute("BkColor", ColorToText(BackColor), false, ColorToText(d.BackColor));
    element->AddIntAttribute("Angle", Angle, d.Angle);
    element->AddIntAttribute("Style", Style, d.Style);
}

void TGFont::LoadFromXML(TGXML_Element *element)
{
    *this = TGFont{};
    if (!element)
        return;
    Name = QString::fromUtf8(element->Attribute("Name"));
    Size = element->IntAttribute("Size", Size);
    SizeUnit = unitAttribute(element, "Unit", SizeUnit);
    Color = TextToColor(element->Attribute("Color"), Color);
    BackColor = TextToColor(element->Attribute("BkColor"), BackColor);
    Angle = element->IntAttribute("Angle", Angle);
    // A set of bits is masked, not clamped: 0x41 keeps just bold (0x01), where clamping to 0x3F
    // would switch on all six styles.
    Style = static_cast<uint8_t>(element->IntAttribute("Style", Style) & 0x3F);
}

// --- TGPresenter ---

void TGPresenter::Assign(const TGRoot *Source)
{
    // A source that is no presenter has no XML form to copy from here and is left to the base
    // class.
    auto *src = dynamic_cast<const TGPresenter *>(Source);
    if (!src) {
        TGENVPersistent::Assign(Source);
        return;
    }
    // The scratch element carries whatever the source's class writes. When the classes differ,
    // fields the source did not write are read as missing, so a derived class that wants to keep
    // its own must restore them after this call. PresenterID and Name are copied, the parent globe
    // is not.
    TGXML_Element el("Presenter");
    const_cast<TGPresenter *>(src)->SaveToXML(&el);
    LoadFromXML(&el);
}

bool TGPresenter::Equals(const TGPresenter *aPresenter) const
{
    // PresenterID and Name are left out, so two presenters that draw alike under different ids
    // count as equal. The class name is compared so that a base class check cannot match a
    // presenter of another class.
    return aPresenter && aPresenter->ClassName() == ClassName()
           && aPresenter->AlphaBlend == AlphaBlend && aPresenter->Hidden == Hidden
           && aPresenter->TitleFont == TitleFont && aPresenter->TitleColumn == TitleColumn
           && aPresenter->TitleAlignment == TitleAlignment && aPresenter->TitleOffset == TitleOffset
           && aPresenter->TitleOffsetUnit == TitleOffsetUnit;
}

std::unique_ptr<TGPresenter> TGPresenter::Clone() const
{
    // The copy is created through the runtime class, so it has the derived type. The result is
    // empty when there is no class or it creates no presenter.
    TGRootClass cls = ClassType();
    if (!cls)
        return {};
    std::unique_ptr<TGPresenter> copy(dynamic_cast<TGPresenter *>(cls->Create()));
    if (copy) {
        // The globe is not part of the XML and has to be handed over separately. The copy keeps
        // the PresenterID, so adding it to the store that holds the original replaces and frees
        // the original unless the id is changed first.
        copy->SetParentGlobe(FParentGlobe);
        copy->Assign(this);
    }
    return copy;
}

// Kept for the objects that follow, until the next layer begins; adjustedAlpha combines it with
// the presenter's own opacity.
void TGPresenter::BeginLayerRender(TGLayerRenderInfo &layer) { FLayerAlpha = layer.AdjustedAlpha; }

void TGPresenter::EndLayerPrepare(TGLayerRenderInfo &) {}

void TGPresenter::RenderLegend(TGCanvas &, const QRect &) {}

bool TGPresenter::LLInObject(const TGPointLL &point, IGMapPoint *mapObj, int32_t iTolerance)
{
    return mapObj && mapObj->LLInObject(point, iTolerance);
}

void TGPresenter::SaveToXML(TGXML_Element *Element)
{
    // PresenterFromXML picks the class to create by this attribute; LoadFromXML does not look at
    // it.
    Element->AddAttribute("Class", ClassName().toLatin1());
    Element->AddAttribute("Name", Name.toUtf8());
    Element->AddIntAttribute("PresenterID", PresenterID, 0);
    Element->AddIntAttribute("Alpha", AlphaBlend, 255);
    Element->AddBoolAttribute("Hidden", Hidden, false);
    Element->AddIntAttribute("TitleColumn", TitleColumn, 1);
    Element->AddIntAttribute("TitleAlignment", TitleAlignment, 1);
    Element->AddIntAttribute("TitleOffset", TitleOffset, 0);
    Element->AddAttribute("TitleOffsetUnit", UnitsToStr(TitleOffsetUnit), false,
                          UnitsToStr(guPixel));
    // The child is written just for a changed font. Loading the font from a null element resets it
    // to the defaults, so nothing is lost.
    if (TitleFont != TGFont{})
        TitleFont.SaveToXML(Element->AddElement("TitleFont"));
}

void TGPresenter::LoadFromXML(TGXML_Element *Element)
{
    // Null leaves the presenter as it was, unlike pens, brushes and fonts, which reset themselves.
    if (!Element)
        return;
    Name = QString::fromUtf8(Element->Attribute("Name"));
    PresenterID = Element->IntAttribute("PresenterID", 0);
    // Clamped while still 32 bits wide: 300 becomes 255, where a bare cast would give 44.
    AlphaBlend = static_cast<uint8_t>(std::clamp(Element->IntAttribute("Alpha", 255), 0, 255));
    Hidden = Element->BoolAttribute("Hidden", false);
    TitleColumn = std::clamp(Element->IntAttribute("TitleColumn", 1), 0, 255);
    TitleAlignment = static_cast<uint8_t>(
        std::clamp(Element->IntAttribute("TitleAlignment", 1), 0, 9));
    TitleOffset = Element->IntAttribute("TitleOffset", 0);
    TitleOffsetUnit = unitAttribute(Element, "TitleOffsetUnit", guPixel);
    TitleFont.LoadFromXML(Element->Element("TitleFont"));
}

// --- TGPointPresenter ---

TGPointPresenter::TGPointPresenter(TGPresenterGlobe *parentGlobe) : TGPresenter(parentGlobe)
{
    Name = QStringLiteral("PointPresenter");
}

bool TGPointPresenter::Equals(const TGPresenter *aPresenter) const
{
    auto *other = dynamic_cast<const TGPointPresenter *>(aPresenter);
    return other && TGPresenter::Equals(aPresenter) && other->PointType == PointType
           && other->PointSize == PointSize && other->PointUnit == PointUnit
           && other->PointPen == PointPen && other->PointBrush == PointBrush;
}

void TGPointPresenter::RenderObject(IGMapPoint *mapObj, TGRenderState)
{
    if (!mapObj || !FParentGlobe || PointType == 0)
        return;
    TGRenderer &r = FParentGlobe->Renderer();
    // A selected object takes the renderer's selection pen and brush in place of the presenter's.
    // The renderer is shared, so these are set again for each object.
    const bool selected = mapObj->GetSelected();
    r.AlphaBlend = adjustedAlpha();
    r.Pen = selected ? r.SelectionPen : PointPen;
    r.Brush = selected ? r.SelectionBrush : PointBrush;
    // The pen only carries a length: PenWidthToPixels converts a pen's width, so the symbol's size
    // and unit travel in one. The lower bound of 1 keeps the symbol from vanishing when the size
    // comes out as 0 pixels.
    const TGPen size{clBlack, gpsSolid, PointSize, PointUnit};
    FParentGlobe->RenderPointSymbol(mapObj->GetCentroid(), PointType,
                                    std::max(1, FParentGlobe->PenWidthToPixels(size)));
}

void TGPointPresenter::SaveToXML(TGXML_Element *Element)
{
    TGPresenter::SaveToXML(Element);
    Element->AddIntAttribute("PointType", PointType, 4);
    Element->AddIntAttribute("PointSize", PointSize, 6);
    Element->AddAttribute("PointUnit", UnitsToStr(PointUnit), false, UnitsToStr(guPixel));
    PointPen.SaveToXML(Element->AddElement("PointPen"));
    PointBrush.SaveToXML(Element->AddElement("PointBrush"));
}

void TGPointPresenter::LoadFromXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGPresenter::LoadFromXML(Element);
    PointType = static_cast<uint8_t>(std::clamp(Element->IntAttribute("PointType", 4), 0, 10));
    PointSize = Element->IntAttribute("PointSize", 6);
    PointUnit = unitAttribute(Element, "PointUnit", guPixel);
    PointPen.LoadFromXML(Element->Element("PointPen"));
    PointBrush.LoadFromXML(Element->Element("PointBrush"));
}

uint8_t TGPresenter::adjustedAlpha() const
{
    // Adding 127 rounds the division to the nearest value: 128 and 128 give 16511 / 255 = 64, and
    // 255 with 255 stays 255. The product is computed as int, so it does not overflow the 8-bit
    // operands.
    return static_cast<uint8_t>((AlphaBlend * FLayerAlpha + 127) / 255);
}

// --- TGPolyPresenter ---

TGPolyPresenter::TGPolyPresenter(TGPresenterGlobe *parentGlobe) : TGPresenter(parentGlobe)
{
    Name = QStringLiteral("PolyPresenter");
}

bool TGPolyPresenter::Equals(const TGPresenter *aPresenter) const
{
    auto *other = dynamic_cast<const TGPolyPresenter *>(aPresenter);
    return other && TGPresenter::Equals(aPresenter) && other->PolyPen == PolyPen
           && other->PolyBrush == PolyBrush && other->RenderMode == RenderMode;
}

bool TGPolyPresenter::closedFor(IGMapPoint *mapObj) const
{
    // prmClosed and prmOpen overrule the object. Only prmAsObject asks it, and then anything but a
    // map poly counts as open.
    if (RenderMode != prmAsObject)
        return RenderMode == prmClosed;
    auto *poly = dynamic_cast<IGMapPoly *>(mapObj);
    return poly && poly->GetClosed();
}

void TGPolyPresenter::prepareRenderer(IGMapPoint *mapObj, bool closed)
{
    TGRenderer &r = FParentGlobe->Renderer();
    const bool selected = mapObj->GetSelected();
    r.AlphaBlend = adjustedAlpha();
    r.Pen = selected ? r.SelectionPen : PolyPen;
    // An open object leaves the previous brush in the renderer; preparePoly clears rsFill for it,
    // so that brush is not asked for.
    if (closed)
        r.Brush = selected ? r.SelectionBrush : PolyBrush;
}

TGChainStore *TGPolyPresenter::preparePoly(IGMapPoint *mapObj, TGRenderState &State, bool &closed)
{
    auto *poly = dynamic_cast<IGMapPoly *>(mapObj);
    // On this way out State, closed and the renderer are untouched, so callers must stop at a null
    // result.
    if (!poly || !FParentGlobe)
        return nullptr;
    closed = closedFor(mapObj);
    // The caller's fill bit is replaced, not merged: closing alone decides it, and other bits pass
    // through.
    State = closed ? (State | rsFill) : (State & ~rsFill);
    prepareRenderer(mapObj, closed);
    return poly->GetChains();
}

void TGPolyPresenter::RenderObject(IGMapPoint *mapObj, TGRenderState State)
{
    bool closed = false;
    if (TGChainStore *chains = preparePoly(mapObj, State, closed))
        FParentGlobe->RenderChainStore(chains, State);
}

void TGPolyPresenter::RenderLegend(TGCanvas &Canvas, const QRect &rect)
{
    Canvas.Save();
    // Without a globe there is no scale, so the pen's raw width is taken as pixels, again at least
    // 1.
    Canvas.SetPen(PolyPen, std::max(1, FParentGlobe ? FParentGlobe->PenWidthToPixels(PolyPen)
                                                    : PolyPen.Width));
    Canvas.SetBrush(PolyBrush);
    Canvas.DrawRect(rect);
    Canvas.Restore();
}

void TGPolyPresenter::SaveToXML(TGXML_Element *Element)
{
    TGPresenter::SaveToXML(Element);
    Element->AddIntAttribute("RenderMode", RenderMode, prmAsObject);
    PolyPen.SaveToXML(Element->AddElement("PolyPen"));
    PolyBrush.SaveToXML(Element->AddElement("PolyBrush"));
}

void TGPolyPresenter::LoadFromXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGPresenter::LoadFromXML(Element);
    RenderMode = static_cast<TGPolyRenderMode>(
        std::clamp(Element->IntAttribute("RenderMode", prmAsObject), 0, 2));
    PolyPen.LoadFromXML(Element->Element("PolyPen"));
    PolyBrush.LoadFromXML(Element->Element("PolyBrush"));
}

// --- TGPresenterStore ---

TGPresenter *TGPresenterStore::Add(std::unique_ptr<TGPresenter> presenter)
{
    if (!presenter)
        return nullptr;
    // Ids must be distinct before adding: two presenters left at the initial id 0 would replace
    // each other. Replacing frees the old one, so pointers to it dangle, and the new one goes to
    // the end, which shifts the indices used by At.
    Remove(presenter->PresenterID);
    FItems.push_back(std::move(presenter));
    return FItems.back().get();
}

TGPresenter *TGPresenterStore::ByID(int32_t id) const
{
    for (const auto &p : FItems)
        if (p->PresenterID == id)
            return p.get();
    return nullptr;
}

bool TGPresenterStore::Remove(int32_t id)
{
    auto it = std::find_if(FItems.begin(), FItems.end(),
                           [id](const auto &p) { return p->PresenterID == id; });
    if (it == FItems.end())
        return false;
    FItems.erase(it);
    return true;
}

std::unique_ptr<TGPresenter> PresenterFromXML(TGXML_Element *Element)
{
    if (!Element)
        return {};
    std::unique_ptr<TGRoot> made(
        CreateMapClassInstance(QString::fromLatin1(Element->Attribute("Class"))));
    // `made` keeps ownership until the cast has succeeded, so an instance of a registered class
    // that is no presenter is freed on the early return.
    auto *presenter = dynamic_cast<TGPresenter *>(made.get());
    if (!presenter)
        return {};
    made.release();
    presenter->LoadFromXML(Element);
    return std::unique_ptr<TGPresenter>(presenter);
}
