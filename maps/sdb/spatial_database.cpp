/*
 * Holds a fixed-size object cache, and a database object that opens, saves, imports into and
 * compacts a file of map layers. The cache finds an object by row key through 17 hash buckets of
 * slot numbers, and its unused slots form a free list. The database runs every open and close
 * through SetActive, which saves pending changes before the page store closes. Changes reported by
 * the layer list reach observers through NotifyChanged, unless an update bracket is open or the
 * database is being destroyed. Saving, transactions and layer deletion also empty or trim both
 * object caches, so that cached objects do not outlive the stored state they came from.
 */
#include "maps/sdb/spatial_database.h"

#include "maps/geo/xml_document.h"
#include "maps/sdb/object_source.h"
#include "maps/sdb/sdb_errors.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

// ---------------------------------------------------------------- object cache

TGMapObjectCache::TGMapObjectCache()
{
    FBuckets.resize(17);
    SetCacheSize(128);
}

void TGMapObjectCache::SetCacheSize(int size)
{
    // Run again after the assignment because the fresh slots still need to be linked into the free
    // list. A size of 0 or 1 leaves no usable slot and turns the cache off.
    Clear();
    FCache.assign(size_t(std::max(size, 0)), Slot{});
    Clear();
}

void TGMapObjectCache::Clear()
{
    FMRU = 0;
    for (Slot &s : FCache)
        s.obj.reset();
    // Slots 1 .. n-1 chained as free, the highest taken first.
    FNextFree = 0;
    for (size_t i = 1; i < FCache.size(); ++i) {
        // With four slots the links become 1 to 0, 2 to 1 and 3 to 2, and FNextFree ends at 3.
        // Index 0 marks the end of the list, so slot 0 holds no object and n slots store at most n
        // - 1.
        FCache[i].RowID = uint32_t(FNextFree);
        FNextFree = int(i);
    }
    for (auto &b : FBuckets)
        b.clear();
    FAllocatedMemory = 0;
    FObjectCount = 0;
}

// Expects an occupied slot. RowID is the key until the slot is freed and the free-list link
// afterwards, so the bucket must be found before RowID is overwritten. For key 40 in slot 5, slot
// 5 leaves bucket 6 (40 % 17) and becomes the head of the free list. The call changes the bucket,
// so callers must not go on iterating over it.
void TGMapObjectCache::Evict(int slot)
{
    Slot &s = FCache[size_t(slot)];
    auto &bucket = FBuckets[s.RowID % 17];
    bucket.erase(std::remove(bucket.begin(), bucket.end(), slot), bucket.end());
    if (s.obj)
        FAllocatedMemory -= s.obj->ObjectSize();
    s.obj.reset();
    s.RowID = uint32_t(FNextFree);
    FNextFree = slot;
    --FObjectCount;
}

// Drops the least recently used object of each non-empty bucket, so one pass frees between 0 and
// 17 slots. The choice is made per bucket, not over the whole cache.
void TGMapObjectCache::MakeRoom()
{
    for (auto &bucket : FBuckets) {
        if (bucket.empty())
            continue;
        const int lru = *std::min_element(bucket.begin(), bucket.end(), [&](int a, int b) {
            return FCache[size_t(a)].MRU < FCache[size_t(b)].MRU;
        });
        Evict(lru);
    }
}

// Throws on a key that is already cached, so replacing an object takes a Remove first. A null
// object is ignored, which is why other methods may dereference the object of any slot listed in a
// bucket.
void TGMapObjectCache::Add(TGPrimaryKey key, const TGRef<IGMapPoint> &object)
{
    if (Off() || !object)
        return;
    for (int slot : FBuckets[key % 17])
        if (FCache[size_t(slot)].RowID == key)
            throw EGException(QStringLiteral("Already in cache"));
    // The budget is 1024 units of ObjectSize per slot, 131072 for the default 128 slots. It is
    // tested before the new object is counted, and only one eviction pass follows, so the total
    // can exceed it for a while.
    if (int64_t(FCache.size()) * 1024 < FAllocatedMemory || FNextFree == 0)
        MakeRoom();
    if (FNextFree == 0)
        throw EGException(QStringLiteral("Failed to make space in Object cache"));
    const int slot = FNextFree;
    Slot &s = FCache[size_t(slot)];
    // The link to the next free slot must be read before the key replaces it.
    FNextFree = int(s.RowID);
    s.RowID = key;
    s.obj = object;
    s.MRU = ++FMRU;
    ++FObjectCount;
    FAllocatedMemory += object->ObjectSize();
    FBuckets[key % 17].push_back(slot);
}

