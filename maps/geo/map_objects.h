/*
 * Splits map objects into abstract interfaces, through which callers work, and classes that hold
 * the data behind them. An object owns its data link and, for a poly, the chain store, while the
 * object source is only pointed to. Values filled in late carry their own sign for not being
 * ready: a marker height in the centroid, an empty box, a marker string in the object data and a
 * null chain store. Derived classes share these fields and have to keep the signs intact, so
 * reading goes through the getters.
 */
#pragma once
// Map objects: places (TGMapPoint) and lines or areas made of chains
// (TGMapPoly). An object holds the fields of one object record and reads and
// writes them through its data link; the display handles it as IGMapPoint.

#include "maps/geo/data_link.h"
#include "maps/geo/geo_types.h"
#include "maps/geo/map_kit.h"
#include "maps/geo/point_store.h"
#include "maps/geo/root_classes.h"

#include <QByteArray>
#include <memory>

class TGXML_Element;

// Flags of the display kit; the objects keep them but do not use them.
enum TGMapObjectFlag : uint8_t { ofTitle, ofSelected, ofHidden, ofUserID };
using TGMapObjectFlagSet = uint8_t;

// The centroid height that marks a centroid not yet computed.
constexpr int32_t GCentroidNotComputed = -2147483647;
// The object data of an object whose data have not been fetched yet.
constexpr char GObjectDataNotFetched[] = "\t";

// Leads from an interface back to the object that implements it.
class IGUnderlyingObject : public virtual IGInterface {
public:
    virtual TGRoot *UnderlyingObject() = 0;
};

class IGMapPoint : public virtual IGInterface {
public:
    virtual TGPointLL GetCentroid() = 0;
    virtual void SetCentroid(const TGPointLL &Value) = 0;
    virtual void SetHidden(bool Value) = 0;
    virtual bool GetHidden() = 0;
    virtual void SetModified(bool Value) = 0;
    virtual bool GetModified() = 0;
    virtual void SetPrimaryKey(TGPrimaryKey Value) = 0;
    virtual TGPrimaryKey GetPrimaryKey() = 0;
    virtual void SetObjectDataCSL(const QByteArray &Value) = 0;
    virtual QByteArray GetObjectDataCSL() = 0;
    virtual void SetPresenterID(int32_t Value) = 0;
    virtual int32_t GetPresenterID() = 0;
    // Selection is kept by the layer under the primary key, not in the object; without a layer the
    // setter does nothing and the getter returns false.
    virtual void SetSelected(bool Value) = 0;
    virtual bool GetSelected() = 0;
    virtual TGMER GetObjectMER() = 0;
    // The box given here holds until Invalidate or SetCentroid replaces it.
    virtual void SetObjectMER(const TGMER &Value) = 0;
    virtual TGObjectSource *GetObjectSource() = 0;
    virtual void SetObjectSource(TGObjectSource *Value) = 0;
    virtual QByteArray GetAttribute(int iIndex) = 0;
    virtual void SetAttribute(int iIndex, const QByteArray &Value) = 0;
    // Text that is no number gives NaN, which compares unequal even to itself, so callers have to
    // test with std::isnan.
    virtual double GetValue(int iIndex) = 0;
    virtual void SetValue(int iIndex, double Value) = 0;
    virtual QByteArray GetUserID() = 0;
    virtual void SetUserID(const QByteArray &Value) = 0;
    virtual TGDataLink *GetDataLink() = 0;
    // Takes ownership of the link.
    virtual void SetDataLink(TGDataLink *Value) = 0;
    virtual void SetXML(const QByteArray &Value) = 0;
    virtual QByteArray GetXML() = 0;
    virtual void Assign(IGMapPoint *Source) = 0;
    virtual QString ObjectClassName() = 0;
    virtual TGRef<IGMapPoint> Clone() = 0;
    virtual TGLayer *Layer() = 0;
    virtual void Delete() = 0;
    virtual int64_t ObjectSize() = 0;
    virtual bool CachableObject() = 0;
    // Both take ownership of the link, which becomes the object's link.
    virtual void ReadFromDataLink(TGDataLink *aDataLink) = 0;
    virtual void WriteToDataLink(TGDataLink *aDataLink) = 0;
    virtual void LoadFromXML(TGXML_Element *Element) = 0;
    virtual void SaveToXML(TGXML_Element *Element) = 0;
    // Post writes only a modified object that has a link, and clears the modified flag in either
    // case. Edit sets the flag up front, so a Post after it writes even if no setter was called.
    virtual void Post() = 0;
    virtual void Edit() = 0;
    virtual void CancelEdit() = 0;
    virtual void Render(TGGlobe *Globe) = 0;
    virtual bool LLInObject(const TGPointLL &ptLL, int32_t iTolerance) = 0;
    // The tolerance is in the units of the coordinates and widens the box on both axes. Hidden
    // objects give hzNone wherever the point lies.
    virtual TGMERHitZone LLInObjectMER(const TGPointLL &ptLL, int32_t iTolerance) = 0;
    virtual bool IntersectMER(const TGMER &aMER) = 0;
    virtual void Invalidate() = 0;
};

