// The database component end to end: layers with thousands of objects,
// reopening read-only and read/write, area queries against a scan, crash
// recovery, compaction and enciphered files.

#include "maps/geo/geo_stream.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/sdb_errors.h"
#include "maps/sdb/spatial_database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a test expects of one stored object. An empty chain marks a point without a data stream,
// and addObject and fill both rely on that.
struct Obj {
    TGMER mer;
    std::string text;
    std::string chain;
};

// Keeps the notification codes in order of arrival, so tests can check their sequence as well as
// their presence.
struct Recorder : IGSDBObserver {
    std::vector<int> codes;
    void SDBNotify(TGSpatialDatabase *, int code) override { codes.push_back(code); }
};

class SdbDatabase : public ::testing::Test {
protected:
    // Durable writes are switched off for the length of each test and on again in TearDown. The
    // switch is not part of a database object, so leaving it off would affect other tests.
    void SetUp() override { sdbSetDurableWrites(false); }
    void TearDown() override { sdbSetDurableWrites(true); }
    std::string path() const { return dir.filePath(QStringLiteral("map.sdb")).toStdString(); }

    static TGPrimaryKey addObject(TGSDBLayer *layer, const Obj &o)
    {
        // Row 0 starts a new record. Its key is read only after Post, which stores the record.
        TGSDBDataLink link(layer, 0);
        link.SetKind(o.chain.empty() ? 0 : 1);
        link.SetMER(o.mer);
        link.SetCentroid(TGPointLL{o.mer.iLongX, o.mer.iLatY, 0});
        link.SetObjectDataCSL(QByteArray::fromStdString(o.text));
        // A negative number that scan checks on each object, so a loss of the sign in the record
        // would show at once.
        link.SetPresenterID(-3);
        if (!o.chain.empty()) {
            TGMemoryStream s(QByteArray::fromStdString(o.chain));
            link.WriteDataStream(&s);
        }
        link.Post();
        return link.GetPrimaryKey();
    }

    // Opens the database file with a new layer "Orte" that has metadata.
    TGSDBLayer *openWithPlaces(TGSpatialDatabase &db) const
    {
        db.SetDataSourceName(path());
        db.SetActive(true);
        db.CreateLayer("Orte");
        TGSDBLayer *layer = db.SDBLayers().LayerByName("Orte");
        layer->MetaData().SetValue("SourceName", "Orte");
        return layer;
    }

    // Every live object of a layer by key.
    static std::map<TGPrimaryKey, Obj> scan(TGSDBLayer *layer)
    {
        std::map<TGPrimaryKey, Obj> out;
        TGSDBTable *t = layer->ObjectTable();
        // Row numbers start above 0; both First and Next return 0 when there is no further row.
        for (TGRowID r = t->First(); r != 0; r = t->Next(r)) {
            TGSDBDataLink link(layer, r);
            Obj o{link.GetMER(), link.GetObjectDataCSL().toStdString(), {}};
            TGMemoryStream s;
            link.ReadDataStream(&s);
            o.chain = s.Bytes().toStdString();
            EXPECT_EQ(link.GetPresenterID(), -3);
            out[r] = o;
        }
        return out;
    }

