/*
 * Keeps the layers of a spatial database in memory and gives single objects a link to their stored
 * record. The list owns its layers and a layer owns its tables and indexes; both hand out raw
 * pointers that must not outlive the owner. An object link holds its own copy of one fixed-size
 * record, which its getters and setters work on, while texts and streams are referred to by
 * numbers in that record. Observers of the list are told of changes through LayersChanged(), and
 * the list itself listens to the page cache.
 */
#pragma once
// Layers of the spatial database, the in-memory layer list and the record
// link through which one object's record, texts and data stream are read
// and written.

#include "maps/geo/data_link.h"
#include "maps/sdb/key_index.h"
#include "maps/sdb/page_cache.h"
#include "maps/sdb/rtree_index.h"
#include "maps/sdb/sdb_table.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TGSDBSysRoot;
class TGSDBLayerList;

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    std::array<uint8_t, 8> D4{};
    friend bool operator==(const TGUID &, const TGUID &) = default;
    bool IsEmpty() const { return *this == TGUID{}; }
};
TGUID sdbNewGUID();
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
std::string GUIDToString(const TGUID &g);
std::optional<TGUID> StringToGUID(const std::string &text);

// The 56-byte object record.
struct TGDBObjectRec {
    // Size of the stored form, not of this struct. The compiler may pad the struct, for one before
    // DateTime, so records have to pass through readFrom() and writeTo() rather than be copied as
    // raw bytes.
    static constexpr size_t kSize = 56;
    uint8_t Kind = 0;
    uint8_t State = 0;
    double DateTime = 0;
    // Has 16 bits, while the link's getter and setter use int32_t, so just -32768 to 32767 fit.
    int16_t PresenterID = 0;
    TGMER MER;
    TGPointLL Centroid;
    uint32_t DataID = 0;
    uint32_t AttributeID = 0;
    uint32_t UserID = 0;
    uint32_t SpareID = 0;
    void readFrom(const uint8_t *b);
    void writeTo(uint8_t *b) const;
};

// Name=value pairs in order.
class TGSDBMetaData {
public:
    std::string Value(const std::string &name) const;
    void SetValue(const std::string &name, const std::string &value);
    // A view of the live vector: references into it may dangle once the lines are changed.
    const std::vector<std::string> &Lines() const { return FLines; }
    void SetLines(std::vector<std::string> lines);
    std::string CommaText() const;
    void SetCommaText(const std::string &text);
    bool Modified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }

private:
    std::vector<std::string> FLines;
    bool FModified = false;
};

class TGSDBLayer : public TGSDBObject {
    G_CLASS_NAME(TGSDBLayer)
public:
    static constexpr uint32_t kMagic = 0x4C520000u;
    TGSDBLayer(TGSDBSysRoot *sysRoot, const std::string &name);
    ~TGSDBLayer() override;

    std::string SDBClassName() const override { return "TGSDBLayer"; }
    void ReadHeader(const std::string &bytes) override;
    std::string WriteHeader() override;
    void Clear() override;
    void Flush() override;
    void SaveToXML(TGXML_Element *element) override;

    // The six tables and indexes below belong to the layer through its unique_ptr members, so
    // callers must not delete them or keep the pointers beyond the layer's life.
    TGSDBTable *ObjectTable();    // ".Objects"
    TGSDBTable *AttributeTable(); // ".Data"
    TGSDBTable *DataTable();      // ".Chains"
    TGSDBTable *BlobTable();      // ".Blob"
    TGRTreeIndex *SpatialIndex(); // ".RTree"
    TGBTreeIndex *BTreeIndex();   // ".BTree"

    TGSDBMetaData &MetaData();
    int32_t ObjectCount() { return ObjectTable()->RowCount(); }
    const TGUID &LayerID() const { return FLayerID; }
    void SetLayerID(const TGUID &id);
    std::string GUIDText() const { return GUIDToString(FLayerID); }
    const std::map<std::string, TGRowID> &BlobIndex();
    // Destroys the cached map, so a reference obtained earlier from BlobIndex() must not be used
    // after this call.
    void InvalidateBlobIndex() { FBlobIndex.reset(); }
    void AssignProperties(TGSDBLayer *other);
    void RebuildSpatialIndex();
    bool BulkLoad() const { return FBulkLoad; }
    // Stores the flag and does nothing else; no index is rebuilt by switching it off here.
    void SetBulkLoad(bool v) { FBulkLoad = v; }
    // Forgets unsaved changes (after a rollback the file decides again).
    void Discard();
    TGSDBLayerList *LayerList() const { return FLayerList; }
    void SetLayerList(TGSDBLayerList *list) { FLayerList = list; }

private:
    template<class T>
    T *SubObject(std::unique_ptr<T> &slot, const std::string &className, const std::string &suffix);

    TGUID FLayerID;
    // Not owned. Ownership runs the other way, from the list to the layer.
    TGSDBLayerList *FLayerList = nullptr;
    // The optional can tell metadata that is not held in memory from metadata that has no lines;
    // the same goes for the blob index below.
    std::optional<TGSDBMetaData> FMetaData;
    std::optional<std::map<std::string, TGRowID>> FBlobIndex;
    std::unique_ptr<TGSDBTable> FAttributeTable, FBlobTable, FDataTable, FObjectTable;
    std::unique_ptr<TGRTreeIndex> FSpatialIndex;
    std::unique_ptr<TGBTreeIndex> FBTreeIndex;
    bool FBulkLoad = false;
};

