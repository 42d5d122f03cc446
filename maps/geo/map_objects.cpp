/*
 * Holds the state of places, lines and areas, moves it between records, XML and other objects, and
 * answers drawing and hit tests from it. Object data, chains, centroid and bounding box are worked
 * out when first asked for; Invalidate drops the centroid and box so that the next getter computes
 * them again. Post writes a modified object through its data link and ends the edit at the object
 * source. Whatever is still unread in an old link has to be fetched before a new link replaces it.
 */
#include "maps/geo/map_objects.h"

#include "maps/geo/geo_stream.h"
#include "maps/geo/xml_document.h"

#include <cmath>

// --- kit defaults ---

TGRef<IGMapPoint> TGObjectSource::ByPrimaryKey(TGPrimaryKey) { return {}; }

TGRef<IGMapPoint> TGObjectIterator::First()
{
    FIndex = 0;
    return Next();
}

// Steps past keys for which the source has no object, so an empty result means the end and not a
// gap. With Keys 5, 9 and 12 and no object for 9, First gives 5, and the next call skips 9 and
// gives 12. Without a source it returns none at once.
TGRef<IGMapPoint> TGObjectIterator::Next()
{
    while (FSource && FIndex < Keys.size()) {
        TGRef<IGMapPoint> obj = FSource->ByPrimaryKey(Keys[FIndex++]);
        if (obj)
            return obj;
    }
    return {};
}

// --- point ---

TGMapPoint::TGMapPoint()
    : FObjectDataCSL(GObjectDataNotFetched), FCentroid{0, 0, GCentroidNotComputed}
{}

TGMapPoint::~TGMapPoint() = default;

// Compares the new bits with the old ones so that setting a flag to the value it already has
// leaves FModified alone. With bits 0b01, switching bit 1 on gives 0b11 and marks the object;
// doing so again changes nothing.
void TGMapPoint::setState(TGMapObjectState s, bool on)
{
    const uint8_t bit = static_cast<uint8_t>(1u << s);
    const uint8_t next = on ? (FObjectState | bit) : (FObjectState & static_cast<uint8_t>(~bit));
    if (next != FObjectState) {
        FObjectState = next;
        FModified = true;
    }
}

// A place has nothing to recompute its position from: after Invalidate the longitude and latitude
// still stand, and only the marker in the height is replaced by 0.
TGPointLL TGMapPoint::GetCentroid()
{
    if (!centroidComputed())
        FCentroid.iHeightZ = 0;
    return FCentroid;
}

void TGMapPoint::SetCentroid(const TGPointLL &Value)
{
    FCentroid = Value;
    if (FCentroid.iHeightZ == GCentroidNotComputed)
        FCentroid.iHeightZ = 0;
    FObjectMER = {Value.iLongX, Value.iLatY, 1, 1};
    FModified = true;
}

void TGMapPoint::SetHidden(bool Value) { setState(osHidden, Value); }

void TGMapPoint::SetObjectDataCSL(const QByteArray &Value)
{
    if (Value == FObjectDataCSL)
        return;
    FObjectDataCSL = Value;
    FModified = true;
}

QByteArray TGMapPoint::GetObjectDataCSL()
{
    // The first call replaces the marker by the link's data, or by an empty string without a link,
    // so that later calls can answer from the field.
    if (FObjectDataCSL == GObjectDataNotFetched)
        FObjectDataCSL = FDataLink ? FDataLink->GetObjectDataCSL() : QByteArray();
    return FObjectDataCSL;
}

void TGMapPoint::SetPresenterID(int32_t Value)
{
    if (Value == FPresenterID)
        return;
    FPresenterID = Value;
    FModified = true;
}

void TGMapPoint::SetSelected(bool Value)
{
    if (TGLayer *l = Layer())
        l->SetSelected(FPrimaryKey, Value);
}

bool TGMapPoint::GetSelected()
{
    TGLayer *l = Layer();
    return l && l->IsSelected(FPrimaryKey);
}

