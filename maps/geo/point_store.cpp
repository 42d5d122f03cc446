/*
 * Keeps lists of globe points in compact arrays and groups them into chains, such as the rings of
 * a polygon. A point store holds two or three 32-bit integers per point, depending on its height
 * flag, and its geometry methods work on points fetched through GetLL. A chain store owns its
 * point stores, creates missing ones on demand and combines their boxes, centroids and sizes.
 * Saving runs from the chain store's flag byte through an optional chain count to each chain's own
 * flags, count and delta-coded points, and reading must follow the same order. The height flag has
 * to be settled before points are stored, since it fixes the item size.
 */
#include "maps/geo/point_store.h"

#include "maps/geo/stream_reader_writer.h"
#include "maps/geo/xml_document.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr long double PI_L = 3.141592653589793238462643383279502884L;
constexpr long double RAD_PER_GU = PI_L / (180.0L * GU_DEGREE);

} // namespace

// --- point store ---

TGPointStore::~TGPointStore() { DynArrayRelease(FPointArray); }

void TGPointStore::SetCount(int iCount)
{
    if (iCount < 0)
        iCount = 0;
    // The item size is fixed when the array is created, which is why SetStoreHeight has to build a
    // new array.
    if (!FPointArray)
        FPointArray = DynArrayCreate(itemSize(), iCount);
    else
        DynArraySetLength(FPointArray, iCount);
    changed();
}

int TGPointStore::Add(const TGPointLL &ptLL)
{
    const int i = Count();
    SetCount(i + 1);
    PutLL(i, ptLL);
    return i;
}

int TGPointStore::AddDD(double dLong, double dLat) { return Add(PointLLFromDD(dLong, dLat)); }

void TGPointStore::Insert(int iIndex, const TGPointLL &ptLL)
{
    // An empty store may have no array yet, so the first point goes through Add, which creates it.
    // An index past the end appends, and a negative one inserts at the front.
    if (Count() == 0 || iIndex >= Count()) {
        Add(ptLL);
        return;
    }
    if (iIndex < 0)
        iIndex = 0;
    DynArrayInsert(FPointArray, iIndex);
    PutLL(iIndex, ptLL);
}

void TGPointStore::Delete(int iIndex)
{
    if (iIndex < 0 || iIndex >= Count())
        return;
    DynArrayDelete(FPointArray, iIndex);
    changed();
}

TGPointLL TGPointStore::GetLL(int iIndex) const
{
    // An index out of range gives the point 0,0, which a caller cannot tell from a real point
    // there.
    if (iIndex < 0 || iIndex >= Count())
        return {};
    int32_t v[3] = {0, 0, 0};
    // Copies 8 or 12 bytes; without heights the third integer keeps its 0.
    std::memcpy(v, DynArrayPtr(FPointArray, iIndex), static_cast<size_t>(itemSize()));
    return {v[0], v[1], StoreHeight() ? v[2] : 0};
}

const int32_t *TGPointStore::RawPoints(int &Stride) const
{
    // Stride counts integers, 2 or 3 per point, and is set even when null is returned. The pointer
    // refers to the array itself, so fetch it again after the count changes.
    Stride = itemSize() / 4;
    // Items are 4-byte aligned in the array.
    return Count() == 0 ? nullptr : static_cast<const int32_t *>(DynArrayPtr(FPointArray, 0));
}

std::vector<TGPointLL> TGPointStore::Points() const
{
    std::vector<TGPointLL> r(static_cast<size_t>(Count()));
    int stride = 2;
    const int32_t *g = RawPoints(stride);
    for (TGPointLL &p : r) {
        p = {g[0], g[1], stride > 2 ? g[2] : 0};
        g += stride;
    }
    return r;
}

void TGPointStore::SetPoints(const std::vector<TGPointLL> &points)
{
    // The store keeps its own height flag: without it, only the first two integers of each point
    // are copied below and the heights are dropped.
    SetCount(static_cast<int>(points.size()));
    if (points.empty())
        return;
    auto *b = static_cast<uint8_t *>(DynArrayPtr(FPointArray, 0));
    const size_t size = static_cast<size_t>(itemSize());
    for (const TGPointLL &p : points) {
        const int32_t v[3] = {p.iLongX, p.iLatY, p.iHeightZ};
        std::memcpy(b, v, size);
        b += size;
    }
    changed();
}