class IGLayersObserver {
public:
    virtual ~IGLayersObserver() = default;
    virtual void LayersChanged(TGSDBLayerList *list) = 0;
};

class TGSDBLayerList : public IGPageCacheObserver {
public:
    explicit TGSDBLayerList(TGSDBSysRoot *sysRoot);
    ~TGSDBLayerList() override;

    int Count() const { return int(FSDBLayers.size()); }
    TGSDBLayer *SDBLayer(int index);
    TGSDBLayer *LayerByID(const TGUID &id);
    TGSDBLayer *LayerByName(const std::string &name);
    TGSDBKeyIndex *LayerPropertyIndex();
    TGSDBLayer *NewLayer(const std::string &name);
    TGSDBLayer *NewLayer(const std::string &name, const TGUID &id);
    TGSDBLayer *AddLayer(TGSDBLayer *layer);
    TGSDBLayer *CopyLayer(TGSDBLayer *layer, const std::string &name);
    void DeleteLayer(TGSDBLayer *layer);
    void Clear();
    void Flush();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Drops all nested levels at once: after two BeginUpdate() calls the count goes from 2 to 0,
    // not to 1, so an outer update is cancelled together with the inner one.
    void CancelUpdate() { FUpdateCount = 0; }
    void Subscribe(IGLayersObserver *observer);
    void UnSubscribe(IGLayersObserver *observer);
    TGSDBSysRoot *SysRoot() const { return FSysRoot; }
    // One "SDBLayer" element per layer.
    void SaveToXML(TGXML_Element *element);

    void PageCacheNotify(TGPageCache *cache, int code) override;

private:
    void Notify();
    void Reload();
    void Empty();
    bool ReadOnly() const;

    TGSDBSysRoot *FSysRoot;
    // Held by unique_ptr, so a layer's address stays the same while the vector grows, and ends
    // when its entry is removed.
    std::vector<std::unique_ptr<TGSDBLayer>> FSDBLayers;
    std::unique_ptr<TGSDBKeyIndex> FLayerPropertyIndex;
    // Not owned; an observer has to unsubscribe before it is destroyed, or its pointer here would
    // dangle.
    std::vector<IGLayersObserver *> FSubscribers;
    int FUpdateCount = 0;
};

class TGSDBDataLink : public TGDataLink {
    G_CLASS_NAME(TGSDBDataLink)
public:
    TGSDBDataLink(TGSDBLayer *layer, TGPrimaryKey key);

    // The inline getters answer from the copy in FDBObjectRec without going to the tables, so a
    // change made to the stored row through another link is not seen by them.
    TGPointLL GetCentroid() override { return FDBObjectRec.Centroid; }
    double GetDateTime() override { return FDBObjectRec.DateTime; }
    TGMER GetMER() override;
    TGPrimaryKey GetPrimaryKey() override { return FPrimaryKey; }
    uint8_t GetKind() override { return FDBObjectRec.Kind; }
    void SetCentroid(const TGPointLL &v) override;
    void SetDateTime(double v) override;
    void SetMER(const TGMER &v) override;
    void SetKind(uint8_t v) override;
    int32_t GetPresenterID() override { return FDBObjectRec.PresenterID; }
    uint32_t GetAttributeID() override { return FDBObjectRec.AttributeID; }
    uint32_t GetDataID() override { return FDBObjectRec.DataID; }
    QByteArray GetObjectDataCSL() override;
    uint8_t GetState() override { return FDBObjectRec.State; }
    QByteArray GetUserID() override;
    void SetPresenterID(int32_t v) override;
    void SetAttributeID(uint32_t v) override;
    void SetDataID(uint32_t v) override;
    void SetObjectDataCSL(const QByteArray &v) override;
    void SetState(uint8_t v) override;
    void SetUserID(const QByteArray &v) override;
    void WriteRecord() override;
    void ReadRecord() override;
    void Clear() override;
    void Delete() override;
    void Post() override;
    void ReadDataStream(TGStream *aStream) override;
    void WriteDataStream(TGStream *aStream) override;

    // Copies every field; texts and the data stream get rows of their own.
    void AssignLink(TGSDBDataLink &other);
    void SaveToXML(TGXML_Element *element);
    // Refers to the link's own record, so the caller sees later edits and must not keep it beyond
    // the link.
    const TGDBObjectRec &Record() const { return FDBObjectRec; }
    TGSDBLayer *Layer() const { return FDBLayer; }

private:
    // Returns the row number the record has to hold from then on. A table row cannot change its
    // length in place, so the new text may need a different row from the old one.
    uint32_t ReplaceText(uint32_t oldRow, const QByteArray &text);
    TGDBObjectRec FDBObjectRec;
    // Not owned; the layer must outlive the link.
    TGSDBLayer *FDBLayer;
    TGPrimaryKey FPrimaryKey;
};
