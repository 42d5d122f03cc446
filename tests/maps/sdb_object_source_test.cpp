// The object source over a database layer: objects built from records by
// kind, area iterators through the R-tree and the caches, pictures.

#include "maps/geo/geo_stream.h"
#include "maps/geo/map_raster.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/object_source.h"
#include "maps/sdb/sdb_errors.h"
#include "scattered_points.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Every test starts with a new database file in its own temporary directory, holding one layer,
// "Orte", to which source is bound by GUID. The members rely on declaration order: source takes
// the address of db, so db comes before it, and on destruction source goes first, then db, and the
// directory last.
class SdbObjectSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This switch takes no database argument, so it reaches beyond the fixture. TearDown has
        // to turn it back on for whatever runs later in the process.
        sdbSetDurableWrites(false);
        db.SetDataSourceName(dir.filePath(QStringLiteral("o.sdb")).toStdString());
        db.SetActive(true);
        id = db.CreateLayer("Orte");
        source.SetUniqueID(sdbToUuid(id));
    }
    void TearDown() override
    {
        // Closes the database while its directory still exists, since dir removes the directory
        // only when the fixture is destroyed.
        db.SetActive(false);
        sdbSetDurableWrites(true);
    }

    TGPrimaryKey addPoint(int32_t x, int32_t y, const QByteArray &data)
    {
        TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
        p->SetCentroid(TGPointLL{x, y, 0});
        p->SetObjectDataCSL(data);
        source.Add(p.get());
        // The key is read only after Add, because callers use it to look up the stored record.
        return p->GetPrimaryKey();
    }

    // A closed poly of one chain: (100, 100), (x, 100), (x, y).
    TGPrimaryKey addTriangle(int32_t x, int32_t y)
    {
        TGRef<TGMapPoly> poly = TGNew<TGMapPoly>();
        // Chain 0 is used without adding a chain first. ObjectsByKindAndAreas later checks that
        // the stored poly has exactly one.
        TGPointStore *chain = poly->GetChains()->Chain(0);
        chain->Add(TGPointLL{100, 100, 0});
        chain->Add(TGPointLL{x, 100, 0});
        chain->Add(TGPointLL{x, y, 0});
        poly->SetClosed(true);
        source.Add(poly.get());
        return poly->GetPrimaryKey();
    }

    QTemporaryDir dir;
    TGSpatialDatabase db;
    TGUID id;
    TGSDBObjectSource source{&db};
};

