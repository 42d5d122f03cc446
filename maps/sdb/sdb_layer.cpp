/*
 * Keeps map layers in the database file and gives access to their objects. A layer opens its
 * tables and indexes on first use, under names made from its GUID. The layer list owns the layers,
 * loads and flushes them when the page cache notifies it, and tells its observers about changes. A
 * record link edits a copy of one record: texts and data streams go to their tables at once, while
 * the record and its spatial index entry wait for Post. A layer needs its list set before its
 * metadata is used, because the list holds the index that finds it.
 */
#include "maps/sdb/sdb_layer.h"

#include "core/byte_order.h"
#include "maps/geo/geo_bitmap.h"
#include "maps/geo/geo_stream.h"
#include "maps/geo/morph.h"
#include "maps/geo/stream_reader_writer.h"
#include "maps/geo/point_store.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/comma_text.h"
#include "maps/sdb/sdb_errors.h"
#include "maps/sdb/sys_root.h"

#include <algorithm>
#include <cstdio>
#include <random>

// ---------------------------------------------------------------- GUIDs

TGUID sdbNewGUID()
{
    // Static, so the generator is seeded once and later GUIDs continue its sequence.
    static std::random_device device;
    static std::mt19937_64 gen(uint64_t(device()) << 32 ^ device());
    uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        const uint64_t v = gen();
        for (int j = 0; j < 8; ++j)
            b[i + j] = uint8_t(v >> (8 * j));
    }
    // Marks the GUID as version 4. This is the high byte of D3, so 0xAB becomes 0x4B and the third
    // printed group starts with 4.
    b[7] = uint8_t((b[7] & 0x0F) | 0x40);
    // Sets the top two bits to binary 10, the standard variant: 0xFF becomes 0xBF.
    b[8] = uint8_t((b[8] & 0x3F) | 0x80);
    TGUID g;
    g.D1 = getU32(b);
    g.D2 = getU16(b + 4);
    g.D3 = getU16(b + 6);
    std::copy(b + 8, b + 16, g.D4.begin());
    return g;
}

std::string GUIDToString(const TGUID &g)
{
    // The text has 38 characters and a terminating zero, which fit into 40 bytes.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2,
                  g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
    return buf;
}

// Accepts the 38-character form that GUIDToString writes, with hex letters in either case; other
// text gives nullopt, not an exception.
std::optional<TGUID> StringToGUID(const std::string &t)
{
    if (t.size() != 38 || t[0] != '{' || t[37] != '}' || t[9] != '-' || t[14] != '-' || t[19] != '-'
        || t[24] != '-')
        return std::nullopt;
    // Reads n hex digits from position at. On any other character it returns false and leaves a
    // partial value in out, which must not be used.
    auto hex = [&](size_t at, size_t n, uint64_t &out) {
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            const char c = t[i];
            int v;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            else
                return false;
            out = out * 16 + uint64_t(v);
        }
        return true;
    };
    TGUID g;
    uint64_t v;
    if (!hex(1, 8, v))
        return std::nullopt;
    g.D1 = uint32_t(v);
    if (!hex(10, 4, v))
        return std::nullopt;
    g.D2 = uint16_t(v);
    if (!hex(15, 4, v))
        return std::nullopt;
    g.D3 = uint16_t(v);
    // Positions of the digit pairs; the step from 22 to 25 skips the hyphen at 24.
    const size_t at[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!hex(at[i], 2, v))
            return std::nullopt;
        g.D4[size_t(i)] = uint8_t(v);
    }
    return g;
}

// ---------------------------------------------------------------- record

void TGDBObjectRec::readFrom(const uint8_t *b)
{
    // The fields are packed at fixed offsets and end at byte 56. The caller checks the length
    // beforehand, as ReadRecord does.
    Kind = b[0];
    State = b[1];
    DateTime = getF64(b + 2);
    PresenterID = getI16(b + 10);
    MER = TGMER{getI32(b + 12), getI32(b + 16), getI32(b + 20), getI32(b + 24)};
    Centroid = TGPointLL{getI32(b + 28), getI32(b + 32), getI32(b + 36)};
    DataID = getU32(b + 40);
    AttributeID = getU32(b + 44);
    UserID = getU32(b + 48);
    SpareID = getU32(b + 52);
}

// Mirrors readFrom offset by offset; a change of layout must be made in both and would misread
// records already stored.
void TGDBObjectRec::writeTo(uint8_t *b) const
{
    b[0] = Kind;
    b[1] = State;
    putF64(b + 2, DateTime);
    put16(b + 10, PresenterID);
    put32(b + 12, MER.iLongX);
    put32(b + 16, MER.iLatY);
    put32(b + 20, MER.iWidthX);
    put32(b + 24, MER.iHeightY);
    put32(b + 28, Centroid.iLongX);
    put32(b + 32, Centroid.iLatY);
    put32(b + 36, Centroid.iHeightZ);
    put32(b + 40, DataID);
    put32(b + 44, AttributeID);
    put32(b + 48, UserID);
    put32(b + 52, SpareID);
}

// ---------------------------------------------------------------- metadata

