// Map point and map poly objects: records through the data link, the XML
// form of each kind, hit tests and drawing.

#include "geo_fakes.h"

#include "maps/geo/map_raster.h"
#include "maps/geo/stream_reader_writer.h"
#include "maps/geo/xml_document.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Coordinates in these tests are integers in globe units; D is one degree of them.
constexpr int32_t D = GU_DEGREE;

// Builds one chain of four corners starting at (x, y), first along x, then along y. The start is
// not repeated at the end, so the edge from (x, y + side) back to (x, y) exists only through the
// closed flag, which the hit tests rely on.
TGRef<TGMapPoly> square(int32_t x, int32_t y, int32_t side, bool closed = true)
{
    TGRef<TGMapPoly> p = TGNew<TGMapPoly>();
    TGPointStore *c = p->GetChains()->Chain(0);
    for (TGPointLL q :
         {TGPointLL{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}})
        c->Add(q);
    p->SetClosed(closed);
    // The order matters: Invalidate has the centroid and MER worked out from the new corners but
    // also marks the object modified, so the flag is cleared last and tests start from an
    // unmodified poly.
    p->Invalidate();
    p->SetModified(false);
    return p;
}

TEST(GeoMapPoint, NewObjectDefaults)
{
    TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
    EXPECT_EQ(p->GetCentroid(), TGPointLL{});
    EXPECT_EQ(p->GetObjectDataCSL(), QByteArray()); // no link: empty
    // MER takes an origin and a size; a lone point counts as 1 by 1, not as empty.
    EXPECT_EQ(p->GetObjectMER(), MER(0, 0, 1, 1));
    EXPECT_FALSE(p->GetModified());
    EXPECT_FALSE(p->CachableObject());
    EXPECT_EQ(p->ObjectClassName(), QStringLiteral("TGMapPoint"));
    EXPECT_EQ(p->Layer(), nullptr);
    EXPECT_FALSE(p->GetSelected());
}

TEST(GeoMapPoint, SettersMarkModifiedOnlyOnChange)
{
    TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
    // This first call is a real change, so the flag is cleared before the same text is set again.
    p->SetObjectDataCSL("a,b");
    p->SetModified(false);
    p->SetObjectDataCSL("a,b");
    // 0, an empty ID and false are what a new object already holds, so these calls must not count
    // as changes.
    p->SetPresenterID(0);
    p->SetUserID("");
    p->SetHidden(false);
    EXPECT_FALSE(p->GetModified());
    // Attributes count from 0, and writing past the end pads with empty items: "a,b" has items 0
    // and 1, so setting item 3 adds an empty item 2 before "v".
    p->SetAttribute(3, "v");
    EXPECT_EQ(p->GetObjectDataCSL(), QByteArray("a,b,,v"));
    EXPECT_TRUE(p->GetModified());
    EXPECT_EQ(p->GetAttribute(1), QByteArray("b"));
    EXPECT_EQ(p->GetAttribute(9), QByteArray());
    p->SetValue(0, 2.5);
    EXPECT_EQ(p->GetAttribute(0), QByteArray("2.5"));
    EXPECT_DOUBLE_EQ(p->GetValue(0), 2.5);
    // Item 1 is "b", which is no number; the answer is NaN, so it cannot be mistaken for a stored
    // 0.
    EXPECT_TRUE(std::isnan(p->GetValue(1)));

    p->SetModified(false);
    p->SetCentroid({10, 20, 0});
    EXPECT_TRUE(p->GetModified());
    EXPECT_EQ(p->GetObjectMER(), MER(10, 20, 1, 1));
}