// Derives virtually so that a class built from TGMapPoint and this interface has a single
// IGMapPoint part, and the methods of TGMapPoint answer for both. Without it TGMapPoly would stay
// abstract.
class IGMapPoly : public virtual IGMapPoint {
public:
    // The store stays owned by the object. The pointer is good until a SetChains, ReadFromDataLink
    // or Assign replaces the store.
    virtual TGChainStore *GetChains() = 0;
    // Takes ownership of the chain store.
    virtual void SetChains(TGChainStore *Value) = 0;
    virtual void SetClosed(bool Value) = 0;
    virtual bool GetClosed() = 0;
    virtual bool LLOnEdge(const TGPointLL &ptLL, int32_t iTolerance, bool bClosed) = 0;
    virtual bool LLInPolygon(const TGPointLL &ptLL, int32_t iTolerance) = 0;
};

class TGMapPoint : public TGInterfacedPersistent,
                   public virtual IGUnderlyingObject,
                   public virtual IGMapPoint {
    G_CREATABLE_CLASS(TGMapPoint)
public:
    TGMapPoint();
    ~TGMapPoint() override;

    TGRoot *UnderlyingObject() override { return this; }

    TGPointLL GetCentroid() override;
    void SetCentroid(const TGPointLL &Value) override;
    void SetHidden(bool Value) override;
    bool GetHidden() override { return (FObjectState & (1u << osHidden)) != 0; }
    void SetModified(bool Value) override { FModified = Value; }
    bool GetModified() override { return FModified; }
    // The key is not among the fields that WriteToDataLink writes, and changing it leaves the
    // modified flag alone.
    void SetPrimaryKey(TGPrimaryKey Value) override { FPrimaryKey = Value; }
    TGPrimaryKey GetPrimaryKey() override { return FPrimaryKey; }
    void SetObjectDataCSL(const QByteArray &Value) override;
    QByteArray GetObjectDataCSL() override;
    void SetPresenterID(int32_t Value) override;
    int32_t GetPresenterID() override { return FPresenterID; }
    void SetSelected(bool Value) override;
    bool GetSelected() override;
    TGMER GetObjectMER() override;
    void SetObjectMER(const TGMER &Value) override;
    TGObjectSource *GetObjectSource() override { return FObjectSource; }
    void SetObjectSource(TGObjectSource *Value) override { FObjectSource = Value; }
    QByteArray GetAttribute(int iIndex) override;
    void SetAttribute(int iIndex, const QByteArray &Value) override;
    double GetValue(int iIndex) override;
    void SetValue(int iIndex, double Value) override;
    QByteArray GetUserID() override { return FUserID; }
    void SetUserID(const QByteArray &Value) override;
    TGDataLink *GetDataLink() override { return FDataLink.get(); }
    void SetDataLink(TGDataLink *Value) override;
    void SetXML(const QByteArray &Value) override;
    QByteArray GetXML() override;
    void Assign(IGMapPoint *Source) override;
    void Assign(const TGRoot *Source) override;
    QString ObjectClassName() override { return ClassName(); }
    TGRef<IGMapPoint> Clone() override;
    TGLayer *Layer() override;
    void Delete() override;
    int64_t ObjectSize() override;
    bool CachableObject() override { return false; }
    void ReadFromDataLink(TGDataLink *aDataLink) override;
    void WriteToDataLink(TGDataLink *aDataLink) override;
    void LoadFromXML(TGXML_Element *Element) override;
    void SaveToXML(TGXML_Element *Element) override;
    void Post() override;
    void Edit() override;
    void CancelEdit() override;
    void Render(TGGlobe *Globe) override;
    bool LLInObject(const TGPointLL &ptLL, int32_t iTolerance) override;
    TGMERHitZone LLInObjectMER(const TGPointLL &ptLL, int32_t iTolerance) override;
    bool IntersectMER(const TGMER &aMER) override;
    void Invalidate() override;

    TGMapObjectStateSet ObjectState() const { return FObjectState; }
    TGMapObjectFlagSet ObjectFlags = 0;

protected:
    bool centroidComputed() const { return FCentroid.iHeightZ != GCentroidNotComputed; }
    void setState(TGMapObjectState s, bool on);
    // The link given to a read or write becomes the object's link.
    void takeLink(TGDataLink *aDataLink);
    void renderAsPoint(TGGlobe *Globe);

    bool FModified = false;
    TGPrimaryKey FPrimaryKey = 0;
    // Values outside -32768 to 32767 do not survive a record: 40000 comes back as -25536.
    int32_t FPresenterID = 0;
    QByteArray FUserID;
    // Read it through GetObjectDataCSL, as the bare field may still hold the not-fetched marker.
    QByteArray FObjectDataCSL;
    std::unique_ptr<TGDataLink> FDataLink;
    // Neither owned nor counted, so the source has to outlive the object or be set to null here
    // first.
    TGObjectSource *FObjectSource = nullptr;
    // Empty means not computed; GetObjectMER fills it and Invalidate empties it.
    TGMER FObjectMER;
    // The height doubles as the not-computed marker. In a place the longitude and latitude are the
    // data itself, while a poly with chains works them out again.
    TGPointLL FCentroid;
    // One bit for each state, at the position given by the enum value; records carry the whole
    // set, the closed flag of a poly included.
    TGMapObjectStateSet FObjectState = 0;
};

