// Point and chain stores: the delta-coded streams byte for byte, the XML
// form, bounding rectangles, centroids and the hit tests.

#include "maps/geo/point_store.h"
#include "maps/geo/stream_reader_writer.h"
#include "maps/geo/xml_document.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// One degree in the stores' integer units. PutDD below turns 1.5 degrees into 8100000, so D is
// 5400000, a minute is 90000 and 180 * D is 972000000, which still fits int32_t.
constexpr int32_t D = GU_DEGREE;

// The spaces in the literals only group the bytes by field. Numbers are little-endian, so "0200"
// is 2.
QByteArray hex(const char *h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }

// Each call starts a fresh stream, so two results can be compared byte for byte without a rewind.
QByteArray streamOf(TGChainStore &cs)
{
    TGMemoryStream ms;
    cs.WriteToStream(&ms);
    return ms.Bytes();
}

// An EGException from the reader passes through to the caller, which is why the damaged streams
// below are read by hand inside EXPECT_THROW.
std::unique_ptr<TGChainStore> chainsFrom(const QByteArray &bytes)
{
    auto cs = std::make_unique<TGChainStore>();
    TGMemoryStream ms(bytes);
    cs->ReadFromStream(&ms);
    return cs;
}

// Appends to the chain, which Chain() creates when the slot does not exist yet. The flags are
// added to those already set, so a height setting made earlier on the store survives. The returned
// pointer belongs to cs.
TGPointStore *line(TGChainStore &cs, std::initializer_list<TGPointLL> pts, uint8_t flags = 0,
                   int chain = 0)
{
    TGPointStore *ps = cs.Chain(chain);
    ps->Flags |= flags;
    for (const auto &p : pts)
        ps->Add(p);
    return ps;
}

// A stream starts with the store's flag byte, then each chain has a flag byte, a two-byte count,
// the first point in full and a delta for each further point. With ps16Bit full values are
// two-byte minutes and deltas one byte, otherwise four and two bytes. A delta of 32766 in either
// direction still fits (FE7F, 0280), while -32767 needs the escape FF7F followed by the full point
// 0180FFFF.
TEST(GeoChainStream, ExactBytesOfSmallStreams)
{
    struct Case {
        std::vector<TGPointLL> pts;
        uint8_t flags;
        const char *bytes;
    } cases[] = {
        {{{0, 0, 0}, {90000, 180000, 0}}, ps16Bit, "00 02 0200 0000 0000 01 02"},
        {{{0, 0, 0}, {100, -50, 0}}, 0, "00 00 0200 00000000 00000000 6400 CEFF"},
        {{{0, 0, 0}, {40000, 0, 0}}, 0, "00 00 0200 00000000 00000000 FF7F 409C0000 00000000"},
        // 126 minutes is a delta, 127 minutes escapes with 127 and the full point.
        {{{0, 0, 0}, {126 * 90000, 0, 0}}, ps16Bit, "00 02 0200 0000 0000 7E 00"},
        {{{0, 0, 0}, {127 * 90000, 0, 0}}, ps16Bit, "00 02 0200 0000 0000 7F 7F00 0000"},
        {{{0, 0, 0}, {-32766, 32766, 0}}, 0, "00 00 0200 00000000 00000000 0280 FE7F"},
        {{{0, 0, 0}, {0, -32767, 0}}, 0, "00 00 0200 00000000 00000000 FF7F 00000000 0180FFFF"},
        // Heights travel only with psHeight.
        {{{1, 2, 3}, {2, 3, 5}}, psHeight, "01 08 0200 01000000 02000000 03000000 0100 0100 0200"},
        {{}, 0, "00 00 0000"},
    };
    for (const auto &c : cases) {
        TGChainStore cs;
        // Heights are noted twice: in the store's flag byte (01), which this call sets, and in the
        // chain's own flag byte (08). Both must be set before the points go in, because a point
        // store without psHeight drops the height on Add.
        if (c.flags & psHeight)
            cs.SetStoreHeight(true);
        TGPointStore *ps = cs.Chain(0);
        ps->Flags |= c.flags;
        for (const auto &p : c.pts)
            ps->Add(p);
        const QByteArray got = streamOf(cs);
        // Compared as spaced hex text so that a failure prints readable bytes.
        EXPECT_EQ(got.toHex(' '), hex(c.bytes).toHex(' ')) << c.bytes;
        auto back = chainsFrom(got);
        ASSERT_EQ(back->Count(), 1);
        ASSERT_EQ(back->Chain(0)->Count(), static_cast<int>(c.pts.size()));
        // Exact equality holds for the ps16Bit cases too, because their coordinates are whole
        // minutes: 126 * 90000 goes out as 7E and comes back unchanged.
        for (int i = 0; i < back->Chain(0)->Count(); ++i)
            EXPECT_EQ(back->Chain(0)->GetLL(i), c.pts[static_cast<size_t>(i)])
                << c.bytes << " point " << i;
        // Writing the decoded store again also checks what the point comparison cannot see, namely
        // that the flags came back.
        EXPECT_EQ(streamOf(*back), got);
    }
}