TEST(GeoMapPoint, ReadsItsRecordAndFetchesObjectDataOnce)
{
    FakeDataLink::Record rec;
    rec.presenter = -3;
    rec.state = 1u << osHidden;
    rec.key = 77;
    // Deliberately unlike the centroid, which alone would give MER(9, 10, 1, 1): the test shows
    // that the stored MER is used as it stands.
    rec.mer = MER(5, 6, 7, 8);
    rec.centroid = {9, 10, 0};
    rec.userID = "U1";
    rec.data = "x,y";
    TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
    p->ReadFromDataLink(new FakeDataLink(&rec));
    EXPECT_EQ(p->GetPresenterID(), -3);
    EXPECT_TRUE(p->GetHidden());
    EXPECT_EQ(p->GetPrimaryKey(), 77u);
    EXPECT_EQ(p->GetObjectMER(), MER(5, 6, 7, 8));
    EXPECT_EQ(p->GetCentroid(), (TGPointLL{9, 10, 0}));
    EXPECT_EQ(p->GetUserID(), QByteArray("U1"));
    EXPECT_FALSE(p->GetModified());
    // The object data stays in the link until first asked for. The two getters after this share
    // one read, so the count ends at 1.
    EXPECT_EQ(rec.dataReads, 0);
    EXPECT_EQ(p->GetObjectDataCSL(), QByteArray("x,y"));
    EXPECT_EQ(p->GetAttribute(1), QByteArray("y"));
    EXPECT_EQ(rec.dataReads, 1);
}

TEST(GeoMapPoint, WritesItsRecord)
{
    TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
    p->SetCentroid({100, 200, 0});
    p->SetPresenterID(70000); // the record keeps the low 16 bits
    p->SetUserID("id");
    p->SetObjectDataCSL("q");
    p->SetHidden(true);
    FakeDataLink::Record rec;
    p->WriteToDataLink(new FakeDataLink(&rec));
    EXPECT_EQ(rec.kind, tgokPoint);
    EXPECT_EQ(rec.centroid, (TGPointLL{100, 200, 0}));
    EXPECT_EQ(rec.mer, MER(100, 200, 1, 1));
    // 70000 - 65536 = 4464 is what remains in 16 bits.
    EXPECT_EQ(rec.presenter, static_cast<int16_t>(70000));
    EXPECT_EQ(rec.userID, QByteArray("id"));
    EXPECT_EQ(rec.data, QByteArray("q"));
    // The whole state word is compared, so no other bit may be set, although the setters above
    // also marked the object modified.
    EXPECT_EQ(rec.state, 1u << osHidden);
    EXPECT_TRUE(rec.stream.isEmpty());
}

TEST(GeoMapPoint, EditPostAndDelete)
{
    FakeObjectSource src;
    FakeLayer layer;
    src.SetLayer(&layer);
    FakeDataLink::Record rec;
    rec.key = 5;
    TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
    p->ReadFromDataLink(new FakeDataLink(&rec));
    // The layer is reached through the object source, so Layer() is null until a source is set.
    p->SetObjectSource(&src);
    EXPECT_EQ(p->Layer(), &layer);

    p->Edit();
    EXPECT_EQ(src.editing.size(), 1u);
    p->SetCentroid({1, 2, 0});
    p->Post();
    EXPECT_EQ(rec.posts, 1);
    EXPECT_EQ(rec.centroid, (TGPointLL{1, 2, 0}));
    EXPECT_EQ(src.ended.size(), 1u);
    EXPECT_FALSE(p->GetModified());
    p->Post(); // not modified: nothing
    EXPECT_EQ(rec.posts, 1);

    p->Edit();
    p->CancelEdit();
    EXPECT_FALSE(p->GetModified());
    // One end comes from the first Post and one from CancelEdit; the Post without changes in
    // between reported none.
    EXPECT_EQ(src.ended.size(), 2u);

    // The layer keeps the selection by primary key, here 5. Delete has to take the key out as well
    // as delete the record and tell the source, or the layer would hold a key with no object.
    p->SetSelected(true);
    EXPECT_TRUE(p->GetSelected());
    p->Delete();
    EXPECT_FALSE(layer.IsSelected(5));
    EXPECT_EQ(rec.deletes, 1);
    ASSERT_EQ(src.removed.size(), 1u);
}