class TGMapPoly : public TGMapPoint, public virtual IGMapPoly {
    G_CREATABLE_CLASS(TGMapPoly)
public:
    TGMapPoly();
    ~TGMapPoly() override;

    TGPointLL GetCentroid() override;
    void SetCentroid(const TGPointLL &Value) override;
    TGMER GetObjectMER() override;
    // Declaring this overload hides the base class's form that takes a TGRoot; the using line
    // below brings that one back.
    void Assign(IGMapPoint *Source) override;
    using TGMapPoint::Assign;
    int64_t ObjectSize() override;
    void ReadFromDataLink(TGDataLink *aDataLink) override;
    void WriteToDataLink(TGDataLink *aDataLink) override;
    void LoadFromXML(TGXML_Element *Element) override;
    void SaveToXML(TGXML_Element *Element) override;
    void Render(TGGlobe *Globe) override;
    bool LLInObject(const TGPointLL &ptLL, int32_t iTolerance) override;
    bool IntersectMER(const TGMER &aMER) override;

    TGChainStore *GetChains() override;
    void SetChains(TGChainStore *Value) override;
    void SetClosed(bool Value) override;
    bool GetClosed() override { return (FObjectState & (1u << osClosed)) != 0; }
    bool LLOnEdge(const TGPointLL &ptLL, int32_t iTolerance, bool bClosed) override;
    bool LLInPolygon(const TGPointLL &ptLL, int32_t iTolerance) override;
    // Asks without causing a load, unlike GetChains.
    bool ChainsLoaded() const { return FChains != nullptr; }

protected:
    // Null means the chains are not read yet, which is different from a store with no chains in
    // it.
    std::unique_ptr<TGChainStore> FChains;
};

// An object made from its XML form: the class named by its "Class"
// attribute among the registered classes, loaded, then invalidated.
// None for an unknown class or a class that is no map object.
TGRef<IGMapPoint> MapObjectFromXML(TGXML_Element *Element);
TGRef<IGMapPoint> MapObjectFromXML(const QByteArray &Text);
