/*
 * Keeps lookup data in database pages in two ways. The text index stores rows of key, NUL and
 * 32-bit value and searches them through a sorted cache of lower-case keys, built on the first
 * lookup and dropped after changes made here. The B-tree copies pages into views, changes the
 * copies and writes them back; inserts pass split items up to the parent, and deletes refill thin
 * pages on the way back up. Root and counts live in the object and are saved in its header.
 */
#include "maps/sdb/key_index.h"

#include "core/byte_order.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/page_cache.h"
#include "maps/sdb/sdb_errors.h"
#include "maps/sdb/sys_root.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------- key index

TGSDBKeyIndex::TGSDBKeyIndex(TGSDBSysRoot *sysRoot, const std::string &name)
    : TGSDBTable(sysRoot, name)
{}

void TGSDBKeyIndex::BuildCache()
{
    std::vector<Entry> entries;
    // A damaged row chain can lead back to itself; the step budget turns an endless walk into a
    // corruption error.
    int64_t steps = PageCache().PageWalkLimit() * 256;
    for (TGRowID r = First(); r != 0; r = Next(r)) {
        if (--steps < 0)
            sdbCorrupt("key index " + FName + " loops");
        const std::string row = ReadBuffer(r);
        const size_t nul = row.find('\0');
        // A row needs its NUL and four value bytes: the key "ab" has its NUL at 2, so its row is
        // at least 7 bytes long.
        if (nul == std::string::npos || row.size() < nul + 5)
            sdbCorrupt("key index row " + sdbRowIDText(r));
        entries.push_back({sdbLower(row.substr(0, nul)), r});
    }
    // Equal keys: the first in table order is used.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.Folded < b.Folded; });
    FCache = std::move(entries);
}

// Returns a pointer into FCache, valid until the cache is reset, or null when the key is absent.
// Among equal folded keys lower_bound lands on the first, which the stable sort kept in table
// order.
const TGSDBKeyIndex::Entry *TGSDBKeyIndex::Lookup(const std::string &key)
{
    if (!FCache)
        BuildCache();
    const std::string folded = sdbLower(key);
    auto it = std::lower_bound(FCache->begin(), FCache->end(), folded,
                               [](const Entry &e, const std::string &k) { return e.Folded < k; });
    if (it == FCache->end() || it->Folded != folded)
        return nullptr;
    return &*it;
}

uint32_t TGSDBKeyIndex::FindKey(const std::string &key)
{
    const Entry *e = Lookup(key);
    if (!e)
        return 0;
    const std::string row = ReadBuffer(e->Row);
    return getU32(reinterpret_cast<const uint8_t *>(row.data()) + row.size() - 4);
}

void TGSDBKeyIndex::InsertKey(const std::string &key, uint32_t value)
{
    if (Lookup(key))
        sdbAssertFail("InsertKey: Key already in index");
    std::string row = key;
    row.push_back('\0');
    row.resize(row.size() + 4);
    put32(reinterpret_cast<uint8_t *>(row.data()) + row.size() - 4, value);
    AppendBuffer(row.data(), row.size(), false);
    // The sorted cache lacks the new row, so the next lookup must rebuild it.
    FCache.reset();
}

void TGSDBKeyIndex::UpdateKey(const std::string &key, uint32_t value)
{
    const Entry *e = Lookup(key);
    if (!e) {
        InsertKey(key, value);
        return;
    }
    // The row is rewritten from its stored bytes, so the key keeps the spelling it was inserted
    // with.
    std::string row = ReadBuffer(e->Row);
    put32(reinterpret_cast<uint8_t *>(row.data()) + row.size() - 4, value);
    UpdateBuffer(e->Row, row.data(), row.size());
    FCache.reset();
}

void TGSDBKeyIndex::DeleteKey(const std::string &key)
{
    if (const Entry *e = Lookup(key)) {
        DeleteRow(e->Row);
        FCache.reset();
    }
}

void TGSDBKeyIndex::Clear()
{
    FCache.reset();
    TGSDBTable::Clear();
}

// ---------------------------------------------------------------- B-tree

namespace {
// Limits the levels descended, so page links that form a circle end in an error instead of endless
// recursion.
constexpr int kMaxKeyDepth = 64;
}

TGBTreeIndex::TGBTreeIndex(TGSDBSysRoot *sysRoot, const std::string &name)
    : TGSDBObject(sysRoot, name)
{}

TGBTreeIndex::~TGBTreeIndex() { FlushQuietly(); }

