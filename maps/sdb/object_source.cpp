/*
 * Connects map objects to a database layer. The source is bound to a layer by its unique ID, or by
 * name as a fallback, and copies the layer's metadata, which Post writes back. Lookups and
 * searches combine the edit cache, the blob cache and the layer's tables. Images are stored in the
 * layer's blob table under their bare file names. Add and the image methods need a bound layer;
 * object lookups without one find nothing beyond the caches.
 */
#include "maps/sdb/object_source.h"

#include "core/byte_order.h"
#include "maps/geo/geo_stream.h"
#include "maps/geo/map_raster.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/comma_text.h"
#include "maps/sdb/sdb_errors.h"

#include <QFile>

QString sdbBareFileName(const QString &fileName)
{
    // lastIndexOf gives -1 for an absent separator, so the greater result is the last one of
    // either kind: in "a/b\c.jpg" they are at 1 and 3, and "c.jpg" remains.
    const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('/')),
                                   fileName.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? fileName : fileName.mid(cut + 1);
}

namespace {
std::string toStd(const QString &s) { return s.toStdString(); }
} // namespace

void TGSDBObjectSource::RequireLayer() const
{
    if (!FSDBLayer)
        sdbAssertFail("TGSDBObjectSource: no layer bound");
}

std::vector<std::string> TGSDBObjectSource::MetaLines() const
{
    std::vector<std::string> lines;
    for (const QByteArray &l : MetaData)
        lines.push_back(l.toStdString());
    return lines;
}

// The first matching metadata line counts; the 11 characters cut off are "SourceName=" itself.
QByteArray TGSDBObjectSource::SourceName() const
{
    for (const QByteArray &l : MetaData)
        if (l.startsWith("SourceName="))
            return l.mid(11);
    return {};
}

void TGSDBObjectSource::SetSourceName(const QByteArray &name)
{
    for (qsizetype i = 0; i < MetaData.size(); ++i)
        if (MetaData[i].startsWith("SourceName=")) {
            MetaData[i] = "SourceName=" + name;
            return;
        }
    MetaData.append("SourceName=" + name);
}

void TGSDBObjectSource::SetSDBLayer(TGSDBLayer *layer)
{
    // Binding the same layer again must not reload MetaData, which may hold changes not yet
    // posted.
    if (layer && FSDBLayer && layer->LayerID() == FSDBLayer->LayerID())
        return;
    FSDBLayer = layer;
    if (!layer) {
        // The base method is called because the override looks up a layer and ends in this method
        // again. FName stays, so a later SetUniqueID can still find the layer by name.
        TGObjectSource::SetUniqueID(QUuid());
        return;
    }
    MetaData.clear();
    for (const std::string &l : layer->MetaData().Lines())
        MetaData.append(QByteArray::fromStdString(l));
    FName = QString::fromStdString(layer->Name());
    TGObjectSource::SetUniqueID(sdbToUuid(layer->LayerID()));
}

void TGSDBObjectSource::SetUniqueID(const QUuid &id)
{
    TGObjectSource::SetUniqueID(id);
    if (!FSDB || !FSDB->Active())
        return;
    // Done while the old layer is still bound, since Post writes to the bound layer.
    if (id.isNull())
        Post();
    TGSDBLayer *layer = FSDB->SDBLayers().LayerByID(sdbFromUuid(id));
    if (!layer)
        layer = FSDB->SDBLayers().LayerByName(toStd(FName));
    // No missing-layer handler here, so there is no retry; the observers
    // still learn that a source found no layer.
    if (!layer)
        FSDB->NotifyChanged();
    SetSDBLayer(layer);
}

int TGSDBObjectSource::ObjectCount() { return FSDBLayer ? FSDBLayer->ObjectCount() : 0; }

TGPrimaryKey TGSDBObjectSource::First()
{
    if (!FSDB || !FSDB->Active() || !FSDBLayer)
        return 0;
    return FSDBLayer->ObjectTable()->First();
}

TGPrimaryKey TGSDBObjectSource::Next(TGPrimaryKey key)
{
    if (!FSDBLayer || key == 0)
        return 0;
    return FSDBLayer->ObjectTable()->Next(key);
}