std::string TGSDBMetaData::Value(const std::string &name) const
{
    // The first matching line wins, and lines without '=' are passed over. Further '=' signs
    // belong to the value: the line A=b=c gives b=c for A.
    for (const std::string &l : FLines) {
        const size_t eq = l.find('=');
        if (eq != std::string::npos && sdbSameText(l.substr(0, eq), name))
            return l.substr(eq + 1);
    }
    return {};
}

// An empty value removes the entry. If the name is absent as well, nothing changes and the
// modified flag is left alone.
void TGSDBMetaData::SetValue(const std::string &name, const std::string &value)
{
    for (auto it = FLines.begin(); it != FLines.end(); ++it) {
        const size_t eq = it->find('=');
        if (eq != std::string::npos && sdbSameText(it->substr(0, eq), name)) {
            if (value.empty())
                FLines.erase(it);
            else
                *it = name + "=" + value;
            FModified = true;
            // The loop must end here, since erase has invalidated the iterator.
            return;
        }
    }
    if (!value.empty()) {
        FLines.push_back(name + "=" + value);
        FModified = true;
    }
}

void TGSDBMetaData::SetLines(std::vector<std::string> lines)
{
    FLines = std::move(lines);
    FModified = true;
}

std::string TGSDBMetaData::CommaText() const { return sdbJoinCommaText(FLines); }

// Sets the modified flag even for text that comes from the file, which is why MetaData() clears it
// after loading.
void TGSDBMetaData::SetCommaText(const std::string &text)
{
    FLines = sdbSplitCommaText(text);
    FModified = true;
}

// ---------------------------------------------------------------- layer

TGSDBLayer::TGSDBLayer(TGSDBSysRoot *sysRoot, const std::string &name) : TGSDBObject(sysRoot, name)
{}

// Writes pending changes while the page cache is active. Exceptions are swallowed, because one
// leaving a destructor would end the program.
TGSDBLayer::~TGSDBLayer()
{
    try {
        if (PageCache().Active())
            Flush();
    } catch (...) {
    }
}

// Expects 24 bytes: the magic, then the GUID up to offset 20. The length is checked before any
// field is read.
void TGSDBLayer::ReadHeader(const std::string &bytes)
{
    if (bytes.size() < 24)
        sdbCorrupt("layer header of " + FName + " is short");
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    if (getU32(b) != kMagic)
        sdbDamaged("SDBLayer Magic check failed");
    FLayerID.D1 = getU32(b + 4);
    FLayerID.D2 = getU16(b + 8);
    FLayerID.D3 = getU16(b + 10);
    std::copy(b + 12, b + 20, FLayerID.D4.begin());
}

std::string TGSDBLayer::WriteHeader()
{
    std::string out(24, '\0');
    auto *b = reinterpret_cast<uint8_t *>(out.data());
    put32(b, kMagic);
    put32(b + 4, FLayerID.D1);
    put16(b + 8, FLayerID.D2);
    put16(b + 10, FLayerID.D3);
    std::copy(FLayerID.D4.begin(), FLayerID.D4.end(), b + 12);
    return out;
}

// The GUID is part of the sub-objects' names, so it must be set before the first table or index is
// opened, as NewLayer does.
void TGSDBLayer::SetLayerID(const TGUID &id)
{
    if (!(id == FLayerID)) {
        FLayerID = id;
        FModified = true;
    }
}

// Opens a table or index on first use and keeps it in the slot, which owns it. The name is the
// GUID text plus the suffix, so renaming the layer does not matter. If CreateTyped returns
// nothing, a new object is made and saved at once under that name.
template<class T>
T *TGSDBLayer::SubObject(std::unique_ptr<T> &slot, const std::string &className,
                         const std::string &suffix)
{
    if (!slot) {
        const std::string name = GUIDText() + suffix;
        slot = FSysRoot->CreateTyped<T>(className, name);
        if (!slot) {
            slot = std::make_unique<T>(FSysRoot, name);
            FSysRoot->SaveObject(slot.get());
            slot->SetModified(false);
        }
    }
    return slot.get();
}

TGSDBTable *TGSDBLayer::ObjectTable() { return SubObject(FObjectTable, "TGSDBTable", ".Objects"); }
TGSDBTable *TGSDBLayer::AttributeTable()
{
    return SubObject(FAttributeTable, "TGSDBTable", ".Data");
}
TGSDBTable *TGSDBLayer::DataTable() { return SubObject(FDataTable, "TGSDBTable", ".Chains"); }
TGSDBTable *TGSDBLayer::BlobTable() { return SubObject(FBlobTable, "TGSDBTable", ".Blob"); }
TGRTreeIndex *TGSDBLayer::SpatialIndex()
{
    return SubObject(FSpatialIndex, "TGRTreeIndex", ".RTree");
}
TGBTreeIndex *TGSDBLayer::BTreeIndex() { return SubObject(FBTreeIndex, "TGBTreeIndex", ".BTree"); }

// Loads the metadata once: the list's property index leads from the GUID text to a row of the
// attribute table with the comma text. Without a list or a row the metadata starts empty and is
// kept so, hence the list must be set before the first call.
TGSDBMetaData &TGSDBLayer::MetaData()
{
    if (!FMetaData) {
        FMetaData.emplace();
        if (FLayerList) {
            const uint32_t row = FLayerList->LayerPropertyIndex()->FindKey(GUIDText());
            if (row != 0)
                FMetaData->SetCommaText(AttributeTable()->ReadString(row));
        }
        FMetaData->SetModified(false);
    }
    return *FMetaData;
}

