#pragma once
// Two lookup structures: a table of text keys with a 32-bit value each, and
// a page-based B-tree over 32-bit keys.

#include "maps/sdb/sdb_table.h"

#include <optional>
#include <vector>

class TGSDBKeyIndex : public TGSDBTable {
    G_CLASS_NAME(TGSDBKeyIndex)
public:
    TGSDBKeyIndex(TGSDBSysRoot *sysRoot, const std::string &name);
    std::string SDBClassName() const override { return "TGSDBKeyIndex"; }

    // The value stored with the key (ignoring case), 0 when absent.
    uint32_t FindKey(const std::string &key);
    // A present key is an assertion failure.
    void InsertKey(const std::string &key, uint32_t value);
    void UpdateKey(const std::string &key, uint32_t value);
    void DeleteKey(const std::string &key);
    void Clear() override;

private:
    struct Entry {
        std::string Folded;
        TGRowID Row;
    };
    const Entry *Lookup(const std::string &key);
    void BuildCache();
    std::optional<std::vector<Entry>> FCache;
};

struct TBTreeItem {
    uint32_t RightID = 0;
    uint32_t DataRowID = 0;
    uint32_t KeyID = 0;
};

class TGBTreeIndex : public TGSDBObject {
    G_CLASS_NAME(TGBTreeIndex)
public:
    static constexpr uint32_t kMagic = 0x42540000u;
    TGBTreeIndex(TGSDBSysRoot *sysRoot, const std::string &name);
    ~TGBTreeIndex() override;
    std::string SDBClassName() const override { return "TGBTreeIndex"; }
    void ReadHeader(const std::string &bytes) override;
    std::string WriteHeader() override;
    void Clear() override;
    void SaveToXML(TGXML_Element *element) override;

    void Add(uint32_t key, uint32_t dataRow);
    void Delete(uint32_t key);
    bool FindKey(uint32_t key, TBTreeItem &item);
    uint32_t Find(uint32_t key);

    uint32_t RootNodeID() const { return FRootNodeID; }
    int32_t TreeDepth() const { return FTreeDepth; }
    int32_t PageCount() const { return FPageCount; }
    int32_t TotalItems() const { return FTotalItems; }

    // The items of one page, for inspection.
    struct PageView {
        uint32_t LeftID = 0;
        std::vector<TBTreeItem> Items;
    };
    PageView ReadPage(uint32_t pageID);

private:
    void WritePage(uint32_t pageID, const PageView &view);
    uint32_t NewBTreePage();
    void FreeSubtree(uint32_t pageID, int depth);
    // Inserts into the subtree; returns an item to insert above when the
    // page split.
    std::optional<TBTreeItem> InsertInto(uint32_t pageID, const TBTreeItem &item, int depth,
                                         bool &present);
    bool DeleteFrom(uint32_t pageID, uint32_t key, int depth);
    TBTreeItem RemoveGreatest(uint32_t pageID, int depth);
    void Repair(PageView &parent, size_t childPos, uint32_t parentID);
    uint32_t ChildAt(const PageView &v, size_t pos) const
    {
        return pos == 0 ? v.LeftID : v.Items[pos - 1].RightID;
    }

    uint32_t FRootNodeID = 0;
    int32_t FTreeDepth = 0;
    int32_t FPageCount = 0;
    int32_t FTotalItems = 0;
};