void TGPointStore::PutLL(int iIndex, const TGPointLL &ptLL)
{
    if (iIndex < 0 || iIndex >= Count())
        return;
    const int32_t v[3] = {ptLL.iLongX, ptLL.iLatY, ptLL.iHeightZ};
    std::memcpy(DynArrayPtr(FPointArray, iIndex), v, static_cast<size_t>(itemSize()));
    changed();
}

TGPointDD TGPointStore::GetDD(int iIndex) const
{
    const TGPointLL p = GetLL(iIndex);
    constexpr double k = 1.0 / GU_DEGREE;
    return {p.iLongX * k, p.iLatY * k, p.iHeightZ * k};
}

void TGPointStore::PutDD(int iIndex, const TGPointDD &ptDD)
{
    // Latitude and height are brought into 32 bits here, while the longitude is left to PointLL.
    PutLL(iIndex, PointLL(GRound(ptDD.LongX * GU_DEGREE), GRound32(ptDD.LatY * GU_DEGREE),
                          GRound32(ptDD.HeightZ * GU_DEGREE)));
}

void TGPointStore::SetHidden(bool Value)
{
    if (Value)
        Flags |= psHidden;
    else
        Flags &= static_cast<uint8_t>(~psHidden);
}

void TGPointStore::SetStoreHeight(bool Value)
{
    if (Value == StoreHeight())
        return;
    // The clone keeps the old flag and item size, so its points can still be read once this store
    // has switched. Heights turned on start at 0; heights turned off are lost.
    std::unique_ptr<TGPointStore> copy = Clone();
    if (Value)
        Flags |= psHeight;
    else
        Flags &= static_cast<uint8_t>(~psHeight);
    DynArrayRelease(FPointArray);
    // Must be null so that SetCount creates an array with the new item size instead of resizing
    // the released one.
    FPointArray = nullptr;
    if (copy->FPointArray) {
        SetCount(copy->Count());
        for (int i = 0; i < copy->Count(); ++i)
            PutLL(i, copy->GetLL(i));
    }
    changed();
}

void TGPointStore::Assign(const TGRoot *Source)
{
    const auto *src = dynamic_cast<const TGPointStore *>(Source);
    if (!src) {
        TGRoot::Assign(Source);
        return;
    }
    if (src == this)
        return;
    // The flags come along with the array because they decide how its bytes are read.
    Flags = src->Flags;
    DynArrayRelease(FPointArray);
    FPointArray = DynArrayCopy(src->FPointArray);
    changed();
}

std::unique_ptr<TGPointStore> TGPointStore::Clone() const
{
    auto c = std::make_unique<TGPointStore>();
    c->Assign(this);
    return c;
}

void TGPointStore::Translate(int32_t dx, int32_t dy, int32_t dz)
{
    const bool h = StoreHeight();
    for (int i = 0; i < Count(); ++i) {
        TGPointLL p = GetLL(i);
        // Sums are formed in 64 bits and clamped. Without stored heights dz has no effect.
        p.iLongX = GClamp32(static_cast<int64_t>(p.iLongX) + dx);
        p.iLatY = GClamp32(static_cast<int64_t>(p.iLatY) + dy);
        if (h)
            p.iHeightZ = GClamp32(static_cast<int64_t>(p.iHeightZ) + dz);
        PutLL(i, p);
    }
    changed();
}

