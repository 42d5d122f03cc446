// Globe units, wrapping and clamping, units of measure, MER operations across
// the 180° meridian, and the text forms of points, numbers and comma lists.

#include "maps/geo/geo_types.h"
#include "maps/geo/geo_exception.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

// One degree is 5400000 globe units. Products with D are int arithmetic: a full circle, 360 * D =
// 1944000000, still fits 32 bits, but 398 * D would overflow.
constexpr int32_t D = GU_DEGREE;

TEST(GeoUnits, LongitudeWrapsAndDegreesClamp)
{
    // The input is 64-bit, as a sum of longitudes can leave the 32-bit range before it is wrapped.
    // Results lie above -180° and up to +180°, so -972000000 becomes 972000000, and 972000001 less
    // a full circle of 1944000000 gives -971999999.
    struct Case {
        int64_t lon;
        int32_t expect;
    } wrap[] = {
        {-972000000, 972000000},
        {972000000, 972000000},
        {972000001, -971999999},
        {-971999999, -971999999},
        {0, 0},
        {1944000000, 0},
    };
    for (auto c : wrap)
        EXPECT_EQ(PointLL(c.lon, 5, 6), (TGPointLL{c.expect, 5, 6})) << c.lon;

    // Degrees are clamped, not wrapped, and stop one unit short of the limit: 180° gives
    // 971999999, and -200° gives -971999999 rather than 160°.
    EXPECT_EQ(PointLLFromDD(180.0, 90.0), (TGPointLL{971999999, 485999999, 0}));
    EXPECT_EQ(PointLLFromDD(-200.0, -95.0), (TGPointLL{-971999999, -485999999, 0}));
    EXPECT_EQ(PointLLFromDD(35.23, 31.78), (TGPointLL{190242000, 171612000, 0}));
    // Halves round to even.
    EXPECT_EQ(DegToGU(0.5 / D), 0);
    EXPECT_EQ(DegToGU(1.5 / D), 2);
    EXPECT_DOUBLE_EQ(GUToDeg(5400000), 1.0);
}

TEST(GeoUnits, ShortestLongitudeDifference)
{
    // The result is the signed way from the first longitude to the second. The plain difference is
    // -340°, and adding 360° gives the shorter 20° eastwards.
    EXPECT_EQ(LongDiff(170 * D, -170 * D), 20 * D);
    EXPECT_EQ(LongDiff(-170 * D, 170 * D), -20 * D);
    EXPECT_EQ(LongDiff(10 * D, 30 * D), 20 * D);
    // Equal longitudes give 1, not 0, so a caller cannot detect equality by comparing the result
    // with zero.
    EXPECT_EQ(LongDiff(12345, 12345), 1);
}

TEST(GeoUnits, UnitTextsAndFactors)
{
    // Unit texts are matched without regard to case. An unknown one raises and is named in the
    // message, so there is no fallback unit.
    EXPECT_EQ(StrToUnits("km"), guKilometer);
    EXPECT_EQ(StrToUnits("T"), guThird);
    EXPECT_EQ(StrToUnits("nm"), guNauticalMile);
    EXPECT_EQ(StrToUnits("Gu"), guGlobeUnit);
    try {
        StrToUnits("XX");
        FAIL();
    } catch (const EGException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("StrToUnits: Unknown Unit XX"));
    }
    EXPECT_EQ(UnitsToStr(guThousanth), QByteArray("T"));
    EXPECT_EQ(UnitsToStr(guFeet), QByteArray("FT"));
    EXPECT_EQ(UnitsToGU(1, guDegree), D);
    // The result is a whole number of globe units: a kilometre is about 48565.06 and two metres
    // about 97.13, and both lose their fraction. GUToUnits works in floating point and keeps it.
    EXPECT_EQ(UnitsToGU(1, guKilometer), 48565);
    EXPECT_EQ(UnitsToGU(2, guMeter), 97);
    EXPECT_DOUBLE_EQ(GUToUnits(90000, guMinute), 1.0);
    EXPECT_NEAR(GUToUnits(48565.06423539163 * 3, guKilometer), 3.0, 1e-12);
    // Pixels have no fixed size and pass unconverted.
    EXPECT_DOUBLE_EQ(GUToUnits(17, guPixel), 17.0);
}

