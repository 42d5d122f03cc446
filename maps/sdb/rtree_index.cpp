/*
 * Stores rectangles with 32-bit keys in a tree of cache pages, where a tuple of an inner node
 * holds the bounding rectangle and page number of a child. Insert picks a leaf, splits it when
 * full and lets AdjustTree carry new rectangles and splits up to the root through the parent IDs
 * kept in the pages. Delete cuts out underfull nodes on the same way up and feeds their entries
 * back through Insert. Searches descend where rectangles meet the query. The entry count and the
 * index rectangle are kept in memory under valid flags, and whatever changes the tree has to keep
 * both in step.
 */
#include "maps/sdb/rtree_index.h"

#include "core/byte_order.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/page_cache.h"
#include "maps/sdb/sdb_errors.h"
#include "maps/sdb/sys_root.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Anything deeper is taken for damage, such as page references that form a loop. Real trees stay
// far below: at 409 tuples per node, three levels already hold 409 * 409 * 409, about 68 million
// entries.
constexpr int kMaxDepth = 64;
// A node page starts with the parent ID (4 bytes), the leaf flag (1) and the tuple count (2),
// hence 7. With 409 tuples of 20 bytes the last one ends at byte 7 + 8180 = 8187.
constexpr size_t kTupleAt = 7;
constexpr size_t kTupleSize = 20;

// A pinned node page with checked access to its tuples.
class Node : public TGPage {
public:
    // The count is checked on every pin because it comes from the file: the 16-bit field can say
    // up to 65535, and the loops over tuples trust it and would run off the page.
    Node(TGPageCache &cache, uint32_t id) : TGPage(cache, id), M(cache.RTreeCapacity())
    {
        if (Count() > M)
            sdbCorrupt("R-tree node " + std::to_string(PageID()) + " holds "
                       + std::to_string(Count()) + " tuples");
    }
    uint32_t Parent() const { return getU32(Data()); }
    void SetParent(uint32_t id)
    {
        put32(Data(), id);
        SetModified();
    }
    bool Leaf() const { return Data()[4] != 0; }
    void SetLeaf(bool leaf)
    {
        Data()[4] = leaf ? 1 : 0;
        SetModified();
    }
    int Count() const { return getU16(Data() + 5); }
    void SetCount(int n)
    {
        if (n > M)
            sdbAssertFail("Count exceeds Maximum entries");
        put16(Data() + 5, uint16_t(n));
        SetModified();
    }
    // No range check here or in Ref: callers loop up to Count() or check the index first.
    TGMER MER(int i) const
    {
        const uint8_t *t = Data() + kTupleAt + kTupleSize * size_t(i);
        return TGMER{getI32(t), getI32(t + 4), getI32(t + 8), getI32(t + 12)};
    }
    uint32_t Ref(int i) const { return getU32(Data() + kTupleAt + kTupleSize * size_t(i) + 16); }
    TGRTreeTuple Tuple(int i) const
    {
        if (i < 0 || i >= Count())
            sdbAssertFail("Bad GetTuble Index " + std::to_string(i));
        return {MER(i), Ref(i)};
    }
    // Also unchecked, since AddTuple writes at slot Count(), one past the current end, which the
    // check in UpdateTuple would refuse.
    void SetTuple(int i, const TGMER &m, uint32_t ref)
    {
        uint8_t *t = Data() + kTupleAt + kTupleSize * size_t(i);
        put32(t, m.iLongX);
        put32(t + 4, m.iLatY);
        put32(t + 8, m.iWidthX);
        put32(t + 12, m.iHeightY);
        put32(t + 16, ref);
        SetModified();
    }
    void UpdateTuple(int i, const TGMER &m, uint32_t ref)
    {
        if (i < 0 || i >= Count())
            sdbAssertFail("UpdateTuple: Invalid Index passed");
        SetTuple(i, m, ref);
    }
    void AddTuple(const TGMER &m, uint32_t ref)
    {
        const int n = Count();
        if (n >= M)
            sdbAssertFail("AddTuple: Failed node full");
        SetTuple(n, m, ref);
        SetCount(n + 1);
    }
    int IndexOf(uint32_t ref) const
    {
        for (int i = 0, n = Count(); i < n; ++i)
            if (Ref(i) == ref)
                return i;
        return -1;
    }
    // Closes the gap and keeps the order of the rest: with 5 tuples and i = 1, three tuples move
    // down one slot. i must be below Count(), otherwise the length turns negative and becomes a
    // huge size_t.
    void RemoveAt(int i)
    {
        const int n = Count();
        uint8_t *base = Data() + kTupleAt;
        std::memmove(base + kTupleSize * size_t(i), base + kTupleSize * size_t(i + 1),
                     kTupleSize * size_t(n - i - 1));
        SetCount(n - 1);
    }
    void DeleteTuple(uint32_t ref)
    {
        const int i = IndexOf(ref);
        if (i < 0)
            sdbAssertFail("DeleteTuple: Bad refID passed");
        RemoveAt(i);
    }
    // A node without tuples gives the all-zero rectangle. The union also starts from it, so the
    // result depends on MER_Union treating an all-zero rectangle as empty.
    TGMER NodeMER() const
    {
        TGMER m{};
        for (int i = 0, n = Count(); i < n; ++i)
            m = MER_Union(m, MER(i));
        return m;
    }

private:
    int M;
};