// The golden stream was made by a separate encoder written from the format
// rules; the text lists each chain's points and what a reader gets back.
TEST(GeoChainStream, MatchesTheGoldenStream)
{
    QFile bin(QStringLiteral(VESK_TEST_DATA "/maps/geo/chains_golden.bin"));
    QFile txt(QStringLiteral(VESK_TEST_DATA "/maps/geo/chains_golden.txt"));
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray golden = bin.readAll();
    TGChainStore written;
    std::vector<std::vector<TGPointLL>> expected;
    std::vector<uint8_t> flagsOf;
    // Starts before the first slot, so the first "chain" line selects slot 0. A point line must
    // therefore never come before a "chain" line in the text file.
    int chain = -1;
    for (const QByteArray &raw : txt.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A "chain" line carries the flag byte as a decimal number. Other lines have six numbers:
        // the point to write, then the point a reader returns, which may differ where the stream
        // loses precision or height.
        const QList<QByteArray> f = line.split(' ');
        if (f[0] == "chain") {
            ++chain;
            const uint8_t flags = static_cast<uint8_t>(f[1].toInt());
            // Height storage is switched first and the whole flag byte assigned after it, so the
            // other flags from the text file end up exactly as listed.
            written.Chain(chain)->SetStoreHeight((flags & psHeight) != 0);
            written.Chain(chain)->Flags = flags;
            flagsOf.push_back(flags);
            expected.emplace_back();
            continue;
        }
        // Stops the test on a malformed line before the fields are indexed.
        ASSERT_EQ(f.size(), 6);
        written.Chain(chain)->Add({f[0].toInt(), f[1].toInt(), f[2].toInt()});
        expected.back().push_back({f[3].toInt(), f[4].toInt(), f[5].toInt()});
    }
    // The flag byte says heights; each chain keeps its own flags.
    written.SetStoreHeight(true);
    // The call on the store also switches heights on in the chains it already has, as
    // SlotsAndOwnership shows. Chains listed without psHeight must be switched back before
    // writing, or their flag bytes would no longer match the golden ones.
    for (int c = 0; c < written.Count(); ++c)
        written.Chain(c)->SetStoreHeight(flagsOf[static_cast<size_t>(c)] & psHeight);
    EXPECT_EQ(streamOf(written).toHex(' '), golden.toHex(' '));

    // Reads the golden bytes, not the ones just written, so an error shared by writer and reader
    // cannot hide itself.
    auto back = chainsFrom(golden);
    ASSERT_EQ(back->Count(), static_cast<int>(expected.size()));
    for (int c = 0; c < back->Count(); ++c) {
        ASSERT_EQ(back->Chain(c)->Count(),
                  static_cast<int>(expected[static_cast<size_t>(c)].size()));
        for (int i = 0; i < back->Chain(c)->Count(); ++i)
            EXPECT_EQ(back->Chain(c)->GetLL(i),
                      expected[static_cast<size_t>(c)][static_cast<size_t>(i)])
                << c << "/" << i;
    }
}

