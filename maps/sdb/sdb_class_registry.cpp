// The persistent classes of the database, in the order a new file gets
// their object tables.

#include "maps/sdb/key_index.h"
#include "maps/sdb/rtree_index.h"
#include "maps/sdb/sdb_layer.h"
#include "maps/sdb/sys_root.h"

namespace {
template<class T> TGSDBObjectFactory factory()
{
    return [](TGSDBSysRoot *root, const std::string &name) -> std::unique_ptr<TGSDBObject> {
        return std::make_unique<T>(root, name);
    };
}
} // namespace

const std::vector<TGSDBClassEntry> &SDBClassRegistry()
{
    static const std::vector<TGSDBClassEntry> registry{
        {"TGRTreeIndex", factory<TGRTreeIndex>()},   {"TGBTreeIndex", factory<TGBTreeIndex>()},
        {"TGSDBKeyIndex", factory<TGSDBKeyIndex>()}, {"TGKeyIndex", factory<TGSDBKeyIndex>()},
        {"TGSDBLayer", factory<TGSDBLayer>()},       {"TGSDBTable", factory<TGSDBTable>()},
    };
    return registry;
}