TGMER TGPointStore::PointStoreMER() const
{
    const int n = Count();
    if (n == 0)
        return {};
    // The largest negative and smallest non-negative longitudes bound the gap around 0°, which is
    // what a box reaching across 180° leaves out.
    bool anyNeg = false, anyNonNeg = false;
    int64_t maxNeg = 0, minNonNeg = 0;
    int64_t minLon = std::numeric_limits<int64_t>::max(),
            maxLon = std::numeric_limits<int64_t>::min();
    int64_t minLat = minLon, maxLat = maxLon;
    for (int i = 0; i < n; ++i) {
        const TGPointLL p = GetLL(i);
        if (p.iLongX < 0) {
            if (!anyNeg || p.iLongX > maxNeg)
                maxNeg = p.iLongX;
            anyNeg = true;
        } else {
            if (!anyNonNeg || p.iLongX < minNonNeg)
                minNonNeg = p.iLongX;
            anyNonNeg = true;
        }
        minLon = std::min<int64_t>(minLon, p.iLongX);
        maxLon = std::max<int64_t>(maxLon, p.iLongX);
        minLat = std::min<int64_t>(minLat, p.iLatY);
        maxLat = std::max<int64_t>(maxLat, p.iLatY);
    }
    TGMER m;
    m.iLatY = static_cast<int32_t>(minLat);
    // The extra unit makes the far edge include the outermost point, so a single point has a box
    // of 1 by 1.
    m.iHeightY = GClamp32(maxLat - minLat + 1);
    const int64_t direct = maxLon - minLon;
    if (anyNeg && anyNonNeg) {
        // Width when going east from the smallest non-negative longitude over 180° to the largest
        // negative one. For 170° and -170° it is -170 + 360 - 170 = 20°, against 340° directly, so
        // the box starts at 170°.
        const int64_t wrapped = maxNeg + GU_360_DEGREE - minNonNeg;
        if (wrapped < direct) {
            m.iLongX = static_cast<int32_t>(minNonNeg);
            m.iWidthX = GClamp32(wrapped + 1);
            return m;
        }
    }
    m.iLongX = static_cast<int32_t>(minLon);
    m.iWidthX = GClamp32(direct + 1);
    return m;
}

bool TGPointStore::IntersectMER(const TGMER &aMER) const
{
    // Tests the points alone, not the edges between them.
    for (int i = 0; i < Count(); ++i)
        if (MER_HitZone(aMER, GetLL(i)) != hzNone)
            return true;
    return false;
}

TGPointLL TGPointStore::Centroid(double &area) const
{
    // The area is a result as well: it stays 0 for fewer than three points, and otherwise is
    // signed and in square radians.
    area = 0;
    const int n = Count();
    if (n == 0)
        return {};
    if (n == 1)
        return GetLL(0);
    if (n == 2) {
        const TGPointLL a = GetLL(0), b = GetLL(1);
        return {static_cast<int32_t>((static_cast<int64_t>(a.iLongX) + b.iLongX) / 2),
                static_cast<int32_t>((static_cast<int64_t>(a.iLatY) + b.iLatY) / 2), 0};
    }
    const TGMER m = PointStoreMER();
    // A box reaching past 180° means the ring is split between both ends of the longitude range.
    const bool crosses = static_cast<int64_t>(m.iLongX) + m.iWidthX > GU_180_DEGREE;
    std::vector<long double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TGPointLL p = GetLL(i);
        long double x = p.iLongX * RAD_PER_GU;
        // Moves the western part up by a full turn so that the ring is in one piece: 170° and
        // -170° become 170° and 190°.
        if (crosses && x <= -PI_L / 2)
            x += 2 * PI_L;
        xs[static_cast<size_t>(i)] = x;
        ys[static_cast<size_t>(i)] = p.iLatY * RAD_PER_GU;
    }
    long double S = 0, Sx = 0, Sy = 0;
    for (int i = 0; i < n; ++i) {
        // The modulo joins the last point to the first, so the ring need not repeat its first
        // point.
        const size_t a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % n);
        // Sums cross products of neighbouring points, which give twice the area. A square from
        // (0,0) to (2,2), taken counter-clockwise, has S = 8, area 4 and Sx = 24, so x = 24 / (3 *
        // 8) = 1. Clockwise order turns the area negative, but the signs cancel in the centre.
        const long double h = xs[a] * ys[b] - xs[b] * ys[a];
        S += h;
        Sx += h * (xs[a] + xs[b]);
        Sy += h * (ys[a] + ys[b]);
    }
    area = static_cast<double>(S / 2);
    long double x = 0, y = 0;
    // A ring without area would divide by zero; x and y stay 0 for it.
    if (S != 0) {
        x = Sx / (3 * S);
        // Brings a centre found in the shifted range back, for example 190° to -170°.
        if (x >= PI_L)
            x -= 2 * PI_L;
        y = Sy / (3 * S);
    }
    return {GRound32(static_cast<double>(x * GU_PER_RADIAN)),
            GRound32(static_cast<double>(y * GU_PER_RADIAN)), 0};
}