    // Compares the index with a plain scan of the expected objects. The seed is fixed, so a
    // failing query number names the same area in the next run.
    static void expectQueriesMatch(TGSDBLayer *layer, const std::map<TGPrimaryKey, Obj> &objects,
                                   int queries)
    {
        std::mt19937 rng(7);
        for (int q = 0; q < queries; ++q) {
            const TGMER area{int32_t(rng() % 200000000u), int32_t(rng() % 200000000u),
                             int32_t(rng() % 30000000u) + 1, int32_t(rng() % 30000000u) + 1};
            std::vector<uint32_t> got, want;
            layer->SpatialIndex()->Search(area, 0, got);
            for (const auto &[k, o] : objects)
                if (MER_Intersect(o.mer, area))
                    want.push_back(k);
            // Only the index result needs sorting: the map is walked in key order, so the expected
            // keys are already ascending.
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want) << "query " << q;
        }
    }

    // Creates a layer with count objects from a seed and returns them under the keys the database
    // gave out, ready for scan and expectQueriesMatch.
    std::map<TGPrimaryKey, Obj> fill(TGSpatialDatabase &db, const std::string &name, int count,
                                     uint32_t seed)
    {
        db.CreateLayer(name);
        TGSDBLayer *layer = db.SDBLayers().LayerByName(name);
        std::mt19937 rng(seed);
        std::map<TGPrimaryKey, Obj> objects;
        for (int i = 0; i < count; ++i) {
            Obj o;
            // Every fifth object is an area with a chain, the others are points of size 1 by 1.
            const bool point = i % 5 != 0;
            o.mer = TGMER{int32_t(rng() % 200000000u), int32_t(rng() % 200000000u),
                          point ? 1 : int32_t(rng() % 3000000u) + 2,
                          point ? 1 : int32_t(rng() % 3000000u) + 2};
            // Comma, quotes and a blank are in the text on purpose: they are the characters that
            // the comma text has to quote to bring them back intact.
            o.text = "Ort " + std::to_string(i) + ",\"x y\"";
            // The length runs from 20 to 315 bytes, because only multiples of 5 get here and i %
            // 300 reaches 295.
            if (!point)
                o.chain = std::string(size_t(20 + i % 300), char('a' + i % 26));
            objects[addObject(layer, o)] = o;
        }
        return objects;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SdbDatabase, OpenCloseNotifications)
{
    TGSpatialDatabase db;
    Recorder rec;
    db.Subscribe(&rec);
    // Without a file name, activating does nothing: no exception, no notification, and the
    // database stays closed.
    db.SetActive(true);
    EXPECT_FALSE(db.Active());
    EXPECT_TRUE(rec.codes.empty());
    db.SetDataSourceName("  " + path() + " ");
    db.SetActive(true);
    // Opening sends 0 and then 1; closing at the end of the test sends 2 and then 3.
    EXPECT_EQ(rec.codes, (std::vector<int>{0, 1}));
    // Blanks around the name are trimmed, so this is the same file and the open database is not
    // closed and opened again.
    db.SetDataSourceName(path() + "  ");
    EXPECT_EQ(rec.codes, (std::vector<int>{0, 1}));
    db.BeginUpdate();
    db.CreateLayer("A");
    // A layer created between BeginUpdate and EndUpdate sends no code, not even a late one when
    // the update ends. Outside such a pair, CreateLayer sends 4.
    db.EndUpdate();
    EXPECT_EQ(rec.codes, (std::vector<int>{0, 1}));
    // Each EndUpdate needs its BeginUpdate; one too many raises an exception.
    EXPECT_THROW(db.EndUpdate(), EGException);
    db.CreateLayer("B");
    EXPECT_EQ(rec.codes, (std::vector<int>{0, 1, 4}));
    db.SetActive(false);
    EXPECT_EQ(rec.codes, (std::vector<int>{0, 1, 4, 2, 3}));
    // The recorder is declared after the database and so destroyed before it. It has to be
    // unsubscribed first, or the database would be left with a dangling observer.
    db.UnSubscribe(&rec);
}