// Maps picture names to the rows with their bytes. The table holds pairs, a name row followed by
// its data row, so a pass of the loop advances twice. For a repeated name emplace keeps the first
// pair, and a last name without data is left out. The map is kept after the first call, so code
// that appends pictures must invalidate it, as CopyLayer does.
const std::map<std::string, TGRowID> &TGSDBLayer::BlobIndex()
{
    if (!FBlobIndex) {
        std::map<std::string, TGRowID> index;
        TGSDBTable *blob = BlobTable();
        // Bounds the walk, since damaged row links could lead back to an earlier row. With a page
        // limit of 10, 2560 passes are allowed and the next one raises the error.
        int64_t steps = PageCache().PageWalkLimit() * 256;
        for (TGRowID r = blob->First(); r != 0; r = blob->Next(r)) {
            if (--steps < 0)
                sdbCorrupt("picture table of " + FName + " loops");
            const std::string name = blob->ReadString(r);
            r = blob->Next(r);
            if (r == 0)
                break;
            index.emplace(name, r);
        }
        // Assigned after the complete walk, so an exception leaves no partial map behind.
        FBlobIndex = std::move(index);
    }
    return *FBlobIndex;
}

void TGSDBLayer::AssignProperties(TGSDBLayer *other)
{
    SetName(other->Name());
    MetaData().SetLines(other->MetaData().Lines());
}