bool TGPointStore::PointInPolygon(int32_t iLong, int32_t iLat, TGMERHitZone hitZone) const
{
    const int n = Count();
    if (hitZone == hzNone || n == 0)
        return false;
    // On a MER across 180° only the points on the point's side of the line
    // take part.
    auto passedOverStart = [&](int32_t lon) {
        return (hitZone == hzMinus180 && lon >= 0) || (hitZone == hzPlus180 && lon < 1);
    };
    auto skipped = [&](int32_t lon) {
        return (hitZone == hzMinus180 && lon >= 1) || (hitZone == hzPlus180 && lon < 0);
    };
    // Finds the last point that takes part, which serves as the predecessor of the first one and
    // so closes the ring.
    int start = 0;
    for (int i = n - 1; i >= 0; --i)
        if (!passedOverStart(GetLL(i).iLongX)) {
            start = i;
            break;
        }
    TGPointLL prev = GetLL(start);
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const TGPointLL p = GetLL(i);
        if (skipped(p.iLongX))
            continue;
        const int64_t e = p.iLongX, d = p.iLatY, c = prev.iLongX, b = prev.iLatY;
        // One end of the latitude range is open, so a corner shared by two rising edges counts
        // once. Level edges never match, which also keeps b - d from being zero.
        if ((iLat >= d && iLat < b) || (iLat >= b && iLat < d)) {
            // Longitude of the edge at iLat, measured from p. For p = (0,0) and prev = (10,10) at
            // latitude 4 it is 10 * 4 / 10 = 4, so a point at longitude 3 flips the result and one
            // at 4 does not.
            const long double frac = static_cast<long double>((c - e)
                                                              * (static_cast<int64_t>(iLat) - d))
                                     / (b - d);
            if (iLong < e + GRound(static_cast<double>(frac)))
                inside = !inside;
        }
        // Moves on only over points that take part, so an edge spans the skipped ones between.
        prev = p;
    }
    return inside;
}

int TGPointStore::PointOnEdge(int32_t iLong, int32_t iLat, bool bClosed, int32_t iTolerance) const
{
    // The result is the index of the edge's second point, 1 to n - 1, with n for the closing edge
    // and -1 for no hit.
    const int n = Count();
    if (n == 0)
        return -1;
    const TGVec P{static_cast<double>(iLong), static_cast<double>(iLat)};
    auto vec = [](const TGPointLL &p) {
        return TGVec{static_cast<double>(p.iLongX), static_cast<double>(p.iLatY)};
    };
    const double tol = iTolerance;
    for (int i = 1; i < n; ++i) {
        const TGPointLL p = GetLL(i - 1), q = GetLL(i);
        // Division truncates towards zero, so longitudes within 90° of 0° give 0. Opposite signs
        // thus mean that both ends lie at least 90° out and the edge runs across 180°: 170° and
        // -170° give 1 and -1, while 80° and -80° give 0 and 0.
        const int32_t sp = p.iLongX / GU_90_DEGREE, sq = q.iLongX / GU_90_DEGREE;
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
            // The edge is cut at 180°, one unit short of it on either side. The part from p ends
            // at B and the part to q starts at -B, both at the same latitude.
            const int32_t B = p.iLongX >= 0 ? GU_180_DEGREE - 1 : -(GU_180_DEGREE - 1);
            const double delta = LongDiff(p.iLongX, q.iLongX);
            // Interpolates the latitude by the share of the way covered at B: 10° out of a 20°
            // crossing is about halfway between the two latitudes.
            const int32_t crossLat = GClamp32(p.iLatY
                                              + GRound((static_cast<double>(B) - p.iLongX) / delta
                                                       * (static_cast<double>(q.iLatY) - p.iLatY)));
            if (PointOnSegment(P, TGVec{static_cast<double>(B), static_cast<double>(crossLat)},
                               vec(p), tol)
                || PointOnSegment(P, TGVec{static_cast<double>(-B), static_cast<double>(crossLat)},
                                  vec(q), tol))
                return i;
        } else if (PointOnSegment(P, vec(p), vec(q), tol)) {
            return i;
        }
    }
    if (bClosed && PointOnSegment(P, vec(GetLL(n - 1)), vec(GetLL(0)), tol))
        return n;
    return -1;
}