TGRef<IGMapPoint> TGMapObjectCache::Find(TGPrimaryKey key)
{
    if (Off())
        return nullptr;
    for (int slot : FBuckets[key % 17])
        if (FCache[size_t(slot)].RowID == key) {
            // A hit renews the stamp, which keeps the object from being its bucket's next victim
            // in MakeRoom.
            FCache[size_t(slot)].MRU = ++FMRU;
            return FCache[size_t(slot)].obj;
        }
    return nullptr;
}

void TGMapObjectCache::Remove(TGPrimaryKey key)
{
    if (Off())
        return;
    for (int slot : FBuckets[key % 17])
        if (FCache[size_t(slot)].RowID == key) {
            Evict(slot);
            // Leaving at once is required: Evict has just erased an element of the vector this
            // loop walks.
            return;
        }
}

namespace {
// An object without a source yields the null ID, and so matches a null layer ID or a null source
// in the comparisons below.
QUuid sourceID(IGMapPoint *obj)
{
    TGObjectSource *src = obj ? obj->GetObjectSource() : nullptr;
    return src ? src->UniqueID() : QUuid();
}
} // namespace

QUuid sdbToUuid(const TGUID &g)
{
    return QUuid(g.D1, g.D2, g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6],
                 g.D4[7]);
}

TGUID sdbFromUuid(const QUuid &u)
{
    TGUID g;
    g.D1 = u.data1;
    g.D2 = u.data2;
    g.D3 = u.data3;
    for (int i = 0; i < 8; ++i)
        g.D4[size_t(i)] = u.data4[i];
    return g;
}

void TGMapObjectCache::ClearLayer(const QUuid &layerID)
{
    for (auto &bucket : FBuckets) {
        // Evict edits the bucket, so the loop walks a copy.
        const std::vector<int> list = bucket;
        for (int slot : list)
            if (sourceID(FCache[size_t(slot)].obj.get()) == layerID)
                Evict(slot);
    }
}

// Matches by source pointer, unlike ClearLayer and ForEach, which compare unique IDs. Two source
// objects for the same layer are therefore distinct here.
TGMER TGMapObjectCache::DataMER(TGObjectSource *source)
{
    TGMER m{};
    for (auto &bucket : FBuckets)
        for (int slot : bucket)
            if (FCache[size_t(slot)].obj->GetObjectSource() == source)
                m = MER_Union(m, FCache[size_t(slot)].obj->GetObjectMER());
    return m;
}

// Corrects a key list by the current shape of the cached objects; keys that are not cached stay as
// they are. With keys 5 and 9, a cached 9 that no longer meets the rectangle and a cached 12 that
// does, the result is 5 and 12.
void TGMapObjectCache::FilterIterator(TGObjectSource *source, const TGMER &mer,
                                      std::vector<TGPrimaryKey> &keys)
{
    for (auto &bucket : FBuckets)
        for (int slot : bucket) {
            Slot &s = FCache[size_t(slot)];
            if (s.obj->GetObjectSource() != source)
                continue;
            const auto it = std::find(keys.begin(), keys.end(), s.RowID);
            const bool meets = s.obj->IntersectMER(mer);
            if (it == keys.end() && meets)
                keys.push_back(s.RowID);
            else if (it != keys.end() && !meets)
                keys.erase(it);
        }
}

