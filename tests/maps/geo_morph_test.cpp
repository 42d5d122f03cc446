// Linear and Beier-Neely morphs against hand-computed points, and their
// stream and XML forms.

#include "maps/geo/morph.h"
#include "maps/geo/stream_reader_writer.h"
#include "maps/geo/xml_document.h"

#include <gtest/gtest.h>

namespace {

// The order is image start, image end, world start, world end; the first two are pixels, the last
// two map units.
TGControlPair pair(QPoint is, QPoint ie, TGPointLL ws, TGPointLL we) { return {is, ie, ws, we}; }

TEST(GeoLinearMorph, MapsAndRoundsHalvesToEven)
{
    TGLinearMorph m;
    EXPECT_EQ(m.XYToWorld(QPoint(10, 20)), (TGPointLL{10, 20, 0}));
    EXPECT_EQ(m.WorldToXY({10, 20, 0}), QPoint(10, 20));

    // Exact halves show the rounding rule: 5 * 0.5 = 2.5 goes to 2 and 7 * 0.5 = 3.5 goes to 4.
    m.SetXYScaleFactor(0.5, 0.5);
    EXPECT_EQ(m.XYToWorld(5, 0).iLongX, 2);
    EXPECT_EQ(m.XYToWorld(7, 0).iLongX, 4);

    m.SetXYOffsets(100, -50);
    m.SetXYScaleFactor(2.5, 2.0);
    // 3 * 2.5 + 100 = 107.5 rounds to 108. The way back gives 8 / 2.5 = 3.2 and still lands on
    // pixel 3.
    EXPECT_EQ(m.XYToWorld(3, 1), (TGPointLL{108, -48, 0}));
    EXPECT_EQ(m.WorldToXY({108, -48, 0}), QPoint(3, 1));
    m.Translate(10, 10);
    EXPECT_EQ(m.OffsetX(), 110);
    EXPECT_EQ(m.OffsetY(), -40);
}

TEST(GeoLinearMorph, ScaleAboutKeepsThePointAndRefusesOddScales)
{
    TGLinearMorph m;
    m.SetXYOffsets(1000, 2000);
    m.SetXYScaleFactor(2, 2);
    int notes = 0;
    m.FOnChanged = [&](TGMorph *) { ++notes; };
    // This is pixel (250, 300), from 500 / 2 and 600 / 2. To keep it in place at scale 4 the
    // offsets must move to 500 and 1400.
    const QPoint before = m.WorldToXY({1500, 2600, 0});
    m.ScaleAbout(4, 4, 1500, 2600);
    EXPECT_EQ(m.ScaleX(), 4);
    EXPECT_EQ(m.WorldToXY({1500, 2600, 0}), before);
    // Scale and offsets both change, but listeners hear of it once.
    EXPECT_EQ(notes, 1);
    // Scales that are too small or too large are ignored without a notification.
    for (double bad : {0.005, 1001.0}) {
        m.ScaleAbout(bad, bad, 0, 0);
        EXPECT_EQ(m.ScaleX(), 4);
    }
    EXPECT_EQ(notes, 1);
}

TEST(GeoBeierNeelyMorph, WithoutPairsTruncatesTheLinearMapping)
{
    TGBeierNeelyMorph m;
    m.SetXYScaleFactor(0.5, 0.5);
    // Here 3.5 and -3.5 are cut toward zero to 3 and -3, while the linear morph rounds the same
    // values to 4 and -4.
    EXPECT_EQ(m.XYToWorld(7, -7), (TGPointLL{3, -3, 0}));
    TGLinearMorph lin;
    lin.SetXYScaleFactor(0.5, 0.5);
    EXPECT_EQ(lin.XYToWorld(7, -7), (TGPointLL{4, -4, 0}));
}

TEST(GeoBeierNeelyMorph, OnePairTurnsAndStretchesAlongItsLine)
{
    TGBeierNeelyMorph m;
    m.Add();
    // Image line along X, world line along Y, twice as long.
    m.ControlPairs()[0] = pair(QPoint(10, 0), QPoint(0, 0), {0, 20, 0}, {0, 0, 0});
    // Pixel (5, 2) is halfway along the image line and 2 beside it. Halfway along the world line
    // is (0, 10), and the sideways distance is kept unscaled, which gives (-2, 10).
    EXPECT_EQ(m.XYToWorld(5, 2), (TGPointLL{-2, 10, 0}));
    EXPECT_EQ(m.XYToWorld(3, 1), (TGPointLL{-1, 6, 0}));
    // The line goes on beyond its ends: 10 pixels past the start become 20 map units past it.
    EXPECT_EQ(m.XYToWorld(20, 0), (TGPointLL{0, 40, 0}));
}

TEST(GeoBeierNeelyMorph, TwoPairsWeighByDistance)
{
    TGBeierNeelyMorph m;
    m.SetXYScaleFactor(1000, 1000);
    m.Add();
    m.Add();
    // The first pair keeps its line, the second lifts its line by 4000.
    m.ControlPairs()[0] = pair(QPoint(10, 0), QPoint(0, 0), {10000, 0, 0}, {0, 0, 0});
    m.ControlPairs()[1] = pair(QPoint(10, 10), QPoint(0, 10), {10000, 14000, 0}, {0, 14000, 0});
    // The first pair alone would give latitude 5000 and the second 9000; equal weights give 7000.
    EXPECT_EQ(m.XYToWorld(5, 5), (TGPointLL{5000, 7000, 0})); // equally far from both
    // Distances 2000 and 8000: (100 / 2000.2)^1.5 against (100 / 8000.2)^1.5.
    EXPECT_EQ(m.XYToWorld(5, 2), (TGPointLL{5000, 2444, 0}));
    // The inverse ignores the pairs.
    EXPECT_EQ(m.WorldToXY({5000, 2444, 0}), QPoint(5, 2));
}

// One pair has an image line of length zero, the other a world line of length zero. Neither gives
// a direction or a scale, so the plain linear mapping remains.
TEST(GeoBeierNeelyMorph, DegeneratePairsHaveNoInfluence)
{
    TGBeierNeelyMorph m;
    m.Add();
    m.Add();
    m.ControlPairs()[0] = pair(QPoint(3, 3), QPoint(3, 3), {0, 0, 0}, {50, 50, 0});
    m.ControlPairs()[1] = pair(QPoint(0, 0), QPoint(9, 9), {7, 7, 0}, {7, 7, 0});
    EXPECT_EQ(m.XYToWorld(12, 34), (TGPointLL{12, 34, 0}));
}

TEST(GeoBeierNeelyMorph, OffsetsMoveTheWorldPointsAndNotifyOnChangeOnly)
{
    TGBeierNeelyMorph m;
    m.Add();
    m.ControlPairs()[0] = pair(QPoint(1, 2), QPoint(3, 4), {10, 20, 0}, {30, 40, 0});
    int notes = 0;
    // Attached after Add, so only the changes from here on are counted.
    m.FOnChanged = [&](TGMorph *) { ++notes; };
    m.SetXYOffsets(5, -3);
    EXPECT_EQ(m.ControlPairs()[0].WorldStart, (TGPointLL{15, 17, 0}));
    EXPECT_EQ(m.ControlPairs()[0].WorldEnd, (TGPointLL{35, 37, 0}));
    EXPECT_EQ(m.ControlPairs()[0].ImageStart, QPoint(1, 2));
    EXPECT_EQ(notes, 1);
    // Setting the same offsets again neither moves the pairs a second time nor notifies.
    m.SetXYOffsets(5, -3);
    EXPECT_EQ(notes, 1);
    m.Delete(4);
    EXPECT_EQ(m.Count(), 1);
    m.Delete(0);
    EXPECT_EQ(m.Count(), 0);
    m.Clear();
    // Of Delete(4), Delete(0) and Clear() on the empty list, just one notified.
    EXPECT_EQ(notes, 2);
}

TEST(GeoMorphForms, StreamFormRoundTrips)
{
    TGBeierNeelyMorph m;
    m.SetXYOffsets(-7, 8);
    m.SetXYScaleFactor(0.25, -4);
    m.Add();
    m.ControlPairs()[0] = pair(QPoint(1, 2), QPoint(3, 4), {-972000000, 6, 0}, {7, 8, 0});
    TGMemoryStream ms;
    m.WriteToStream(&ms);
    // 24 bytes for offsets and scales, 4 for the pair count and 32 for one pair: four points of
    // two 32-bit numbers, without heights.
    EXPECT_EQ(ms.Size(), 24 + 4 + 32);
    EXPECT_EQ(ms.Bytes().left(8), QByteArray::fromHex("F9FFFFFF08000000"));

    TGBeierNeelyMorph back;
    ms.SetPosition(0);
    back.ReadFromStream(&ms);
    EXPECT_EQ(back.OffsetX(), -7);
    EXPECT_EQ(back.ScaleY(), -4);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.ControlPairs()[0].WorldStart, (TGPointLL{972000000, 6, 0})); // wrapped
    EXPECT_EQ(back.ControlPairs()[0].ImageEnd, QPoint(3, 4));

