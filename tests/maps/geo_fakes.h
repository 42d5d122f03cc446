/*
 * Keeps in memory what map objects would otherwise send to a store, a layer, an object source and
 * a display, so that a test can set the inputs and then look at the results. The data link works
 * directly on a record supplied by the test, and the layer keeps its selection as a set of keys.
 * The object source and the globe log calls in public lists and counters and answer from fields
 * the test fills in. Objects, chains and bitmaps are logged as bare pointers, so they must still
 * exist when a test looks into them.
 */
#pragma once
// Stand-ins for the store and the display that the map objects talk to.

#include "maps/geo/data_link.h"
#include "maps/geo/geo_bitmap.h"
#include "maps/geo/map_kit.h"
#include "maps/geo/map_objects.h"

#include <QSet>
#include <map>
#include <vector>

// One object record kept in memory.
class FakeDataLink : public TGDataLink {
public:
    // Kept apart from the link, so a test can prepare it beforehand and inspect it directly. The
    // last three fields count calls and are not part of the stored object.
    struct Record {
        uint8_t kind = 0, state = 0;
        double dateTime = 0;
        int32_t presenter = 0;
        TGMER mer;
        TGPointLL centroid;
        TGPrimaryKey key = 0;
        QByteArray data, userID, stream;
        uint32_t attributeID = 0, dataID = 0;
        int dataReads = 0, posts = 0, deletes = 0;
    };
    // The link does not own the record, which must live at least as long as the link.
    explicit FakeDataLink(Record *rec) : r(rec) {}
    Record *r;

    TGPointLL GetCentroid() override { return r->centroid; }
    double GetDateTime() override { return r->dateTime; }
    TGMER GetMER() override { return r->mer; }
    TGPrimaryKey GetPrimaryKey() override { return r->key; }
    uint8_t GetKind() override { return r->kind; }
    void SetCentroid(const TGPointLL &v) override { r->centroid = v; }
    void SetDateTime(double v) override { r->dateTime = v; }
    void SetMER(const TGMER &v) override { r->mer = v; }
    void SetKind(uint8_t v) override { r->kind = v; }
    // Narrowed to 16 bits on reading as well as on writing, so a wide value put straight into the
    // record is cut too: 40000 comes back as -25536.
    int32_t GetPresenterID() override { return static_cast<int16_t>(r->presenter); }
    uint32_t GetAttributeID() override { return r->attributeID; }
    uint32_t GetDataID() override { return r->dataID; }
    QByteArray GetObjectDataCSL() override
    {
        // Counted so that a test can tell how often the data was really fetched.
        ++r->dataReads;
        return r->data;
    }
    uint8_t GetState() override { return r->state; }
    QByteArray GetUserID() override { return r->userID; }
    void SetPresenterID(int32_t v) override { r->presenter = static_cast<int16_t>(v); }
    void SetAttributeID(uint32_t v) override { r->attributeID = v; }
    void SetDataID(uint32_t v) override { r->dataID = v; }
    void SetObjectDataCSL(const QByteArray &v) override { r->data = v; }
    void SetState(uint8_t v) override { r->state = v; }
    void SetUserID(const QByteArray &v) override { r->userID = v; }
    // Setters change the record at once, so there is nothing to transfer here.
    void WriteRecord() override {}
    void ReadRecord() override {}
    // Resets the call counters together with the data.
    void Clear() override { *r = Record(); }
    // Only counts the call; the record keeps its content, so a test can still check it afterwards.
    void Delete() override { ++r->deletes; }
    void Post() override { ++r->posts; }
    void ReadDataStream(TGStream *s) override
    {
        // Writes from the start whatever the stream's position was.
        s->SetPosition(0);
        s->WriteBuffer(r->stream.constData(), r->stream.size());
    }
    void WriteDataStream(TGStream *s) override
    {
        // Rewinds first so that the whole stream is stored, not just the part after the current
        // position.
        s->SetPosition(0);
        QByteArray b(static_cast<qsizetype>(s->Size()), '\0');
        s->ReadBuffer(b.data(), b.size());
        r->stream = b;
        // A nonzero ID marks the record as having stream data; it is 0 by default.
        r->dataID = 1;
    }
};

class FakeLayer : public TGLayer {
public:
    QSet<TGPrimaryKey> selected;
    uint8_t alpha = 255;
    bool IsSelected(TGPrimaryKey k) override { return selected.contains(k); }
    void SetSelected(TGPrimaryKey k, bool on) override
    {
        if (on)
            selected.insert(k);
        else
            selected.remove(k);
    }
    uint8_t AdjustedAlpha() override { return alpha; }
};

class FakeObjectSource : public TGObjectSource {
public:
    std::vector<IGMapPoint *> editing, ended, removed;
    std::map<QString, TGBitmap> images;
    QStringList imported;
    int imageLookups = 0;
    void EditObject(IGMapPoint *o) override { editing.push_back(o); }
    void EndEditObject(IGMapPoint *o) override { ended.push_back(o); }
    void Remove(IGMapPoint *o) override { removed.push_back(o); }
    bool ImageByName(TGBitmap &image, const QString &name) override
    {
        // Counts misses as well as hits, so repeated lookups of an unknown name show up.
        ++imageLookups;
        auto it = images.find(name);
        // On a miss the caller's image is left as it was.
        if (it == images.end())
            return false;
        image = it->second;
        return true;
    }
    QString ImportImage(const QString &fileName) override
    {
        imported << fileName;
        // Returns the part after the last slash: "a/b.png" gives "b.png".
        return fileName.section('/', -1);
    }
};

// Records what would be drawn; projects with a plain scale.
class FakeGlobe : public TGGlobe {
public:
    // Device pixels per map unit: at 1e-5 one degree, 5400000 units, is 54 pixels.
    double scale = 1e-5;
    std::vector<QRect> ellipses;
    std::vector<std::pair<TGChainStore *, bool>> chains;
    // The points are copied, but bmp is only the pointer that was passed in.
    struct Tri {
        QPoint tex[3];
        TGPointLL world[3];
        TGBitmap *bmp;
        bool selected;
    };
    std::vector<Tri> triangles;
    bool visible = true;
    int visibilityQueries = 0;
    bool Project(const TGPointLL &pt, QPoint &device) override
    {
        // Latitude grows upward and device Y downward, hence the minus sign. The device point is
        // filled in even when visible is false.
        device = QPoint(static_cast<int>(pt.iLongX * scale), static_cast<int>(-pt.iLatY * scale));
        return visible;
    }
    double ScaleFactor() override { return scale; }
    void DrawEllipse(const QRect &r) override { ellipses.push_back(r); }
    void DrawChainStore(TGChainStore *c, bool closed) override { chains.emplace_back(c, closed); }
    void DrawTextureTriangle(const QPoint t[3], const TGPointLL w[3], TGBitmap *b,
                             bool sel) override
    {
        triangles.push_back({{t[0], t[1], t[2]}, {w[0], w[1], w[2]}, b, sel});
    }
    bool TriangleVisible(const TGPointLL &, const TGPointLL &, const TGPointLL &) override
    {
        // Answers with the same switch as Project, so clearing visible hides points and triangles
        // together.
        ++visibilityQueries;
        return visible;
    }
};
