/*
 * Declares the interface of a spatial index and its R-tree implementation, which is stored as a
 * database object with a header. Callers insert and delete pairs of MER and key, and search by MER
 * either into a vector or through a callback. The private methods address nodes by page ID, and
 * several of them take a depth and a budget.
 */
#pragma once
// The R-tree spatial index of a layer: maps each object's MER to its
// primary key; nodes are pages of the database.

#include "maps/geo/geo_types.h"
#include "maps/sdb/sdb_table.h"

#include <vector>

// An aggregate, so the member order matters: the layer builds it as TGRTreeTuple{m, r}, with the
// object's row ID as RefID.
struct TGRTreeTuple {
    TGMER MER;
    uint32_t RefID = 0;
};

// The abstract spatial index.
class TGSpatialIndex : public TGSDBObject {
public:
    using TGSDBObject::TGSDBObject;
    virtual int64_t Count() = 0;
    virtual TGMER IndexMER() = 0;
    virtual void Insert(const TGMER &mer, uint32_t key) = 0;
    // Takes the MER as well as the key; WriteRecord in the layer passes the stored MER with zero
    // sizes raised to 1, just as it was inserted.
    virtual void Delete(const TGMER &mer, uint32_t key) = 0;
    virtual void Search(const TGMER &mer, int32_t minSize, std::vector<uint32_t> &result) = 0;
    virtual void Search(const TGMER &mer, int32_t minSize, const TGSearchCallback &callback) = 0;
};

class TGRTreeIndex : public TGSpatialIndex {
    G_CLASS_NAME(TGRTreeIndex)
public:
    static constexpr uint32_t kMagic = 0x52540001u;
    static constexpr uint32_t kOldMagic = 0x52540000u;

    // The factory in the class registry passes exactly these two arguments.
    TGRTreeIndex(TGSDBSysRoot *sysRoot, const std::string &name);
    ~TGRTreeIndex() override;

    // Must match the name in the class registry and the one the layer uses to open its index.
    std::string SDBClassName() const override { return "TGRTreeIndex"; }
    void ReadHeader(const std::string &bytes) override;
    std::string WriteHeader() override;
    void Clear() override;
    void SaveToXML(TGXML_Element *element) override;

    int64_t Count() override;
    TGMER IndexMER() override;
    void Insert(const TGMER &mer, uint32_t key) override;
    void Delete(const TGMER &mer, uint32_t key) override;
    void Search(const TGMER &mer, int32_t minSize, std::vector<uint32_t> &result) override;
    void Search(const TGMER &mer, int32_t minSize, const TGSearchCallback &callback) override;

    uint32_t RootNodeID() const { return FRootNodeID; }
    int32_t TreeDepth() const { return FTreeDepth; }
    int32_t PageCount() const { return FPageCount; }

    // One node, for inspection.
    struct NodeView {
        uint32_t ParentID = 0;
        bool Leaf = true;
        std::vector<TGRTreeTuple> Tuples;
    };
    NodeView ReadNode(uint32_t pageID);

private:
    uint32_t NewNode(bool leaf);
    void FreeNode(uint32_t pageID);
    uint32_t ChooseLeaf(const TGMER &mer);
    uint32_t SplitNode(uint32_t nodeID, const TGMER &mer, uint32_t ref);
    void AdjustTree(uint32_t nodeID, uint32_t splitID);
    TGMER NodeMER(uint32_t nodeID);
    // The budget is a reference, so nested calls can draw on one count, while depth is a copy per
    // call.
    bool FindLeaf(uint32_t nodeID, const TGMER &mer, uint32_t key, int depth, int64_t &budget,
                  uint32_t &leafID, int &index);
    void CollectSubtree(uint32_t nodeID, int depth, int64_t &budget,
                        std::vector<TGRTreeTuple> &leafTuples, std::vector<uint32_t> &pages);
    template<class Report>
    void Walk(uint32_t nodeID, const TGMER &mer, int32_t minSize, int depth, int64_t &budget,
              Report &report, bool &abort);
    int64_t CountWalk(uint32_t nodeID, int depth, int64_t &budget);

    uint32_t FRootNodeID = 0;
    int32_t FPageCount = 0;
    int32_t FTreeDepth = 0;
    TGMER FIndexMER;
    bool FIndexMERValid = false;
    int64_t FCount = 0;
    bool FCountValid = false;
};