TGRef<IGMapPoint> TGSDBObjectSource::ByPrimaryKey(TGPrimaryKey key)
{
    if (key == 0 || !FSDB)
        return nullptr;
    // The edit cache comes first, so an object under edit is preferred to its copy in the blob
    // cache or the table.
    TGRef<IGMapPoint> cached = FSDB->EditCache().Find(key);
    if (!cached)
        cached = FSDB->BlobCache().Find(key);
    if (cached) {
        if (IgnoreIfCached)
            return nullptr;
        cached->SetObjectSource(this);
        return cached;
    }
    if (!FSDBLayer)
        return nullptr;
    // The unique_ptr frees the link when the kind is unknown and the switch throws; release later
    // hands it over to the object.
    auto link = std::make_unique<TGSDBDataLink>(FSDBLayer, key);
    TGRef<IGMapPoint> obj;
    switch (link->GetKind()) {
    case tgokPoint:
        obj = TGNew<TGMapPoint>();
        break;
    case tgokPoly:
        obj = TGNew<TGMapPoly>();
        break;
    case tgokRaster:
        obj = TGNew<TGMapRaster>();
        break;
    default:
        throw EGException(QStringLiteral("Unknown Object Kind"));
    }
    obj->SetObjectSource(this);
    obj->SetPrimaryKey(key);
    obj->ReadFromDataLink(link.release());
    if (obj->CachableObject())
        FSDB->BlobCache().Add(key, obj);
    return obj;
}

TGObjectIterator *TGSDBObjectSource::NewIterator(const TGMER &aMER)
{
    auto *it = new TGObjectIterator(this);
    if (FSDB && FSDB->Active() && FSDBLayer)
        FSDBLayer->SpatialIndex()->Search(aMER, CullSize, it->Keys);
    if (FSDB) {
        FSDB->EditCache().FilterIterator(this, aMER, it->Keys);
        FSDB->BlobCache().FilterIterator(this, aMER, it->Keys);
    }
    return it;
}

void TGSDBObjectSource::ForEach(const TGMER &aMER, const TGSearchCallback &callback)
{
    if (!FSDB || !FSDB->Active())
        return;
    // While the flag is set, ByPrimaryKey returns null for cached objects, which leaves them to
    // the two cache passes below. It must be cleared on the exception path too, or later lookups
    // would miss cached objects.
    IgnoreIfCached = true;
    try {
        if (FSDBLayer)
            FSDBLayer->SpatialIndex()->Search(aMER, CullSize, callback);
    } catch (...) {
        IgnoreIfCached = false;
        throw;
    }
    IgnoreIfCached = false;
    FSDB->EditCache().ForEach(this, aMER, callback);
    FSDB->BlobCache().ForEach(this, aMER, callback);
}

TGMER TGSDBObjectSource::DataMER()
{
    TGMER m = FSDBLayer ? FSDBLayer->SpatialIndex()->IndexMER() : TGMER{};
    if (FSDB) {
        m = MER_Union(m, FSDB->EditCache().DataMER(this));
        m = MER_Union(m, FSDB->BlobCache().DataMER(this));
    }
    return m;
}

void TGSDBObjectSource::Add(IGMapPoint *obj)
{
    RequireLayer();
    obj->SetObjectSource(this);
    obj->WriteToDataLink(new TGSDBDataLink(FSDBLayer, 0));
    TGDataLink *link = obj->GetDataLink();
    link->Post();
    // The link was created with key 0, so the object's key is taken from it after Post.
    obj->SetPrimaryKey(link->GetPrimaryKey());
}

void TGSDBObjectSource::Remove(IGMapPoint *obj)
{
    if (FSDB)
        FSDB->BlobCache().Remove(obj->GetPrimaryKey());
    if (Layer())
        Layer()->SetSelected(obj->GetPrimaryKey(), false);
    obj->SetObjectSource(nullptr);
}

void TGSDBObjectSource::EditObject(IGMapPoint *obj)
{
    // An entry already present under the key is kept, even when it holds a different object.
    if (FSDB && obj && !FSDB->EditCache().Find(obj->GetPrimaryKey()))
        FSDB->EditCache().Add(obj->GetPrimaryKey(), TGRef<IGMapPoint>(obj));
}

void TGSDBObjectSource::EndEditObject(IGMapPoint *obj)
{
    if (FSDB && obj && FSDB->EditCache().Find(obj->GetPrimaryKey()))
        FSDB->EditCache().Remove(obj->GetPrimaryKey());
}

void TGSDBObjectSource::Post()
{
    TGObjectSource::Post();
    if (!FSDBLayer || FSDBLayer->ReadOnly())
        return;
    const std::vector<std::string> mine = MetaLines();
    // Comparing the joined texts avoids a write and a flush when the metadata are unchanged.
    if (sdbJoinCommaText(mine) != FSDBLayer->MetaData().CommaText()) {
        FSDBLayer->MetaData().SetLines(mine);
        FSDBLayer->Flush();
    }
}

