/*
 * Does the arithmetic of globe units: rounding, angles, lengths in other units, bounding
 * rectangles and their text forms. Sums of 32-bit positions are formed in 64 bits and brought back
 * through GClamp32, so they limit instead of overflowing. Rectangles that run past 180° are split
 * or measured across the date line by the MER functions. The text functions for points and list
 * items build on CSLSplit, which cuts a comma list into fields.
 */
#include "maps/geo/geo_types.h"

#include "core/int_parse.h"
#include "maps/geo/geo_exception.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

int64_t GRound(double v)
{
    if (std::isnan(v))
        return 0;
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // Converting a double outside the 64-bit range is undefined in C++, so values are limited
    // shortly before it.
    if (r >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int32_t GClamp32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Rounds in 64 bits first, so that a large value reaches the limit instead of wrapping round.
int32_t GRound32(double v) { return GClamp32(GRound(v)); }

int32_t GTrunc32(double v)
{
    if (std::isnan(v))
        return 0;
    // The limits come before the cast, which would be undefined out of range; within it -1.9 gives
    // -1.
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t GWrapLong(int64_t iLong)
{
    // One step brings any longitude of the valid range back; values from
    // damaged data may need more.
    while (iLong > GU_180_DEGREE)
        iLong -= GU_360_DEGREE;
    // The result lies above -180° and up to 180°, so each meridian has one value: -972000000
    // becomes 972000000.
    while (iLong < -(GU_180_DEGREE - 1))
        iLong += GU_360_DEGREE;
    return static_cast<int32_t>(iLong);
}

TGPointLL PointLL(int64_t iLong, int32_t iLat, int32_t iHeight)
{
    return {GWrapLong(iLong), iLat, iHeight};
}

TGPointLL PointLLFromDD(double dLong, double dLat)
{
    // Limits where PointLL wraps: 180° and 190° both become 971999999, one unit short of the date
    // line. Latitude likewise stops one unit short of the pole.
    auto limit = [](int64_t v, int32_t m) {
        return static_cast<int32_t>(v > m ? m : (v < -m ? -m : v));
    };
    return {limit(GRound(dLong * GU_DEGREE), GU_180_DEGREE - 1),
            limit(GRound(dLat * GU_DEGREE), GU_90_DEGREE - 1), 0};
}

TGPoint3D PointLLToFloat(const TGPointLL &pt)
{
    return {static_cast<double>(pt.iLongX), static_cast<double>(pt.iLatY),
            static_cast<double>(pt.iHeightZ)};
}

int32_t DegToGU(double deg) { return GRound32(deg * GU_DEGREE); }

double GUToDeg(double units) { return units * (1.0 / GU_DEGREE); }

// From 170° to -170° the plain difference is -340°; adding 360° gives 20° eastward, or 108000000
// units. Exactly half a circle keeps its sign. As 0 comes back as 1, the result cannot tell equal
// longitudes from ones a single unit apart.
int32_t LongDiff(int32_t a, int32_t b)
{
    int64_t d = static_cast<int64_t>(b) - a;
    if (d > GU_180_DEGREE)
        d -= GU_360_DEGREE;
    else if (d < -GU_180_DEGREE)
        d += GU_360_DEGREE;
    if (d == 0)
        return 1;
    return static_cast<int32_t>(d);
}

namespace {

// The factor is the number of globe units in one unit; 0 marks a unit without a fixed size, whose
// values pass through unscaled.
struct UnitEntry {
    const char *text;
    double factor;
};

// In the order of TGUnitTypes.
const UnitEntry unitTable[] = {
    {"D", 5400000.0},
    {"MN", 90000.0},
    {"NM", 90000.0},
    {"KM", 48565.06423539163},
    {"MI", 78157.89483968144},
    {"S", 1500.0},
    {"T", 250.0},
    {"H", 15.0},
    {"T", 1.0},
    {"M", 48.56506423539163},
    {"CM", 0.4856506423539163},
    {"F", 88.8157895905471},
    {"YD", 44.40789479527355},
    {"FT", 14.802631598424515},
    {"IN", 1.233552633202043},
    {"GU", 1.0},
    {"PI", 0.0},
};
// Catches a unit added to the enum but not to the table; it checks the length only, so the order
// must be kept by hand.
static_assert(std::size(unitTable) == guPixel + 1);

} // namespace

TGUnitTypes StrToUnits(const QByteArray &text)
{
    // The index found is itself the enum value, which is why the table must follow the enum's
    // order.
    for (size_t i = 0; i < std::size(unitTable); ++i)
        if (text.compare(unitTable[i].text, Qt::CaseInsensitive) == 0)
            return static_cast<TGUnitTypes>(i);
    throw EGException(QStringLiteral("StrToUnits: Unknown Unit %1").arg(QString::fromLatin1(text)));
}

QByteArray UnitsToStr(TGUnitTypes unit) { return unitTable[unit].text; }

double UnitFactor(TGUnitTypes unit) { return unitTable[unit].factor; }

double GUToUnits(double globeUnits, TGUnitTypes unit)
{
    const double f = unitTable[unit].factor;
    // Testing for 0 avoids a division by zero for pixels.
    return f == 0.0 ? globeUnits : globeUnits / f;
}

int32_t UnitsToGU(double value, TGUnitTypes unit)
{
    const double f = unitTable[unit].factor;
    // For example 2 KM is 97130.128 and gives 97130 globe units.
    return GRound32(f == 0.0 ? value : value * f);
}

TGMER MER(int32_t iLongX, int32_t iLatY, int32_t iWidthX, int32_t iHeightY)
{
    return {iLongX, iLatY, iWidthX, iHeightY};
}

// Only the extents count, not the position. A MER with height but no width, such as one around a
// north-south line, is not empty.
bool MER_IsEmpty(const TGMER &m) { return m.iWidthX == 0 && m.iHeightY == 0; }

bool MER_Equal(const TGMER &a, const TGMER &b) { return a == b; }

TGPointLL MER_Centre(const TGMER &m)
{
    return {GClamp32(static_cast<int64_t>(m.iLongX) + m.iWidthX / 2),
            GClamp32(static_cast<int64_t>(m.iLatY) + m.iHeightY / 2), 0};
}

// Each side moves out by dx or dy, so the extent grows by twice that: west 100 and width 50 with
// dx 10 become 90 and 70. Negative values shrink it.
TGMER MER_Grow(const TGMER &m, int32_t dx, int32_t dy)
{
    return {GClamp32(static_cast<int64_t>(m.iLongX) - dx),
            GClamp32(static_cast<int64_t>(m.iLatY) - dy),
            GClamp32(static_cast<int64_t>(m.iWidthX) + 2 * static_cast<int64_t>(dx)),
            GClamp32(static_cast<int64_t>(m.iHeightY) + 2 * static_cast<int64_t>(dy))};
}

TGMER MER_World()
{
    // The east edge falls on exactly 180°, so the world does not count as crossing the date line
    // and is never split.
    return {-GU_180_DEGREE, -GU_90_DEGREE, static_cast<int32_t>(GU_360_DEGREE), 2 * GU_90_DEGREE};
}

// Tells where a point lies in a MER, and for one crossing the date line also on which side. With
// west edge 170° and width 20°, longitude 175° gives hzPlus180 and -175° gives hzMinus180. Every
// result but hzNone is a hit.
TGMERHitZone MER_HitZone(const TGMER &m, int32_t iLong, int32_t iLat)
{
    if (iLat < m.iLatY || static_cast<int64_t>(iLat) > static_cast<int64_t>(m.iLatY) + m.iHeightY)
        return hzNone;
    // The east edge is kept unwrapped in 64 bits, so that 190° can be told from -170°.
    const int64_t e = static_cast<int64_t>(m.iLongX) + m.iWidthX;
    if (e > GU_180_DEGREE) {
        if (iLong >= m.iLongX && iLong < GU_180_DEGREE)
            return hzPlus180;
        if (iLong >= -GU_180_DEGREE && iLong <= e - GU_360_DEGREE)
            return hzMinus180;
        return hzNone;
    }
    return (iLong >= m.iLongX && iLong <= e) ? hzHit : hzNone;
}

TGMERHitZone MER_HitZone(const TGMER &m, const TGPointLL &pt)
{
    return MER_HitZone(m, pt.iLongX, pt.iLatY);
}

namespace {

bool crosses180(const TGMER &m)
{
    // The comparison is strict: a MER ending at 180° is whole, which keeps the eastern part made
    // by split180 from being split again.
    return static_cast<int64_t>(m.iLongX) + m.iWidthX > GU_180_DEGREE;
}

// Needs a MER that crosses the date line. West edge 170° and width 30° give 10° up to the line and
// 20° from -180° on.
void split180(const TGMER &m, TGMER &east, TGMER &west)
{
    const int32_t first = GU_180_DEGREE - m.iLongX;
    east = {m.iLongX, m.iLatY, first, m.iHeightY};
    west = {-GU_180_DEGREE, m.iLatY, GClamp32(static_cast<int64_t>(m.iWidthX) - first), m.iHeightY};
}

} // namespace

// Compares latitudes first, since splitting does not change them, then replaces a crossing MER by
// its two parts and calls itself. With longitudes in range and widths up to 360° the parts no
// longer cross, so the recursion ends. Edges that just touch count as meeting.
bool MER_Intersect(const TGMER &a, const TGMER &b)
{
    const int64_t aTop = static_cast<int64_t>(a.iLatY) + a.iHeightY;
    const int64_t bTop = static_cast<int64_t>(b.iLatY) + b.iHeightY;
    if (aTop < b.iLatY || bTop < a.iLatY)
        return false;
    TGMER p1, p2;
    if (crosses180(a)) {
        split180(a, p1, p2);
        return MER_Intersect(p1, b) || MER_Intersect(p2, b);
    }
    if (crosses180(b)) {
        split180(b, p1, p2);
        return MER_Intersect(a, p1) || MER_Intersect(a, p2);
    }
    return static_cast<int64_t>(b.iLongX) + b.iWidthX >= a.iLongX
           && static_cast<int64_t>(a.iLongX) + a.iWidthX >= b.iLongX;
}

// Finds one MER covering both. Latitudes simply join; for longitudes there may be two ways round
// the globe, and the signs of the west edges decide whether a choice is needed.
TGMER MER_Union(const TGMER &a, const TGMER &b)
{
    // An empty MER must not pull the result towards 0,0; this also lets a caller start from a
    // default MER and add to it.
    if (MER_IsEmpty(a))
        return b;
    if (MER_IsEmpty(b))
        return a;
    TGMER r;
    r.iLatY = std::min(a.iLatY, b.iLatY);
    const int64_t top = std::max(static_cast<int64_t>(a.iLatY) + a.iHeightY,
                                 static_cast<int64_t>(b.iLatY) + b.iHeightY);
    r.iHeightY = GClamp32(top - r.iLatY);

    const int64_t aEast = static_cast<int64_t>(a.iLongX) + a.iWidthX;
    const int64_t bEast = static_cast<int64_t>(b.iLongX) + b.iWidthX;
    const bool aNeg = a.iLongX < 0;
    const bool bNeg = b.iLongX < 0;
    if (aNeg == bNeg) {
        // The western one gives the start; the maximum in the width matters when it already
        // contains the other: 10° to 60° with 20° to 30° stays 50° wide.
        const TGMER &w = a.iLongX <= b.iLongX ? a : b;
        const int64_t otherEast = a.iLongX <= b.iLongX ? bEast : aEast;
        r.iLongX = w.iLongX;
        r.iWidthX = GClamp32(std::max<int64_t>(w.iWidthX, otherEast - w.iLongX));
        return r;
    }
    // One starts west of 0 (n), the other east of it (p): either the direct
    // span from n eastward, or the wrapped one from p across 180°.
    const TGMER &n = aNeg ? a : b;
    const TGMER &p = aNeg ? b : a;
    const int64_t nEast = aNeg ? aEast : bEast;
    const int64_t pEast = aNeg ? bEast : aEast;
    const int64_t wrapped = nEast - p.iLongX + GU_360_DEGREE;
    const int64_t direct = pEast - n.iLongX;
    // The shorter span wins unless n is itself wider than 90°. For 170° to 175° and -175° to -170°
    // the wrapped span is -170 - 170 + 360 = 20° and the direct one 350°, so the result starts at
    // 170° and is 20° wide.
    if (std::llabs(wrapped) > std::llabs(direct) || n.iWidthX > GU_90_DEGREE) {
        r.iLongX = n.iLongX;
        r.iWidthX = GClamp32(std::max<int64_t>(n.iWidthX, direct));
    } else {
        r.iLongX = p.iLongX;
        r.iWidthX = GClamp32(std::max<int64_t>(p.iWidthX, wrapped));
    }
    return r;
}

QByteArray MERToStr(const TGMER &m)
{
    return QByteArray::number(m.iLongX) + ',' + QByteArray::number(m.iLatY) + ','
           + QByteArray::number(m.iWidthX) + ',' + QByteArray::number(m.iHeightY);
}

bool PointOnSegment(const TGVec &P, const TGVec &A, const TGVec &B, double tolerance)
{
    const double bx = B.X - A.X;
    const double by = B.Y - A.Y;
    const double l2 = bx * bx + by * by;
    // A segment without length has no direction to project on, so it matches no point, not even
    // its own.
    if (l2 == 0.0)
        return false;
    // The share of the way from A to B at which P projects. Beyond the ends P is turned down
    // however near it is: with A 0,0 and B 10,0, the point 12,0 gives 1.2.
    const double u = ((P.X - A.X) * bx + (P.Y - A.Y) * by) / l2;
    if (u < 0.0 || u > 1.0)
        return false;
    const double cross = bx * (A.Y - P.Y) - by * (A.X - P.X);
    // The cross product divided by the length is the distance from the line: for the point 4,3 and
    // the same segment it is 30 / 10 = 3.
    return std::fabs(cross) / std::sqrt(l2) <= tolerance;
}

QByteArray PointLLToStr(const TGPointLL &pt)
{
    QByteArray s = QByteArray::number(pt.iLongX) + ',' + QByteArray::number(pt.iLatY);
    // A zero height is left out; StrToPointLL fills it in again as 0.
    if (pt.iHeightZ != 0)
        s += ',' + QByteArray::number(pt.iHeightZ);
    return s;
}

int32_t StrToIntDefG(const QByteArray &text, int32_t def)
{
    return parseDelphiIntDef(QByteArrayView(text), def);
}

TGPointLL StrToPointLL(const QByteArray &text)
{
    const QList<QByteArray> f = CSLSplit(text);
    // Missing fields become 0, so "12" gives longitude 12 with latitude and height 0; further
    // fields are ignored. The longitude is not wrapped here.
    auto field = [&](int i) { return i < f.size() ? StrToIntDefG(f[i], 0) : 0; };
    return {field(0), field(1), field(2)};
}

QByteArray PointToStr(const QPoint &pt)
{
    return QByteArray::number(pt.x()) + ',' + QByteArray::number(pt.y());
}

QPoint StrToPoint(const QByteArray &text)
{
    const QList<QByteArray> f = CSLSplit(text);
    auto field = [&](int i) { return i < f.size() ? StrToIntDefG(f[i], 0) : 0; };
    return {field(0), field(1)};
}

QByteArray FloatToStrG(double v)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    char buf[64];
    // to_chars ignores the locale, so the decimal sign is a point everywhere.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    QByteArray s(buf, static_cast<qsizetype>(res.ptr - buf));
    const qsizetype e = s.indexOf('e');
    if (e < 0)
        return s;
    // "1.5e+07" becomes "1.5E7", "1e-05" becomes "1E-5".
    QByteArray mant = s.left(e);
    QByteArray exp = s.mid(e + 1);
    bool neg = false;
    if (!exp.isEmpty() && (exp[0] == '+' || exp[0] == '-')) {
        neg = exp[0] == '-';
        exp.remove(0, 1);
    }
    while (exp.size() > 1 && exp[0] == '0')
        exp.remove(0, 1);
    return mant + 'E' + (neg ? "-" : "") + exp;
}

double StrToFloatDef(const QByteArray &text, double def)
{
    QByteArray t = text.trimmed();
    // from_chars does not accept a leading plus sign.
    if (t.startsWith('+'))
        t.remove(0, 1);
    if (t.isEmpty())
        return def;
    const char c = t[0];
    // Turns away words such as "nan" that from_chars would read as numbers.
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9')))
        return def;
    double v = 0;
    const auto res = std::from_chars(t.constData(), t.constData() + t.size(), v);
    // The whole text must be used up, so "1.5x" gives the default and not 1.5.
    if (res.ec != std::errc() || res.ptr != t.constData() + t.size())
        return def;
    return v;
}

QRect NormalizeRect(const QRect &r)
{
    // QRect's right and bottom are the last pixels inside, and the swap keeps that: left 10 and
    // right 2 become 2 and 10, a width of 9.
    int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    if (l > rt)
        std::swap(l, rt);
    if (t > b)
        std::swap(t, b);
    return QRect(QPoint(l, t), QPoint(rt, b));
}

// Splits at commas and also at blanks outside quotes, so "a b" gives two fields. Within quotes
// both are kept and a doubled quote stands for one. Empty text gives no fields, "a,,b" gives
// three, and a NUL byte ends the list.
QList<QByteArray> CSLSplit(const QByteArray &csl)
{
    QList<QByteArray> out;
    const char *p = csl.constData();
    const char *end = p + csl.size();
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' ' && c != '\0'; };
    auto atEnd = [&](const char *q) { return q >= end || *q == '\0'; };
    while (!atEnd(p) && blank(*p))
        ++p;
    while (!atEnd(p)) {
        QByteArray field;
        if (*p == '"') {
            ++p;
            while (!atEnd(p)) {
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    // The closing quote ends the field; if it is missing, the field runs to the
                    // end of the text.
                    ++p;
                    break;
                }
                field += *p++;
            }
        } else {
            const char *start = p;
            while (!atEnd(p) && static_cast<unsigned char>(*p) > ' ' && *p != ',')
                ++p;
            field = QByteArray(start, static_cast<qsizetype>(p - start));
        }
        out.append(field);
        while (!atEnd(p) && blank(*p))
            ++p;
        if (!atEnd(p) && *p == ',') {
            // A comma as the last character is followed by one more, empty field: "a," gives two.
            // The loop would stop before adding it.
            if (atEnd(p + 1))
                out.append(QByteArray());
            do
                ++p;
            while (!atEnd(p) && blank(*p));
        }
    }
    return out;
}