const std::vector<TGPoint3D> &TGPointStore::Point3DArray()
{
    const int n = Count();
    // Rebuilds only when a refresh is pending or the size no longer fits; otherwise the cached
    // points are returned. The reference is to that cache, so a later rebuild changes what the
    // caller sees.
    if (FRefreshPending || static_cast<int>(FPoint3DArray.size()) != n) {
        FRefreshPending = false;
        FPoint3DArray.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const TGPointLL p = GetLL(i);
            const long double lam = p.iLongX * RAD_PER_GU;
            const long double phi = p.iLatY * RAD_PER_GU;
            const long double r = p.iHeightZ + static_cast<long double>(GU_EARTH_RADIUS);
            TGPoint3D &v = FPoint3DArray[static_cast<size_t>(i)];
            // Y runs through the poles and Z through latitude 0, longitude 0. That point at height
            // 0 becomes (0, 0, radius), and longitude 90° on the equator becomes (radius, 0, 0).
            v.X = static_cast<double>(std::sin(lam) * std::cos(phi) * r);
            v.Y = static_cast<double>(std::sin(phi) * r);
            v.Z = static_cast<double>(std::cos(lam) * std::cos(phi) * r);
        }
    }
    return FPoint3DArray;
}

void TGPointStore::WritePoints(TGStreamWriter &writer)
{
    const int n = Count();
    // The flag is set anew on each write because it tells ReadPoints how wide the count is: 65535
    // points still fit a word, 65536 need an integer.
    if (n > 65535)
        Flags |= psLongCount;
    else
        Flags &= static_cast<uint8_t>(~psLongCount);
    writer.WriteByte(Flags);
    if (Flags & psLongCount)
        writer.WriteInteger(n);
    else
        writer.WriteWord(static_cast<uint16_t>(n));
    if (n == 0)
        return;
    const bool b16 = (Flags & ps16Bit) != 0;
    const bool h = StoreHeight();
    const int64_t unit = b16 ? GU_MINUTE : 1;
    // The largest positive delta is reserved as a marker that a full point follows.
    const int64_t esc = b16 ? 127 : 32767;
    auto writeDelta = [&](int64_t v) {
        if (b16)
            writer.WriteShortInt(static_cast<int8_t>(v));
        else
            writer.WriteSmallInt(static_cast<int16_t>(v));
    };
    TGPointLL prev = GetLL(0);
    writer.WritePointLL(prev, h, b16);
    for (int i = 1; i < n; ++i) {
        const TGPointLL p = GetLL(i);
        const int64_t dx = (static_cast<int64_t>(p.iLongX) - prev.iLongX) / unit;
        const int64_t dy = (static_cast<int64_t>(p.iLatY) - prev.iLatY) / unit;
        const int64_t dz = h ? (static_cast<int64_t>(p.iHeightZ) - prev.iHeightZ) / unit : 0;
        // Each delta must stay below the marker, so a real dx cannot be mistaken for it. In full
        // resolution a step of 300 is written as 300, while 40000 is written as 32767 followed by
        // the whole point.
        if (std::llabs(dx) < esc && std::llabs(dy) < esc && std::llabs(dz) < esc) {
            writeDelta(dx);
            writeDelta(dy);
            if (h)
                writeDelta(dz);
        } else {
            // The marker stands in the place of dx alone; no dy or dz accompanies it.
            writeDelta(esc);
            writer.WritePointLL(p, h, b16);
        }
        prev = p;
    }
}