// Takes its argument by value, so the caller's vector keeps its order. Sorting both sides lets a
// test compare key sets without fixing the order in which an iterator delivers them.
std::vector<TGPrimaryKey> sorted(std::vector<TGPrimaryKey> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST_F(SdbObjectSource, BindsByGuidOrName)
{
    ASSERT_TRUE(source.IsValid());
    EXPECT_EQ(source.Name(), QStringLiteral("Orte"));
    TGSDBObjectSource byName(&db);
    byName.SetName(QStringLiteral("Orte"));
    // The random GUID matches no layer, so the binding can only come from the name set before it.
    // Afterwards UniqueID reports the GUID of the layer found, not the random one.
    byName.SetUniqueID(QUuid::createUuid());
    ASSERT_TRUE(byName.IsValid());
    EXPECT_EQ(byName.UniqueID(), sdbToUuid(id));
    TGSDBObjectSource none(&db);
    none.SetName(QStringLiteral("Fehlt"));
    none.SetUniqueID(QUuid::createUuid());
    EXPECT_FALSE(none.IsValid());
    // With neither GUID nor name matching, the source drops the GUID it was given and reports a
    // null one.
    EXPECT_TRUE(none.UniqueID().isNull());
}

// A source that finds no layer by GUID or name tells the database's
// observers; one that binds does not.
TEST_F(SdbObjectSource, SourceWithoutLayerNotifiesTheDatabase)
{
    // Collects the codes in the order they arrive. It is a local that db, a fixture member,
    // outlives, so it must be unsubscribed before the test returns.
    struct Recorder : IGSDBObserver {
        std::vector<int> codes;
        void SDBNotify(TGSpatialDatabase *, int code) override { codes.push_back(code); }
    } rec;
    db.Subscribe(&rec);
    struct Case {
        const char *name;
        bool byLayerID;
        bool binds;
    };
    // The cases are: nothing matches, the name alone matches, and the GUID alone matches despite a
    // wrong name.
    for (const Case &c : {Case{"Fehlt", false, false}, Case{"Orte", false, true},
                          Case{"Fehlt", true, true}}) {
        rec.codes.clear();
        TGSDBObjectSource s(&db);
        s.SetName(QString::fromLatin1(c.name));
        s.SetUniqueID(c.byLayerID ? sdbToUuid(id) : QUuid::createUuid());
        EXPECT_EQ(s.IsValid(), c.binds) << c.name;
        // A failed binding must produce exactly one notification, code 4, although both a name and
        // a GUID were tried. A successful one must produce none.
        EXPECT_EQ(rec.codes, c.binds ? std::vector<int>{} : std::vector<int>{4}) << c.name;
    }
    db.UnSubscribe(&rec);
}

TEST_F(SdbObjectSource, ObjectsByKindAndAreas)
{
    std::vector<TGPrimaryKey> inside;
    for (int i = 0; i < 200; ++i) {
        // Lays the points on a grid of 20 columns and 10 rows; i = 47, for example, lands at x =
        // 7000000, y = 2000000.
        const int32_t x = (i % 20) * 1000000, y = (i / 20) * 1000000;
        const TGPrimaryKey k = addPoint(x, y, "Ort," + QByteArray::number(i));
        // The bounds are inclusive, as the area query is expected to be: 6 columns by 4 rows give
        // 24 points, among them i = 65 exactly on the far corner.
        if (x <= 5000000 && y <= 3000000)
            inside.push_back(k);
    }
    // The triangle spans 100 to 4000000 by 100 to 2000000, so it lies within the queried area and
    // brings the expected keys to 25 and the layer to 201 objects.
    const TGPrimaryKey polyKey = addTriangle(4000000, 2000000);
    inside.push_back(polyKey);
    EXPECT_EQ(source.ObjectCount(), 201);

    // A TGMER is given as origin and extent. NewIterator hands over a raw pointer, which the
    // unique_ptr owns and frees.
    std::unique_ptr<TGObjectIterator> it(source.NewIterator(TGMER{0, 0, 5000000, 3000000}));
    EXPECT_EQ(sorted(it->Keys), sorted(inside));

    // ByPrimaryKey returns the point interface whatever the record's kind, so poly members are
    // reached by asking for IGMapPoly through Supports.
    TGRef<IGMapPoint> built = source.ByPrimaryKey(polyKey);
    ASSERT_TRUE(built);
    TGRef<IGMapPoly> asPoly = Supports<IGMapPoly>(built);
    ASSERT_TRUE(asPoly);
    EXPECT_TRUE(asPoly->GetClosed());
    ASSERT_EQ(asPoly->GetChains()->Count(), 1);
    EXPECT_EQ(asPoly->GetChains()->Chain(0)->Count(), 3);
    TGRef<IGMapPoint> point = source.ByPrimaryKey(inside.front());
    EXPECT_EQ(point->GetObjectDataCSL(), QByteArray("Ort,0"));

    // An edited object that moved out of the area leaves the iterator.
    point->Edit();
    // From here the source knows the object as being edited. The move is not posted yet, so the
    // area queries below must go by the edited position rather than the stored one at (0, 0).
    source.EditObject(point.get());
    point->SetCentroid(TGPointLL{90000000, 90000000, 0});
    it.reset(source.NewIterator(TGMER{0, 0, 5000000, 3000000}));
    EXPECT_EQ(std::count(it->Keys.begin(), it->Keys.end(), inside.front()), 0);
    int reported = 0;
    // This area covers 80000000 to 100000000 on both axes. The grid ends at 19000000, so the moved
    // point is the sole candidate.
    source.ForEach(TGMER{80000000, 80000000, 20000000, 20000000}, [&](TGPrimaryKey k, bool &) {
        if (source.ByPrimaryKey(k))
            ++reported;
    });
    EXPECT_EQ(reported, 1);
    point->Post();
    source.EndEditObject(point.get());
    std::vector<uint32_t> found;
    // Asks the R-tree directly, bypassing the source, to show that the posted position reached the
    // index and not just the object in memory.
    db.SDBLayers().LayerByID(id)->SpatialIndex()->Search(TGMER{89999999, 89999999, 3, 3}, 0, found);
    EXPECT_EQ(found, std::vector<uint32_t>{inside.front()});

    // A record of an unknown kind.
    TGSDBDataLink link(db.SDBLayers().LayerByID(id), 0);
    // The records in these tests use kinds 0 for a point, 1 for a poly and 2 for a raster. The
    // link writes kind 7 straight to the layer, so the error appears only when the source tries to
    // build the object.
    link.SetKind(7);
    link.SetMER(TGMER{1, 1, 1, 1});
    link.Post();
    try {
        source.ByPrimaryKey(link.GetPrimaryKey());
        // Reached only if ByPrimaryKey returns instead of throwing, which would otherwise let the
        // test pass unnoticed.
        ADD_FAILURE();
    } catch (const EGException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown Object Kind"));
    }
}

TEST_F(SdbObjectSource, RastersAreCachedAndPicturesStored)
{
    TGRef<TGMapRaster> raster = TGNew<TGMapRaster>();
    raster->SetCentroid(TGPointLL{10, 10, 0});
    source.Add(raster.get());
    const TGPrimaryKey key = raster->GetPrimaryKey();
    TGRef<IGMapPoint> first = source.ByPrimaryKey(key);
    TGRef<IGMapPoint> second = source.ByPrimaryKey(key);
    // Compares addresses, so the second lookup must return the very same object. Both references
    // are still held, which rules out a freed address being reused by chance.
    EXPECT_EQ(first.get(), second.get());
    int reported = 0;
    source.ForEach(TGMER{0, 0, 100, 100}, [&](TGPrimaryKey k, bool &) {
        if (source.ByPrimaryKey(k))
            ++reported;
    });
    // The raster is both cached and stored by now, yet the area walk must report it once.
    EXPECT_EQ(reported, 1);

    const QString file = dir.filePath(QStringLiteral("Map1_oR.jpg"));
    {
        // The inner scope destroys the QFile, which flushes and closes it before ImportImage reads
        // it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not really a jpeg");
    }
    EXPECT_EQ(source.ImportImage(file), QStringLiteral("Map1_oR.jpg"));
    // Taken after the first import, so the second import of the same picture must add no row.
    const int32_t rows = db.SDBLayers().LayerByID(id)->BlobTable()->RowCount();
    EXPECT_EQ(source.ImportImage(file), QStringLiteral("Map1_oR.jpg"));
    EXPECT_EQ(db.SDBLayers().LayerByID(id)->BlobTable()->RowCount(), rows);
    // With the file gone, the export below can only be served from the database.
    QFile::remove(file);
    TGMemoryStream out;
    // The directory in the requested path does not exist; the picture is found by its file name
    // alone.
    source.ExportImageStream(QStringLiteral("/anywhere/Map1_oR.jpg"), &out);
    // The stream starts with the length as four bytes, lowest first: 0x11 is 17, the size of the
    // text, which makes 21 bytes in all. The size is passed explicitly because the literal
    // contains zero bytes.
    EXPECT_EQ(out.Bytes(), QByteArray("\x11\0\0\0not really a jpeg", 21));
}

TEST_F(SdbObjectSource, XmlDumpHoldsPointsChainsAndRasters)
{
    addPoint(500, 600, "Ort,Bethel");
    addTriangle(4000, 2000);
    TGRef<TGMapRaster> raster = TGNew<TGMapRaster>();
    raster->GetMorph()->SetXYOffsets(1000, 2000);
    raster->GetMorph()->SetScaleX(2.5);
    raster->GetMorph()->ControlPairs().push_back(
        TGControlPair{QPoint(1, 2), QPoint(30, 40), TGPointLL{5, 6, 0}, TGPointLL{70, 80, 0}});
    raster->SetAlphaBlend(128);
    // Set with its full directory, while the dump is expected to hold just "Karte.jpg".
    raster->SetImageName(dir.filePath(QStringLiteral("Karte.jpg")));
    source.Add(raster.get());
    // Reopening makes the dump work from what was stored, and read-only mode shows that SaveToXML
    // needs no write access.
    db.SetActive(false);
    db.SetReadOnly(true);
    db.SetActive(true);

    TGXML_Document doc("SDB");
    db.SaveToXML(doc.Document());
    TGXML_Document back("SDB");
    // Passes the dump through its text form, so the checks cover writing and parsing rather than
    // the element tree in memory.
    back.SetAsString(doc.AsString());
    TGXML_Element *layer = back.Document()->Element("Layers")->Element("SDBLayer");
    ASSERT_NE(layer, nullptr);
    const std::vector<TGXML_Element *> objects = layer->Elements("OBJ");
    ASSERT_EQ(objects.size(), 3u);

    EXPECT_EQ(objects[0]->Attribute("Kind"), QByteArray("0"));
    EXPECT_EQ(objects[0]->Element("Data")->BodyText(), QByteArray("Ort,Bethel"));

    EXPECT_EQ(objects[1]->Attribute("Kind"), QByteArray("1"));
    TGChainStore chains;
    chains.LoadFromXML(objects[1]->Element("Chains"));
    ASSERT_EQ(chains.Count(), 1);
    ASSERT_EQ(chains.Chain(0)->Count(), 3);
    EXPECT_EQ(chains.Chain(0)->GetLL(2), (TGPointLL{4000, 2000, 0}));

    // The raster's part of the dump reads back as a raster.
    EXPECT_EQ(objects[2]->Attribute("Kind"), QByteArray("2"));
    EXPECT_EQ(objects[2]->Attribute("ImageName"), QByteArray("Karte.jpg"));
    EXPECT_FALSE(objects[2]->ElementExists("Chains"));
    TGRef<TGMapRaster> read = TGNew<TGMapRaster>();
    read->LoadFromXML(objects[2]);
    EXPECT_EQ(read->GetAlphaBlend(), 128);
    EXPECT_EQ(read->GetImageName(), QStringLiteral("Karte.jpg"));
    TGBeierNeelyMorph *morph = read->GetMorph();
    EXPECT_EQ(morph->OffsetX(), 1000);
    EXPECT_EQ(morph->OffsetY(), 2000);
    EXPECT_DOUBLE_EQ(morph->ScaleX(), 2.5);
    ASSERT_EQ(morph->Count(), 1);
    EXPECT_EQ(morph->ControlPairs()[0].ImageEnd, QPoint(30, 40));
    EXPECT_EQ(morph->ControlPairs()[0].WorldEnd, (TGPointLL{70, 80, 0}));
}

TEST_F(SdbObjectSource, MetadataPostedToTheLayer)
{
    // The value itself contains an equals sign, quotes and a comma, so it checks that the entry
    // comes back whole instead of being split at one of them.
    source.MetaData.append("PresenterXML=<Presenter Name=\"a, b\"/>");
    source.SetSourceName("Orte");
    source.Post();
    db.SetActive(false);
    db.SetActive(true);
    // A second source bound after reopening reads the metadata from the layer, not from what the
    // first source still holds in memory.
    TGSDBObjectSource again(&db);
    again.SetUniqueID(sdbToUuid(id));
    EXPECT_EQ(again.SourceName(), QByteArray("Orte"));
    EXPECT_TRUE(again.MetaData.contains("PresenterXML=<Presenter Name=\"a, b\"/>"));
}

namespace {

// Delivers 50 points along the diagonal, from (4900, 4900) down to (0, 0), then null to mark the
// end. The counter stays at zero, so a used reader yields nothing more.
struct Reader : TGSDBDataReader {
    int left = 50;
    QString Name() override { return QStringLiteral("Importiert"); }
    QList<QByteArray> MetaData() override { return {"SourceName=Datei", "Farbe=rot"}; }
    QByteArray PresenterXML() override { return "<Presenters/>"; }
    TGRef<IGMapPoint> NextObject() override
    {
        if (left == 0)
            return nullptr;
        --left;
        TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
        p->SetCentroid(TGPointLL{left * 100, left * 100, 0});
        p->SetObjectDataCSL("n," + QByteArray::number(left));
        return TGRef<IGMapPoint>(p.get());
    }
};

// Builds points that carry a key but belong to no database, so the cache can be tested alone.
struct CachedPoint {
    static TGRef<IGMapPoint> make(TGPrimaryKey key)
    {
        TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
        p->SetPrimaryKey(key);
        return TGRef<IGMapPoint>(p.get());
    }
};

} // namespace

TEST_F(SdbObjectSource, ImportLayer)
{
    Reader reader;
    const TGUID imported = db.ImportLayer(&reader);
    TGSDBLayer *layer = db.SDBLayers().LayerByID(imported);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Name(), "Importiert");
    EXPECT_EQ(layer->ObjectCount(), 50);
    EXPECT_EQ(layer->MetaData().Value("Farbe"), "rot");
    // The reader supplies this through its own method rather than in its metadata list, yet the
    // layer keeps it as an ordinary metadata entry.
    EXPECT_EQ(layer->MetaData().Value("PresenterXML"), "<Presenters/>");
    std::vector<uint32_t> found;
    layer->SpatialIndex()->Search(TGMER{0, 0, 1000, 1000}, 0, found);
    // The points with left from 0 to 10 fall at 0 to 1000, both edges included, which makes 11.
    EXPECT_EQ(found.size(), 11u);
    db.SetReadOnly(true);
    EXPECT_THROW(db.ImportLayer(&reader), EGException);
}

