/*
 * Stores persistent objects as rows made of a name, a zero byte and header bytes, with one table
 * per class. A root table holds a row for each of those tables. Lookups go from a class name to
 * its object table, which is loaded once and cached, and then by a walk over its rows to the
 * object. Flush writes object tables first, then the root table, then the page cache, which in
 * turn triggers creation, flushing and discarding through its notifications.
 */
#include "maps/sdb/sys_root.h"

#include "maps/geo/xml_document.h"
#include "maps/sdb/sdb_errors.h"

#include <algorithm>

// Folds only A to Z, independent of the locale, so bytes above 127 in a name have to match
// exactly.
std::string sdbLower(const std::string &s)
{
    std::string out = s;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool sdbSameText(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && sdbLower(a) == sdbLower(b);
}

const TGSDBObjectFactory *FindSDBClass(const std::string &name)
{
    for (const TGSDBClassEntry &e : SDBClassRegistry())
        if (sdbSameText(e.Name, name))
            return &e.Create;
    return nullptr;
}

TGSDBSysRoot::TGSDBSysRoot(TGPageCache *pageCache) : FPageCache(pageCache)
{
    if (!pageCache)
        sdbAssertFail("TGSDBSysRoot: Passed nil PageCache");
    FPageCache->Subscribe(this);
}

TGSDBSysRoot::~TGSDBSysRoot()
{
    // An exception must not leave a destructor; whatever the flush failed to write is dropped by
    // Discard below.
    try {
        if (FPageCache->Active())
            Flush();
    } catch (...) {
    }
    Discard();
    FPageCache->UnSubscribe(this);
}

bool TGSDBSysRoot::splitRow(const std::string &row, std::string &name, std::string &header)
{
    // Only the first zero byte separates, so header bytes may contain more of them but a name
    // cannot. A row that ends right after it gives an empty header.
    const size_t nul = row.find('\0');
    if (nul == std::string::npos)
        return false;
    name = row.substr(0, nul);
    header = row.substr(nul + 1);
    return true;
}

TGSDBTable *TGSDBSysRoot::RootTable()
{
    if (!FRootTable) {
        auto root = std::make_unique<TGSDBTable>(this, "Root", "TGSDBTable");
        const uint32_t first = FPageCache->SysFirstPageID();
        root->LoadRootFields(first, FPageCache->SysLastPageID(), FPageCache->SysRowCount());
        // Stored only once loading has succeeded, so after an exception the next call starts
        // afresh.
        FRootTable = std::move(root);
    }
    return FRootTable.get();
}

TGSDBTable *TGSDBSysRoot::ObjectTable(const std::string &name)
{
    // The folded key makes "Roads" and "ROADS" share one table object.
    const std::string key = sdbLower(name);
    if (auto it = FRootTableCache.find(key); it != FRootTableCache.end())
        return it->second.get();
    TGSDBTable *root = RootTable();
    // Bounds the walk, so a damaged chain of rows that leads back to itself ends in an error
    // rather than an endless loop.
    int64_t steps = FPageCache->PageWalkLimit() * 256;
    for (TGRowID r = root->First(); r != 0; r = root->Next(r)) {
        if (--steps < 0)
            sdbCorrupt("the root table loops");
        std::string rowName, header;
        if (!splitRow(root->ReadBuffer(r), rowName, header))
            sdbCorrupt("root table row " + sdbRowIDText(r) + " has no name");
        if (!sdbSameText(rowName, name))
            continue;
        auto table = std::make_unique<TGSDBTable>(this, rowName, rowName);
        table->ReadHeader(header);
        table->SetRootID(r);
        table->SetModified(false);
        return FRootTableCache.emplace(key, std::move(table)).first->second.get();
    }
    auto table = std::make_unique<TGSDBTable>(this, name, name);
    TGSDBTable *t = FRootTableCache.emplace(key, std::move(table)).first->second.get();
    std::string row = name;
    row.push_back('\0');
    row += t->WriteHeader();
    t->SetRootID(root->AppendBuffer(row.data(), row.size(), true));
    t->SetModified(false);
    return t;
}

void TGSDBSysRoot::SaveObject(TGSDBObject *object)
{
    if (!object || FPageCache->ReadOnly())
        return;
    if (object->Name().empty())
        sdbAssertFail("SaveObject: SDBObject name not set");
    // Root ID -1 marks the root table, which has no row to live in; its page range and row count
    // go to the page cache instead.
    if (object->RootID() == -1) {
        auto *root = static_cast<TGSDBTable *>(object);
        FPageCache->SetSysFirstPageID(root->Header().FirstPageID);
        FPageCache->SetSysLastPageID(root->Header().LastPageID);
        FPageCache->SetSysRowCount(uint32_t(root->Header().RowCount));
        return;
    }
    std::string row = object->Name();
    row.push_back('\0');
    row += object->WriteHeader();
    TGSDBTable *table = ObjectTable(object->SDBClassName());
    // Zero means not stored yet. A row of equal length is overwritten and keeps its ID; any other
    // length moves it. "Roads" with a 40 byte header takes 46 bytes, so renaming it "Streets"
    // needs 48 and yields a new root ID.
    if (object->RootID() == 0) {
        object->SetRootID(table->AppendBuffer(row.data(), row.size(), true));
    } else if (table->RowLength(TGRowID(object->RootID())) == row.size()) {
        table->UpdateBuffer(TGRowID(object->RootID()), row.data(), row.size());
    } else {
        table->DeleteRow(TGRowID(object->RootID()));
        object->SetRootID(table->AppendBuffer(row.data(), row.size(), true));
    }
}

std::unique_ptr<TGSDBObject> TGSDBSysRoot::CreateObject(const std::string &className, TGRowID rowID)
{
    const TGSDBObjectFactory *factory = FindSDBClass(className);
    if (!factory)
        return nullptr;
    std::string name, header;
    if (!splitRow(ObjectTable(className)->ReadBuffer(rowID), name, header))
        sdbCorrupt("object row " + sdbRowIDText(rowID) + " has no name");
    std::unique_ptr<TGSDBObject> object = (*factory)(this, name);
    object->SetRootID(rowID);
    object->ReadHeader(header);
    object->SetModified(false);
    return object;
}

std::unique_ptr<TGSDBObject> TGSDBSysRoot::CreateObjectByName(const std::string &className,
                                                              const std::string &name)
{
    TGSDBTable *table = ObjectTable(className);
    int64_t steps = FPageCache->PageWalkLimit() * 256;
    for (TGRowID r = table->First(); r != 0; r = table->Next(r)) {
        if (--steps < 0)
            sdbCorrupt("object table " + className + " loops");
        // Reads just enough to decide: for "Main" five bytes, so a row named "Mainland" yields
        // "Mainl", which lacks the closing zero byte.
        const std::string row = table->ReadBuffer(r, int64_t(name.size()) + 1);
        if (row.size() == name.size() + 1 && row.back() == '\0'
            && sdbSameText(row.substr(0, name.size()), name))
            return CreateObject(className, r);
    }
    return nullptr;
}

void TGSDBSysRoot::DeleteObject(TGSDBObject *object)
{
    if (!object || FPageCache->ReadOnly())
        return;
    object->Clear();
    if (object->RootID() > 0)
        ObjectTable(object->SDBClassName())->DeleteRow(TGRowID(object->RootID()));
    // With the ID back at zero, a later SaveObject appends a new row instead of touching the
    // deleted one.
    object->SetRootID(0);
    object->SetModified(false);
}

void TGSDBSysRoot::Flush()
{
    // Saving one object table can open another; repeat until all are saved.
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        // A map insert leaves the iterators valid, but a table added before the current key is
        // missed until the next round.
        for (auto &[key, table] : FRootTableCache)
            if (table->Modified()) {
                table->Flush();
                any = true;
            }
        if (!any)
            break;
    }
    for (auto &[key, table] : FRootTableCache)
        if (table->Modified())
            table->Flush();
    // The member is emptied before the tables are destroyed, so it is never seen half destroyed.
    // Pointers handed out by ObjectTable end here.
    auto closing = std::move(FRootTableCache);
    FRootTableCache.clear();
    closing.clear();
    if (FRootTable)
        FRootTable->Flush();
    FPageCache->Flush();
}

void TGSDBSysRoot::SaveToXML(TGXML_Element *element)
{
    FPageCache->SaveToXML(element->AddElement("PageCache"));
    RootTable()->SaveToXML(element->AddElement("SDBRoot"));
}

void TGSDBSysRoot::Clear()
{
    auto closing = std::move(FRootTableCache);
    FRootTableCache.clear();
}

void TGSDBSysRoot::Discard()
{
    for (auto &[key, table] : FRootTableCache)
        table->SetModified(false);
    auto closing = std::move(FRootTableCache);
    FRootTableCache.clear();
    closing.clear();
    if (FRootTable)
        FRootTable->SetModified(false);
    FRootTable.reset();
}

void TGSDBSysRoot::PageCacheNotify(TGPageCache *, int code)
{
    switch (code) {
    case 0:
        // Looking up each class creates the tables still absent, in registry order.
        for (const TGSDBClassEntry &e : SDBClassRegistry())
            ObjectTable(e.Name);
        break;
    case 2:
    case 3:
        // Both codes write everything; only 2 also forgets the tables, so later calls load them
        // again.
        Flush();
        if (code == 2)
            Discard();
        break;
    case 4:
        // The file went back to the state before the transaction.
        Discard();
        break;
    default:
        break;
    }
}