void TGPointStore::ReadPoints(TGStreamReader &reader)
{
    FPoint3DArray.clear();
    DynArrayRelease(FPointArray);
    FPointArray = nullptr;
    // The flags must be in place before SetCount, which creates the array with the item size they
    // imply.
    Flags = reader.ReadByte();
    // Held in 64 bits so that the size check below cannot overflow. In full resolution 10 points
    // need at least 9 * 4 + 8 = 44 bytes.
    int64_t n = (Flags & psLongCount) ? static_cast<int64_t>(reader.ReadInteger())
                                      : reader.ReadWord();
    const bool b16 = (Flags & ps16Bit) != 0;
    const bool h = StoreHeight();
    // Every point takes at least one delta pair, so a count the remaining
    // bytes cannot hold is damage; refuse it before allocating.
    const int64_t minStep = b16 ? 2 : 4;
    if (n < 0
        || (n > 0 && reader.DataStream()
            && (n - 1) * minStep + minStep * (b16 ? 1 : 2) > reader.DataStream()->Remaining()))
        throw EGException(QStringLiteral("TGPointStore.ReadPoints: Damaged point data"));
    SetCount(static_cast<int>(n));
    if (n == 0)
        return;
    const int64_t unit = b16 ? GU_MINUTE : 1;
    const int32_t esc = b16 ? 127 : 32767;
    auto readDelta = [&]() -> int32_t {
        return b16 ? reader.ReadShortInt() : reader.ReadSmallInt();
    };
    int64_t rx, ry, rz;
    // The running position is kept in delta units, and each full point restarts it.
    auto setRunning = [&](const TGPointLL &p) {
        rx = p.iLongX / unit;
        ry = p.iLatY / unit;
        rz = p.iHeightZ / unit;
    };
    PutLL(0, reader.ReadPointLL(h, b16));
    setRunning(GetLL(0));
    for (int i = 1; i < n; ++i) {
        // Reads dx, dy and dz in separate statements to follow the stream order, and tests dx for
        // the marker before taking any more.
        const int32_t dx = readDelta();
        if (dx == esc) {
            PutLL(i, reader.ReadPointLL(h, b16));
            setRunning(GetLL(i));
            continue;
        }
        const int32_t dy = readDelta();
        const int32_t dz = h ? readDelta() : 0;
        rx += dx;
        ry += dy;
        rz += dz;
        PutLL(i, PointLL(rx * unit, GClamp32(ry * unit), GClamp32(rz * unit)));
    }
    changed();
}

void TGPointStore::LoadFromXML(TGXML_Element *element)
{
    // A null element empties the store.
    if (!element) {
        SetCount(0);
        return;
    }
    const std::vector<TGXML_Element *> lls = element->Elements("LL");
    SetCount(static_cast<int>(lls.size()));
    for (size_t i = 0; i < lls.size(); ++i)
        PutLL(static_cast<int>(i), StrToPointLL(lls[i]->BodyText()));
}

void TGPointStore::SaveToXML(TGXML_Element *element) const
{
    if (!element)
        return;
    for (int i = 0; i < Count(); ++i)
        element->AddElement("LL")->SetBodyText(PointLLToStr(GetLL(i)));
}

int64_t TGPointStore::ObjectSize() const
{
    // Includes the cached 3D points, so the figure grows once Point3DArray has been called.
    return static_cast<int64_t>(sizeof(*this)) + 12 + static_cast<int64_t>(Count()) * itemSize()
           + 30 * static_cast<int64_t>(FPoint3DArray.size());
}

// --- chain store ---

TGChainStore::~TGChainStore() = default;

void TGChainStore::SetCount(int iCount)
{
    if (iCount < 0)
        iCount = 0;
    // New slots hold null until Chain creates a store in them; shrinking destroys the chains cut
    // off.
    FChains.resize(static_cast<size_t>(iCount));
}

int TGChainStore::Add(TGPointStore *PointStore)
{
    // Takes ownership of the store, whose own height flag is left as it is.
    FChains.emplace_back(PointStore);
    return Count() - 1;
}

void TGChainStore::Insert(int iIndex, TGPointStore *PointStore)
{
    if (iIndex < 0)
        iIndex = 0;
    if (iIndex > Count())
        iIndex = Count();
    FChains.emplace(FChains.begin() + iIndex, PointStore);
}