namespace {

// The keys of every leaf, depth first: the shape of the tree apart from its pages.
void collectLeaves(TGRTreeIndex *index, uint32_t page, std::vector<std::vector<uint32_t>> &out)
{
    const TGRTreeIndex::NodeView node = index->ReadNode(page);
    std::vector<uint32_t> keys;
    // RefID has two meanings: in a leaf it is an object's key, in an inner node the page of a
    // child to descend into.
    for (const TGRTreeTuple &t : node.Tuples) {
        if (node.Leaf)
            keys.push_back(t.RefID);
        else
            collectLeaves(index, t.RefID, out);
    }
    if (node.Leaf)
        out.push_back(keys);
}

std::vector<std::vector<uint32_t>> leavesOf(TGRTreeIndex *index)
{
    std::vector<std::vector<uint32_t>> out;
    collectLeaves(index, index->RootNodeID(), out);
    return out;
}

} // namespace

TEST_F(SdbObjectSource, ImportedLayerHasTheRebuiltIndex)
{
    ScatteredPoints reader(3000, 100000000, 5);
    TGSDBLayer *layer = db.SDBLayers().LayerByID(db.ImportLayer(&reader));
    ASSERT_NE(layer, nullptr);
    const auto imported = leavesOf(layer->SpatialIndex());
    // With a single leaf the comparison would say nothing about how points are distributed among
    // leaves.
    ASSERT_GT(imported.size(), 1u);
    layer->RebuildSpatialIndex();
    // The first list is a copy made before the rebuild. Comparing is order-sensitive, for leaves
    // and for keys within a leaf, while page numbers may differ because they are not collected.
    EXPECT_EQ(leavesOf(layer->SpatialIndex()), imported);
    EXPECT_EQ(layer->SpatialIndex()->Count(), 3000);
}