void TGMapObjectCache::ForEach(TGObjectSource *source, const TGMER &mer,
                               const TGSearchCallback &callback)
{
    bool abort = false;
    const QUuid id = source ? source->UniqueID() : QUuid();
    for (auto &bucket : FBuckets) {
        // The callback may add or remove cache entries, so the loop walks a copy of the bucket. A
        // slot freed meanwhile has no object and is skipped.
        const std::vector<int> list = bucket;
        for (int slot : list) {
            // This reference keeps the object alive even if the callback evicts its slot.
            TGRef<IGMapPoint> obj = FCache[size_t(slot)].obj;
            if (obj && sourceID(obj.get()) == id && obj->IntersectMER(mer)) {
                obj->SetObjectSource(source);
                callback(FCache[size_t(slot)].RowID, abort);
                if (abort)
                    return;
            }
        }
    }
}

// ---------------------------------------------------------------- component

TGSpatialDatabase::TGSpatialDatabase() : FPageCache(std::make_unique<TGFilePageCache>())
{
    FSysRoot = std::make_unique<TGSDBSysRoot>(FPageCache.get());
    FLayers = std::make_unique<TGSDBLayerList>(FSysRoot.get());
    FLayers->Subscribe(this);
}

// Takes things down in reverse order of construction, because the layer list holds a pointer to
// the system root and the root one to the page cache. Errors from the closing flush are swallowed,
// since a destructor must not throw; call SetActive(false) beforehand to see them. Observers are
// not notified here, but the OnBeforeClose and OnAfterClose callbacks still run.
TGSpatialDatabase::~TGSpatialDatabase()
{
    FDestroying = true;
    try {
        SetActive(false);
    } catch (...) {
    }
    FLayers->UnSubscribe(this);
    FLayers.reset();
    FSysRoot.reset();
    FBlobCache.Clear();
    FEditCache.Clear();
    FPageCache.reset();
}

void TGSpatialDatabase::Notify(int code)
{
    if (FUpdateCount != 0 || FDestroying)
        return;
    // Observers may subscribe or unsubscribe while being told, so a copy is walked, latest
    // subscriber first.
    const std::vector<IGSDBObserver *> list = FSubscribers;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->SDBNotify(this, code);
    if (code == 4 && OnChanged)
        OnChanged();
}

void TGSpatialDatabase::SaveToXML(TGXML_Element *element)
{
    FLayers->SaveToXML(element->AddElement("Layers"));
}

void TGSpatialDatabase::Subscribe(IGSDBObserver *observer)
{
    if (observer
        && std::find(FSubscribers.begin(), FSubscribers.end(), observer) == FSubscribers.end())
        FSubscribers.push_back(observer);
}

void TGSpatialDatabase::UnSubscribe(IGSDBObserver *observer)
{
    FSubscribers.erase(std::remove(FSubscribers.begin(), FSubscribers.end(), observer),
                       FSubscribers.end());
}

void TGSpatialDatabase::LayersChanged(TGSDBLayerList *) { NotifyChanged(); }

// An empty data source name turns a request to open into a request to close. Asking for the
// current state does nothing and notifies nobody.
void TGSpatialDatabase::SetActive(bool value)
{
    std::string name = FDataSourceName;
    if (name.empty())
        value = false;
    if (value == Active())
        return;
    if (value) {
        Notify(0);
        if (OnBeforeOpen)
            OnBeforeOpen();
        // The key and the read-only state are handed over before Open, so a key set while the
        // database is open takes effect only at the next opening.
        FPageCache->SetEncryptionKey(FEncryptionKey);
        // A read-only database is opened read-only at the file level.
        FPageCache->SetReadOnly(FReadOnly);
        FPageCache->Open();
        Notify(1);
        if (OnAfterOpen)
            OnAfterOpen();
    } else {
        if (OnBeforeClose)
            OnBeforeClose();
        Notify(2);
        try {
            // Must come before Close, as Flush does nothing once the database is inactive. If it
            // fails, the file is still closed and the error passes on to the caller.
            Flush();
        } catch (...) {
            FPageCache->Close();
            throw;
        }
        FPageCache->Close();
        FBlobCache.Clear();
        FEditCache.Clear();
        Notify(3);
        if (OnAfterClose)
            OnAfterClose();
    }
}

