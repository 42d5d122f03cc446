#pragma once
// Point stores (one line or ring of geographic points) and chain stores
// (the ordered chains of one poly object), with their delta-coded stream
// form, their XML form and the geometric questions the map asks of them.

#include "maps/geo/dyn_array.h"
#include "maps/geo/geo_types.h"
#include "maps/geo/root_classes.h"

#include <memory>
#include <vector>

class TGStream;
class TGStreamReader;
class TGStreamWriter;
class TGXML_Element;

// TGPointStoreFlags, as bit values of the stored flag byte.
constexpr uint8_t psLongCount = 1;
constexpr uint8_t ps16Bit = 2;
constexpr uint8_t psCompressed = 4; // stored, changes nothing
constexpr uint8_t psHeight = 8;
constexpr uint8_t psHidden = 16;
using TGPointStoreFlags = uint8_t;

// TGChainStoreFlag, as bit values of the chain stream's flag byte.
constexpr uint8_t cfHeight = 1;
constexpr uint8_t cfMultiRing = 2;

class TGPointStore : public TGRoot {
    G_CLASS_NAME(TGPointStore)
public:
    TGPointStore() = default;
    ~TGPointStore() override;
    TGPointStore(const TGPointStore &) = delete;
    TGPointStore &operator=(const TGPointStore &) = delete;

    TGPointStoreFlags Flags = 0;

    int Count() const { return DynArrayCount(FPointArray); }
    void SetCount(int iCount);
    int Add(const TGPointLL &ptLL);
    int AddDD(double dLong, double dLat);
    void Insert(int iIndex, const TGPointLL &ptLL);
    void Delete(int iIndex);
    TGPointLL GetLL(int iIndex) const;
    void PutLL(int iIndex, const TGPointLL &ptLL);
    TGPointDD GetDD(int iIndex) const;
    void PutDD(int iIndex, const TGPointDD &ptDD);
    // All points at once, for the drawing of long chains.
    std::vector<TGPointLL> Points() const;
    // The stored coordinates themselves: longitude, latitude (and height
    // when stored) per point, `Stride` values apart; none for no points.
    const int32_t *RawPoints(int &Stride) const;
    void SetPoints(const std::vector<TGPointLL> &points);

    bool Hidden() const { return (Flags & psHidden) != 0; }
    void SetHidden(bool Value);
    bool StoreHeight() const { return (Flags & psHeight) != 0; }
    void SetStoreHeight(bool Value);

    void Assign(const TGRoot *Source) override;
    std::unique_ptr<TGPointStore> Clone() const;
    void Translate(int32_t dx, int32_t dy, int32_t dz);

    TGMER PointStoreMER() const;
    bool IntersectMER(const TGMER &aMER) const;
    TGPointLL Centroid(double &area) const;
    bool PointInPolygon(int32_t iLong, int32_t iLat, TGMERHitZone hitZone) const;
    int PointOnEdge(int32_t iLong, int32_t iLat, bool bClosed, int32_t iTolerance) const;
    // The points as 3-D vectors, rebuilt after a change.
    const std::vector<TGPoint3D> &Point3DArray();

    void ReadPoints(TGStreamReader &reader);
    void WritePoints(TGStreamWriter &writer);
    void LoadFromXML(TGXML_Element *element);
    void SaveToXML(TGXML_Element *element) const;
    int64_t ObjectSize() const;

private:
    int itemSize() const { return StoreHeight() ? 12 : 8; }
    void changed() { FRefreshPending = true; }

    bool FRefreshPending = false;
    TGDynArray FPointArray = nullptr;
    std::vector<TGPoint3D> FPoint3DArray;
};

class TGChainStore : public TGRoot {
    G_CLASS_NAME(TGChainStore)
public:
    TGChainStore() = default;
    ~TGChainStore() override;
    TGChainStore(const TGChainStore &) = delete;
    TGChainStore &operator=(const TGChainStore &) = delete;

    // Chain counts in the stream are signed 16-bit numbers.
    static constexpr int MaxChains = 32767;

    int Count() const { return static_cast<int>(FChains.size()); }
    void SetCount(int iCount);
    // Takes ownership of the point store.
    int Add(TGPointStore *PointStore);
    void Insert(int iIndex, TGPointStore *PointStore);
    void Delete(int iIndex);
    void Move(int iFrom, int iTo);
    // Never none: the count grows and an empty slot gets a new store.
    TGPointStore *Chain(int iIndex);
    void SetChain(int iIndex, TGPointStore *PointStore);
    TGPointStore *Last();
    bool StoreHeight() const { return FStoreHeight; }
    void SetStoreHeight(bool Value);

    void Assign(const TGRoot *Source) override;
    std::unique_ptr<TGChainStore> Clone() const;
    void Translate(int32_t dx, int32_t dy, int32_t dz);

    TGMER ChainStoreMER();
    TGPointLL Centroid();
    bool IntersectMER(const TGMER &aMER);

    void ReadChains(TGStreamReader &reader, uint8_t chainFlags);
    void WriteChains(TGStreamWriter &writer);
    void ReadFromStream(TGStream *aStream);
    void WriteToStream(TGStream *aStream);
    void LoadFromXML(TGXML_Element *element);
    void SaveToXML(TGXML_Element *element);
    int64_t ObjectSize() const;

private:
    std::vector<std::unique_ptr<TGPointStore>> FChains;
    bool FStoreHeight = false;
};