TEST(GeoMER, BasicOperations)
{
    EXPECT_TRUE(MER_IsEmpty(TGMER{}));
    // A MER is empty only if width and height are both 0, wherever it lies. A width of 1 with
    // height 0 still counts as a line.
    EXPECT_TRUE(MER_IsEmpty(MER(5, 5, 0, 0)));
    EXPECT_FALSE(MER_IsEmpty(MER(0, 0, 1, 0)));
    // Half the size is an integer division: -5 + 5 / 2 = -3 and 10 + 7 / 2 = 13.
    EXPECT_EQ(MER_Centre(MER(-5, 10, 5, 7)), (TGPointLL{-3, 13, 0}));
    // Growing moves the origin out by the margin and adds it twice to the size, so x goes from 10
    // to 8 and the width from 30 to 34.
    EXPECT_EQ(MER_Grow(MER(10, 20, 30, 40), 2, 3), MER(8, 17, 34, 46));
    EXPECT_EQ(MER_World(), MER(-972000000, -486000000, 1944000000, 972000000));
    EXPECT_EQ(MERToStr(MER(-1, 2, 3, 4)), QByteArray("-1,2,3,4"));
}

TEST(GeoMER, HitZoneAcrossTheDateLine)
{
    // The origin is at 170° and the width 20°, so the east edge lies at 190°, which is -170°. A
    // MER never stores that wrapped edge; it follows from origin and width.
    const TGMER crossing = MER(170 * D, 0, 20 * D, 10 * D);
    const TGMER plain = MER(10 * D, 0, 20 * D, 10 * D);
    // The zone says on which side of the 180° meridian the point was hit, and hzHit is given for a
    // MER that does not cross it. Edges belong to the MER: 30° still hits the plain one, one unit
    // more does not.
    struct Case {
        TGMER m;
        int32_t lon, lat;
        TGMERHitZone zone;
    } cases[] = {
        {crossing, 175 * D, 5 * D, hzPlus180}, {crossing, -175 * D, 5 * D, hzMinus180},
        {crossing, -165 * D, 5 * D, hzNone},   {crossing, -170 * D, 5 * D, hzMinus180},
        {crossing, 170 * D, 5 * D, hzPlus180}, {crossing, 175 * D, 11 * D, hzNone},
        {crossing, 160 * D, 5 * D, hzNone},    {plain, 10 * D, 0, hzHit},
        {plain, 30 * D, 10 * D, hzHit},        {plain, 30 * D + 1, 5, hzNone},
        {plain, 20 * D, -1, hzNone},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MER_HitZone(c.m, c.lon, c.lat), c.zone) << c.lon << "," << c.lat;
}