void TGBTreeIndex::ReadHeader(const std::string &bytes)
{
    if (bytes.size() < 20)
        sdbCorrupt("B-tree header of " + FName + " is short");
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    if (getU32(b) != kMagic)
        sdbDamaged("BTree Magic Failed");
    FRootNodeID = getU32(b + 4);
    FTreeDepth = getI32(b + 8);
    FPageCount = getI32(b + 12);
    FTotalItems = getI32(b + 16);
}

std::string TGBTreeIndex::WriteHeader()
{
    // The root is created before the fields are written, since NewBTreePage raises FPageCount,
    // which goes into the header.
    if (FRootNodeID == 0)
        FRootNodeID = NewBTreePage();
    std::string out(20, '\0');
    auto *b = reinterpret_cast<uint8_t *>(out.data());
    put32(b, kMagic);
    put32(b + 4, FRootNodeID);
    put32(b + 8, FTreeDepth);
    put32(b + 12, FPageCount);
    put32(b + 16, FTotalItems);
    return out;
}

uint32_t TGBTreeIndex::NewBTreePage()
{
    const uint32_t id = PageCache().NewPage();
    ++FPageCount;
    FModified = true;
    return id;
}

// Copies the page into a view; changes to the view reach the page through WritePage. The item
// count and LeftID come first, then 12 bytes per item, so item 2 starts at 8 + 12 * 2 = 32.
TGBTreeIndex::PageView TGBTreeIndex::ReadPage(uint32_t pageID)
{
    TGPage page(PageCache(), pageID);
    PageView v;
    const int32_t count = getI32(page.Data());
    // Checked before the resize and the item reads, which a damaged count could take beyond the
    // page.
    if (count < 0 || count > PageCache().BTreeCapacity())
        sdbCorrupt("B-tree page " + std::to_string(page.PageID()) + " holds "
                   + std::to_string(count) + " items");
    v.LeftID = getU32(page.Data() + 4);
    v.Items.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t *it = page.Data() + 8 + 12 * i;
        v.Items[size_t(i)] = {getU32(it), getU32(it + 4), getU32(it + 8)};
    }
    return v;
}

void TGBTreeIndex::WritePage(uint32_t pageID, const PageView &v)
{
    TGPage page(PageCache(), pageID);
    put32(page.Data(), int32_t(v.Items.size()));
    put32(page.Data() + 4, v.LeftID);
    for (size_t i = 0; i < v.Items.size(); ++i) {
        uint8_t *it = page.Data() + 8 + 12 * i;
        put32(it, v.Items[i].RightID);
        put32(it + 4, v.Items[i].DataRowID);
        put32(it + 8, v.Items[i].KeyID);
    }
    page.SetModified();
}

namespace {
// Finds the first item whose key is not below the given one; the result is also the position of
// the child to descend into. With keys 10, 20 and 30, key 25 gives 2, and that child is the
// RightID of item 1, holding keys between 20 and 30.
size_t positionOf(const std::vector<TBTreeItem> &items, uint32_t key)
{
    return size_t(std::lower_bound(items.begin(), items.end(), key,
                                   [](const TBTreeItem &i, uint32_t k) { return i.KeyID < k; })
                  - items.begin());
}
} // namespace

bool TGBTreeIndex::FindKey(uint32_t key, TBTreeItem &item)
{
    uint32_t id = FRootNodeID;
    for (int depth = 0; id != 0; ++depth) {
        if (depth > kMaxKeyDepth)
            sdbCorrupt("B-tree " + FName + " is too deep");
        const PageView v = ReadPage(id);
        const size_t p = positionOf(v.Items, key);
        if (p < v.Items.size() && v.Items[p].KeyID == key) {
            item = v.Items[p];
            return true;
        }
        id = ChildAt(v, p);
    }
    return false;
}

uint32_t TGBTreeIndex::Find(uint32_t key)
{
    TBTreeItem item;
    return FindKey(key, item) ? item.DataRowID : 0;
}