// Bit 02 of the first byte announces a two-byte chain count, bit 01 heights, so both together give
// 03. A store with one chain has no count, as the streams in ExactBytesOfSmallStreams show.
TEST(GeoChainStream, TwoChainsCarryTheCountAfterTheFlagByte)
{
    TGChainStore cs;
    line(cs, {{0, 0, 0}});
    line(cs, {{5, 6, 0}}, 0, 1);
    EXPECT_TRUE(streamOf(cs).startsWith(hex("02 0200")));
    // Heights are switched on after the points were added. The existing points then have height 0,
    // which is what the last check reads back.
    cs.SetStoreHeight(true);
    EXPECT_TRUE(streamOf(cs).startsWith(hex("03 0200")));
    auto back = chainsFrom(streamOf(cs));
    EXPECT_EQ(back->Count(), 2);
    EXPECT_TRUE(back->StoreHeight());
    EXPECT_EQ(back->Chain(1)->GetLL(0), (TGPointLL{5, 6, 0}));
}

// The two sizes sit on either side of the switch: 65535 still fits the two-byte count as FFFF,
// while 65536 sets psLongCount and takes four bytes, 00000100.
TEST(GeoChainStream, LongCountAboveSixtyFiveThousandPoints)
{
    for (int n : {65535, 65536}) {
        TGChainStore cs;
        TGPointStore *ps = cs.Chain(0);
        // Sets the size first so that PutLL can fill the slots by index.
        ps->SetCount(n);
        for (int i = 0; i < n; ++i)
            ps->PutLL(i, {i * 3, -i, 0});
        const QByteArray bytes = streamOf(cs);
        if (n > 65535) {
            // Byte 0 belongs to the store and byte 1 holds the chain's flags, so the count starts
            // at byte 2. The cast keeps a signed char from spoiling the comparison.
            EXPECT_EQ(static_cast<uint8_t>(bytes[1]) & psLongCount, psLongCount);
            EXPECT_EQ(bytes.mid(2, 4), hex("00000100"));
        } else {
            EXPECT_EQ(static_cast<uint8_t>(bytes[1]) & psLongCount, 0);
            EXPECT_EQ(bytes.mid(2, 2), hex("FFFF"));
        }
        auto back = chainsFrom(bytes);
        ASSERT_EQ(back->Chain(0)->Count(), n);
        EXPECT_EQ(back->Chain(0)->GetLL(n - 1), (TGPointLL{(n - 1) * 3, -(n - 1), 0}));
        EXPECT_EQ(streamOf(*back), bytes);
    }
}

TEST(GeoChainStream, RandomPointsRoundTripByteForByte)
{
    // The fixed seed makes every run produce the same points, so a reported round, chain and point
    // can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        TGChainStore cs;
        const bool height = round % 3 == 0;
        cs.SetStoreHeight(height);
        // Rounds cycle through one to four chains, so streams with and without a chain count both
        // occur. A chain may also get no points, since n runs from 0 to 59.
        const int chains = 1 + round % 4;
        for (int c = 0; c < chains; ++c) {
            TGPointStore *ps = cs.Chain(c);
            const int n = static_cast<int>(rng() % 60);
            // The remainder is cast to int32_t before the subtraction because rng() is unsigned;
            // otherwise a small remainder minus 500000000 would wrap round.
            TGPointLL p{static_cast<int32_t>(rng() % 1000000000) - 500000000,
                        static_cast<int32_t>(rng() % 900000000) - 450000000, 0};
            for (int i = 0; i < n; ++i) {
                // Steps around the escape bounds, and some large jumps.
                const int32_t step = (i % 5 == 4) ? static_cast<int32_t>(rng() % 40000000)
                                                  : static_cast<int32_t>(rng() % 65540) - 32770;
                // The sum is formed in 64 bits and then wrapped to a valid longitude. Latitude
                // does not wrap, so it is clamped to one unit short of the pole: 90 * 5400000 - 1
                // = 485999999.
                p.iLongX = GWrapLong(static_cast<int64_t>(p.iLongX) + step);
                p.iLatY = std::clamp<int32_t>(p.iLatY + static_cast<int32_t>(rng() % 65540) - 32770,
                                              -485999999, 485999999);
                // Heights change by up to 69999 between points, too much for the two-byte height
                // delta, so height has to be able to cause an escape as well.
                p.iHeightZ = height ? static_cast<int32_t>(rng() % 70000) : 0;
                ps->Add(p);
            }
        }
        const QByteArray bytes = streamOf(cs);
        auto back = chainsFrom(bytes);
        ASSERT_EQ(back->Count(), chains);
        for (int c = 0; c < chains; ++c) {
            ASSERT_EQ(back->Chain(c)->Count(), cs.Chain(c)->Count());
            // ASSERT stops at the first wrong point. Later points build on earlier deltas, so one
            // error would otherwise be reported for many of them.
            for (int i = 0; i < cs.Chain(c)->Count(); ++i)
                ASSERT_EQ(back->Chain(c)->GetLL(i), cs.Chain(c)->GetLL(i))
                    << round << "/" << c << "/" << i;
        }
        EXPECT_EQ(streamOf(*back), bytes);
    }
}