TEST(GeoMER, IntersectionAcrossTheDateLine)
{
    const TGMER crossing = MER(170 * D, 0, 20 * D, 10 * D); // 170°E .. 170°W
    // Longitudes must be compared on the same turn: -175° counts as 185° and lies within 170° to
    // 190°, while -160° counts as 200° and lies outside. The first two rows swap the operands,
    // since the order must not matter.
    struct Case {
        TGMER a, b;
        bool hit;
    } cases[] = {
        {crossing, MER(-175 * D, 2 * D, D, D), true},
        {MER(-175 * D, 2 * D, D, D), crossing, true},
        {crossing, MER(172 * D, 2 * D, D, D), true},
        {crossing, MER(-160 * D, 2 * D, D, D), false},
        {crossing, MER(0, 2 * D, D, D), false},
        {crossing, MER(-175 * D, 11 * D, D, D), false}, // north of it
        {MER(0, 0, 10, 10), MER(10, 10, 5, 5), true},   // touching edges meet
        {MER(0, 0, 10, 10), MER(11, 0, 5, 5), false},
        {MER(0, 0, 10, 10), MER(-5, -5, 30, 30), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MER_Intersect(c.a, c.b), c.hit)
            << MERToStr(c.a).constData() << " / " << MERToStr(c.b).constData();
}

TEST(GeoMER, Union)
{
    // With opposite signs there are two ways round. In the first row the direct span would run
    // from -175° to 175°, 350° wide, against 20° across the date line. In the row with the 95°
    // wide MER, crossing would need only 185°, from 170° to 355°, yet the direct 275° is expected
    // because of that width.
    struct Case {
        TGMER a, b, expect;
    } cases[] = {
        // 170°E and 175°W, 5° each: across the date line, 20° wide.
        {MER(170 * D, 0, 5 * D, D), MER(-175 * D, 0, 5 * D, D), MER(170 * D, 0, 20 * D, D)},
        {MER(-175 * D, 0, 5 * D, D), MER(170 * D, 0, 5 * D, D), MER(170 * D, 0, 20 * D, D)},
        // Near 0°: the direct span is the shorter.
        {MER(-10 * D, 0, 5 * D, D), MER(10 * D, 2 * D, 5 * D, D), MER(-10 * D, 0, 25 * D, 3 * D)},
        // Same sign: the western one starts, the width covers both.
        {MER(20 * D, 0, 5 * D, D), MER(10 * D, 0, 2 * D, D), MER(10 * D, 0, 15 * D, D)},
        {MER(10 * D, 0, 30 * D, D), MER(12 * D, 0, 2 * D, D), MER(10 * D, 0, 30 * D, D)},
        // A negative MER wider than 90° forces the direct form.
        {MER(-100 * D, 0, 95 * D, D), MER(170 * D, 0, 5 * D, D), MER(-100 * D, 0, 275 * D, D)},
        // Empty ones give the other.
        {TGMER{}, MER(1, 2, 3, 4), MER(1, 2, 3, 4)},
        {MER(1, 2, 3, 4), TGMER{}, MER(1, 2, 3, 4)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MER_Union(c.a, c.b), c.expect)
            << MERToStr(c.a).constData() << " + " << MERToStr(c.b).constData() << " = "
            << MERToStr(MER_Union(c.a, c.b)).constData();
}

TEST(GeoMER, PointOnSegment)
{
    const TGVec a{0, 0}, b{10, 0};
    // The tolerance is a distance from the segment and includes its limit, so 1 passes and 1.5
    // fails.
    EXPECT_TRUE(PointOnSegment({5, 1}, a, b, 1));
    EXPECT_FALSE(PointOnSegment({5, 1.5}, a, b, 1));
    // The point is only 1 away from the end and the tolerance is 5, but its foot must lie on the
    // segment itself. The tolerance does not lengthen the line.
    EXPECT_FALSE(PointOnSegment({11, 0}, a, b, 5)); // beyond the end
    EXPECT_TRUE(PointOnSegment({10, 0}, a, b, 0));
    EXPECT_FALSE(PointOnSegment({0, 0}, a, a, 5)); // no length
}

TEST(GeoText, PointForms)
{
    // A height of 0 is left out of the text. Nothing is lost, as a missing part reads back as 0.
    EXPECT_EQ(PointLLToStr({1, -2, 0}), QByteArray("1,-2"));
    EXPECT_EQ(PointLLToStr({1, -2, 3}), QByteArray("1,-2,3"));
    EXPECT_EQ(StrToPointLL("1,-2,3"), (TGPointLL{1, -2, 3}));
    EXPECT_EQ(StrToPointLL("7"), (TGPointLL{7, 0, 0}));
    // An unreadable part becomes 0 by itself and does not spoil the parts after it.
    EXPECT_EQ(StrToPointLL("x,5"), (TGPointLL{0, 5, 0}));
    EXPECT_EQ(PointToStr(QPoint(3, -4)), QByteArray("3,-4"));
    EXPECT_EQ(StrToPoint("3,-4"), QPoint(3, -4));
    // The corners are given the wrong way round, and each pair of edges is swapped as it stands: 5
    // and 1 become 1 and 5.
    const QRect n = NormalizeRect(QRect(QPoint(5, 9), QPoint(1, 2)));
    EXPECT_EQ(n.left(), 1);
    EXPECT_EQ(n.right(), 5);
    EXPECT_EQ(n.top(), 2);
    EXPECT_EQ(n.bottom(), 9);
}

TEST(GeoText, FloatsUseThePointWhateverTheLocale)
{
    // The name is copied because a later setlocale call may overwrite the buffer behind the
    // returned pointer. The locale is process-wide, so it must be put back at the end or later
    // tests would run under it.
    const char *old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // Under a comma-decimal locale (the set-up generates it): the texts must
    // not follow it.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    // Numbers carry at most 15 significant digits, without trailing zeros. The exponent form
    // starts below 0.0001 and at 1e15, where plain digits would need a sixteenth place.
    struct Case {
        double v;
        const char *text;
    } cases[] = {
        {1.5, "1.5"},
        {1.0, "1"},
        {-0.25, "-0.25"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStrG(c.v), QByteArray(c.text)) << c.v;
    EXPECT_DOUBLE_EQ(StrToFloatDef("1.5", 0), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef(" 2.5E3 ", 0), 2500);
    EXPECT_DOUBLE_EQ(StrToFloatDef("1e-5", 0), 1e-5);
    // The whole text must be a number. Under this locale a comma would be the decimal sign, and
    // stopping at it would yield 1, so getting the default shows that neither happens.
    EXPECT_DOUBLE_EQ(StrToFloatDef("1,5", 7), 7);
    EXPECT_DOUBLE_EQ(StrToFloatDef("abc", 7), 7);
    EXPECT_DOUBLE_EQ(StrToFloatDef("", 7), 7);
    // NaN compares unequal to itself, so the default has to be tested with isnan.
    EXPECT_TRUE(std::isnan(StrToFloatDef("x", NAN)));
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(GeoText, CommaListsReadAndWrite)
{
    EXPECT_EQ(CSLSplit("a, b ,\"c,d\""), (QList<QByteArray>{"a", "b", "c,d"}));
    // Outside quotes a blank separates items just like a comma, while blanks around a comma add no
    // items. A comma at either end does add an empty item.
    EXPECT_EQ(CSLSplit("a b"), (QList<QByteArray>{"a", "b"}));
    EXPECT_EQ(CSLSplit("a,"), (QList<QByteArray>{"a", ""}));
    EXPECT_EQ(CSLSplit(",a"), (QList<QByteArray>{"", "a"}));
    EXPECT_EQ(CSLSplit("\"say \"\"hi\"\"\",x"), (QList<QByteArray>{"say \"hi\"", "x"}));
    EXPECT_EQ(CSLSplit("\"open"), (QList<QByteArray>{"open"}));
    // No text at all means no items, and a pair of quotes means one empty item. CSLJoin keeps the
    // two apart by quoting an empty item that stands alone.
    EXPECT_EQ(CSLSplit(""), (QList<QByteArray>{}));
    EXPECT_EQ(CSLSplit("  \t "), (QList<QByteArray>{}));
    EXPECT_EQ(CSLSplit("\"\""), (QList<QByteArray>{""}));

    EXPECT_EQ(CSLJoin({"New York", "x"}), QByteArray("\"New York\",x"));
    EXPECT_EQ(CSLJoin({""}), QByteArray("\"\""));
    // Beside other items an empty one needs no quotes, as the comma already marks its place.
    EXPECT_EQ(CSLJoin({"", "x"}), QByteArray(",x"));
    EXPECT_EQ(CSLJoin({"a\"b", "c,d", "e"}), QByteArray("\"a\"\"b\",\"c,d\",e"));
    EXPECT_EQ(CSLJoin({}), QByteArray());
    const QList<QByteArray> tricky{"x y", "", "\"q\"", "1,2", "plain"};
    EXPECT_EQ(CSLSplit(CSLJoin(tricky)), tricky);
}

TEST(GeoText, CommaListFields)
{
    EXPECT_EQ(GetCSLItem("a,b,c", 1), QByteArray("b"));
    EXPECT_EQ(GetCSLItem("a,b,c", 3), QByteArray());
    EXPECT_EQ(GetCSLItem("a,b,c", -1), QByteArray());
    // A field is cut to 255 characters when read, so 300 become 255.
    EXPECT_EQ(GetCSLItem(QByteArray(300, 'z'), 0).size(), 255);
    // Setting an item past the end fills the gap with empty ones: index 3 in a list of two adds an
    // empty item at 2 and then the value. Reading past the end gives an empty text.
    EXPECT_EQ(SetCSLItem("a,b", "v", 3), QByteArray("a,b,,v"));
    EXPECT_EQ(SetCSLItem("a,b", "New York", 0), QByteArray("\"New York\",b"));
    EXPECT_EQ(SetCSLItem("", "v", 0), QByteArray("v"));
}

} // namespace