// Coordinates have 5400000 units per degree, so 10800000 by 5400000 units gives 2.0. The sides
// become double before they are multiplied, as the product would overflow 32 bits.
double areaInDegrees(const TGMER &m)
{
    return (double(m.iWidthX) / 5400000.0) * (double(m.iHeightY) / 5400000.0);
}

// MER_Intersect with a fast path for rectangles that do not cross 180°.
inline bool meets(const TGMER &a, const TGMER &b)
{
    // The sums need 64 bits: 972000000 (180°) plus a width of 1944000000 exceeds the int32 range.
    // Touching edges count as meeting in the comparison below.
    const int64_t aRight = int64_t(a.iLongX) + a.iWidthX, bRight = int64_t(b.iLongX) + b.iWidthX;
    if (aRight > 972000000 || bRight > 972000000)
        return MER_Intersect(a, b);
    return int64_t(a.iLatY) + a.iHeightY >= b.iLatY && int64_t(b.iLatY) + b.iHeightY >= a.iLatY
           && bRight >= a.iLongX && aRight >= b.iLongX;
}

// One side above minSize is enough: with minSize 100, a 101 by 1 rectangle passes and a 100 by 100
// one does not. Zero switches the filter off.
bool passesSize(const TGMER &m, int32_t minSize)
{
    return minSize == 0 || m.iWidthX > minSize || m.iHeightY > minSize;
}

} // namespace

TGRTreeIndex::TGRTreeIndex(TGSDBSysRoot *sysRoot, const std::string &name)
    : TGSpatialIndex(sysRoot, name)
{}

// Called here because virtual calls made from the base class destructor would no longer reach the
// overrides of this class.
TGRTreeIndex::~TGRTreeIndex() { FlushQuietly(); }

void TGRTreeIndex::ReadHeader(const std::string &bytes)
{
    if (bytes.size() < 32)
        sdbCorrupt("R-tree header of " + FName + " is short");
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    const uint32_t magic = getU32(b);
    if (magic < kOldMagic)
        sdbDamaged("RTree Magic Failed");
    FRootNodeID = getU32(b + 4);
    FPageCount = getI32(b + 8);
    FTreeDepth = getI32(b + 12);
    // Headers with a magic from kOldMagic up to just below kMagic carry no usable rectangle; it is
    // left empty and IndexMER works it out from the root page when needed.
    if (magic >= kMagic)
        FIndexMER = TGMER{getI32(b + 16), getI32(b + 20), getI32(b + 24), getI32(b + 28)};
    else
        FIndexMER = TGMER{};
    FIndexMERValid = !MER_IsEmpty(FIndexMER);
    // The header holds no entry count, so the first use has to walk the tree.
    FCountValid = false;
}