void TGSDBObjectSource::Clear()
{
    TGObjectSource::Clear();
    if (FSDBLayer)
        FSDBLayer->Clear();
}

void TGSDBObjectSource::Delete()
{
    if (FSDBLayer && FSDB)
        FSDB->DeleteLayer(FSDBLayer->LayerID());
    // The pointer must not outlive the deleted layer. The base method clears the ID, since the
    // override would search for a layer by name again.
    FSDBLayer = nullptr;
    TGObjectSource::SetUniqueID(QUuid());
}

std::unique_ptr<TGSDBObjectSource> TGSDBObjectSource::Clone()
{
    auto copy = std::make_unique<TGSDBObjectSource>(FSDB);
    if (!FSDB || !FSDBLayer)
        return copy;
    TGSDBLayerList &layers = FSDB->SDBLayers();
    layers.BeginUpdate();
    try {
        const std::string name = "Clone of " + toStd(FName);
        TGSDBLayer *layer = layers.NewLayer(name);
        copy->SetName(QString::fromStdString(name));
        if (layer) {
            // This binds the copy to the new layer, which Add requires.
            copy->SetUniqueID(sdbToUuid(layer->LayerID()));
            // Objects come through ByPrimaryKey, so one under edit is cloned from the edit cache.
            for (TGPrimaryKey k = First(); k != 0; k = Next(k))
                if (TGRef<IGMapPoint> obj = ByPrimaryKey(k)) {
                    TGRef<IGMapPoint> c = obj->Clone();
                    copy->Add(c.get());
                }
        }
    } catch (...) {
        layers.CancelUpdate();
        throw;
    }
    layers.CancelUpdate();
    return copy;
}

void TGSDBObjectSource::ImportImageStream(const QString &name, TGStream *stream)
{
    RequireLayer();
    TGSDBTable *blob = FSDBLayer->BlobTable();
    // The name row goes directly before its data row, and the index is dropped once both are in.
    blob->AppendString(sdbBareFileName(name).toStdString());
    blob->AppendStream(*stream);
    FSDBLayer->InvalidateBlobIndex();
}

QString TGSDBObjectSource::ImportImage(const QString &fileName)
{
    RequireLayer();
    const QString bare = sdbBareFileName(fileName);
    // Bare names identify images: after "a/tree.jpg", importing "b/tree.jpg" finds the name taken
    // and does not read the second file. The bare name is returned even when the file is missing.
    if (!FSDBLayer->BlobIndex().count(bare.toStdString())) {
        QFile f(fileName);
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            TGMemoryStream stream(f.readAll());
            ImportImageStream(bare, &stream);
        }
    }
    return bare;
}

bool TGSDBObjectSource::ImageByName(TGBitmap &image, const QString &name)
{
    RequireLayer();
    const auto &index = FSDBLayer->BlobIndex();
    const auto it = index.find(sdbBareFileName(name).toStdString());
    if (it == index.end())
        return false;
    const std::string bytes = FSDBLayer->BlobTable()->ReadBuffer(it->second);
    image.LoadFromJPEG(QByteArray(bytes.data(), qsizetype(bytes.size())));
    return true;
}

void TGSDBObjectSource::ExportImageStream(const QString &name, TGStream *stream)
{
    RequireLayer();
    QByteArray bytes;
    const auto &index = FSDBLayer->BlobIndex();
    const auto it = index.find(sdbBareFileName(name).toStdString());
    if (it != index.end()) {
        const std::string stored = FSDBLayer->BlobTable()->ReadBuffer(it->second);
        bytes = QByteArray(stored.data(), qsizetype(stored.size()));
    } else {
        // An image not in the layer is read from the full path given. When that fails too, nothing
        // is written, not even the size.
        QFile f(name);
        if (!f.exists() || !f.open(QIODevice::ReadOnly))
            return;
        bytes = f.readAll();
    }
    uint8_t size[4];
    // The size precedes the bytes, so an empty image is written as a size of 0 alone.
    put32(size, uint32_t(bytes.size()));
    stream->WriteBuffer(size, 4);
    if (!bytes.isEmpty())
        stream->WriteBuffer(bytes.constData(), bytes.size());
}

void TGSDBObjectSource::LoadFromXML(TGXML_Element *element)
{
    TGObjectSource::LoadFromXML(element);
    if (element && element->HasAttribute("SourceName"))
        SetSourceName(element->Attribute("SourceName"));
}

void TGSDBObjectSource::SaveToXML(TGXML_Element *element)
{
    TGObjectSource::SaveToXML(element);
    // An empty name equals the default value of AddAttribute, so no attribute is written for it.
    if (element)
        element->AddAttribute("SourceName", SourceName());
}