QByteArray CSLJoin(const QList<QByteArray> &fields)
{
    // A single empty field needs the quotes, as an empty text would be split into no fields at
    // all.
    if (fields.size() == 1 && fields[0].isEmpty())
        return "\"\"";
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        const QByteArray &f = fields[i];
        bool quote = false;
        // These are the characters at which CSLSplit would cut or change a field, so a field
        // holding one is quoted.
        for (char c : f)
            if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',') {
                quote = true;
                break;
            }
        if (!quote) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

QByteArray GetCSLItem(const QByteArray &csl, int index)
{
    if (index < 0)
        return {};
    const QList<QByteArray> f = CSLSplit(csl);
    if (index >= f.size())
        return {};
    // Items are cut to 255 bytes; a missing index gives an empty text, just as an empty item does.
    return f[index].left(255);
}

QByteArray SetCSLItem(const QByteArray &csl, const QByteArray &value, int index)
{
    if (index < 0)
        return csl;
    QList<QByteArray> f = CSLSplit(csl);
    // A list that is too short is filled with empty fields: setting index 3 of "a" to "x" gives
    // "a,,,x". The whole list is written anew, so the quoting of other items may change.
    while (f.size() <= index)
        f.append(QByteArray());
    f[index] = value;
    return CSLJoin(f);
}

QByteArray GTrim(const QByteArray &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    // Stopping at b makes a text of blanks only come out empty.
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.mid(b, e - b);
}

bool GSameText(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