std::string TGRTreeIndex::WriteHeader()
{
    // The root must exist before the fields are packed: NewNode changes both the root ID and
    // FPageCount, which are stored below.
    if (FRootNodeID == 0)
        FRootNodeID = NewNode(true);
    const TGMER m = IndexMER();
    std::string out(32, '\0');
    auto *b = reinterpret_cast<uint8_t *>(out.data());
    put32(b, kMagic);
    put32(b + 4, FRootNodeID);
    put32(b + 8, FPageCount);
    put32(b + 12, FTreeDepth);
    put32(b + 16, m.iLongX);
    put32(b + 20, m.iLatY);
    put32(b + 24, m.iWidthX);
    put32(b + 28, m.iHeightY);
    return out;
}

// Returns a copy, so the view stays usable after the page is unpinned.
TGRTreeIndex::NodeView TGRTreeIndex::ReadNode(uint32_t pageID)
{
    Node n(PageCache(), pageID);
    NodeView v;
    v.ParentID = n.Parent();
    v.Leaf = n.Leaf();
    for (int i = 0; i < n.Count(); ++i)
        v.Tuples.push_back(n.Tuple(i));
    return v;
}

// Sets only the leaf flag and so depends on a new page starting with parent 0 and count 0. The
// caller links the node to its parent.
uint32_t TGRTreeIndex::NewNode(bool leaf)
{
    const uint32_t id = PageCache().NewPage();
    {
        Node n(PageCache(), id);
        n.SetLeaf(leaf);
    }
    ++FPageCount;
    FModified = true;
    return id;
}

void TGRTreeIndex::FreeNode(uint32_t pageID)
{
    PageCache().DeletePage(pageID);
    --FPageCount;
    FModified = true;
}

TGMER TGRTreeIndex::NodeMER(uint32_t nodeID)
{
    Node n(PageCache(), nodeID);
    return n.NodeMER();
}

// The depth limit alone would not end a walk through damaged references soon, as it can branch
// hundreds of times per level. The budget is shared by all branches and drops by one per node
// visited, so the whole walk is bounded.
int64_t TGRTreeIndex::CountWalk(uint32_t nodeID, int depth, int64_t &budget)
{
    if (depth > kMaxDepth || --budget < 0)
        sdbCorrupt("R-tree " + FName + " is damaged");
    // The pin lasts through the recursion, so the walk holds one cache page per level. FindLeaf,
    // CollectSubtree and Walk do the same.
    Node n(PageCache(), nodeID);
    if (n.Leaf())
        return n.Count();
    int64_t total = 0;
    for (int i = 0; i < n.Count(); ++i)
        total += CountWalk(n.Ref(i), depth + 1, budget);
    return total;
}

TGMER TGRTreeIndex::IndexMER()
{
    // One page is enough here, because the root's tuples together cover the whole tree. That holds
    // as long as AdjustTree and Delete refresh the rectangles up to the root.
    if (!FIndexMERValid && FRootNodeID != 0) {
        FIndexMER = NodeMER(FRootNodeID);
        FIndexMERValid = true;
        // Insert and Delete keep FCount exact, so this full walk is due only while the count is
        // still unknown, as after ReadHeader.
        if (!FCountValid) {
            int64_t budget = PageCache().PageWalkLimit();
            FCount = CountWalk(FRootNodeID, 0, budget);
            FCountValid = true;
        }
    }
    return FIndexMERValid ? FIndexMER : TGMER{};
}

