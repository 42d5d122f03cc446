#pragma once
// Positions and bounding rectangles in globe units (5,400,000 per degree),
// with the date-line rules every map object, the spatial index and the map
// front share.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>

constexpr int32_t GU_DEGREE = 5400000;
constexpr int32_t GU_MINUTE = 90000;
constexpr int32_t GU_SECOND = 1500;
constexpr int32_t GU_180_DEGREE = 972000000;
constexpr int32_t GU_90_DEGREE = 486000000;
constexpr int64_t GU_360_DEGREE = 1944000000;
constexpr double GU_PER_RADIAN = 309397209.37064453276;
// The equatorial radius of the earth in globe units.
constexpr double GU_EARTH_RADIUS = 309754584.54206382096;

struct TGPointLL {
    int32_t iLongX = 0;
    int32_t iLatY = 0;
    int32_t iHeightZ = 0;
    friend bool operator==(const TGPointLL &, const TGPointLL &) = default;
};

struct TGPointDD {
    double LongX = 0;
    double LatY = 0;
    double HeightZ = 0;
};

struct TGPoint3D {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

struct TGVec {
    double X = 0;
    double Y = 0;
};

// West edge, south edge, extent eastward, extent northward. All 0 is the
// empty MER; a MER whose east edge lies beyond 180° continues from -180°.
struct TGMER {
    int32_t iLongX = 0;
    int32_t iLatY = 0;
    int32_t iWidthX = 0;
    int32_t iHeightY = 0;
    friend bool operator==(const TGMER &, const TGMER &) = default;
};

enum TGMERHitZone : uint8_t { hzNone = 0, hzHit = 1, hzPlus180 = 2, hzMinus180 = 3 };

using TGPrimaryKey = uint32_t;
using TGDecimalDegree = double;

enum TGProgressType : uint8_t {
    pProgressStart,
    pProgressEnd,
    pProgressError,
    pImporting,
    pExporting,
    pIndexing,
    pCompacting,
    pProgress
};
class TGRoot;
using TGProgressEvent = std::function<void(TGRoot *Sender, TGProgressType progressType,
                                           int32_t count, double percentage)>;
using TGSearchCallback = std::function<void(TGPrimaryKey rowID, bool &bAbort)>;

enum TGMapObjectState : uint8_t { osClosed = 0, osHidden = 1 };
// A set of TGMapObjectState as one byte: bit n for member n.
using TGMapObjectStateSet = uint8_t;

enum TGUnitTypes : uint8_t {
    guDegree,
    guMinute,
    guNauticalMile,
    guKilometer,
    guMile,
    guSecond,
    guThird,
    guHundreth,
    guThousanth,
    guMeter,
    guCentimeter,
    guFathom,
    guYard,
    guFeet,
    guInch,
    guGlobeUnit,
    guPixel
};

// --- rounding and safe conversion ---

// Nearest integer, halves to even.
int64_t GRound(double v);
// Nearest integer, halves to even, limited to the 32-bit range (NaN gives 0).
int32_t GRound32(double v);
// Toward zero, limited to the 32-bit range (NaN gives 0).
int32_t GTrunc32(double v);
// Limits a 64-bit value to the 32-bit range.
int32_t GClamp32(int64_t v);

// --- points and angles ---

// Longitude wrapped: above 180° less 360°, at or below -180° plus 360°.
int32_t GWrapLong(int64_t iLong);
TGPointLL PointLL(int64_t iLong, int32_t iLat, int32_t iHeight = 0);
TGPointLL PointLLFromDD(double dLong, double dLat);
TGPoint3D PointLLToFloat(const TGPointLL &pt);
int32_t DegToGU(double deg);
double GUToDeg(double units);
// The shortest signed longitude difference from a to b; 0 is returned as 1.
int32_t LongDiff(int32_t a, int32_t b);

// --- units ---

TGUnitTypes StrToUnits(const QByteArray &text);
QByteArray UnitsToStr(TGUnitTypes unit);
double UnitFactor(TGUnitTypes unit);
double GUToUnits(double globeUnits, TGUnitTypes unit);
int32_t UnitsToGU(double value, TGUnitTypes unit);

// --- MERs ---

TGMER MER(int32_t iLongX, int32_t iLatY, int32_t iWidthX, int32_t iHeightY);
bool MER_IsEmpty(const TGMER &m);
bool MER_Equal(const TGMER &a, const TGMER &b);
TGPointLL MER_Centre(const TGMER &m);
TGMER MER_Grow(const TGMER &m, int32_t dx, int32_t dy);
TGMER MER_World();
TGMERHitZone MER_HitZone(const TGMER &m, const TGPointLL &pt);
TGMERHitZone MER_HitZone(const TGMER &m, int32_t iLong, int32_t iLat);
bool MER_Intersect(const TGMER &a, const TGMER &b);
TGMER MER_Union(const TGMER &a, const TGMER &b);
QByteArray MERToStr(const TGMER &m);

// Whether P lies within `tolerance` of the segment A-B (the projection must
// fall inside the segment).
bool PointOnSegment(const TGVec &P, const TGVec &A, const TGVec &B, double tolerance);

// --- text forms ---

QByteArray PointLLToStr(const TGPointLL &pt);
TGPointLL StrToPointLL(const QByteArray &text);
QByteArray PointToStr(const QPoint &pt);
QPoint StrToPoint(const QByteArray &text);
// Shortest general form with up to 15 significant digits and "." always.
QByteArray FloatToStrG(double v);
double StrToFloatDef(const QByteArray &text, double def);
// Decimal integer from text; anything unreadable gives `def`.
int32_t StrToIntDefG(const QByteArray &text, int32_t def);
QRect NormalizeRect(const QRect &r);

// --- comma lists ---

QList<QByteArray> CSLSplit(const QByteArray &csl);
QByteArray CSLJoin(const QList<QByteArray> &fields);
QByteArray GetCSLItem(const QByteArray &csl, int index);
QByteArray SetCSLItem(const QByteArray &csl, const QByteArray &value, int index);

// Blanks and control characters removed at both ends.
QByteArray GTrim(const QByteArray &s);
// Equal without regard to ASCII letter case.
bool GSameText(const QByteArray &a, const QByteArray &b);