TEST_F(SdbDatabase, ThousandsOfObjectsReopenAndQuery)
{
    std::map<TGPrimaryKey, Obj> a, b;
    {
        // The block ends without SetActive(false), so the destructor has to bring everything to
        // disk for the next block to read.
        TGSpatialDatabase db;
        db.SetDataSourceName(path());
        db.SetActive(true);
        a = fill(db, "Orte", 4000, 1);
        b = fill(db, "Linien", 1500, 2);
        TGSDBLayer *layer = db.SDBLayers().LayerByName("Orte");
        layer->MetaData().SetValue("PresenterXML", "<p a=\"1, 2\">x y</p>");
        layer->MetaData().SetValue("SourceName", "Orte");
        expectQueriesMatch(layer, a, 50);
    }
    {
        TGSpatialDatabase db;
        db.SetReadOnly(true);
        db.SetDataSourceName(path());
        db.SetActive(true);
        EXPECT_TRUE(db.ReadOnly());
        ASSERT_EQ(db.SDBLayers().Count(), 2);
        EXPECT_EQ(db.SDBLayers().SDBLayer(0)->Name(), "Orte");
        TGSDBLayer *orte = db.SDBLayers().LayerByName("Orte");
        TGSDBLayer *linien = db.SDBLayers().LayerByName("Linien");
        EXPECT_EQ(orte->MetaData().Value("PresenterXML"), "<p a=\"1, 2\">x y</p>");
        const auto sa = scan(orte);
        ASSERT_EQ(sa.size(), a.size());
        for (const auto &[k, o] : a) {
            ASSERT_TRUE(sa.count(k));
            EXPECT_EQ(sa.at(k).mer, o.mer);
            EXPECT_EQ(sa.at(k).text, o.text);
            EXPECT_EQ(sa.at(k).chain, o.chain);
        }
        EXPECT_EQ(scan(linien).size(), b.size());
        expectQueriesMatch(orte, a, 100);
        expectQueriesMatch(linien, b, 50);
        // Opened read-only, the database refuses a new layer with an exception.
        EXPECT_THROW(db.CreateLayer("C"), EGException);
    }
    {
        // Read/write: move some objects, delete others, delete one layer.
        TGSpatialDatabase db;
        db.SetDataSourceName(path());
        db.SetActive(true);
        TGSDBLayer *orte = db.SDBLayers().LayerByName("Orte");
        int i = 0;
        // The iterator moves on in the body, as erase already returns the next element; i counts
        // each object in the loop head, even after continue. Of the 4000 objects, 1334 are
        // deleted, 1333 moved and 1333 left alone.
        for (auto it = a.begin(); it != a.end(); ++i) {
            TGSDBDataLink link(orte, it->first);
            if (i % 3 == 0) {
                link.Delete();
                it = a.erase(it);
                continue;
            }
            if (i % 3 == 1) {
                // The expected object and the stored one move together. The queries below then
                // fail if the index still finds it in the old place or not in the new one.
                it->second.mer.iLongX += 5000000;
                link.SetMER(it->second.mer);
                link.Post();
            }
            ++it;
        }
        expectQueriesMatch(orte, a, 100);
        db.DeleteLayer(db.SDBLayers().LayerByName("Linien")->LayerID());
    }
    TGSpatialDatabase db;
    db.SetDataSourceName(path());
    db.SetActive(true);
    ASSERT_EQ(db.SDBLayers().Count(), 1);
    TGSDBLayer *orte = db.SDBLayers().SDBLayer(0);
    EXPECT_EQ(scan(orte).size(), a.size());
    expectQueriesMatch(orte, a, 100);

    // Compaction keeps every object and makes the file smaller.
    const int64_t before = db.Compact();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path() + ".tmp")));
    EXPECT_LT(db.DatabaseSize(), before);
    ASSERT_EQ(db.SDBLayers().Count(), 1);
    orte = db.SDBLayers().SDBLayer(0);
    EXPECT_EQ(orte->Name(), "Orte");
    EXPECT_EQ(orte->MetaData().Value("SourceName"), "Orte");
    const auto after = scan(orte);
    ASSERT_EQ(after.size(), a.size());
    // Compaction may give the objects other keys, so the contents are compared without them. A
    // multiset keeps count of equal entries, which a set would merge.
    std::multiset<std::string> t1, t2;
    for (const auto &[k, o] : a)
        t1.insert(o.text + o.chain);
    for (const auto &[k, o] : after)
        t2.insert(o.text + o.chain);
    EXPECT_EQ(t1, t2);
    // The objects just scanned are used here, since the keys in a need not hold any longer.
    expectQueriesMatch(orte, after, 100);
    // A second compaction does not shrink the file: it stays as it is.
    const int64_t size = db.DatabaseSize();
    EXPECT_EQ(db.Compact(), size);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path() + ".tmp")));
}