// Trims spaces and control characters from both ends, then moves an open database to the new file
// by closing and reopening it. The cast to unsigned keeps bytes above 127, as in UTF-8 names, from
// counting as negative and being trimmed.
void TGSpatialDatabase::SetDataSourceName(const std::string &raw)
{
    size_t b = 0, e = raw.size();
    while (b < e && static_cast<unsigned char>(raw[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(raw[e - 1]) <= 32)
        --e;
    const std::string name = raw.substr(b, e - b);
    if (name == FDataSourceName)
        return;
    const bool was = Active();
    SetActive(false);
    FDataSourceName = name;
    FPageCache->SetDataFile(name);
    if (was)
        SetActive(true);
}

void TGSpatialDatabase::SetReadOnly(bool value)
{
    FReadOnly = value;
    if (Active()) {
        FPageCache->SetReadOnly(value);
        // The page cache has the last word while open, so its answer is read back.
        FReadOnly = FPageCache->ReadOnly();
    }
}

void TGSpatialDatabase::Flush()
{
    if (!Active() || ReadOnly())
        return;
    // Layers go first because saving them can change the object table, which the system root then
    // writes.
    FLayers->Flush();
    FSysRoot->Flush();
    FBlobCache.Clear();
    FEditCache.Clear();
}

void TGSpatialDatabase::Clear()
{
    if (ReadOnly())
        return;
    const bool was = Active();
    SetActive(false);
    FPageCache->Clear();
    FSysRoot->Clear();
    FBlobCache.Clear();
    FEditCache.Clear();
    if (was)
        SetActive(true);
}

// Sends no notification for changes held back meanwhile; callers follow it with NotifyChanged.
void TGSpatialDatabase::EndUpdate()
{
    if (FUpdateCount <= 0)
        throw EGException(QStringLiteral("Unbalanced EndUpdate called without BeginUpdate"));
    --FUpdateCount;
}

void TGSpatialDatabase::NotifyChanged()
{
    if (FUpdateCount == 0)
        Notify(4);
}

void TGSpatialDatabase::BeginTransaction()
{
    FBlobCache.Clear();
    FEditCache.Clear();
    // Earlier edits are written out before the transaction begins, so they do not become part of
    // it.
    FLayers->Flush();
    FSysRoot->Flush();
    FPageCache->BeginTransaction();
}

void TGSpatialDatabase::CommitTransaction()
{
    // Changes still held in memory must reach the pages before the commit.
    FLayers->Flush();
    FSysRoot->Flush();
    FPageCache->CommitTransaction();
}

void TGSpatialDatabase::RollbackTransaction()
{
    FBlobCache.Clear();
    FEditCache.Clear();
    FPageCache->RollbackTransaction();
    NotifyChanged();
}

TGUID TGSpatialDatabase::CreateLayer(const std::string &name)
{
    if (ReadOnly())
        throw EGException(QStringLiteral("CreateLayer: SDB is ReadOnly"));
    const TGUID id = sdbNewGUID();
    FLayers->NewLayer(name, id);
    return id;
}

void TGSpatialDatabase::DeleteLayer(const TGUID &id)
{
    if (ReadOnly())
        throw EGException(QStringLiteral("DeleteLayer: SDB is ReadOnly"));
    // Cached objects are dropped while the layer still exists. An unknown ID is then ignored
    // without an error.
    FBlobCache.ClearLayer(sdbToUuid(id));
    FEditCache.ClearLayer(sdbToUuid(id));
    if (TGSDBLayer *layer = FLayers->LayerByID(id))
        FLayers->DeleteLayer(layer);
}

// A null reader gives a default GUID. The update bracket holds back notifications during the copy,
// and a single one follows at the end.
TGUID TGSpatialDatabase::ImportLayer(TGSDBDataReader *reader)
{
    TGUID result;
    if (ReadOnly())
        throw EGException(QStringLiteral("ImportLayer: SDB is ReadOnly"));
    if (reader) {
        BeginUpdate();
        try {
            TGSDBLayer *layer = FLayers->NewLayer(reader->Name().toStdString());
            TGSDBObjectSource source(this);
            source.SetSDBLayer(layer);
            layer->SetBulkLoad(true);
            while (TGRef<IGMapPoint> obj = reader->NextObject()) {
                obj->SetObjectSource(&source);
                obj->WriteToDataLink(new TGSDBDataLink(layer, 0));
                obj->GetDataLink()->Post();
                // The source is a local of this block, so the object must not keep pointing to it.
                obj->SetObjectSource(nullptr);
            }
            layer->SetBulkLoad(false);
            // Objects come in the reader's order; the index built from
            // neighbours answers area queries many times faster.
            layer->RebuildSpatialIndex();
            for (const QByteArray &item : reader->MetaData()) {
                const qsizetype eq = item.indexOf('=');
                // Splits at the first equals sign: "a=b=c" gives name "a" and value "b=c". Items
                // without a name or without the sign are skipped.
                if (eq > 0)
                    layer->MetaData().SetValue(item.left(eq).toStdString(),
                                               item.mid(eq + 1).toStdString());
            }
            layer->MetaData().SetValue("PresenterXML", reader->PresenterXML().toStdString());
            result = layer->LayerID();
        } catch (...) {
            --FUpdateCount;
            Flush();
            throw;
        }
        EndUpdate();
        NotifyChanged();
    }
    Flush();
    return result;
}

int64_t TGSpatialDatabase::DatabaseSize()
{
    FPageCache->Flush();
    struct stat st {};
    if (FPageCache->DataFileAndPath().empty()
        || ::stat(FPageCache->DataFileAndPath().c_str(), &st) != 0)
        return 0;
    return int64_t(st.st_size);
}

// Copies the layers into a temporary file beside the original and swaps it in only if it is
// smaller. Returns the size before compaction, whether or not the file was replaced, and leaves
// the database open.
int64_t TGSpatialDatabase::Compact()
{
    if (ReadOnly())
        throw EGException(QStringLiteral("Compact: SDB is ReadOnly"));
    // Closing saves pending changes, so the former size includes them.
    SetActive(false);
    const int64_t former = DatabaseSize();
    SetActive(true);
    BeginUpdate();
    const std::string dataFile = FPageCache->DataFileAndPath();
    const std::string tmp = dataFile + ".tmp";
    try {
        // Declared inside the try so that an error closes this database before the handler unlinks
        // its file.
        auto second = std::make_unique<TGSpatialDatabase>();
        second->SetPageCacheSize(2048);
        second->SetDataSourceName(tmp);
        second->Clear();
        ::unlink(tmp.c_str());
        second->SetEncryptionKey(FEncryptionKey);
        second->SetActive(true);
        for (int i = 0; i < FLayers->Count(); ++i) {
            TGSDBLayer *layer = FLayers->SDBLayer(i);
            second->SDBLayers().CopyLayer(layer, layer->Name());
        }
        // Closed explicitly because the destructor would swallow a failed flush, and an incomplete
        // copy could then replace the original.
        second->SetActive(false); // flushed and synced
    } catch (...) {
        ::unlink(tmp.c_str());
        --FUpdateCount;
        throw;
    }
    EndUpdate();
    NotifyChanged();
    SetActive(false);
    struct stat st {};
    // An equal size, or a copy that cannot be examined, keeps the original file.
    const bool smaller = ::stat(tmp.c_str(), &st) == 0 && int64_t(st.st_size) < former;
    if (smaller) {
        // One atomic step: the old file stays whole until the new one replaces it.
        if (std::rename(tmp.c_str(), dataFile.c_str()) != 0) {
            ::unlink(tmp.c_str());
            // The original is still in place, so it is reopened before the error is reported.
            SetActive(true);
            throw EGException(
                QStringLiteral("Compact: cannot replace %1").arg(QString::fromStdString(dataFile)));
        }
    } else {
        ::unlink(tmp.c_str());
    }
    SetActive(true);
    return former;
}