TGMER TGMapPoint::GetObjectMER()
{
    if (MER_IsEmpty(FObjectMER)) {
        const TGPointLL c = GetCentroid();
        FObjectMER = {c.iLongX, c.iLatY, 1, 1};
    }
    return FObjectMER;
}

void TGMapPoint::SetObjectMER(const TGMER &Value)
{
    FObjectMER = Value;
    FModified = true;
}

QByteArray TGMapPoint::GetAttribute(int iIndex) { return GetCSLItem(GetObjectDataCSL(), iIndex); }

void TGMapPoint::SetAttribute(int iIndex, const QByteArray &Value)
{
    // The whole row is fetched before one item is replaced; working on the bare field could edit
    // the not-fetched marker and lose the other items.
    FObjectDataCSL = SetCSLItem(GetObjectDataCSL(), Value, iIndex);
    FModified = true;
}

double TGMapPoint::GetValue(int iIndex)
{
    return StrToFloatDef(GetAttribute(iIndex), std::nan(""));
}

void TGMapPoint::SetValue(int iIndex, double Value) { SetAttribute(iIndex, FloatToStrG(Value)); }

void TGMapPoint::SetUserID(const QByteArray &Value)
{
    if (Value == FUserID)
        return;
    FUserID = Value;
    FModified = true;
}

void TGMapPoint::SetDataLink(TGDataLink *Value)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the link and leave it
    // dangling. Post relies on this check, since it passes the object's own link back in.
    if (Value == FDataLink.get())
        return;
    FDataLink.reset(Value);
}

void TGMapPoint::takeLink(TGDataLink *aDataLink)
{
    if (aDataLink)
        SetDataLink(aDataLink);
}

QByteArray TGMapPoint::GetXML()
{
    TGXML_Document doc("MapObject");
    SaveToXML(doc.Document());
    return doc.AsString();
}

void TGMapPoint::SetXML(const QByteArray &Value)
{
    TGXML_Document doc("MapObject");
    doc.SetAsString(Value);
    LoadFromXML(doc.Document());
}

// Copies the content but not the identity: primary key, data link and object source of the target
// stay as they are, so a later Post writes to the target's own record.
void TGMapPoint::Assign(IGMapPoint *Source)
{
    if (!Source || Source == static_cast<IGMapPoint *>(this))
        return;
    FObjectMER = Source->GetObjectMER();
    // Written straight to the field, because SetCentroid is virtual and would shift the chains of
    // a poly.
    FCentroid = Source->GetCentroid();
    SetHidden(Source->GetHidden());
    SetObjectDataCSL(Source->GetObjectDataCSL());
    SetPresenterID(Source->GetPresenterID());
    SetUserID(Source->GetUserID());
    Invalidate();
}

void TGMapPoint::Assign(const TGRoot *Source)
{
    if (auto *src = dynamic_cast<IGMapPoint *>(const_cast<TGRoot *>(Source))) {
        Assign(src);
        return;
    }
    TGRoot::Assign(Source);
}

// Creates an object of the run-time class and lets the virtual Assign fill it, so a poly is cloned
// together with its chains. The copy gets no data link, key or object source from this one.
TGRef<IGMapPoint> TGMapPoint::Clone()
{
    TGRootClass cls = ClassType();
    TGRef<IGMapPoint> copy = Supports<IGMapPoint>(cls ? cls->Create() : nullptr);
    if (copy)
        copy->Assign(static_cast<IGMapPoint *>(this));
    return copy;
}

TGLayer *TGMapPoint::Layer() { return FObjectSource ? FObjectSource->Layer() : nullptr; }

void TGMapPoint::Delete()
{
    // The object source may drop the last reference to this object.
    TGRef<IGMapPoint> keep(this);
    // Deselecting comes first because it finds the layer through the object source, so the object
    // must still be attached to it.
    SetSelected(false);
    if (FDataLink)
        FDataLink->Delete();
    if (FObjectSource)
        FObjectSource->Remove(this);
}

int64_t TGMapPoint::ObjectSize() { return static_cast<int64_t>(sizeof(*this)); }

