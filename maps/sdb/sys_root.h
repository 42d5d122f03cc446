#pragma once
// The system root: one object table per class of persistent object, found
// through the root table whose first page, last page and row count live in
// the file header. Objects are stored by class and name.

#include "maps/sdb/page_cache.h"
#include "maps/sdb/sdb_table.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TGSDBSysRoot;

// The registry of persistent classes, in the order a new file gets their
// object tables.
using TGSDBObjectFactory =
    std::function<std::unique_ptr<TGSDBObject>(TGSDBSysRoot *, const std::string &)>;
struct TGSDBClassEntry {
    std::string Name;
    TGSDBObjectFactory Create;
};
const std::vector<TGSDBClassEntry> &SDBClassRegistry();
// The factory for a class name (ignoring case), or none.
const TGSDBObjectFactory *FindSDBClass(const std::string &name);

// ASCII case folding for names.
std::string sdbLower(const std::string &s);
bool sdbSameText(const std::string &a, const std::string &b);

class TGSDBSysRoot : public IGPageCacheObserver {
public:
    explicit TGSDBSysRoot(TGPageCache *pageCache);
    ~TGSDBSysRoot() override;
    TGSDBSysRoot(const TGSDBSysRoot &) = delete;
    TGSDBSysRoot &operator=(const TGSDBSysRoot &) = delete;

    TGPageCache &PageCache() const { return *FPageCache; }

    TGSDBTable *RootTable();
    // Finds or creates the object table of that name; the pointer stays
    // valid until the next Flush or Clear of the root.
    TGSDBTable *ObjectTable(const std::string &name);
    void SaveObject(TGSDBObject *object);
    std::unique_ptr<TGSDBObject> CreateObject(const std::string &className, TGRowID rowID);
    std::unique_ptr<TGSDBObject> CreateObjectByName(const std::string &className,
                                                    const std::string &name);
    template<class T>
    std::unique_ptr<T> CreateTyped(const std::string &className, const std::string &name)
    {
        std::unique_ptr<TGSDBObject> o = CreateObjectByName(className, name);
        if (!o)
            return nullptr;
        T *t = dynamic_cast<T *>(o.get());
        if (!t)
            return nullptr;
        o.release();
        return std::unique_ptr<T>(t);
    }
    void DeleteObject(TGSDBObject *object);
    void Flush();
    void Clear();
    // Elements "PageCache" and "SDBRoot".
    void SaveToXML(TGXML_Element *element);

    void PageCacheNotify(TGPageCache *cache, int code) override;

private:
    // Splits an object row into its name and header bytes.
    static bool splitRow(const std::string &row, std::string &name, std::string &header);
    void Discard();

    TGPageCache *FPageCache;
    std::unique_ptr<TGSDBTable> FRootTable;
    std::map<std::string, std::unique_ptr<TGSDBTable>> FRootTableCache;
};
