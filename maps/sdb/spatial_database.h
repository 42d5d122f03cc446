#pragma once
// The spatial database component: owns the file page store, the system root
// and the layer list, opens and closes them, guards writes with its
// read-only state, tells observers about opening, closing and changes, and
// keeps the object caches.

#include "maps/geo/map_objects.h"
#include "maps/geo/root_classes.h"
#include "maps/sdb/page_cache.h"
#include "maps/sdb/sdb_layer.h"
#include "maps/sdb/sys_root.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TGSpatialDatabase;

QUuid sdbToUuid(const TGUID &g);
TGUID sdbFromUuid(const QUuid &u);

class IGSDBObserver {
public:
    virtual ~IGSDBObserver() = default;
    // 0 before opening, 1 after opening, 2 before closing, 3 after closing,
    // 4 changed.
    virtual void SDBNotify(TGSpatialDatabase *sdb, int code) = 0;
};

class TGMapObjectCache {
public:
    TGMapObjectCache();
    int CacheSize() const { return int(FCache.size()); }
    void SetCacheSize(int size);
    void Clear();
    void Add(TGPrimaryKey key, const TGRef<IGMapPoint> &object);
    TGRef<IGMapPoint> Find(TGPrimaryKey key);
    void Remove(TGPrimaryKey key);
    // Evicts every object whose source is bound to that layer.
    void ClearLayer(const QUuid &layerID);
    TGMER DataMER(TGObjectSource *source);
    // Adds cached keys of the source that meet the MER, removes listed ones
    // that no longer do.
    void FilterIterator(TGObjectSource *source, const TGMER &mer, std::vector<TGPrimaryKey> &keys);
    // Calls back for each cached object of a source with the same unique ID
    // that meets the MER, bound to the given source first.
    void ForEach(TGObjectSource *source, const TGMER &mer, const TGSearchCallback &callback);
    int ObjectCount() const { return FObjectCount; }
    int64_t AllocatedMemory() const { return FAllocatedMemory; }

private:
    struct Slot {
        uint32_t RowID = 0; // the key, or for a free slot the next free slot
        TGRef<IGMapPoint> obj;
        uint32_t MRU = 0;
    };
    void MakeRoom();
    void Evict(int slot);
    bool Off() const { return FCache.size() <= 1; }

    std::vector<Slot> FCache;
    std::vector<std::vector<int>> FBuckets;
    uint32_t FMRU = 0;
    int64_t FAllocatedMemory = 0;
    int FObjectCount = 0;
    int FNextFree = 0;
};

// What ImportLayer reads from: a reader of the map display that yields map
// objects, a name, metadata and the presenters as XML text.
class TGSDBDataReader {
public:
    virtual ~TGSDBDataReader() = default;
    virtual QString Name() = 0;
    virtual QList<QByteArray> MetaData() = 0; // name=value items
    virtual QByteArray PresenterXML() = 0;
    // The next object, or none at the end.
    virtual TGRef<IGMapPoint> NextObject() = 0;
};

class TGSpatialDatabase : public IGLayersObserver {
public:
    TGSpatialDatabase();
    ~TGSpatialDatabase() override;
    TGSpatialDatabase(const TGSpatialDatabase &) = delete;
    TGSpatialDatabase &operator=(const TGSpatialDatabase &) = delete;

    bool Active() const { return FPageCache->Active(); }
    void SetActive(bool value);
    const std::string &DataSourceName() const { return FDataSourceName; }
    void SetDataSourceName(const std::string &name);
    bool ReadOnly() const { return FReadOnly || (Active() && FPageCache->ReadOnly()); }
    void SetReadOnly(bool value);
    const std::string &EncryptionKey() const { return FEncryptionKey; }
    void SetEncryptionKey(const std::string &key) { FEncryptionKey = key; }
    void SetPageCacheSize(int count) { FPageCache->SetCacheSize(count); }
    void SetBlobCacheSize(int count) { FBlobCache.SetCacheSize(count); }

    void Flush();
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void NotifyChanged();
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return FPageCache->InTransaction(); }

    TGUID CreateLayer(const std::string &name);
    void DeleteLayer(const TGUID &id);
    // Copies the reader's objects into a new layer; returns its GUID.
    TGUID ImportLayer(TGSDBDataReader *reader);
    int64_t Compact();
    int64_t DatabaseSize();

    void Subscribe(IGSDBObserver *observer);
    void UnSubscribe(IGSDBObserver *observer);
    // An element "Layers" holding the layer list's dump.
    void SaveToXML(TGXML_Element *element);

    TGSDBLayerList &SDBLayers() { return *FLayers; }
    TGMapObjectCache &BlobCache() { return FBlobCache; }
    TGMapObjectCache &EditCache() { return FEditCache; }
    TGFilePageCache &PageCache() { return *FPageCache; }
    TGSDBSysRoot &SysRoot() { return *FSysRoot; }

    std::function<void()> OnChanged, OnBeforeOpen, OnAfterOpen, OnBeforeClose, OnAfterClose;

    void LayersChanged(TGSDBLayerList *list) override;

private:
    void Notify(int code);

    bool FReadOnly = false;
    std::unique_ptr<TGFilePageCache> FPageCache;
    TGMapObjectCache FBlobCache, FEditCache;
    std::string FDataSourceName;
    std::unique_ptr<TGSDBSysRoot> FSysRoot;
    std::unique_ptr<TGSDBLayerList> FLayers;
    int FUpdateCount = 0;
    std::vector<IGSDBObserver *> FSubscribers;
    std::string FEncryptionKey;
    bool FDestroying = false;
};