// Full values and differences are cut toward zero to minutes. From point 0 to 1 the longitude
// grows by 189999, which gives 2 minutes, and the latitude by 150000, which gives 1. The loss adds
// up: the last latitude, 290000, contains 3 whole minutes but reads back as 2, 180000.
TEST(GeoChainStream, SixteenBitStreamsKeepWholeMinutes)
{
    TGChainStore cs;
    line(cs, {{-89999, 50000, 0}, {100000, 200000, 0}, {190000, 290000, 0}}, ps16Bit);
    auto back = chainsFrom(streamOf(cs));
    // The writer takes differences of the exact points, the reader adds
    // them up in minutes.
    EXPECT_EQ(back->Chain(0)->GetLL(0), (TGPointLL{0, 0, 0}));
    EXPECT_EQ(back->Chain(0)->GetLL(1), (TGPointLL{180000, 90000, 0}));
    EXPECT_EQ(back->Chain(0)->GetLL(2), (TGPointLL{270000, 180000, 0}));
}

// A stream that ends before any chain data yields an empty store, while one that breaks off inside
// a chain throws.
TEST(GeoChainStream, EmptyAndDamagedStreams)
{
    EXPECT_EQ(chainsFrom(QByteArray())->Count(), 0);
    EXPECT_EQ(chainsFrom(hex("00"))->Count(), 0); // flag byte only

    TGChainStore cs;
    line(cs, {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}});
    // The literals in the list below each promise more than they hold: the second claims at least
    // 65535 points, the third 65535 points in four bytes, "FFFF" is a chain count of -1, and the
    // last announces five chains but ends where the first chain's only point should start.
    QByteArray bytes = streamOf(cs);
    // Cut short, absurd counts and negative chain counts are refused.
    for (const QByteArray &bad :
         {bytes.left(bytes.size() - 1), hex("00 01 FFFFFF7F 00"), hex("00 00 FFFF 00000000"),
          hex("02 FFFF"), hex("02 0500 00 0100")}) {
        // A new store for each case, so nothing left by a failed read reaches the next one.
        TGChainStore r;
        TGMemoryStream ms(bad);
        EXPECT_THROW(r.ReadFromStream(&ms), EGException) << bad.toHex().constData();
    }
}

// The stream has only two bytes for the chain count, and the reader takes FFFF as negative. The
// writer must therefore throw instead of storing a shortened count.
TEST(GeoChainStream, TooManyChainsAreRefusedRatherThanWrapped)
{
    TGChainStore cs;
    cs.SetCount(TGChainStore::MaxChains + 1);
    TGMemoryStream ms;
    EXPECT_THROW(cs.WriteToStream(&ms), EGException);
}