void TGMapPoint::ReadFromDataLink(TGDataLink *aDataLink)
{
    takeLink(aDataLink);
    if (!FDataLink)
        return;
    TGDataLink *l = FDataLink.get();
    // The record keeps the presenter in 16 bits; negative ones stay negative.
    FPresenterID = static_cast<int16_t>(l->GetPresenterID());
    FObjectState = l->GetState();
    FPrimaryKey = l->GetPrimaryKey();
    FObjectMER = l->GetMER();
    FCentroid = l->GetCentroid();
    FUserID = l->GetUserID();
    FObjectDataCSL = GObjectDataNotFetched;
}

void TGMapPoint::WriteToDataLink(TGDataLink *aDataLink)
{
    // Everything still to be fetched comes from the old link first.
    const QByteArray data = GetObjectDataCSL();
    takeLink(aDataLink);
    if (!FDataLink)
        return;
    TGDataLink *l = FDataLink.get();
    l->SetUserID(FUserID);
    l->SetCentroid(GetCentroid());
    l->SetMER(GetObjectMER());
    l->SetPresenterID(FPresenterID);
    l->SetState(FObjectState);
    l->SetObjectDataCSL(data);
    l->SetKind(tgokPoint);
}

void TGMapPoint::LoadFromXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    // This is a virtual call: a poly moves its chains here and a raster its morph, before either
    // loads its own parts from the element.
    SetCentroid(StrToPointLL(Element->Attribute("Centroid")));
    SetHidden(Element->BoolAttribute("Hidden", false));
    SetObjectDataCSL(Element->Attribute("CSL"));
    SetPresenterID(Element->IntAttribute("PresenterID", 0));
    SetUserID(Element->Attribute("UserID"));
}

void TGMapPoint::SaveToXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    Element->AddAttribute("Class", ClassName().toLatin1());
    Element->AddAttribute("Centroid", PointLLToStr(GetCentroid()));
    Element->AddBoolAttribute("Hidden", GetHidden(), false);
    Element->AddAttribute("CSL", GetObjectDataCSL());
    Element->AddIntAttribute("PresenterID", FPresenterID, 0);
    Element->AddAttribute("UserID", FUserID);
}

void TGMapPoint::Post()
{
    if (FModified && FDataLink) {
        // Has the centroid and box worked out from the present geometry before they are written.
        // It also sets FModified, which is why the flag is cleared only at the end of the method.
        Invalidate();
        WriteToDataLink(FDataLink.get());
        FDataLink->Post();
        if (FObjectSource)
            FObjectSource->EndEditObject(this);
    }
    FModified = false;
}

void TGMapPoint::Edit()
{
    if (FObjectSource)
        FObjectSource->EditObject(this);
    FModified = true;
}

void TGMapPoint::CancelEdit()
{
    FModified = false;
    if (FObjectSource)
        FObjectSource->EndEditObject(this);
}

void TGMapPoint::renderAsPoint(TGGlobe *Globe)
{
    QPoint p;
    if (Globe && Globe->Project(GetCentroid(), p))
        Globe->DrawEllipse(QRect(QPoint(p.x() - 2, p.y() - 2), QPoint(p.x() + 2, p.y() + 2)));
}

void TGMapPoint::Render(TGGlobe *Globe) { renderAsPoint(Globe); }

TGMERHitZone TGMapPoint::LLInObjectMER(const TGPointLL &ptLL, int32_t iTolerance)
{
    if (GetHidden())
        return hzNone;
    return MER_HitZone(MER_Grow(GetObjectMER(), iTolerance, iTolerance), ptLL);
}

bool TGMapPoint::LLInObject(const TGPointLL &ptLL, int32_t iTolerance)
{
    return LLInObjectMER(ptLL, iTolerance) != hzNone;
}

bool TGMapPoint::IntersectMER(const TGMER &aMER)
{
    return MER_HitZone(aMER, GetCentroid()) != hzNone;
}

void TGMapPoint::Invalidate()
{
    FCentroid.iHeightZ = GCentroidNotComputed;
    FObjectMER = {};
    FModified = true;
}

// --- poly ---

TGMapPoly::TGMapPoly() = default;