std::optional<TBTreeItem> TGBTreeIndex::InsertInto(uint32_t pageID, const TBTreeItem &newItem,
                                                   int depth, bool &present)
{
    if (depth > kMaxKeyDepth)
        sdbCorrupt("B-tree " + FName + " is too deep");
    PageView v = ReadPage(pageID);
    const size_t p = positionOf(v.Items, newItem.KeyID);
    // A present key ends the insertion with its stored row unchanged.
    if (p < v.Items.size() && v.Items[p].KeyID == newItem.KeyID) {
        present = true;
        return std::nullopt;
    }
    TBTreeItem item = newItem;
    if (const uint32_t child = ChildAt(v, p)) {
        std::optional<TBTreeItem> up = InsertInto(child, newItem, depth + 1, present);
        if (!up)
            return std::nullopt;
        // The child split: its middle item takes position p here, just right of the pointer to the
        // old child, whose page keeps the lower half.
        item = *up;
    } else {
        ++FTotalItems;
        FModified = true;
    }
    v.Items.insert(v.Items.begin() + std::ptrdiff_t(p), item);
    const size_t C = size_t(PageCache().BTreeCapacity());
    if (v.Items.size() <= C) {
        WritePage(pageID, v);
        return std::nullopt;
    }
    // With C = 4 the page now has five items and H is 2: two stay, the third goes up and two move
    // to the new page. The subtree right of the middle item lies below the first key moved, so it
    // becomes LeftID of the new page.
    const size_t H = C / 2;
    TBTreeItem middle = v.Items[H];
    PageView right;
    right.LeftID = middle.RightID;
    right.Items.assign(v.Items.begin() + std::ptrdiff_t(H) + 1, v.Items.end());
    v.Items.resize(H);
    const uint32_t rightID = NewBTreePage();
    WritePage(pageID, v);
    WritePage(rightID, right);
    middle.RightID = rightID;
    return middle;
}

void TGBTreeIndex::Add(uint32_t key, uint32_t dataRow)
{
    if (FRootNodeID == 0)
        FRootNodeID = NewBTreePage();
    bool present = false;
    std::optional<TBTreeItem> up = InsertInto(FRootNodeID, {0, dataRow, key}, 0, present);
    if (up) {
        // The root split, so a new root takes the old one as its left child and the middle item as
        // its single entry. The tree grows at the top, which keeps the leaves level.
        PageView root;
        root.LeftID = FRootNodeID;
        root.Items.push_back(*up);
        const uint32_t id = NewBTreePage();
        WritePage(id, root);
        FRootNodeID = id;
    }
    FModified = true;
}

// Takes the last item out of the rightmost leaf and repairs pages on the way up. The caller must
// give the item a new RightID and adjust FTotalItems.
TBTreeItem TGBTreeIndex::RemoveGreatest(uint32_t pageID, int depth)
{
    if (depth > kMaxKeyDepth)
        sdbCorrupt("B-tree " + FName + " is too deep");
    PageView v = ReadPage(pageID);
    if (v.Items.empty())
        sdbCorrupt("empty B-tree page " + std::to_string(pageID));
    const uint32_t child = v.Items.back().RightID;
    if (child == 0) {
        TBTreeItem last = v.Items.back();
        v.Items.pop_back();
        WritePage(pageID, v);
        return last;
    }
    TBTreeItem greatest = RemoveGreatest(child, depth + 1);
    Repair(v, v.Items.size(), pageID);
    return greatest;
}

bool TGBTreeIndex::DeleteFrom(uint32_t pageID, uint32_t key, int depth)
{
    if (depth > kMaxKeyDepth)
        sdbCorrupt("B-tree " + FName + " is too deep");
    PageView v = ReadPage(pageID);
    const size_t p = positionOf(v.Items, key);
    const bool here = p < v.Items.size() && v.Items[p].KeyID == key;
    const uint32_t child = ChildAt(v, p);
    if (here && v.LeftID == 0) {
        v.Items.erase(v.Items.begin() + std::ptrdiff_t(p));
        WritePage(pageID, v);
        --FTotalItems;
        return true;
    }
    if (here) {
        // The greatest key of the left subtree takes the freed place, as it is above the rest of
        // that subtree and below the right one. It must take over the old RightID, or the right
        // subtree would be lost.
        TBTreeItem greatest = RemoveGreatest(child, depth + 1);
        v = ReadPage(pageID);
        greatest.RightID = v.Items[p].RightID;
        v.Items[p] = greatest;
        WritePage(pageID, v);
        --FTotalItems;
        Repair(v, p, pageID);
        return true;
    }
    if (child == 0 || !DeleteFrom(child, key, depth + 1))
        return false;
    v = ReadPage(pageID);
    Repair(v, p, pageID);
    return true;
}