int64_t TGRTreeIndex::Count()
{
    if (!FCountValid) {
        if (FRootNodeID == 0)
            return 0;
        int64_t budget = PageCache().PageWalkLimit();
        FCount = CountWalk(FRootNodeID, 0, budget);
        FCountValid = true;
    }
    return FCount;
}

// Descends into the child whose rectangle, once widened to cover the new one, has the smallest
// area. The total area decides, not the growth: a child going from 2 to 5 square degrees wins over
// one that stays at 10. The first child wins a tie.
uint32_t TGRTreeIndex::ChooseLeaf(const TGMER &mer)
{
    uint32_t id = FRootNodeID;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            sdbCorrupt("R-tree " + FName + " is too deep");
        Node n(PageCache(), id);
        if (n.Leaf())
            return id;
        if (n.Count() == 0)
            sdbAssertFail("ChooseLeaf: Node has no entries");
        double best = 1.7e308;
        int choice = 0;
        for (int i = 0; i < n.Count(); ++i) {
            const double a = areaInDegrees(MER_Union(n.MER(i), mer));
            if (a < best) {
                best = a;
                choice = i;
            }
        }
        id = n.Ref(choice);
    }
}

// Spreads the tuples of a full node plus the new one over the old page and a new sibling, and
// returns the sibling's ID. The sibling is not yet listed in a parent; AdjustTree does that and
// refreshes the old node's rectangle there.
uint32_t TGRTreeIndex::SplitNode(uint32_t nodeID, const TGMER &mer, uint32_t ref)
{
    TGPageCache &cache = PageCache();
    bool leaf;
    std::vector<TGRTreeTuple> E;
    TGMER old;
    {
        Node n(cache, nodeID);
        leaf = n.Leaf();
        old = n.NodeMER();
        // The tuples are copied out first because the old page is emptied and refilled below.
        for (int i = 0; i < n.Count(); ++i)
            E.push_back({n.MER(i), n.Ref(i)});
    }
    const uint32_t n2ID = NewNode(leaf);
    E.push_back({mer, ref});
    const int count = int(E.size());
    auto top = [&](int i) { return int64_t(E[size_t(i)].MER.iLatY) + E[size_t(i)].MER.iHeightY; };
    auto right = [&](int i) { return int64_t(E[size_t(i)].MER.iLongX) + E[size_t(i)].MER.iWidthX; };
    // Looks for the entries lying furthest apart. A has the highest top edge and C the lowest
    // bottom edge among the others; B has the largest left edge and D the smallest right edge
    // among the others.
    int A = 0, B = 0;
    for (int i = 1; i < count; ++i) {
        if (top(i) > top(A))
            A = i;
        if (E[size_t(i)].MER.iLongX > E[size_t(B)].MER.iLongX)
            B = i;
    }
    // Starting on an index other than A and B keeps the two seeds of a pair distinct. It needs at
    // least two entries, which the assertion after the loop enforces.
    int C = A == 0 ? 1 : 0;
    int D = B == 0 ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        if (i != A && E[size_t(i)].MER.iLatY < E[size_t(C)].MER.iLatY)
            C = i;
        if (i != B && right(i) < right(D))
            D = i;
    }
    if (C == A || D == B || C >= count || D >= count)
        sdbAssertFail("SplitNode: seeds not distinct");
    // Dividing by a zero side is harmless in floating point, and the test on H and W then falls
    // back to B and D. Example: for an old node 200 wide and 100 high, A 50 wide gives 0.5 and D
    // 60 high gives 0.3, so A and C become the seeds.
    const double W = old.iWidthX, H = old.iHeightY;
    const double qa = double(E[size_t(A)].MER.iWidthX) / H;
    const double qd = double(E[size_t(D)].MER.iHeightY) / W;
    int seed1 = B, seed2 = D;
    if (H != 0 && W != 0 && qa >= qd) {
        seed1 = A;
        seed2 = C;
    }
    Node n(cache, nodeID);
    Node n2(cache, n2ID);
    n.SetCount(0);
    n.AddTuple(E[size_t(seed1)].MER, E[size_t(seed1)].RefID);
    n2.AddTuple(E[size_t(seed2)].MER, E[size_t(seed2)].RefID);
    std::unordered_set<uint32_t> placed{E[size_t(seed1)].RefID, E[size_t(seed2)].RefID};
    // The remaining entries are dealt out by index, even to the old node and odd to the new one. A
    // full node of 409 plus one makes 410; with distinct refs each side ends up with 204 to 206,
    // well above the limit at which Delete dissolves a node.
    for (int i = 0; i < count; ++i) {
        const TGRTreeTuple &t = E[size_t(i)];
        if (placed.count(t.RefID))
            continue;
        placed.insert(t.RefID);
        if (i % 2 == 1)
            n2.AddTuple(t.MER, t.RefID);
        else
            n.AddTuple(t.MER, t.RefID);
    }
    // In an inner node the refs are pages whose parent ID must follow them to the new node; in a
    // leaf they are keys and must not be opened as pages. Children that stay behind already name
    // the old node.
    if (!leaf)
        for (int i = 0; i < n2.Count(); ++i) {
            Node child(cache, n2.Ref(i));
            child.SetParent(n2ID);
        }
    return n2ID;
}