TEST(GeoPointStore, EditingPoints)
{
    TGPointStore ps;
    EXPECT_EQ(ps.Count(), 0);
    ps.Insert(5, {1, 1, 0}); // on an empty store: as Add
    ps.Add({3, 3, 7});
    ps.Insert(1, {2, 2, 0});
    EXPECT_EQ(ps.Count(), 3);
    EXPECT_EQ(ps.GetLL(1), (TGPointLL{2, 2, 0}));
    EXPECT_EQ(ps.GetLL(2), (TGPointLL{3, 3, 0})); // no heights without psHeight
    // An index past the end is ignored, so only Delete(0) takes a point away and {2, 2} moves to
    // the front.
    ps.Delete(7);
    ps.Delete(0);
    EXPECT_EQ(ps.GetLL(0), (TGPointLL{2, 2, 0}));

    // The 7 passed to Add was dropped at that moment, not just hidden, so switching heights on
    // brings back 0. Switching them off further down discards the 9 in the same way.
    ps.SetStoreHeight(true);
    EXPECT_EQ(ps.GetLL(1), (TGPointLL{3, 3, 0}));
    ps.PutLL(1, {3, 3, 9});
    EXPECT_EQ(ps.GetLL(1).iHeightZ, 9);
    ps.SetStoreHeight(false);
    EXPECT_EQ(ps.GetLL(1), (TGPointLL{3, 3, 0}));

    // AddDD limits values that are out of range to one unit inside: 200 degrees becomes 180 *
    // 5400000 - 1 and -91 becomes -(90 * 5400000 - 1).
    ps.AddDD(200.0, -91.0);
    EXPECT_EQ(ps.GetLL(2), (TGPointLL{971999999, -485999999, 0}));
    // PutDD at exactly -180 gives +180 * D, so the date line has one stored form.
    ps.PutDD(2, {-180.0, 1.5, 0});
    EXPECT_EQ(ps.GetLL(2), (TGPointLL{972000000, 8100000, 0}));
    EXPECT_DOUBLE_EQ(ps.GetDD(2).LatY, 1.5);

    // The height shift of 30 has no effect while the store keeps no heights.
    ps.Translate(10, 20, 30);
    EXPECT_EQ(ps.GetLL(0), (TGPointLL{12, 22, 0}));

    ps.Flags |= ps16Bit;
    auto c = ps.Clone();
    EXPECT_EQ(c->Flags, ps.Flags);
    EXPECT_EQ(c->GetLL(1), ps.GetLL(1));
    ps.SetHidden(true);
    EXPECT_TRUE(ps.Hidden());
    // Assign accepts an argument of a foreign type at compile time and rejects it at run time by
    // throwing.
    TGXML_Element other("x");
    EXPECT_THROW(ps.Assign(&other), EGException);
}

// A rectangle is origin plus size, and sizes count both end units, so a single point measures 1 by
// 1. Of the two ways round the globe the shorter is taken: 170 to -170 degrees is 20 * D + 1 wide
// starting at 170, not 340 degrees wide starting at -170.
TEST(GeoPointStore, BoundingRectangles)
{
    struct Case {
        std::vector<TGPointLL> pts;
        TGMER mer;
    } cases[] = {
        {{}, {}},
        {{{5, 6, 0}}, {5, 6, 1, 1}},
        {{{170 * D, 0, 0}, {-170 * D, 2 * D, 0}}, {170 * D, 0, 20 * D + 1, 2 * D + 1}},
        {{{-10 * D, 0, 0}, {10 * D, 0, 0}}, {-10 * D, 0, 20 * D + 1, 1}},
        {{{-90 * D, 0, 0}, {90 * D, 0, 0}},
         {-90 * D, 0, 180 * D + 1, 1}}, // equal spans: the direct form
    };
    for (const auto &c : cases) {
        TGPointStore ps;
        for (const auto &p : c.pts)
            ps.Add(p);
        EXPECT_EQ(ps.PointStoreMER(), c.mer) << MERToStr(ps.PointStoreMER()).constData();
    }

    TGChainStore cs;
    EXPECT_EQ(cs.ChainStoreMER(), TGMER{});
    line(cs, {{0, 0, 0}, {10, 10, 0}});
    cs.Chain(1); // empty chains do not count
    // The point (20, -5) widens 0..10 to 0..20, 21 units, and stretches the height to -5..10, 16
    // units.
    line(cs, {{20, -5, 0}}, 0, 2);
    EXPECT_EQ(cs.ChainStoreMER(), MER(0, -5, 21, 16));
    // This rectangle covers 19..20 by -6..-5 and so just touches the corner (20, -5). The next one
    // starts at latitude 12, above the top edge at 10.
    EXPECT_TRUE(cs.IntersectMER(MER(19, -6, 2, 2)));
    EXPECT_FALSE(cs.IntersectMER(MER(12, 12, 2, 2)));
}