TEST(GeoMapPoint, HitTestsAndDrawing)
{
    TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
    p->SetCentroid({1000, 1000, 0});
    EXPECT_TRUE(p->LLInObject({1000, 1000, 0}, 0));
    EXPECT_FALSE(p->LLInObject({1010, 1000, 0}, 5));
    // Six units away still hits with a tolerance of 5, because the point itself is 1 wide: 1000 +
    // 1 + 5 = 1006.
    EXPECT_TRUE(p->LLInObject({1006, 1000, 0}, 5));
    EXPECT_TRUE(p->IntersectMER(MER(900, 900, 200, 200)));
    EXPECT_FALSE(p->IntersectMER(MER(0, 0, 10, 10)));
    p->SetHidden(true);
    EXPECT_EQ(p->LLInObjectMER({1000, 1000, 0}, 1000000), hzNone);

    FakeGlobe g;
    g.scale = 0.01;
    // The point is still hidden here and Render draws it all the same; hiding affects the hit test
    // above, not this call.
    p->Render(&g);
    ASSERT_EQ(g.ellipses.size(), 1u);
    // 1000 units at scale 0.01 give 10 pixels, with y turned upward to -10; the mark reaches 2
    // pixels to each side of (10, -10).
    EXPECT_EQ(g.ellipses[0], QRect(QPoint(8, -12), QPoint(12, -8)));
    g.visible = false;
    p->Render(&g);
    EXPECT_EQ(g.ellipses.size(), 1u);
}

TEST(GeoMapPoly, ChainsComeFromTheDataStreamOnDemand)
{
    TGChainStore cs;
    for (TGPointLL q : {TGPointLL{0, 0, 0}, {10 * D, 0, 0}, {10 * D, 10 * D, 0}, {0, 10 * D, 0}})
        cs.Chain(0)->Add(q);
    TGMemoryStream ms;
    cs.WriteToStream(&ms);
    FakeDataLink::Record rec;
    rec.kind = tgokPoly;
    rec.stream = ms.Bytes();
    // The marker value asks for the centroid to be worked out from the chains; the 10 degree
    // square then gives 5, 5.
    rec.centroid = {GCentroidNotComputed, 0, GCentroidNotComputed};
    TGRef<TGMapPoly> p = TGNew<TGMapPoly>();
    p->ReadFromDataLink(new FakeDataLink(&rec));
    // Reading the record leaves the stream unparsed; the GetChains call below loads it.
    EXPECT_FALSE(p->ChainsLoaded());
    EXPECT_EQ(p->GetChains()->Chain(0)->Count(), 4);
    EXPECT_EQ(p->GetCentroid(), (TGPointLL{5 * D, 5 * D, 0}));

    // Writing to a new link carries the chains along.
    FakeDataLink::Record out;
    p->WriteToDataLink(new FakeDataLink(&out));
    EXPECT_EQ(out.kind, tgokPoly);
    EXPECT_EQ(out.stream, rec.stream);
}

TEST(GeoMapPoly, WithoutChainsNoStreamAndThePointForms)
{
    TGRef<TGMapPoly> p = TGNew<TGMapPoly>();
    p->SetCentroid({30, 40, 0});
    // With no corners to measure, a poly falls back to its centroid and behaves like a point, in
    // its MER as in its drawing.
    EXPECT_EQ(p->GetObjectMER(), MER(30, 40, 1, 1));
    FakeDataLink::Record rec;
    p->WriteToDataLink(new FakeDataLink(&rec));
    EXPECT_EQ(rec.kind, tgokPoly);
    EXPECT_TRUE(rec.stream.isEmpty());
    EXPECT_EQ(rec.dataID, 0u);
    FakeGlobe g;
    p->Render(&g);
    EXPECT_EQ(g.ellipses.size(), 1u);
    EXPECT_TRUE(g.chains.empty());
}