// Climbs from a changed node to the root. Each step refreshes the node's rectangle in its parent
// and lists the new sibling splitID there, where 0 means there is none. A full parent is split in
// turn and its own sibling goes up with the next step.
void TGRTreeIndex::AdjustTree(uint32_t nodeID, uint32_t splitID)
{
    TGPageCache &cache = PageCache();
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            sdbCorrupt("R-tree " + FName + " is too deep");
        if (nodeID == FRootNodeID) {
            if (splitID != 0) {
                // A split that reaches the root makes the tree one level taller: a new root lists
                // both halves, and both get it as their parent.
                const uint32_t r = NewNode(false);
                const TGMER m1 = NodeMER(nodeID), m2 = NodeMER(splitID);
                {
                    Node root(cache, r);
                    root.AddTuple(m1, nodeID);
                    root.AddTuple(m2, splitID);
                }
                Node(cache, nodeID).SetParent(r);
                Node(cache, splitID).SetParent(r);
                FRootNodeID = r;
                ++FTreeDepth;
            }
            return;
        }
        const TGMER nodeMER = NodeMER(nodeID);
        uint32_t parentID;
        {
            Node node(cache, nodeID);
            parentID = node.Parent();
        }
        // Parent 0 belongs to the root alone, which was handled above.
        if (parentID == 0)
            sdbCorrupt("R-tree node " + std::to_string(nodeID) + " has no parent");
        uint32_t newSplit = 0;
        {
            Node p(cache, parentID);
            p.SetLeaf(false);
            const int idx = p.IndexOf(nodeID);
            if (idx < 0)
                sdbAssertFail("AdjustTree: Cannot find node in Parent " + sdbRowIDText(nodeID));
            // The rectangle is refreshed before a possible split, so SplitNode copies the new
            // value along with the other tuples.
            p.UpdateTuple(idx, nodeMER, nodeID);
            if (splitID != 0 && p.Count() < cache.RTreeCapacity()) {
                p.AddTuple(NodeMER(splitID), splitID);
                Node(cache, splitID).SetParent(parentID);
                // Zero marks the sibling as placed, so the parent is not split below.
                splitID = 0;
            }
        }
        if (splitID != 0) {
            const TGMER sm = NodeMER(splitID);
            newSplit = SplitNode(parentID, sm, splitID);
            bool inP;
            {
                Node p(cache, parentID);
                inP = p.IndexOf(splitID) >= 0;
            }
            // The split may have put the sibling on either page. SplitNode sets the parent only
            // for children moved to the new page, so one that stayed in parentID would otherwise
            // be left without a parent.
            Node(cache, splitID).SetParent(inP ? parentID : newSplit);
        }
        // The climb goes on even without a new split, because the rectangles above may still have
        // to change.
        nodeID = parentID;
        splitID = newSplit;
    }
}