void TGChainStore::Delete(int iIndex)
{
    if (iIndex < 0 || iIndex >= Count())
        return;
    // Destroys the chain and moves the later ones down by one.
    FChains.erase(FChains.begin() + iIndex);
}

void TGChainStore::Move(int iFrom, int iTo)
{
    if (iFrom == iTo || iFrom < 0 || iFrom >= Count() || iTo < 0 || iTo >= Count())
        return;
    // Takes the chain out first, so that erasing the slot does not destroy it. iTo is the index in
    // the finished list: moving 0 to 2 in A B C D gives B C A D.
    std::unique_ptr<TGPointStore> p = std::move(FChains[static_cast<size_t>(iFrom)]);
    FChains.erase(FChains.begin() + iFrom);
    FChains.insert(FChains.begin() + iTo, std::move(p));
}

TGPointStore *TGChainStore::Chain(int iIndex)
{
    if (iIndex < 0)
        iIndex = 0;
    // Asking for a chain past the end enlarges the store, so check Count() first when only
    // looking. The result is never null.
    if (iIndex >= Count())
        SetCount(iIndex + 1);
    std::unique_ptr<TGPointStore> &slot = FChains[static_cast<size_t>(iIndex)];
    if (!slot) {
        slot = std::make_unique<TGPointStore>();
        slot->SetStoreHeight(FStoreHeight);
    }
    return slot.get();
}

void TGChainStore::SetChain(int iIndex, TGPointStore *PointStore)
{
    if (iIndex < 0)
        return;
    if (iIndex >= Count())
        SetCount(iIndex + 1);
    // Destroys the chain held before and owns the new one. For a negative index nothing is taken
    // over and the pointer stays with the caller.
    FChains[static_cast<size_t>(iIndex)].reset(PointStore);
}

// On an empty store this creates the first chain.
TGPointStore *TGChainStore::Last() { return Chain(Count() > 0 ? Count() - 1 : 0); }

void TGChainStore::SetStoreHeight(bool Value)
{
    if (Value == FStoreHeight)
        return;
    FStoreHeight = Value;
    for (auto &c : FChains)
        if (c)
            c->SetStoreHeight(Value);
}

void TGChainStore::Assign(const TGRoot *Source)
{
    const auto *src = dynamic_cast<const TGChainStore *>(Source);
    if (!src) {
        TGRoot::Assign(Source);
        return;
    }
    if (src == this)
        return;
    FStoreHeight = src->FStoreHeight;
    FChains.clear();
    // Copies each chain, leaving the two stores independent; empty slots stay empty.
    for (const auto &c : src->FChains)
        FChains.push_back(c ? c->Clone() : nullptr);
}

std::unique_ptr<TGChainStore> TGChainStore::Clone() const
{
    auto c = std::make_unique<TGChainStore>();
    c->Assign(this);
    return c;
}

void TGChainStore::Translate(int32_t dx, int32_t dy, int32_t dz)
{
    for (auto &c : FChains)
        if (c)
            c->Translate(dx, dy, dz);
}

TGMER TGChainStore::ChainStoreMER()
{
    if (FChains.empty())
        return {};
    TGMER m = Chain(0)->PointStoreMER();
    for (int i = 1; i < Count(); ++i) {
        const TGPointStore *c = FChains[static_cast<size_t>(i)].get();
        // Chains without points have no box to add.
        if (c && c->Count() > 0)
            m = MER_Union(m, c->PointStoreMER());
    }
    return m;
}

TGPointLL TGChainStore::Centroid()
{
    if (FChains.empty())
        return {};
    try {
        double a0 = 0;
        const TGPointLL c0 = Chain(0)->Centroid(a0);
        if (Count() == 1)
            return c0;
        long double sumA = 0, sumX = 0, sumY = 0;
        TGPointLL last = c0;
        for (int i = 0; i < Count(); ++i) {
            double a = 0;
            const TGPointLL c = Chain(i)->Centroid(a);
            // Weights each centre by its signed area, so a ring wound the other way is subtracted.
            // Area 4 at longitude 10 and area -1 at 12 give (40 - 12) / 3, about 9.33.
            sumA += a;
            sumX += static_cast<long double>(c.iLongX) * a;
            sumY += static_cast<long double>(c.iLatY) * a;
            last = c;
        }
        // Points and two-point lines have no area to weight by, so the centre of the last chain is
        // used.
        if (sumA == 0)
            return last;
        return {GRound32(static_cast<double>(sumX / sumA)),
                GRound32(static_cast<double>(sumY / sumA)), 0};
    } catch (const std::exception &) {
        return Chain(0)->GetLL(0);
    }
}