TEST(GeoMapPoly, CentroidMovesTheChains)
{
    TGRef<TGMapPoly> p = square(0, 0, 100);
    EXPECT_EQ(p->GetCentroid(), (TGPointLL{50, 50, 0}));
    p->SetCentroid({150, 50, 0});
    // Setting the centroid shifts the corners by the difference: (150, 50) less (50, 50) is (100,
    // 0), so corner (0, 0) moves to (100, 0).
    EXPECT_EQ(p->GetChains()->Chain(0)->GetLL(0), (TGPointLL{100, 0, 0}));
    EXPECT_EQ(p->GetObjectMER(), MER(150, 50, 1, 1)); // as a point until invalidated
    p->Invalidate();
    // The corners now run from 100 to 200 in x; both ends count, hence 101.
    EXPECT_EQ(p->GetObjectMER(), MER(100, 0, 101, 101));
}

TEST(GeoMapPoly, HitTests)
{
    TGRef<TGMapPoly> closed = square(0, 0, 100);
    struct Case {
        TGPointLL pt;
        int tol;
        bool hit;
    } inside[] = {{{50, 50, 0}, 0, true}, {{150, 50, 0}, 0, false}, {{-3, 50, 0}, 5, false}};
    for (auto c : inside)
        EXPECT_EQ(closed->LLInObject(c.pt, c.tol), c.hit) << c.pt.iLongX;

    TGRef<TGMapPoly> open = square(0, 0, 100, false);
    EXPECT_FALSE(open->LLInObject({50, 50, 0}, 2));
    EXPECT_TRUE(open->LLInObject({50, 1, 0}, 2));
    EXPECT_TRUE(open->LLInObject({101, 50, 0}, 2));
    EXPECT_TRUE(open->LLInObject({50, 99, 0}, 2));
    EXPECT_FALSE(open->LLInObject({1, 50, 0}, 2)); // the closing edge of an open line is no edge
    EXPECT_TRUE(open->LLOnEdge({1, 50, 0}, 2, true));

    // Area tests: a closed poly that holds the area's centre, or one whose
    // points fall in it.
    EXPECT_TRUE(closed->IntersectMER(MER(40, 40, 20, 20)));
    // The centre (50, 50) is inside the outline, but an open line has no inside, and no corner
    // falls in 40 to 60. The next area holds corner (100, 100).
    EXPECT_FALSE(open->IntersectMER(MER(40, 40, 20, 20)));
    EXPECT_TRUE(open->IntersectMER(MER(90, 90, 20, 20)));
    EXPECT_FALSE(closed->IntersectMER(MER(200, 200, 20, 20)));

    closed->SetHidden(true);
    EXPECT_FALSE(closed->LLInObject({50, 50, 0}, 1000));
    closed->SetHidden(false);
    // The poly itself is visible again; hiding its one chain is enough to stop the hit.
    closed->GetChains()->Chain(0)->SetHidden(true);
    EXPECT_FALSE(closed->LLInObject({50, 50, 0}, 0));

    FakeGlobe g;
    open->Render(&g);
    ASSERT_EQ(g.chains.size(), 1u);
    EXPECT_FALSE(g.chains[0].second);
}