void TGRTreeIndex::Insert(const TGMER &mer, uint32_t key)
{
    if (FRootNodeID == 0) {
        FRootNodeID = NewNode(true);
        FCount = 0;
        FCountValid = true;
    }
    // Counting has to happen before the entry goes in; a later walk would include it and the
    // increment below would count it twice.
    if (!FCountValid)
        Count();
    FIndexMERValid = false;
    const uint32_t leafID = ChooseLeaf(mer);
    bool full;
    {
        Node leaf(PageCache(), leafID);
        full = leaf.Count() >= PageCache().RTreeCapacity();
        if (!full)
            leaf.AddTuple(mer, key);
    }
    // A full leaf gets the entry through the split instead.
    const uint32_t splitID = full ? SplitNode(leafID, mer, key) : 0;
    ++FCount;
    // Needed without a split too: until the rectangles above cover the entry, a search can pass
    // its leaf by.
    AdjustTree(leafID, splitID);
    FModified = true;
}

// Looks for an entry with both the key and the exact rectangle. Sibling rectangles may overlap, so
// each child that meets the rectangle is tried until one succeeds. leafID and index are set only
// when it returns true.
bool TGRTreeIndex::FindLeaf(uint32_t nodeID, const TGMER &mer, uint32_t key, int depth,
                            int64_t &budget, uint32_t &leafID, int &index)
{
    if (depth > kMaxDepth || --budget < 0)
        sdbCorrupt("R-tree " + FName + " is damaged");
    Node n(PageCache(), nodeID);
    if (n.Leaf()) {
        for (int i = 0; i < n.Count(); ++i)
            if (n.Ref(i) == key && n.MER(i) == mer) {
                leafID = nodeID;
                index = i;
                return true;
            }
        return false;
    }
    for (int i = 0; i < n.Count(); ++i)
        if (MER_Intersect(n.MER(i), mer)
            && FindLeaf(n.Ref(i), mer, key, depth + 1, budget, leafID, index))
            return true;
    return false;
}

// Gathers the leaf entries and the page numbers of a subtree without freeing anything, since the
// nodes stay pinned and their refs are still needed during the walk. The caller frees the pages
// afterwards.
void TGRTreeIndex::CollectSubtree(uint32_t nodeID, int depth, int64_t &budget,
                                  std::vector<TGRTreeTuple> &leafTuples,
                                  std::vector<uint32_t> &pages)
{
    if (depth > kMaxDepth || --budget < 0)
        sdbCorrupt("R-tree " + FName + " is damaged");
    Node n(PageCache(), nodeID);
    pages.push_back(n.PageID());
    for (int i = 0; i < n.Count(); ++i) {
        if (n.Leaf())
            leafTuples.push_back({n.MER(i), n.Ref(i)});
        else
            CollectSubtree(n.Ref(i), depth + 1, budget, leafTuples, pages);
    }
}