    TGLinearMorph lin;
    TGMemoryStream ls;
    lin.WriteToStream(&ls);
    // A linear morph writes no pair count, so its stream cannot stand in for that of a morph with
    // pairs.
    EXPECT_EQ(ls.Size(), 24);

    // A pair count the data cannot hold is refused.
    QByteArray bad = ms.Bytes();
    // Byte 24 is the low byte of the pair count. It now claims 127 pairs, 4064 bytes, where only
    // 32 follow.
    bad[24] = 0x7F;
    TGMemoryStream bs(bad);
    EXPECT_THROW(back.ReadFromStream(&bs), EGException);
}

TEST(GeoMorphForms, XmlFormWithDefaultsLeftOut)
{
    TGBeierNeelyMorph m;
    TGXML_Element e("Morph");
    m.SaveToXML(&e);
    // With every value at its default the element has no attributes or children and comes out as
    // empty text.
    EXPECT_EQ(e.XMLString(nullptr, 0), QByteArray());

    m.SetXYOffsets(5, 0);
    m.SetXYScaleFactor(1.0 / 3.0, 1.0);
    m.Add();
    m.ControlPairs()[0] = pair(QPoint(1, 2), QPoint(3, 4), {10, 20, 0}, {30, 40, 0});
    TGXML_Element f("Morph");
    m.SaveToXML(&f);
    EXPECT_EQ(f.XMLString(nullptr, 0),
              QByteArray("<Morph OffsetX=\"5\" ScaleX=\"0.333333333333333\">"
                         "<Ctrl ImageStart=\"1,2\" ImageEnd=\"3,4\" WorldStart=\"10,20\" "
                         "WorldEnd=\"30,40\"/></Morph>"));

    TGBeierNeelyMorph back;
    int notes = 0;
    back.FOnChanged = [&](TGMorph *) { ++notes; };
    back.LoadFromXML(&f);
    EXPECT_GT(notes, 0);
    EXPECT_EQ(back.OffsetX(), 5);
    EXPECT_EQ(back.ScaleY(), 1.0);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.ControlPairs()[0].WorldEnd, (TGPointLL{30, 40, 0}));

    // Assigning goes through the XML text: the scale keeps 15 digits.
    TGBeierNeelyMorph assigned;
    assigned.Assign(&m);
    EXPECT_EQ(assigned.ScaleX(), 0.333333333333333);
    EXPECT_EQ(assigned.ControlPairs()[0].WorldStart, (TGPointLL{10, 20, 0}));
    TGLinearMorph lin;
    // Both are morphs, but Assign still refuses a source of a different class.
    EXPECT_THROW(assigned.Assign(&lin), EGException);

    back.LoadFromXML(nullptr); // no element: the pairs go
    EXPECT_EQ(back.Count(), 0);
    EXPECT_EQ(back.OffsetX(), 5);
}

TEST(GeoMorphForms, Powers)
{
    // Whole-number exponents are compared exactly; only the fractional one needs a tolerance.
    EXPECT_EQ(GPower(5, 0), 1);
    EXPECT_EQ(GPower(0, 1.5), 0);
    EXPECT_EQ(GPower(3, 4), 81);
    EXPECT_EQ(GPower(2, -2), 0.25);
    EXPECT_NEAR(GPower(4, 0.5), 2, 1e-12);
}

} // namespace