TEST(GeoMapObjects, XmlOfEachKindRoundTrips)
{
    TGRef<TGMapPoint> plain = TGNew<TGMapPoint>();
    // Attributes at their default are left out, so a new point writes just its class and centroid.
    EXPECT_EQ(plain->GetXML(), QByteArray("<MapObject Class=\"TGMapPoint\" Centroid=\"0,0\"/>"));

    TGRef<TGMapPoint> pt = TGNew<TGMapPoint>();
    pt->SetCentroid({1, -2, 0});
    pt->SetHidden(true);
    pt->SetObjectDataCSL("\"New York\",x");
    pt->SetPresenterID(12);
    pt->SetUserID("U");
    const QByteArray ptXml = pt->GetXML();
    EXPECT_EQ(ptXml, QByteArray("<MapObject Class=\"TGMapPoint\" Centroid=\"1,-2\" Hidden=\"T\" "
                                "CSL=\"&#34;New York&#34;,x\" PresenterID=\"12\" UserID=\"U\"/>"));

    TGRef<TGMapPoly> poly = square(0, 0, 100);
    poly->SetPresenterID(3);
    const QByteArray polyXml = poly->GetXML();
    EXPECT_EQ(
        polyXml,
        QByteArray(
            "<MapObject Class=\"TGMapPoly\" Centroid=\"50,50\" PresenterID=\"3\" Closed=\"T\">"
            "<Chains><Chain><LL>0,0</LL><LL>100,0</LL><LL>100,100</LL><LL>0,100</LL></Chain>"
            "</Chains></MapObject>"));

    for (const QByteArray &xml : {ptXml, polyXml}) {
        TGRef<IGMapPoint> back = MapObjectFromXML(xml);
        ASSERT_TRUE(back) << xml.constData();
        EXPECT_EQ(back->GetXML(), xml);
        EXPECT_TRUE(back->GetModified()); // created objects are invalidated
    }
    TGRef<IGMapPoint> polyBack = MapObjectFromXML(polyXml);
    TGRef<IGMapPoly> asPoly = Supports<IGMapPoly>(polyBack);
    ASSERT_TRUE(asPoly);
    EXPECT_TRUE(asPoly->GetClosed());
    EXPECT_EQ(asPoly->GetChains()->Chain(0)->Count(), 4);

    // An unknown class name and the name of a class that is no map object both give an empty
    // reference.
    EXPECT_FALSE(MapObjectFromXML(QByteArray("<MapObject Class=\"TGNothing\"/>")));
    EXPECT_FALSE(MapObjectFromXML(QByteArray("<MapObject Class=\"TGXML_Element\"/>")));
    // An absent element changes nothing.
    pt->LoadFromXML(nullptr);
    EXPECT_EQ(pt->GetXML(), ptXml);
}

TEST(GeoMapObjects, AssignAndClone)
{
    TGRef<TGMapPoly> poly = square(0, 0, 100);
    poly->SetObjectDataCSL("a");
    poly->SetUserID("u");
    TGRef<IGMapPoint> copy = poly->Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ObjectClassName(), QStringLiteral("TGMapPoly"));
    EXPECT_EQ(copy->GetXML(), poly->GetXML());
    TGRef<IGMapPoly> cp = Supports<IGMapPoly>(copy);
    // The copy has chains of its own, so moving one poly's corners leaves the other alone.
    EXPECT_NE(cp->GetChains(), poly->GetChains());

    // A point takes the common part of a poly.
    TGRef<TGMapPoint> pt = TGNew<TGMapPoint>();
    pt->Assign(static_cast<IGMapPoint *>(poly.get()));
    EXPECT_EQ(pt->GetObjectDataCSL(), QByteArray("a"));
    EXPECT_EQ(pt->GetCentroid(), (TGPointLL{50, 50, 0}));
}

TEST(GeoMapObjects, ClassesAreRegisteredByDisplayName)
{
    const TGlobeClassList &list = GlobeClassList();
    // Stops the test here on -1, which would otherwise go to Objects as an index.
    ASSERT_GE(list.IndexOf("Map Point"), 0);
    EXPECT_EQ(list.Objects(list.IndexOf("Map Point")), TGMapPoint::StaticClass());
    EXPECT_EQ(list.Objects(list.IndexOf("Map Poly")), TGMapPoly::StaticClass());
    EXPECT_EQ(list.Objects(list.IndexOf("Map Raster")), TGMapRaster::StaticClass());
    // This lookup goes by class name, not display name, and ignores case.
    EXPECT_EQ(FindMapClass("tgmappoly"), TGMapPoly::StaticClass());
}

} // namespace