TEST_F(SdbDatabase, RecordRules)
{
    TGSpatialDatabase db;
    db.SetDataSourceName(path());
    db.SetActive(true);
    db.CreateLayer("L");
    TGSDBLayer *layer = db.SDBLayers().LayerByName("L");
    TGSDBDataLink link(layer, 0);
    // A width of 0 is raised to 1 when the record is stored, while the height of 5 stays. An
    // extent of 0 would cover nothing and could not be found by area.
    link.SetMER(TGMER{100, 100, 0, 5});
    link.SetObjectDataCSL("a,b");
    link.Post();
    const TGPrimaryKey key = link.GetPrimaryKey();
    TGSDBDataLink again(layer, key);
    EXPECT_EQ(again.GetMER(), (TGMER{100, 100, 1, 5}));
    std::vector<uint32_t> found;
    // Starting at 100 with height 5, the object covers 100 to 104, so this area touches its last
    // row.
    layer->SpatialIndex()->Search(TGMER{100, 104, 1, 1}, 0, found);
    EXPECT_EQ(found, std::vector<uint32_t>{key});
    const int32_t rows = layer->AttributeTable()->RowCount();
    // Text made up of blanks counts as none. The attribute row is removed at once, before Post,
    // and the record's reference goes back to 0.
    again.SetObjectDataCSL("   ");
    EXPECT_EQ(again.GetAttributeID(), 0u);
    EXPECT_EQ(layer->AttributeTable()->RowCount(), rows - 1);
    // Moving a record takes its old MER out of the index.
    again.SetMER(TGMER{5000, 5000, 2, 2});
    again.Post();
    layer->SpatialIndex()->Search(TGMER{100, 104, 1, 1}, 0, found);
    EXPECT_TRUE(found.empty());
    // The last covered position again: 5000 with size 2 reaches 5001.
    layer->SpatialIndex()->Search(TGMER{5001, 5001, 1, 1}, 0, found);
    EXPECT_EQ(found, std::vector<uint32_t>{key});
    // Renaming a layer touches no sub-object.
    const std::string objectsName = layer->ObjectTable()->Name();
    layer->SetName("Renamed");
    EXPECT_EQ(layer->ObjectTable()->Name(), objectsName);
    // Sub-objects are named after the layer's GUID rather than its name, which is why a new name
    // leaves them alone.
    EXPECT_EQ(objectsName, layer->GUIDText() + ".Objects");
}