TEST(GeoPointStore, Centroids)
{
    // Starts at 1 so that the zero below proves Centroid writes the area even for an empty store.
    double area = 1;
    TGPointStore empty;
    EXPECT_EQ(empty.Centroid(area), TGPointLL{});
    EXPECT_EQ(area, 0);

    TGPointStore two;
    two.Add({1, 1, 0});
    two.Add({4, -4, 0});
    // Two points give their midpoint cut toward zero: 2.5 becomes 2 and -1.5 becomes -1.
    EXPECT_EQ(two.Centroid(area), (TGPointLL{2, -1, 0}));

    TGPointStore square;
    for (TGPointLL p : {TGPointLL{0, 0, 0}, {10 * D, 0, 0}, {10 * D, 10 * D, 0}, {0, 10 * D, 0}})
        square.Add(p);
    EXPECT_EQ(square.Centroid(area), (TGPointLL{5 * D, 5 * D, 0}));
    // The area is in square radians of plain longitude times latitude, without any shrinking of
    // longitude toward the poles.
    const double side = 10.0 * M_PI / 180.0;
    EXPECT_NEAR(area, side * side, 1e-12); // counter-clockwise: positive

    TGPointStore collinear;
    for (TGPointLL p : {TGPointLL{0, 0, 0}, {5, 5, 0}, {10, 10, 0}})
        collinear.Add(p);
    // With no area there is nothing to divide by, so points on one line give the zero point and
    // not their middle.
    EXPECT_EQ(collinear.Centroid(area), TGPointLL{});
    EXPECT_EQ(area, 0);

    // A square across the date line keeps its centroid on the line.
    TGPointStore wrap;
    for (TGPointLL p :
         {TGPointLL{170 * D, 0, 0}, {-170 * D, 0, 0}, {-170 * D, 10 * D, 0}, {170 * D, 10 * D, 0}})
        wrap.Add(p);
    const TGPointLL cw = wrap.Centroid(area);
    // +180 and -180 are the same meridian, so either sign passes. Averaging the raw longitudes
    // would give 0, on the far side of the globe.
    EXPECT_EQ(std::abs(cw.iLongX), 180 * D);
    EXPECT_EQ(cw.iLatY, 5 * D);

    // Chains: area-weighted; a hole of opposite orientation pulls it away.
    TGChainStore cs;
    line(cs, {{0, 0, 0}, {10 * D, 0, 0}, {10 * D, 10 * D, 0}, {0, 10 * D, 0}});
    EXPECT_EQ(cs.Centroid(), (TGPointLL{5 * D, 5 * D, 0}));
    // This ring runs clockwise, so its area counts as negative. In degrees the result is (100 * 5
    // - 25 * 2.5) / 75, about 5.83 on both axes.
    line(cs, {{0, 0, 0}, {0, 5 * D, 0}, {5 * D, 5 * D, 0}, {5 * D, 0, 0}}, 0, 1);
    const TGPointLL holed = cs.Centroid();
    EXPECT_GT(holed.iLongX, 5 * D);
    EXPECT_GT(holed.iLatY, 5 * D);
    EXPECT_EQ(TGChainStore().Centroid(), TGPointLL{});
}

