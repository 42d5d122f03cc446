#pragma once
// The object source that serves one layer of a spatial database to a layer
// of the map display: area queries through the layer's R-tree, map objects
// built from their records, the database's object caches, new objects
// written back, and pictures kept in the layer's ".Blob" table.

#include "maps/geo/map_kit.h"
#include "maps/geo/map_objects.h"
#include "maps/sdb/spatial_database.h"

#include <QString>
#include <memory>

class TGSDBObjectSource : public TGObjectSource {
    G_CLASS_NAME(TGSDBObjectSource)
public:
    explicit TGSDBObjectSource(TGSpatialDatabase *sdb = nullptr) : FSDB(sdb) {}

    TGSpatialDatabase *SDB() const { return FSDB; }
    void SetSDB(TGSpatialDatabase *sdb) { FSDB = sdb; }
    TGSDBLayer *SDBLayer() const { return FSDBLayer; }
    void SetSDBLayer(TGSDBLayer *layer);
    const QString &Name() const { return FName; }
    void SetName(const QString &name) { FName = name; }
    QByteArray SourceName() const;
    void SetSourceName(const QByteArray &name);

    int ObjectCount() override;
    void SetUniqueID(const QUuid &id) override;
    void EditObject(IGMapPoint *obj) override;
    void EndEditObject(IGMapPoint *obj) override;
    void Post() override;
    TGPrimaryKey First() override;
    TGPrimaryKey Next(TGPrimaryKey key) override;
    TGRef<IGMapPoint> ByPrimaryKey(TGPrimaryKey key) override;
    TGObjectIterator *NewIterator(const TGMER &aMER) override;
    void ForEach(const TGMER &aMER, const TGSearchCallback &callback) override;
    void Clear() override;
    void Delete() override;
    void Add(IGMapPoint *obj) override;
    void Remove(IGMapPoint *obj) override;
    TGMER DataMER() override;
    bool IsValid() override { return FSDBLayer != nullptr; }
    bool IsTemporary() override { return false; }
    bool ImageByName(TGBitmap &image, const QString &name) override;
    QString ImportImage(const QString &fileName) override;
    void ImportImageStream(const QString &name, TGStream *stream) override;
    void ExportImageStream(const QString &name, TGStream *stream) override;
    void LoadFromXML(TGXML_Element *element) override;
    void SaveToXML(TGXML_Element *element) override;

    // A new source over a new layer "Clone of <name>" holding copies of
    // this source's objects.
    std::unique_ptr<TGSDBObjectSource> Clone();

    bool IgnoreIfCached = false;

private:
    void RequireLayer() const;
    std::vector<std::string> MetaLines() const;

    TGSpatialDatabase *FSDB = nullptr;
    TGSDBLayer *FSDBLayer = nullptr;
    QString FName;
};

// A file name without its folder.
QString sdbBareFileName(const QString &fileName);