TEST_F(SdbDatabase, EncipheredDatabase)
{
    const std::string key = "TEA:1234,5678,-9,42";
    std::map<TGPrimaryKey, Obj> objects;
    {
        TGSpatialDatabase db;
        db.SetEncryptionKey(key);
        db.SetDataSourceName(path());
        db.SetActive(true);
        objects = fill(db, "Geheim", 500, 3);
    }
    QFile f(QString::fromStdString(path()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reads the raw file: the text of an object must not show in it.
    EXPECT_FALSE(f.readAll().contains("Ort 1"));
    {
        TGSpatialDatabase db;
        db.SetDataSourceName(path());
        // Opening without the key raises the crypt exception, and the database has to be left
        // closed rather than half open.
        EXPECT_THROW(db.SetActive(true), EGCryptException);
        EXPECT_FALSE(db.Active());
    }
    TGSpatialDatabase db;
    db.SetEncryptionKey(key);
    db.SetReadOnly(true);
    db.SetDataSourceName(path());
    db.SetActive(true);
    TGSDBLayer *layer = db.SDBLayers().LayerByName("Geheim");
    ASSERT_NE(layer, nullptr);
    const auto read = scan(layer);
    ASSERT_EQ(read.size(), objects.size());
    EXPECT_EQ(read.begin()->second.text, objects.begin()->second.text);
    expectQueriesMatch(layer, objects, 30);
}

// A child process adds objects in a transaction and dies between writes;
// the database opens afterwards with the objects before or after it.
TEST_F(SdbDatabase, CrashDuringTransactionRecovers)
{
    {
        TGSpatialDatabase db;
        db.SetDataSourceName(path());
        db.SetActive(true);
        fill(db, "Basis", 300, 4);
    }
    QFile f(QString::fromStdString(path()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The starting state is written back before each round, so a round does not build on what the
    // one before it left.
    const QByteArray initial = f.readAll();
    f.close();
    int sawOld = 0, sawNew = 0;
    // The number of the page write at which the child dies. The low values hit it early; 100000 is
    // meant to lie beyond the last write, so that the transaction is completed.
    for (int killAfter : {1, 2, 4, 7, 11, 16, 25, 40, 70, 120, 100000}) {
        {
            QFile w(QString::fromStdString(path()));
            ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
            w.write(initial);
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int writes = 0;
            auto *db = new TGSpatialDatabase; // the process dies with it
            db->SetPageCacheSize(16);
            // The hook is set before the file is opened, so writes during opening count as well.
            db->PageCache().SetWriteHook([&](int) {
                // _exit runs no destructors, so the database cannot close or roll back by itself.
                // The file stays as the last write left it, as in a real crash.
                if (++writes == killAfter)
                    _exit(0);
            });
            db->SetDataSourceName(path());
            db->SetActive(true);
            db->BeginTransaction();
            TGSDBLayer *layer = db->SDBLayers().LayerByName("Basis");
            for (int i = 0; i < 400; ++i)
                addObject(layer,
                          Obj{TGMER{i * 1000, i * 1000, 1, 1}, "neu " + std::to_string(i), {}});
            db->CreateLayer("Zweite");
            db->CommitTransaction();
            // The child has to end here as well. Returning would run the rest of the tests a
            // second time in the copied process.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        TGSpatialDatabase db;
        // Opening the file after the child's death is what sets off the recovery.
        db.SetDataSourceName(path());
        db.SetActive(true);
        TGSDBLayer *layer = db.SDBLayers().LayerByName("Basis");
        ASSERT_NE(layer, nullptr);
        const size_t n = scan(layer).size();
        // Only two counts are allowed: 300, or 300 + 400 = 700. The new layer belongs to the same
        // transaction, so it has to be there with the 700 and absent with the 300.
        if (n == 300) {
            ++sawOld;
            EXPECT_EQ(db.SDBLayers().Count(), 1);
        } else {
            ++sawNew;
            EXPECT_EQ(n, 700u) << killAfter;
            EXPECT_EQ(db.SDBLayers().Count(), 2);
        }
        std::vector<uint32_t> found;
        // The area covers each position used, up to about 203 million, so index and table have to
        // agree on the number of objects after recovery.
        layer->SpatialIndex()->Search(TGMER{0, 0, 400000000, 400000000}, 0, found);
        EXPECT_EQ(found.size(), n);
    }
    // Both outcomes must have occurred, otherwise the rounds would prove only one side of the
    // rule.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

TEST_F(SdbDatabase, ReadOnlyDatabaseIsNeverWrittenAndDeletedLayersLeaveNothing)
{
    TGUID gone;
    {
        TGSpatialDatabase db;
        db.SetDataSourceName(path());
        db.SetActive(true);
        fill(db, "Bleibt", 50, 5);
        db.SDBLayers().LayerByName("Bleibt")->MetaData().SetValue("SourceName", "Bleibt");
        gone = db.CreateLayer("Weg");
        TGSDBLayer *weg = db.SDBLayers().LayerByID(gone);
        weg->MetaData().SetValue("SourceName", "Weg");
        addObject(weg, Obj{TGMER{1, 1, 1, 1}, "x", {}});
        // Writes the layer's parts out before it is deleted, so that there is something in the
        // file to remove.
        weg->Flush();
        db.DeleteLayer(gone);
    }
    QFile f(QString::fromStdString(path()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes of the whole file, compared at the end to show that the read-only session changed
    // none of them.
    const QByteArray before = f.readAll();
    f.close();
    {
        TGSpatialDatabase db;
        db.SetReadOnly(true);
        db.SetDataSourceName(path());
        db.SetActive(true);
        ASSERT_EQ(db.SDBLayers().Count(), 1);
        TGSDBLayer *layer = db.SDBLayers().SDBLayer(0);
        EXPECT_EQ(layer->Name(), "Bleibt");
        // Lookups that would create missing objects change nothing on disk.
        layer->BTreeIndex();
        layer->BlobIndex();
        layer->MetaData().SetValue("x", "y");
        layer->Flush();
        // The parts are looked up by the GUID of the deleted layer. A null result shows that its
        // table and index are gone, and that a read-only database does not create them anew.
        EXPECT_EQ(db.SysRoot().CreateObjectByName("TGSDBTable", GUIDToString(gone) + ".Objects"),
                  nullptr);
        EXPECT_EQ(db.SysRoot().CreateObjectByName("TGRTreeIndex", GUIDToString(gone) + ".RTree"),
                  nullptr);
        EXPECT_EQ(db.SDBLayers().LayerPropertyIndex()->FindKey(GUIDToString(gone)), 0u);
        // The counterpart: the layer that remains still has its entry, so the deletion took out
        // only its own.
        EXPECT_NE(db.SDBLayers().LayerPropertyIndex()->FindKey(layer->GUIDText()), 0u);
        db.Flush();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path() + ".TRN")));
}

TEST_F(SdbDatabase, XmlDumps)
{
    TGSpatialDatabase db;
    TGSDBLayer *layer = openWithPlaces(db);
    addObject(layer, Obj{TGMER{10, 20, 1, 1}, "Jerusalem", {}});
    TGXML_Document doc("SDB");
    db.SaveToXML(doc.Document());
    TGXML_Element *l = doc.Document()->Element("Layers")->Element("SDBLayer");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Attribute("Name"), QByteArray("Orte"));
    EXPECT_EQ(l->Attribute("LayerID"), QByteArray::fromStdString(layer->GUIDText()));
    EXPECT_EQ(l->Element("MetaData")->Element("Data")->Attribute("Name"), QByteArray("SourceName"));
    TGXML_Element *obj = l->Element("OBJ");
    ASSERT_NE(obj, nullptr);
    // The four numbers are longitude, latitude, width and height, as in the TGMER above.
    EXPECT_EQ(obj->Attribute("MER"), QByteArray("10,20,1,1"));
    EXPECT_EQ(obj->Element("Data")->BodyText(), QByteArray("Jerusalem"));

    TGXML_Document root("Root");
    db.SysRoot().SaveToXML(root.Document());
    EXPECT_EQ(root.Document()->Element("PageCache")->Attribute("PageSize"), QByteArray("8192"));
    TGXML_Element *sdbRoot = root.Document()->Element("SDBRoot");
    EXPECT_EQ(sdbRoot->Attribute("Name"), QByteArray("Root"));
    EXPECT_EQ(sdbRoot->Attribute("Rows"), QByteArray("6"));
    // The root table lists the six object tables, each with its own dump.
    EXPECT_EQ(sdbRoot->ElementCount("Root"), 6);
}

TEST_F(SdbDatabase, DamagedHeadersRaiseTheEnginesException)
{
    // The stored magic of each kind of header, as its four bytes in the file.
    const struct {
        // The length is given because the bytes contain zeros; without it the array would end at
        // the first one.
        QByteArray magic;
        std::string text;
    } cases[] = {
        {QByteArray("\x00\x00\x42\x54", 4), "SDBTable Magic Failed"},
        {QByteArray("\x00\x00\x52\x4C", 4), "SDBLayer Magic check failed"},
        {QByteArray("\x00\x00\x54\x42", 4), "BTree Magic Failed"},
        {QByteArray("\x01\x00\x54\x52", 4), "RTree Magic Failed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case damages the file, so the next one starts with a new one.
        QFile::remove(QString::fromStdString(path()));
        {
            TGSpatialDatabase db;
            TGSDBLayer *layer = openWithPlaces(db);
            for (int i = 0; i < 20; ++i)
                addObject(layer, Obj{TGMER{i * 10, i * 10, 1, 1}, "Ort", {}});
            // This and the next call make sure that headers of both index kinds are in the file,
            // or the search for their magic would find nothing.
            layer->RebuildSpatialIndex();
            layer->BTreeIndex();
            db.SetActive(false);
        }
        QFile f(QString::fromStdString(path()));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const qsizetype at = bytes.indexOf(c.magic);
        ASSERT_GE(at, 0);
        // Changes one byte of the first match only, enough to spoil this magic and leave the other
        // headers readable. The error text then has to name the right kind.
        bytes[at + 3] = char(0x01);
        f.seek(0);
        f.write(bytes);
        f.close();

        std::string caught;
        try {
            TGSpatialDatabase db;
            db.SetReadOnly(true);
            db.SetDataSourceName(path());
            db.SetActive(true);
            // Opening alone need not read each header. The loop therefore asks for the metadata,
            // the B-tree and the spatial index, and the dump after it walks the records, until the
            // damaged part is reached.
            for (int i = 0; i < db.SDBLayers().Count(); ++i) {
                TGSDBLayer *layer = db.SDBLayers().SDBLayer(i);
                layer->MetaData();
                layer->BTreeIndex();
                std::vector<uint32_t> found;
                layer->SpatialIndex()->Search(TGMER{0, 0, 1000, 1000}, 0, found);
            }
            TGXML_Document doc("SDB");
            db.SaveToXML(doc.Document());
        } catch (const EGException &e) {
            caught = e.what();
        }
        // If nothing was raised, the text is still empty and the comparison fails.
        EXPECT_EQ(caught, c.text);
    }
}

TEST_F(SdbDatabase, RollbackBringsTheLayersBack)
{
    TGSpatialDatabase db;
    db.SetDataSourceName(path());
    db.SetActive(true);
    fill(db, "Fest", 100, 6);
    Recorder rec;
    db.Subscribe(&rec);
    db.BeginTransaction();
    TGSDBLayer *layer = db.SDBLayers().LayerByName("Fest");
    for (int i = 0; i < 500; ++i)
        addObject(layer, Obj{TGMER{i, i, 1, 1}, "tmp", {}});
    db.CreateLayer("Versuch");
    // Flushes the uncommitted changes before the rollback, which has to undo them nonetheless.
    db.Flush();
    db.RollbackTransaction();
    EXPECT_FALSE(db.InTransaction());
    // Observers are told with 4, the code also sent when a layer is created, so they know to read
    // the layers again.
    EXPECT_EQ(rec.codes.back(), 4);
    ASSERT_EQ(db.SDBLayers().Count(), 1);
    // The layer is looked up anew, because the rollback may have replaced the objects behind the
    // old pointer.
    layer = db.SDBLayers().LayerByName("Fest");
    EXPECT_EQ(scan(layer).size(), 100u);
    std::vector<uint32_t> found;
    layer->SpatialIndex()->Search(TGMER{0, 0, 1000, 1000}, 0, found);
    // The 500 temporary objects lay at 0 to 499, inside this area, so an entry left in the index
    // would be found. The 100 kept ones are spread over 200 million units and none falls here.
    EXPECT_TRUE(found.empty());
    db.UnSubscribe(&rec);
    // Closing and opening again checks the file itself, not just what is held in memory.
    db.SetActive(false);
    db.SetActive(true);
    EXPECT_EQ(scan(db.SDBLayers().LayerByName("Fest")).size(), 100u);
}