TEST(GeoPointStore, PointInPolygon)
{
    TGPointStore sq;
    for (TGPointLL p : {TGPointLL{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}})
        sq.Add(p);
    const TGMER m = sq.PointStoreMER();
    // The lower edge belongs to the polygon and the upper does not: (50, 0) is in and (50, 100) is
    // out, although the bounding rectangle includes both.
    struct Case {
        int32_t x, y;
        bool in;
    } cases[] = {{50, 50, true},   {150, 50, false}, {-1, 50, false},
                 {50, 100, false}, {50, 0, true},    {99, 99, true}};
    for (auto c : cases)
        EXPECT_EQ(sq.PointInPolygon(c.x, c.y, MER_HitZone(m, c.x, c.y)), c.in) << c.x << "," << c.y;
    // The zone decides first: with hzNone even the centre of the square is reported as outside.
    EXPECT_FALSE(sq.PointInPolygon(50, 50, hzNone));

    // A ring across the date line with vertices on it: east of the line only
    // the points east of it take part.
    TGPointStore wrap;
    for (TGPointLL p : {TGPointLL{170 * D, 0, 0},
                        {180 * D, 0, 0},
                        {-170 * D, 0, 0},
                        {-170 * D, 10 * D, 0},
                        {180 * D, 10 * D, 0},
                        {170 * D, 10 * D, 0}})
        wrap.Add(p);
    const TGMER wm = wrap.PointStoreMER();
    EXPECT_EQ(MER_HitZone(wm, 175 * D, 5 * D), hzPlus180);
    EXPECT_TRUE(wrap.PointInPolygon(175 * D, 5 * D, hzPlus180));
    // Both misses lie outside the rectangle wm: 165 degrees is west of its start at 170, and
    // latitude 11 is above its top at 10.
    EXPECT_FALSE(wrap.PointInPolygon(165 * D, 5 * D, MER_HitZone(wm, 165 * D, 5 * D)));
    EXPECT_FALSE(wrap.PointInPolygon(-175 * D, 11 * D, MER_HitZone(wm, -175 * D, 11 * D)));
}

// The result is the number of the edge counted from 1, or -1. With three points, edge 3 exists
// only when closed is true.
TEST(GeoPointStore, PointOnEdge)
{
    TGPointStore ps;
    for (TGPointLL p : {TGPointLL{0, 0, 0}, {100, 0, 0}, {100, 100, 0}})
        ps.Add(p);
    // (50, 52) is about 1.41 from the closing diagonal, within a tolerance of 2. (150, 0) lies on
    // the extension of edge 1 but 50 away from its end, so a tolerance of 40 misses it; with 50
    // the corner comes into reach and the answer is 2.
    struct Case {
        int32_t x, y;
        bool closed;
        int tol;
        int edge;
    } cases[] = {
        {50, 2, false, 2, 1},   {50, 3, false, 2, -1}, {101, 50, false, 1, 2},
        {50, 52, false, 2, -1}, {50, 52, true, 2, 3},  {150, 0, false, 40, -1},
        {150, 0, false, 50, 2},
    };
    for (auto c : cases)
        EXPECT_EQ(ps.PointOnEdge(c.x, c.y, c.closed, c.tol), c.edge) << c.x << "," << c.y;
    EXPECT_EQ(TGPointStore().PointOnEdge(0, 0, true, 10), -1);

    // An edge across the date line is tested as two pieces meeting at 180°.
    TGPointStore dl;
    dl.Add({170 * D, 0, 0});
    dl.Add({-170 * D, 10 * D, 0});
    // The edge climbs 10 degrees over 20 degrees of longitude, so it is at latitude 2.5 at 175, 5
    // at the date line and 7.5 at -175. Both pieces report the same edge number.
    EXPECT_EQ(dl.PointOnEdge(175 * D, static_cast<int32_t>(2.5 * D), false, 1000), 1);
    EXPECT_EQ(dl.PointOnEdge(-175 * D, static_cast<int32_t>(7.5 * D), false, 1000), 1);
    EXPECT_EQ(dl.PointOnEdge(0, 5 * D, false, 1000), -1); // not the long way round
}

// The axes follow from the three points: longitude 0 on the equator is Z, 90 east is X and the
// north pole is Y.
TEST(GeoPointStore, Point3DCacheIsRebuiltAfterChanges)
{
    TGPointStore ps;
    ps.Add({0, 0, 0});
    ps.Add({90 * D, 0, 0});
    const auto &a = ps.Point3DArray();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NEAR(a[0].Z, GU_EARTH_RADIUS, 1e-3);
    EXPECT_NEAR(a[0].X, 0, 1e-3);
    EXPECT_NEAR(a[1].X, GU_EARTH_RADIUS, 1e-3);
    // Taken after Point3DArray has built the cache, because the expected size includes it.
    const int64_t sizeWithCache = ps.ObjectSize();
    EXPECT_EQ(sizeWithCache, static_cast<int64_t>(sizeof(TGPointStore)) + 12 + 2 * 8 + 60);
    // The change makes the cached array stale, so it is fetched again below and not read through
    // the reference a.
    ps.PutLL(0, {0, 90 * D, 0});
    EXPECT_NEAR(ps.Point3DArray()[0].Y, GU_EARTH_RADIUS, 1e-3);
}