bool TGChainStore::IntersectMER(const TGMER &aMER)
{
    for (auto &c : FChains)
        if (c && c->IntersectMER(aMER))
            return true;
    return false;
}

void TGChainStore::ReadChains(TGStreamReader &reader, uint8_t chainFlags)
{
    SetStoreHeight((chainFlags & cfHeight) != 0);
    // The count is stored only for several chains, so without the flag there is one.
    int count = 1;
    if (chainFlags & cfMultiRing) {
        count = reader.ReadSmallInt();
        // A chain takes at least one byte, so a count above the remaining bytes is refused before
        // slots are made.
        if (count < 0 || (reader.DataStream() && count > reader.DataStream()->Remaining()))
            throw EGException(QStringLiteral("TGChainStore.ReadChains: Damaged chain data"));
    } else if (reader.DataStream() && reader.DataStream()->Remaining() == 0) {
        // A store written without chains has only its flag byte.
        count = 0;
    }
    SetCount(count);
    for (int i = 0; i < count; ++i)
        Chain(i)->ReadPoints(reader);
}

void TGChainStore::WriteChains(TGStreamWriter &writer)
{
    if (Count() > MaxChains)
        throw EGException(QStringLiteral("TGChainStore.WriteChains: Too many chains"));
    if (Count() > 1)
        writer.WriteSmallInt(static_cast<int16_t>(Count()));
    // Chain fills empty slots with empty stores, so the number of chains written matches the
    // count.
    for (int i = 0; i < Count(); ++i)
        Chain(i)->WritePoints(writer);
}

void TGChainStore::ReadFromStream(TGStream *aStream)
{
    // An empty or null stream leaves the store as it was.
    if (!aStream || aStream->Remaining() == 0)
        return;
    TGStreamReader reader(aStream);
    const uint8_t flags = reader.ReadByte();
    ReadChains(reader, flags);
}

void TGChainStore::WriteToStream(TGStream *aStream)
{
    TGStreamWriter writer(aStream);
    uint8_t flags = 0;
    // Must use the same condition as the count in WriteChains, since ReadChains relies on this
    // flag to expect one.
    if (Count() > 1)
        flags |= cfMultiRing;
    if (FStoreHeight)
        flags |= cfHeight;
    // Checked here as well as in WriteChains so that it throws before the flag byte has been
    // written.
    if (Count() > MaxChains)
        throw EGException(QStringLiteral("TGChainStore.WriteChains: Too many chains"));
    writer.WriteByte(flags);
    WriteChains(writer);
}

void TGChainStore::LoadFromXML(TGXML_Element *element)
{
    if (!element)
        return;
    // Set before the chains load, because a store without the height flag drops the heights it is
    // given.
    SetStoreHeight(element->BoolAttribute("StoreHeight", false));
    const std::vector<TGXML_Element *> chains = element->Elements("Chain");
    SetCount(static_cast<int>(chains.size()));
    for (size_t i = 0; i < chains.size(); ++i)
        Chain(static_cast<int>(i))->LoadFromXML(chains[i]);
}

void TGChainStore::SaveToXML(TGXML_Element *element)
{
    if (!element)
        return;
    element->AddBoolAttribute("StoreHeight", FStoreHeight, false);
    for (int i = 0; i < Count(); ++i)
        Chain(i)->SaveToXML(element->AddElement("Chain"));
}

int64_t TGChainStore::ObjectSize() const
{
    int64_t s = static_cast<int64_t>(sizeof(*this));
    for (const auto &c : FChains)
        if (c)
            s += c->ObjectSize();
    return s;
}