TEST(SdbObjectCache, SizeEvictionAndDuplicates)
{
    TGMapObjectCache cache;
    EXPECT_EQ(cache.CacheSize(), 128);
    // Stops one short of the cache size, so nothing has been evicted yet.
    for (TGPrimaryKey k = 1; k <= 127; ++k)
        cache.Add(k, CachedPoint::make(k));
    EXPECT_EQ(cache.ObjectCount(), 127);
    // Key 17 was used last in bucket 0; key 34 least recently there.
    cache.Find(34);
    // A duplicate key is refused, and the count checked next shows that the failed call evicts
    // nothing.
    EXPECT_THROW(cache.Add(5, CachedPoint::make(5)), EGException);
    EXPECT_EQ(cache.ObjectCount(), 127);
    // Keys fall into buckets by their remainder modulo 17, and bucket 0 holds 17, 34, 51 and so on
    // up to 119. This 128th object triggers the eviction. Key 17 was added first and not looked up
    // since, so it leaves, while 34 stays; the count becomes 111.
    cache.Add(1000, CachedPoint::make(1000));
    // One object left every non-empty bucket (17), then the new one came in.
    EXPECT_EQ(cache.ObjectCount(), 127 - 17 + 1);
    EXPECT_TRUE(cache.Find(34));
    EXPECT_FALSE(cache.Find(17));
    EXPECT_TRUE(cache.Find(1000));
    cache.Remove(1000);
    EXPECT_FALSE(cache.Find(1000));
    TGMapObjectCache off;
    // At size 1 the cache keeps nothing: Add succeeds, but the object cannot be found afterwards.
    off.SetCacheSize(1);
    off.Add(1, CachedPoint::make(1));
    EXPECT_FALSE(off.Find(1));
}