// The rectangle must equal the one given to Insert, as it guides the descent and is compared as
// well. When nothing matches, the tree stays as it is.
void TGRTreeIndex::Delete(const TGMER &mer, uint32_t key)
{
    if (FRootNodeID == 0)
        return;
    if (!FCountValid)
        Count();
    FIndexMERValid = false;
    TGPageCache &cache = PageCache();
    uint32_t leafID = 0;
    int index = -1;
    int64_t budget = cache.PageWalkLimit();
    if (!FindLeaf(FRootNodeID, mer, key, 0, budget, leafID, index))
        return;
    {
        Node leaf(cache, leafID);
        leaf.RemoveAt(index);
    }
    --FCount;
    FModified = true;
    // Condense: underfull nodes leave the tree and their entries go in again.
    const int m = cache.RTreeCapacity() / 4;
    std::vector<uint32_t> eliminated;
    uint32_t nodeID = leafID;
    // The root is never cut out, however few entries it holds.
    for (int depth = 0; nodeID != FRootNodeID; ++depth) {
        if (depth > kMaxDepth)
            sdbCorrupt("R-tree " + FName + " is too deep");
        uint32_t parentID;
        int count;
        TGMER nm;
        {
            Node node(cache, nodeID);
            parentID = node.Parent();
            count = node.Count();
            nm = node.NodeMER();
        }
        if (parentID == 0)
            sdbCorrupt("R-tree node " + std::to_string(nodeID) + " has no parent");
        Node p(cache, parentID);
        // With a capacity of 409 the limit is 409 / 4 = 102: a node left with 101 tuples is cut
        // out, while one with 102 stays and gets its shrunken rectangle stored in the parent.
        if (count < m) {
            p.DeleteTuple(nodeID);
            eliminated.push_back(nodeID);
        } else {
            const int idx = p.IndexOf(nodeID);
            if (idx < 0)
                sdbAssertFail("AdjustTree: Cannot find node in Parent " + sdbRowIDText(nodeID));
            p.UpdateTuple(idx, nm, nodeID);
        }
        nodeID = parentID;
    }
    std::vector<TGRTreeTuple> again;
    // A cut node was removed from its parent before the parent was looked at, so the subtrees here
    // do not overlap and no page is freed twice. Whole subtrees are broken down to leaf entries,
    // which can then go in through the plain Insert.
    for (uint32_t q : eliminated) {
        std::vector<uint32_t> pages;
        budget = cache.PageWalkLimit();
        CollectSubtree(q, 0, budget, again, pages);
        for (uint32_t page : pages)
            FreeNode(page);
    }
    {
        Node root(cache, FRootNodeID);
        if (!root.Leaf() && root.Count() == 0)
            root.SetLeaf(true); // every child left; the root holds the entries again
    }
    // Insert counts each entry again, so they are taken off first: with 499 left and 80 to put
    // back, the count drops to 419 and returns to 499.
    FCount -= int64_t(again.size());
    for (const TGRTreeTuple &t : again)
        Insert(t.MER, t.RefID);
    // Checked after the entries are back, because those inserts may have given the root more
    // children. An inner root with a single child hands its place to that child, whose parent
    // becomes 0 as the mark of a root.
    uint32_t onlyChild = 0;
    {
        Node root(cache, FRootNodeID);
        if (!root.Leaf() && root.Count() == 1)
            onlyChild = root.Ref(0);
    }
    if (onlyChild != 0) {
        Node(cache, onlyChild).SetParent(0);
        FreeNode(FRootNodeID);
        FRootNodeID = onlyChild;
        --FTreeDepth;
    }
    FIndexMERValid = false;
}