// Repairs the child at childPos of the parent when it holds fewer than H
// items, from its right neighbour (or the left one for the last child).
void TGBTreeIndex::Repair(PageView &parent, size_t childPos, uint32_t parentID)
{
    const size_t H = size_t(PageCache().BTreeCapacity()) / 2;
    const uint32_t childID = ChildAt(parent, childPos);
    PageView child = ReadPage(childID);
    // Without an item in the parent the child has no neighbour to borrow from or merge with.
    if (child.Items.size() >= H || parent.Items.empty())
        return;
    size_t leftPos = childPos, rightPos = childPos + 1;
    if (childPos == parent.Items.size()) {
        leftPos = childPos - 1;
        rightPos = childPos;
    }
    const uint32_t leftID = ChildAt(parent, leftPos), rightID = ChildAt(parent, rightPos);
    PageView left = leftPos == childPos ? child : ReadPage(leftID);
    PageView right = rightPos == childPos ? child : ReadPage(rightID);
    TBTreeItem separator = parent.Items[leftPos];
    // The separator moves down between the items of the two pages, so its right child becomes the
    // former leftmost child of the right page.
    separator.RightID = right.LeftID;
    const bool fromRight = leftPos == childPos;
    const size_t donor = fromRight ? right.Items.size() : left.Items.size();
    if (donor > H) {
        // Evens out the two pages: with H = 50 and a donor of 80, k is 14, so 14 items and the
        // separator move over and one more item replaces the separator. The donor gives up 15 and
        // keeps 65; it does not fall below H.
        const size_t k = (donor - H + 1) / 2 - 1;
        if (fromRight) {
            left.Items.push_back(separator);
            left.Items.insert(left.Items.end(), right.Items.begin(),
                              right.Items.begin() + std::ptrdiff_t(k));
            TBTreeItem next = right.Items[k];
            right.LeftID = next.RightID;
            right.Items.erase(right.Items.begin(), right.Items.begin() + std::ptrdiff_t(k) + 1);
            next.RightID = rightID;
            parent.Items[leftPos] = next;
        } else {
            // Move the last k + 1 items of the left neighbour over.
            right.Items.insert(right.Items.begin(), separator);
            right.Items.insert(right.Items.begin(), left.Items.end() - std::ptrdiff_t(k),
                               left.Items.end());
            left.Items.erase(left.Items.end() - std::ptrdiff_t(k), left.Items.end());
            TBTreeItem next = left.Items.back();
            left.Items.pop_back();
            right.LeftID = next.RightID;
            next.RightID = rightID;
            parent.Items[leftPos] = next;
        }
        WritePage(leftID, left);
        WritePage(rightID, right);
        WritePage(parentID, parent);
        return;
    }
    // Here the child has at most H - 1 items and the neighbour at most H, so with the separator
    // the merged page holds at most 2H and fits. The parent loses an item and may fall below H
    // itself, which is repaired one level up.
    left.Items.push_back(separator);
    left.Items.insert(left.Items.end(), right.Items.begin(), right.Items.end());
    parent.Items.erase(parent.Items.begin() + std::ptrdiff_t(leftPos));
    WritePage(leftID, left);
    WritePage(parentID, parent);
    PageCache().DeletePage(rightID);
    --FPageCount;
}

void TGBTreeIndex::Delete(uint32_t key)
{
    if (FRootNodeID == 0 || !DeleteFrom(FRootNodeID, key, 0))
        return;
    // A merge may leave the root without items but with one child, which then becomes the root.
    // The view is a copy, so LeftID can still be read after the page is deleted.
    const PageView root = ReadPage(FRootNodeID);
    if (root.Items.empty() && root.LeftID != 0) {
        PageCache().DeletePage(FRootNodeID);
        --FPageCount;
        FRootNodeID = root.LeftID;
    }
    FModified = true;
}

void TGBTreeIndex::FreeSubtree(uint32_t pageID, int depth)
{
    if (pageID == 0)
        return;
    if (depth > kMaxKeyDepth)
        sdbCorrupt("B-tree " + FName + " is too deep");
    const PageView v = ReadPage(pageID);
    FreeSubtree(v.LeftID, depth + 1);
    for (const TBTreeItem &i : v.Items)
        FreeSubtree(i.RightID, depth + 1);
    PageCache().DeletePage(pageID);
}

void TGBTreeIndex::SaveToXML(TGXML_Element *element)
{
    TGSDBObject::SaveToXML(element);
    element->AddAttribute("PageCount", QByteArray::number(FPageCount), true);
    element->AddAttribute("Depth", QByteArray::number(FTreeDepth), true);
    element->AddAttribute("ItemCount", QByteArray::number(FTotalItems), true);
}

void TGBTreeIndex::Clear()
{
    FreeSubtree(FRootNodeID, 0);
    FRootNodeID = 0;
    // Reset before NewBTreePage, which counts the new root and brings FPageCount to 1.
    FPageCount = 0;
    FTotalItems = 0;
    FTreeDepth = 1;
    FRootNodeID = NewBTreePage();
    FModified = true;
}