// A clone and a copied layer carry every object and picture, and a cleared
// layer list leaves no sub-object behind in the file.
TEST_F(SdbObjectSource, ClonesAndCopiesCarryObjectsAndPictures)
{
    addPoint(10, 10, "a");
    addTriangle(500, 600);
    TGMemoryStream pic(QByteArray("PICTURE"));
    source.ImportImageStream(QStringLiteral("p.jpg"), &pic);
    // Clone creates a new layer in the same database and returns a source bound to it, so the
    // layer count rises to 2.
    std::unique_ptr<TGSDBObjectSource> copy = source.Clone();
    ASSERT_TRUE(copy->IsValid());
    EXPECT_EQ(copy->Name(), QStringLiteral("Clone of Orte"));
    EXPECT_EQ(copy->ObjectCount(), 2);
    EXPECT_EQ(db.SDBLayers().Count(), 2);
    TGSDBLayer *src = db.SDBLayers().LayerByID(id);
    TGSDBLayer *cp = db.SDBLayers().CopyLayer(src, "Kopie");
    ASSERT_TRUE(cp);
    EXPECT_EQ(cp->ObjectCount(), 2);
    EXPECT_EQ(cp->BlobIndex().size(), 1u);
    std::vector<uint32_t> found;
    // The copy must have an index of its own that finds both the point at (10, 10) and the
    // triangle, which reaches (500, 600).
    cp->SpatialIndex()->Search(TGMER{0, 0, 1000, 1000}, 0, found);
    EXPECT_EQ(found.size(), 2u);
    db.SetActive(false);
    db.SetActive(true);
    EXPECT_EQ(db.SDBLayers().Count(), 3);
    // Looked up afresh after reopening instead of reusing cp, which points to a layer object from
    // before the database was closed.
    TGSDBLayer *k = db.SDBLayers().LayerByName("Kopie");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->ObjectCount(), 2);
    EXPECT_EQ(k->BlobIndex().size(), 1u);
    db.SDBLayers().Clear();
    EXPECT_EQ(db.SDBLayers().Count(), 0);
    // Reopened once more so that the zero counts below describe the file and not just the lists in
    // memory.
    db.SetActive(false);
    db.SetActive(true);
    EXPECT_EQ(db.SDBLayers().Count(), 0);
    // Empty tables in the root show that clearing the list also removed the tables and R-trees the
    // layers had owned.
    EXPECT_EQ(db.SysRoot().ObjectTable("TGSDBTable")->RowCount(), 0);
    EXPECT_EQ(db.SysRoot().ObjectTable("TGRTreeIndex")->RowCount(), 0);
}