// Passes the key of each matching leaf entry to report. abort is shared by all levels, so once it
// is set the loops end all the way up. The tuple pointer and count are held across the call, so
// report must not change the tree.
template<class Report>
void TGRTreeIndex::Walk(uint32_t nodeID, const TGMER &mer, int32_t minSize, int depth,
                        int64_t &budget, Report &report, bool &abort)
{
    if (depth > kMaxDepth || --budget < 0)
        sdbCorrupt("R-tree " + FName + " is damaged");
    Node n(PageCache(), nodeID);
    const int count = n.Count();
    const int64_t qTop = int64_t(mer.iLatY) + mer.iHeightY;
    if (n.Leaf()) {
        const uint8_t *t = n.Data() + kTupleAt;
        for (int i = 0; i < count && !abort; ++i, t += kTupleSize) {
            // Latitude first: most tuples of a leaf fail there.
            const int32_t y = getI32(t + 4), h = getI32(t + 12);
            if (y > qTop || int64_t(y) + h < mer.iLatY)
                continue;
            const TGMER m{getI32(t), y, getI32(t + 8), h};
            // An entry of exactly 1 by 1 skips the size filter once its leaf is reached: with
            // minSize 100 it is reported, while a 50 by 50 entry is not.
            if (meets(m, mer) && (passesSize(m, minSize) || (m.iWidthX == 1 && m.iHeightY == 1)))
                report(getU32(t + 16), abort);
        }
        return;
    }
    const uint8_t *t = n.Data() + kTupleAt;
    for (int i = 0; i < count && !abort; ++i, t += kTupleSize) {
        const int32_t y = getI32(t + 4), h = getI32(t + 12);
        if (y > qTop || int64_t(y) + h < mer.iLatY)
            continue;
        const TGMER m{getI32(t), y, getI32(t + 8), h};
        // The filter can prune whole subtrees because an entry is no larger than the rectangle of
        // the node that holds it.
        if (meets(m, mer) && passesSize(m, minSize))
            Walk(getU32(t + 16), mer, minSize, depth + 1, budget, report, abort);
    }
}

void TGRTreeIndex::Search(const TGMER &mer, int32_t minSize, std::vector<uint32_t> &result)
{
    result.clear();
    auto report = [&](uint32_t key, bool &) { result.push_back(key); };
    const TGMER im = IndexMER();
    // A minSize that reaches both sides of the index rectangle leaves nothing to find: 500 ends
    // the search in an index of 500 by 300. An index without entries stops here too, as its
    // rectangle is zero by zero. A side of exactly 1 turns the shortcut off.
    if (FRootNodeID == 0
        || (im.iWidthX != 1 && im.iHeightY != 1 && minSize >= im.iWidthX && minSize >= im.iHeightY))
        return;
    if (!MER_Intersect(im, mer))
        return;
    bool abort = false;
    int64_t budget = PageCache().PageWalkLimit();
    Walk(FRootNodeID, mer, minSize, 0, budget, report, abort);
}

// Hands over keys in tree order as they are found, without collecting them, and stops when the
// callback sets its abort argument.
void TGRTreeIndex::Search(const TGMER &mer, int32_t minSize, const TGSearchCallback &callback)
{
    auto report = [&](uint32_t key, bool &abort) { callback(key, abort); };
    const TGMER im = IndexMER();
    if (FRootNodeID == 0
        || (im.iWidthX != 1 && im.iHeightY != 1 && minSize >= im.iWidthX && minSize >= im.iHeightY))
        return;
    if (!MER_Intersect(im, mer))
        return;
    bool abort = false;
    int64_t budget = PageCache().PageWalkLimit();
    Walk(FRootNodeID, mer, minSize, 0, budget, report, abort);
}

void TGRTreeIndex::SaveToXML(TGXML_Element *element)
{
    TGSDBObject::SaveToXML(element);
    element->AddAttribute("PageCount", QByteArray::number(FPageCount), true);
    element->AddAttribute("Depth", QByteArray::number(FTreeDepth), true);
}

void TGRTreeIndex::Clear()
{
    if (FRootNodeID != 0) {
        std::vector<TGRTreeTuple> tuples;
        std::vector<uint32_t> pages;
        int64_t budget = PageCache().PageWalkLimit();
        // All page numbers are gathered before the first page is deleted, since the refs to the
        // children stand in those pages.
        CollectSubtree(FRootNodeID, 0, budget, tuples, pages);
        for (uint32_t page : pages)
            PageCache().DeletePage(page);
    }
    // The reset must come before NewNode, which raises the count to 1 for the new root. A tree
    // that is a single leaf has depth 1.
    FPageCount = 0;
    FTreeDepth = 1;
    FRootNodeID = NewNode(true);
    FIndexMERValid = false;
    FCount = 0;
    FCountValid = true;
    FModified = true;
}