namespace {

// Position of a point on a Hilbert curve over a 65536 x 65536 grid of the
// globe: entries inserted in this order fill each node with neighbours.
uint64_t hilbertIndex(const TGMER &m)
{
    // Shifts the centre of the MER so that the grid starts at 0: longitude 0 becomes 972000000 of
    // 1944000000, which is column 32768.
    const double cx = double(m.iLongX) + double(m.iWidthX) / 2 + 972000000.0;
    const double cy = double(m.iLatY) + double(m.iHeightY) / 2 + 486000000.0;
    // Clamping puts a centre outside the range on the edge of the grid; converting a negative or
    // too large double to uint32_t would be undefined.
    uint32_t x = uint32_t(std::clamp(cx / 1944000000.0 * 65536.0, 0.0, 65535.0));
    uint32_t y = uint32_t(std::clamp(cy / 972000000.0 * 65536.0, 0.0, 65535.0));
    uint64_t d = 0;
    // Goes from the highest bit down and picks one of four quadrants per step, each worth s * s
    // cells. For x = y = 32768 the first step adds 2 * 32768 * 32768 and the later ones add 0,
    // giving 2147483648.
    for (uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const uint32_t rx = (x & s) ? 1 : 0;
        const uint32_t ry = (y & s) ? 1 : 0;
        d += uint64_t(s) * s * ((3 * rx) ^ ry);
        // Turns the quadrant so that the curve stays connected from one quadrant to the next. The
        // subtraction may wrap around, but the bits below s, which are the ones still to be read,
        // come out right.
        if (ry == 0) {
            if (rx == 1) {
                x = s - 1 - x;
                y = s - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

} // namespace

// Builds the index anew from the object table: reads the records, sorts them by curve position and
// inserts them in that order. Needed after a bulk load, in which WriteRecord leaves the old
// entries of changed records in place.
void TGSDBLayer::RebuildSpatialIndex()
{
    TGRTreeIndex *index = SpatialIndex();
    index->Clear();
    TGSDBTable *objects = ObjectTable();
    std::vector<std::pair<uint64_t, TGRTreeTuple>> entries;
    int64_t steps = PageCache().PageWalkLimit() * 256;
    for (TGRowID r = objects->First(); r != 0; r = objects->Next(r)) {
        if (--steps < 0)
            sdbCorrupt("object table of " + FName + " loops");
        const std::string bytes = objects->ReadBuffer(r, TGDBObjectRec::kSize);
        if (bytes.size() < TGDBObjectRec::kSize)
            sdbCorrupt("object record " + sdbRowIDText(r) + " is short");
        TGDBObjectRec rec;
        rec.readFrom(reinterpret_cast<const uint8_t *>(bytes.data()));
        // A zero size becomes 1 exactly as in GetMER and WriteRecord. Entries are deleted by MER
        // and key, so these places must agree.
        TGMER m = rec.MER;
        if (m.iWidthX == 0)
            m.iWidthX = 1;
        if (m.iHeightY == 0)
            m.iHeightY = 1;
        entries.push_back({hilbertIndex(m), TGRTreeTuple{m, r}});
    }
    // Inserting neighbours one after the other keeps the nodes small.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &e : entries)
        index->Insert(e.second.MER, e.second.RefID);
    index->Flush();
}

// Metadata goes first, because storing it changes the attribute table, which is flushed
// afterwards. The property index is updated here too, but it is the layer list that flushes it.
// Sub-objects that were not opened have nothing to write.
void TGSDBLayer::Flush()
{
    if (!ReadOnly() && FMetaData && FMetaData->Modified() && FLayerList) {
        TGSDBKeyIndex *index = FLayerList->LayerPropertyIndex();
        const std::string key = GUIDText();
        if (const uint32_t old = index->FindKey(key))
            AttributeTable()->DeleteRow(old);
        const TGRowID row = AttributeTable()->AppendString(FMetaData->CommaText());
        // Points the GUID at the new row, since the old one has been deleted.
        index->UpdateKey(key, row);
        FMetaData->SetModified(false);
    }
    for (TGSDBObject *sub : std::initializer_list<TGSDBObject *>{
             FAttributeTable.get(), FBlobTable.get(), FDataTable.get(), FObjectTable.get(),
             FSpatialIndex.get(), FBTreeIndex.get()})
        if (sub)
            sub->Flush();
    TGSDBObject::Flush();
}

// Deletes the layer's tables and indexes from the database. They are all opened first, because
// DeleteObject takes an object; then the slots and cached data are reset, so that no pointer to
// deleted content is kept.
void TGSDBLayer::Clear()
{
    if (FLayerList)
        FLayerList->LayerPropertyIndex()->DeleteKey(GUIDText());
    AttributeTable();
    BlobTable();
    DataTable();
    ObjectTable();
    BTreeIndex();
    SpatialIndex();
    for (TGSDBObject *sub : std::initializer_list<TGSDBObject *>{
             FAttributeTable.get(), FBlobTable.get(), FDataTable.get(), FObjectTable.get(),
             FBTreeIndex.get(), FSpatialIndex.get()})
        FSysRoot->DeleteObject(sub);
    FAttributeTable.reset();
    FBlobTable.reset();
    FDataTable.reset();
    FObjectTable.reset();
    FBTreeIndex.reset();
    FSpatialIndex.reset();
    FBlobIndex.reset();
    FMetaData.reset();
}

void TGSDBLayer::SaveToXML(TGXML_Element *element)
{
    TGSDBObject::SaveToXML(element);
    element->AddAttribute("LayerID", QByteArray::fromStdString(GUIDText()), true);
    TGXML_Element *meta = element->AddElement("MetaData");
    for (const std::string &line : MetaData().Lines()) {
        const size_t eq = line.find('=');
        TGXML_Element *data = meta->AddElement("Data");
        // Without '=' eq is npos, so the whole line becomes the name and the body stays empty.
        data->AddAttribute("Name", QByteArray::fromStdString(line.substr(0, eq)), true);
        data->SetBodyText(QByteArray::fromStdString(eq == std::string::npos ? std::string()
                                                                            : line.substr(eq + 1)));
    }
    TGSDBTable *objects = ObjectTable();
    int64_t steps = PageCache().PageWalkLimit() * 256;
    for (TGRowID r = objects->First(); r != 0; r = objects->Next(r)) {
        if (--steps < 0)
            sdbCorrupt("object table of " + FName + " loops");
        TGSDBDataLink link(this, r);
        link.SaveToXML(element->AddElement("OBJ"));
    }
}

// Clears the modified flags without writing, so that the Flush in the destructor finds no marked
// changes. The list calls it before it drops a layer.
void TGSDBLayer::Discard()
{
    for (TGSDBObject *sub : std::initializer_list<TGSDBObject *>{
             FAttributeTable.get(), FBlobTable.get(), FDataTable.get(), FObjectTable.get(),
             FSpatialIndex.get(), FBTreeIndex.get()})
        if (sub)
            sub->SetModified(false);
    if (FMetaData)
        FMetaData->SetModified(false);
    FModified = false;
}

// ---------------------------------------------------------------- layer list

TGSDBLayerList::TGSDBLayerList(TGSDBSysRoot *sysRoot) : FSysRoot(sysRoot)
{
    if (!sysRoot)
        sdbAssertFail("TGSDBLayerList: Passed nil SysRoot");
    // From here on the cache drives the list through PageCacheNotify, so the destructor has to
    // unsubscribe.
    FSysRoot->PageCache().Subscribe(this);
}

// Flushes first, then discards, so that the layers' destructors do not write a second time.
TGSDBLayerList::~TGSDBLayerList()
{
    try {
        if (FSysRoot->PageCache().Active())
            Flush();
    } catch (...) {
    }
    for (auto &l : FSDBLayers)
        l->Discard();
    FSDBLayers.clear();
    if (FLayerPropertyIndex)
        FLayerPropertyIndex->SetModified(false);
    FLayerPropertyIndex.reset();
    FSysRoot->PageCache().UnSubscribe(this);
}

bool TGSDBLayerList::ReadOnly() const { return FSysRoot->PageCache().ReadOnly(); }

// Returns nullptr for an index out of range. Sets the list on the layer it hands out, as the layer
// needs it to reach its metadata.
TGSDBLayer *TGSDBLayerList::SDBLayer(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    TGSDBLayer *l = FSDBLayers[size_t(index)].get();
    l->SetLayerList(this);
    return l;
}

TGSDBLayer *TGSDBLayerList::LayerByID(const TGUID &id)
{
    for (int i = 0; i < Count(); ++i)
        if (FSDBLayers[size_t(i)]->LayerID() == id)
            return SDBLayer(i);
    return nullptr;
}

// Names need not be unique; the first match in list order is returned.
TGSDBLayer *TGSDBLayerList::LayerByName(const std::string &name)
{
    for (int i = 0; i < Count(); ++i)
        if (FSDBLayers[size_t(i)]->Name() == name)
            return SDBLayer(i);
    return nullptr;
}

// Opened on first use and created if the database has none. Flush, Empty and Clear drop it, so
// fetch it again instead of keeping the pointer.
TGSDBKeyIndex *TGSDBLayerList::LayerPropertyIndex()
{
    if (!FLayerPropertyIndex) {
        FLayerPropertyIndex = FSysRoot->CreateTyped<TGSDBKeyIndex>("TGSDBKeyIndex",
                                                                   "LayerPropIndex");
        if (!FLayerPropertyIndex) {
            FLayerPropertyIndex = std::make_unique<TGSDBKeyIndex>(FSysRoot, "LayerPropIndex");
            FSysRoot->SaveObject(FLayerPropertyIndex.get());
            FLayerPropertyIndex->SetModified(false);
        }
    }
    return FLayerPropertyIndex.get();
}

TGSDBLayer *TGSDBLayerList::NewLayer(const std::string &name)
{
    if (ReadOnly())
        return nullptr;
    return NewLayer(name, sdbNewGUID());
}

// The ID is set before SaveObject, as it is part of the header. The list holds pointers, so the
// returned layer stays valid when more are added.
TGSDBLayer *TGSDBLayerList::NewLayer(const std::string &name, const TGUID &id)
{
    if (ReadOnly())
        return nullptr;
    auto layer = std::make_unique<TGSDBLayer>(FSysRoot, name);
    layer->SetLayerID(id);
    layer->SetLayerList(this);
    FSysRoot->SaveObject(layer.get());
    layer->SetModified(true);
    FSDBLayers.push_back(std::move(layer));
    Notify();
    return FSDBLayers.back().get();
}

// A layer of another database is copied under its own name; one already in this list is returned
// unchanged.
TGSDBLayer *TGSDBLayerList::AddLayer(TGSDBLayer *layer)
{
    if (!layer)
        sdbAssertFail("nil Layer passed in");
    if (layer->SysRoot() != FSysRoot)
        return CopyLayer(layer, layer->Name());
    for (auto &l : FSDBLayers)
        if (l.get() == layer)
            return layer;
    return nullptr; // a layer of this database is always in its list
}

// Copies properties, objects and pictures into a new layer and returns nullptr if the database is
// read-only. Within one database the copy needs a new GUID, because the names of the sub-objects
// are built from it; from another database the GUID is kept. Observers are held back until the
// copy is complete.
TGSDBLayer *TGSDBLayerList::CopyLayer(TGSDBLayer *source, const std::string &name)
{
    if (ReadOnly() || !source)
        return nullptr;
    const TGUID id = source->SysRoot() == FSysRoot ? sdbNewGUID() : source->LayerID();
    BeginUpdate();
    TGSDBLayer *copy = NewLayer(name, id);
    copy->AssignProperties(source);
    // AssignProperties has just set the source's name, so the requested one is put back.
    copy->SetName(name);
    copy->SetBulkLoad(true);
    TGSDBTable *objects = source->ObjectTable();
    int64_t steps = source->PageCache().PageWalkLimit() * 256;
    for (TGRowID r = objects->First(); r != 0; r = objects->Next(r)) {
        if (--steps < 0)
            sdbCorrupt("object table of " + source->Name() + " loops");
        TGSDBDataLink from(source, r);
        // Key 0 means a new record: AssignLink fills it, and Post appends it and takes the new row
        // as its key.
        TGSDBDataLink to(copy, 0);
        to.AssignLink(from);
        to.Post();
    }
    TGSDBTable *blob = source->BlobTable();
    // Goes through the name map rather than the table, so repeated names and incomplete pairs are
    // not carried over. A name must be appended right before its data, which is the pairing
    // BlobIndex relies on.
    for (const auto &[imageName, dataRow] : source->BlobIndex()) {
        copy->BlobTable()->AppendString(imageName);
        const std::string bytes = blob->ReadBuffer(dataRow);
        copy->BlobTable()->AppendBuffer(bytes.data(), bytes.size());
    }
    copy->InvalidateBlobIndex();
    copy->SetBulkLoad(false);
    // Replaces the entries that Post inserted in table order by entries in curve order.
    copy->RebuildSpatialIndex();
    EndUpdate();
    return copy;
}

// Does nothing for nullptr or a read-only database, and raises EGException for a layer that is not
// in this list. Erasing destroys the layer, so the caller's pointer is invalid afterwards.
void TGSDBLayerList::DeleteLayer(TGSDBLayer *layer)
{
    if (ReadOnly() || !layer)
        return;
    if (layer->SysRoot() != FSysRoot)
        throw EGException(QStringLiteral("Cannot delete layer. Layer does not belong to this SDB"));
    auto it = std::find_if(FSDBLayers.begin(), FSDBLayers.end(),
                           [&](const auto &l) { return l.get() == layer; });
    if (it == FSDBLayers.end())
        throw EGException(QStringLiteral("Cannot delete layer. Layer does not belong to this SDB"));
    layer->SetLayerList(this);
    FSysRoot->DeleteObject(layer);
    layer->Discard();
    FSDBLayers.erase(it);
    FSysRoot->Flush();
    Notify();
}

void TGSDBLayerList::Clear()
{
    if (ReadOnly())
        return;
    BeginUpdate();
    while (!FSDBLayers.empty()) {
        TGSDBLayer *layer = FSDBLayers.back().get();
        layer->SetLayerList(this);
        FSysRoot->DeleteObject(layer);
        layer->Discard();
        FSDBLayers.pop_back();
    }
    if (FLayerPropertyIndex)
        FLayerPropertyIndex->Flush();
    FLayerPropertyIndex.reset();
    FUpdateCount = 0;
    Notify();
}

// Layers go first, because storing their metadata changes the property index. That index is then
// flushed and dropped, and reopens on next use.
void TGSDBLayerList::Flush()
{
    for (auto &l : FSDBLayers) {
        l->SetLayerList(this);
        l->Flush();
    }
    if (FLayerPropertyIndex) {
        FLayerPropertyIndex->Flush();
        FLayerPropertyIndex.reset();
    }
}

// Updates can be nested; the outermost end sends the notice. A surplus call cannot leave the
// counter below 0.
void TGSDBLayerList::EndUpdate()
{
    if (--FUpdateCount <= 0) {
        FUpdateCount = 0;
        Notify();
    }
}

void TGSDBLayerList::Subscribe(IGLayersObserver *observer)
{
    if (observer
        && std::find(FSubscribers.begin(), FSubscribers.end(), observer) == FSubscribers.end())
        FSubscribers.push_back(observer);
}

void TGSDBLayerList::UnSubscribe(IGLayersObserver *observer)
{
    FSubscribers.erase(std::remove(FSubscribers.begin(), FSubscribers.end(), observer),
                       FSubscribers.end());
}

// Stays silent during an update. Walks a copy of the list, last subscriber first, so an observer
// may subscribe or unsubscribe while it is being called.
void TGSDBLayerList::Notify()
{
    if (FUpdateCount > 0)
        return;
    const std::vector<IGLayersObserver *> list = FSubscribers;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->LayersChanged(this);
}

// Drops the layers without writing: flush first if changes are to be kept. Layer pointers handed
// out earlier become invalid.
void TGSDBLayerList::Empty()
{
    for (auto &l : FSDBLayers)
        l->Discard();
    FSDBLayers.clear();
    if (FLayerPropertyIndex)
        FLayerPropertyIndex->SetModified(false);
    FLayerPropertyIndex.reset();
}

// Reads the list again from the layer table; unsaved changes are lost through Empty. The rows are
// collected first, so no layer is created in the middle of the table walk.
void TGSDBLayerList::Reload()
{
    BeginUpdate();
    Empty();
    TGSDBTable *table = FSysRoot->ObjectTable("TGSDBLayer");
    std::vector<TGRowID> rows;
    int64_t steps = FSysRoot->PageCache().PageWalkLimit() * 256;
    for (TGRowID r = table->First(); r != 0; r = table->Next(r)) {
        if (--steps < 0)
            sdbCorrupt("the layer table loops");
        rows.push_back(r);
    }
    for (TGRowID r : rows) {
        std::unique_ptr<TGSDBObject> o = FSysRoot->CreateObject("TGSDBLayer", r);
        auto *layer = dynamic_cast<TGSDBLayer *>(o.get());
        if (!layer)
            continue;
        // The typed pointer takes over ownership; without the release the layer would be deleted
        // twice.
        o.release();
        layer->SetLayerList(this);
        FSDBLayers.emplace_back(layer);
    }
    CancelUpdate();
}

void TGSDBLayerList::SaveToXML(TGXML_Element *element)
{
    for (int i = 0; i < Count(); ++i)
        SDBLayer(i)->SaveToXML(element->AddElement("SDBLayer"));
}

// Codes 1 and 4 reload without writing, 2 writes and then drops the layers, 3 just writes, and
// other codes are ignored. For 2 the order matters, as Empty discards whatever has not been
// flushed.
void TGSDBLayerList::PageCacheNotify(TGPageCache *, int code)
{
    switch (code) {
    case 1:
        Reload();
        break;
    case 4:
        Empty();
        Reload();
        break;
    case 2:
        Flush();
        Empty();
        break;
    case 3:
        Flush();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- record link

namespace {
QByteArray toQ(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }
// Strips blanks and control characters, the bytes up to 32, from both ends. The cast keeps UTF-8
// bytes from 128 up, which are negative where char is signed and would be stripped too.
std::string trimmed(const QByteArray &v)
{
    qsizetype b = 0, e = v.size();
    while (b < e && static_cast<unsigned char>(v[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(v[e - 1]) <= 32)
        --e;
    return std::string(v.constData() + b, size_t(e - b));
}
} // namespace

TGSDBDataLink::TGSDBDataLink(TGSDBLayer *layer, TGPrimaryKey key)
    : FDBLayer(layer), FPrimaryKey(key)
{
    // Key 0 stands for a record not stored yet. If reading fails, the link keeps its key but holds
    // a default record, and the error is not passed on.
    if (key != 0) {
        try {
            ReadRecord();
        } catch (const std::exception &) {
            FDBObjectRec = TGDBObjectRec{};
        }
    }
}

void TGSDBDataLink::ReadRecord()
{
    const std::string bytes = FDBLayer->ObjectTable()->ReadBuffer(FPrimaryKey,
                                                                  TGDBObjectRec::kSize);
    if (bytes.size() < TGDBObjectRec::kSize)
        sdbCorrupt("object record " + sdbRowIDText(FPrimaryKey) + " is short");
    FDBObjectRec.readFrom(reinterpret_cast<const uint8_t *>(bytes.data()));
}

// Returns the MER as the spatial index holds it, with a zero width or height raised to 1; the
// record itself keeps the zero.
TGMER TGSDBDataLink::GetMER()
{
    TGMER m = FDBObjectRec.MER;
    if (m.iWidthX == 0)
        m.iWidthX = 1;
    if (m.iHeightY == 0)
        m.iHeightY = 1;
    return m;
}

// Like the other plain setters, changes the copy in memory and marks it; nothing is stored until
// Post.
void TGSDBDataLink::SetCentroid(const TGPointLL &v)
{
    FDBObjectRec.Centroid = v;
    FModified = true;
}
void TGSDBDataLink::SetDateTime(double v)
{
    FDBObjectRec.DateTime = v;
    FModified = true;
}
void TGSDBDataLink::SetMER(const TGMER &v)
{
    FDBObjectRec.MER = v;
    FModified = true;
}
void TGSDBDataLink::SetKind(uint8_t v)
{
    FDBObjectRec.Kind = v;
    FModified = true;
}
void TGSDBDataLink::SetPresenterID(int32_t v)
{
    // Keeps the low 16 bits, as the record has two bytes for this field: 70000 becomes 4464.
    FDBObjectRec.PresenterID = int16_t(uint16_t(uint32_t(v)));
    FModified = true;
}
void TGSDBDataLink::SetAttributeID(uint32_t v)
{
    FDBObjectRec.AttributeID = v;
    FModified = true;
}
void TGSDBDataLink::SetDataID(uint32_t v)
{
    FDBObjectRec.DataID = v;
    FModified = true;
}
void TGSDBDataLink::SetState(uint8_t v)
{
    FDBObjectRec.State = v;
    FModified = true;
}

QByteArray TGSDBDataLink::GetObjectDataCSL()
{
    if (FDBObjectRec.AttributeID == 0)
        return {};
    return toQ(FDBLayer->AttributeTable()->ReadString(FDBObjectRec.AttributeID));
}

QByteArray TGSDBDataLink::GetUserID()
{
    if (FDBObjectRec.UserID == 0)
        return {};
    return toQ(FDBLayer->AttributeTable()->ReadString(FDBObjectRec.UserID));
}

// Returns the row of the new text, or 0 if nothing is left after trimming. The table changes at
// once, but the stored record has the old row until Post, so Post must follow.
uint32_t TGSDBDataLink::ReplaceText(uint32_t oldRow, const QByteArray &text)
{
    if (oldRow != 0)
        FDBLayer->AttributeTable()->DeleteRow(oldRow);
    const std::string t = trimmed(text);
    FModified = true;
    return t.empty() ? 0 : FDBLayer->AttributeTable()->AppendString(t);
}

void TGSDBDataLink::SetObjectDataCSL(const QByteArray &v)
{
    FDBObjectRec.AttributeID = ReplaceText(FDBObjectRec.AttributeID, v);
}

void TGSDBDataLink::SetUserID(const QByteArray &v)
{
    FDBObjectRec.UserID = ReplaceText(FDBObjectRec.UserID, v);
}

// Empties the target first, so an object without data gives an empty stream, and leaves it at
// position 0 for reading.
void TGSDBDataLink::ReadDataStream(TGStream *aStream)
{
    aStream->SetSize(0);
    aStream->SetPosition(0);
    if (FDBObjectRec.DataID != 0)
        FDBLayer->DataTable()->ReadStream(FDBObjectRec.DataID, *aStream);
    aStream->SetPosition(0);
}

// The data gets a new row, so Post must follow to store its number in the record.
void TGSDBDataLink::WriteDataStream(TGStream *aStream)
{
    if (FDBObjectRec.DataID != 0)
        FDBLayer->DataTable()->DeleteRow(FDBObjectRec.DataID);
    FDBObjectRec.DataID = FDBLayer->DataTable()->AppendStream(*aStream);
    FModified = true;
}

void TGSDBDataLink::WriteRecord()
{
    uint8_t bytes[TGDBObjectRec::kSize] = {};
    FDBObjectRec.writeTo(bytes);
    TGSDBTable *objects = FDBLayer->ObjectTable();
    if (FPrimaryKey == 0) {
        FPrimaryKey = objects->AppendBuffer(bytes, sizeof bytes);
    } else if (!FDBLayer->BulkLoad()) {
        // The old index entry lies under the stored MER, while FDBObjectRec may hold a new one, so
        // the stored record is read before it is overwritten.
        const std::string old = objects->ReadBuffer(FPrimaryKey, TGDBObjectRec::kSize);
        if (old.size() < TGDBObjectRec::kSize)
            sdbCorrupt("object record " + sdbRowIDText(FPrimaryKey) + " is short");
        TGDBObjectRec stored;
        stored.readFrom(reinterpret_cast<const uint8_t *>(old.data()));
        objects->UpdateBuffer(FPrimaryKey, bytes, sizeof bytes);
        TGMER m = stored.MER;
        if (m.iWidthX == 0)
            m.iWidthX = 1;
        if (m.iHeightY == 0)
            m.iHeightY = 1;
        FDBLayer->SpatialIndex()->Delete(m, FPrimaryKey);
    } else {
        // In a bulk load the old index entry stays, so the caller has to rebuild the index at the
        // end.
        objects->UpdateBuffer(FPrimaryKey, bytes, sizeof bytes);
    }
    FDBLayer->SpatialIndex()->Insert(GetMER(), FPrimaryKey);
}

// Resets the link alone; the stored record remains. A change followed by Post then appends a new
// record.
void TGSDBDataLink::Clear()
{
    FDBObjectRec = TGDBObjectRec{};
    FPrimaryKey = 0;
    FModified = false;
}

// Removes the rows the record refers to, its index entry and at last the record itself. Does
// nothing for a record that was not stored.
void TGSDBDataLink::Delete()
{
    if (FPrimaryKey == 0)
        return;
    if (FDBObjectRec.DataID != 0)
        FDBLayer->DataTable()->DeleteRow(FDBObjectRec.DataID);
    if (FDBObjectRec.AttributeID != 0)
        FDBLayer->AttributeTable()->DeleteRow(FDBObjectRec.AttributeID);
    if (FDBObjectRec.UserID != 0)
        FDBLayer->AttributeTable()->DeleteRow(FDBObjectRec.UserID);
    FDBLayer->SpatialIndex()->Delete(GetMER(), FPrimaryKey);
    FDBLayer->ObjectTable()->DeleteRow(FPrimaryKey);
    FPrimaryKey = 0;
    FModified = false;
}

// Writes if something was changed. The flag is cleared after WriteRecord, so it stays set when
// that raises an exception.
void TGSDBDataLink::Post()
{
    if (FModified)
        WriteRecord();
    FModified = false;
}

void TGSDBDataLink::SaveToXML(TGXML_Element *element)
{
    const TGPointLL &c = FDBObjectRec.Centroid;
    QByteArray centroid = QByteArray::number(c.iLongX) + "," + QByteArray::number(c.iLatY);
    // The height is left out when it is 0: 5, 7 and 0 give 5,7.
    if (c.iHeightZ != 0)
        centroid += "," + QByteArray::number(c.iHeightZ);
    element->AddAttribute("Centroid", centroid, true);
    element->AddAttribute("Kind", QByteArray::number(FDBObjectRec.Kind), true);
    element->AddAttribute("State", QByteArray::number(FDBObjectRec.State), true);
    element->AddAttribute("DateTime", FloatToStrG(FDBObjectRec.DateTime), true);
    element->AddAttribute("PresenterID", QByteArray::number(FDBObjectRec.PresenterID), true);
    element->AddAttribute("UserID", GetUserID(), true);
    element->AddAttribute("MER", MERToStr(FDBObjectRec.MER), true);
    element->AddElement("Data")->SetBodyText(GetObjectDataCSL());
    TGMemoryStream stream;
    ReadDataStream(&stream);
    if (FDBObjectRec.Kind == tgokRaster && FDBObjectRec.DataID != 0) {
        // A raster's stream is its morph and picture references, not chains.
        TGBeierNeelyMorph morph;
        morph.ReadFromStream(&stream);
        // The reader continues where the morph ended, so the following fields must be read in this
        // order.
        TGStreamReader r(&stream);
        element->AddAttribute("ImageName", r.ReadString());
        element->AddIntAttribute("Alpha", r.ReadByte(), 255);
        element->AddIntAttribute("TransparentColor", r.ReadInteger(),
                                 static_cast<int32_t>(GClNone));
        element->AddAttribute("ImageFilename", r.ReadString());
        morph.SaveToXML(element->AddElement("Morph"));
        return;
    }
    TGChainStore chains;
    chains.ReadFromStream(&stream);
    chains.SaveToXML(element->AddElement("Chains"));
}

// Works through the setters, so texts and data get rows of their own in this link's layer; row IDs
// of the other layer would mean nothing here. The caller must call Post.
void TGSDBDataLink::AssignLink(TGSDBDataLink &o)
{
    SetState(o.GetState());
    SetKind(o.GetKind());
    // Takes the MER from the record and not from GetMER, so a zero size is copied as zero.
    SetMER(o.FDBObjectRec.MER);
    SetCentroid(o.GetCentroid());
    SetPresenterID(o.GetPresenterID());
    SetObjectDataCSL(o.GetObjectDataCSL());
    SetUserID(o.GetUserID());
    SetDateTime(o.GetDateTime());
    if (o.FDBObjectRec.DataID != 0) {
        TGMemoryStream stream;
        o.ReadDataStream(&stream);
        WriteDataStream(&stream);
    }
}