TGMapPoly::~TGMapPoly() = default;

// Loads on first use and never returns null. The store is made even without a link, and once it
// exists the link is not read again until something clears FChains.
TGChainStore *TGMapPoly::GetChains()
{
    if (!FChains) {
        FChains = std::make_unique<TGChainStore>();
        if (FDataLink) {
            TGMemoryStream ms;
            FDataLink->ReadDataStream(&ms);
            ms.SetPosition(0);
            FChains->ReadFromStream(&ms);
        }
    }
    return FChains.get();
}

void TGMapPoly::SetChains(TGChainStore *Value)
{
    if (Value != FChains.get())
        FChains.reset(Value);
}

void TGMapPoly::SetClosed(bool Value) { setState(osClosed, Value); }

TGPointLL TGMapPoly::GetCentroid()
{
    if (!centroidComputed()) {
        TGChainStore *cs = GetChains();
        if (cs->Count() > 0)
            FCentroid = cs->Centroid();
        FCentroid.iHeightZ = 0;
    }
    return FCentroid;
}

void TGMapPoly::SetCentroid(const TGPointLL &Value)
{
    // The old centroid has to be known before the chains move, since the shift is the difference:
    // from longitude 1000 to 1500 they move by 500. The subtraction runs in 64 bits because going
    // from -2000000000 to 2000000000 gives 4000000000, more than 32 bits hold.
    const TGPointLL old = GetCentroid();
    GetChains()->Translate(GClamp32(static_cast<int64_t>(Value.iLongX) - old.iLongX),
                           GClamp32(static_cast<int64_t>(Value.iLatY) - old.iLatY),
                           GClamp32(static_cast<int64_t>(Value.iHeightZ) - old.iHeightZ));
    TGMapPoint::SetCentroid(Value);
}

TGMER TGMapPoly::GetObjectMER()
{
    if (MER_IsEmpty(FObjectMER)) {
        TGChainStore *cs = GetChains();
        if (cs->Count() == 0 || cs->Chain(0)->Count() == 0) {
            const TGPointLL c = GetCentroid();
            FObjectMER = {c.iLongX, c.iLatY, 1, 1};
        } else {
            FObjectMER = cs->ChainStoreMER();
        }
    }
    return FObjectMER;
}

void TGMapPoly::Assign(IGMapPoint *Source)
{
    if (!Source || Source == static_cast<IGMapPoint *>(this))
        return;
    TGMapPoint::Assign(Source);
    if (auto *poly = dynamic_cast<IGMapPoly *>(Source)) {
        SetClosed(poly->GetClosed());
        // Each poly owns its store, so the source's is cloned and not shared. A source that is no
        // poly leaves the chains and the closed flag alone.
        FChains = poly->GetChains()->Clone();
        Invalidate();
    }
}

int64_t TGMapPoly::ObjectSize()
{
    // Counts the chains only when they are loaded; GetChains here would fetch them just to measure
    // them.
    return static_cast<int64_t>(sizeof(*this)) + (FChains ? FChains->ObjectSize() : 0);
}

void TGMapPoly::ReadFromDataLink(TGDataLink *aDataLink)
{
    TGMapPoint::ReadFromDataLink(aDataLink);
    // The chains of the new record are read when first asked for.
    if (FDataLink)
        FChains.reset();
}

void TGMapPoly::WriteToDataLink(TGDataLink *aDataLink)
{
    // The chains come from the old link, before the new one is taken.
    TGChainStore *cs = GetChains();
    // The base call may replace the link but not FChains, so cs stays valid.
    TGMapPoint::WriteToDataLink(aDataLink);
    if (!FDataLink)
        return;
    FDataLink->SetKind(tgokPoly);
    if (cs->Count() >= 1) {
        TGMemoryStream ms;
        cs->WriteToStream(&ms);
        ms.SetPosition(0);
        FDataLink->WriteDataStream(&ms);
    }
}