// Chain(5) on an empty store creates all six slots. The store owns its chains, so the stores
// handed over with new are not deleted here, and c5 must not be used after Delete(0).
TEST(GeoChainStore, SlotsAndOwnership)
{
    TGChainStore cs;
    TGPointStore *c5 = cs.Chain(5);
    EXPECT_EQ(cs.Count(), 6);
    EXPECT_EQ(c5->Count(), 0);
    EXPECT_EQ(cs.Last(), c5);
    cs.SetStoreHeight(true);
    EXPECT_TRUE(cs.Chain(0)->StoreHeight());
    EXPECT_TRUE(c5->StoreHeight());
    cs.Move(5, 0);
    EXPECT_EQ(cs.Chain(0), c5);
    cs.Move(0, 9); // outside: nothing
    EXPECT_EQ(cs.Chain(0), c5);
    cs.Delete(0);
    EXPECT_EQ(cs.Count(), 5);
    auto *fresh = new TGPointStore;
    cs.SetChain(1, fresh);
    EXPECT_EQ(cs.Chain(1), fresh);
    // Inserting at the front moves the later chains up by one, so fresh goes from slot 1 to slot
    // 2.
    cs.Insert(0, new TGPointStore);
    EXPECT_EQ(cs.Chain(2), fresh);
    cs.SetCount(1);
    EXPECT_EQ(cs.Count(), 1);
    TGChainStore empty;
    // Last() on an empty store creates a chain, so callers get a usable pointer, but the call
    // changes Count().
    EXPECT_NE(empty.Last(), nullptr);
    EXPECT_EQ(empty.Count(), 1);
}

TEST(GeoChainStore, XmlFormRoundTrips)
{
    TGChainStore cs;
    cs.SetStoreHeight(true);
    line(cs, {{1, 2, 0}, {3, 4, 5}});
    line(cs, {{-7, 8, 0}}, 0, 1);
    TGXML_Element e("Chains");
    cs.SaveToXML(&e);
    // A height of 0 is left out even when the store keeps heights: {1, 2, 0} becomes "1,2" and {3,
    // 4, 5} becomes "3,4,5".
    EXPECT_EQ(e.XMLString(nullptr, 0),
              QByteArray("<Chains "
                         "StoreHeight=\"T\"><Chain><LL>1,2</LL><LL>3,4,5</LL></"
                         "Chain><Chain><LL>-7,8</LL></Chain></Chains>"));
    TGChainStore back;
    back.LoadFromXML(&e);
    EXPECT_EQ(streamOf(back), streamOf(cs));

    // Heights are dropped by a store that does not keep them.
    TGXML_Document doc;
    // Without the StoreHeight attribute the third number is dropped. Text that is not a point
    // still takes up a place, as {0, 0, 0}, so the later points keep their index.
    doc.SetAsString("<C><Chain><LL>1,2,3</LL><LL>x</LL></Chain></C>");
    TGChainStore flat;
    flat.LoadFromXML(doc.Document());
    EXPECT_FALSE(flat.StoreHeight());
    EXPECT_EQ(flat.Chain(0)->GetLL(0), (TGPointLL{1, 2, 0}));
    EXPECT_EQ(flat.Chain(0)->GetLL(1), (TGPointLL{0, 0, 0}));

    TGChainStore untouched;
    line(untouched, {{1, 1, 0}});
    // The two loaders treat a null element differently: a chain store keeps its content, a point
    // store is emptied.
    untouched.LoadFromXML(nullptr);
    EXPECT_EQ(untouched.Chain(0)->Count(), 1);
    TGPointStore ps;
    ps.Add({1, 1, 0});
    ps.LoadFromXML(nullptr);
    EXPECT_EQ(ps.Count(), 0);
}

} // namespace