void TGMapPoly::LoadFromXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGMapPoint::LoadFromXML(Element);
    SetClosed(Element->BoolAttribute("Closed", false));
    // The chains come last: loaded earlier, they could be shifted by the SetCentroid call inside
    // the base method.
    GetChains()->LoadFromXML(Element->Element("Chains"));
}

void TGMapPoly::SaveToXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGMapPoint::SaveToXML(Element);
    Element->AddBoolAttribute("Closed", GetClosed(), false);
    GetChains()->SaveToXML(Element->AddElement("Chains"));
}

void TGMapPoly::Render(TGGlobe *Globe)
{
    if (!Globe)
        return;
    TGChainStore *cs = GetChains();
    if (cs->Count() >= 1)
        Globe->DrawChainStore(cs, GetClosed());
    else
        renderAsPoint(Globe);
}

bool TGMapPoly::LLInObject(const TGPointLL &ptLL, int32_t iTolerance)
{
    return GetClosed() ? LLInPolygon(ptLL, iTolerance) : LLOnEdge(ptLL, iTolerance, false);
}

bool TGMapPoly::LLInPolygon(const TGPointLL &ptLL, int32_t iTolerance)
{
    const TGMERHitZone zone = LLInObjectMER(ptLL, iTolerance);
    TGChainStore *cs = GetChains();
    if (zone == hzNone || cs->Count() == 0)
        return false;
    for (int i = 0; i < cs->Count(); ++i) {
        TGPointStore *c = cs->Chain(i);
        // One visible chain around the point is enough, so a chain lying inside another does not
        // cut a hole.
        if (!c->Hidden() && c->PointInPolygon(ptLL.iLongX, ptLL.iLatY, zone))
            return true;
    }
    return false;
}

bool TGMapPoly::LLOnEdge(const TGPointLL &ptLL, int32_t iTolerance, bool bClosed)
{
    const TGMERHitZone zone = LLInObjectMER(ptLL, iTolerance);
    TGChainStore *cs = GetChains();
    if (zone == hzNone || cs->Count() == 0)
        return false;
    for (int i = 0; i < cs->Count(); ++i) {
        TGPointStore *c = cs->Chain(i);
        if (!c->Hidden() && c->PointOnEdge(ptLL.iLongX, ptLL.iLatY, bClosed, iTolerance) >= 0)
            return true;
    }
    return false;
}

bool TGMapPoly::IntersectMER(const TGMER &aMER)
{
    if (GetClosed()) {
        // A query box lying wholly inside the area may touch no edge, so its centre is tested
        // first. A box at 100 with width 50 has its centre at 125; the sum is taken in 64 bits, as
        // 2000000000 + 600000000 / 2 exceeds the 32-bit range.
        const TGPointLL centre{GClamp32(static_cast<int64_t>(aMER.iLongX) + aMER.iWidthX / 2),
                               GClamp32(static_cast<int64_t>(aMER.iLatY) + aMER.iHeightY / 2), 0};
        if (LLInObject(centre, 0))
            return true;
    }
    TGChainStore *cs = GetChains();
    if (cs->Count() == 0)
        return MER_HitZone(aMER, GetCentroid()) != hzNone;
    return cs->IntersectMER(aMER);
}

// --- creation from XML ---

TGRef<IGMapPoint> MapObjectFromXML(TGXML_Element *Element)
{
    if (!Element)
        return {};
    TGRoot *made = CreateMapClassInstance(QString::fromLatin1(Element->Attribute("Class")));
    TGRef<IGMapPoint> obj = Supports<IGMapPoint>(made);
    if (!obj) {
        // Not a map object: nothing holds it, so free it here.
        if (auto *counted = dynamic_cast<TGInterfacedPersistent *>(made))
            counted->Free();
        else
            delete made;
        return {};
    }
    obj->LoadFromXML(Element);
    // Loading left the 1 by 1 box set by SetCentroid; a poly has to take its centroid and box from
    // the chains just read.
    obj->Invalidate();
    return obj;
}

TGRef<IGMapPoint> MapObjectFromXML(const QByteArray &Text)
{
    TGXML_Document doc("MapObject");
    doc.SetAsString(Text);
    return MapObjectFromXML(doc.Document());
}
