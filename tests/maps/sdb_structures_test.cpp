// Data pages and tables, the system root, the key index, the B-tree and the
// R-tree over a real page store.

#include "maps/sdb/key_index.h"
#include "maps/sdb/rtree_index.h"
#include "maps/sdb/sdb_errors.h"
#include "maps/sdb/sys_root.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <map>
#include <random>

namespace {

// Members are destroyed in reverse order: the root before the cache it points to, and the cache
// before the directory that holds its file.
class SdbStructures : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdbSetDurableWrites(false);
        cache.SetDataFile(dir.filePath(QStringLiteral("s.sdb")).toStdString());
        // The root has to exist before Open(): it is what fills a new file with the system tables,
        // and a cache opened on its own makes just the map page.
        root = std::make_unique<TGSDBSysRoot>(&cache);
        cache.Open();
    }
    void TearDown() override
    {
        // Closes the file while the root is still there, as the root works on the pages of this
        // cache.
        cache.Close();
        root.reset();
        sdbSetDurableWrites(true);
    }
    void reopen()
    {
        cache.Close();
        cache.Open();
    }
    QTemporaryDir dir;
    TGFilePageCache cache;
    std::unique_ptr<TGSDBSysRoot> root;
};

// Catches any standard exception, whatever its type, and gives an empty string when nothing was
// thrown.
std::string errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "";
}

// Four bytes, little-endian, as the file stores its integers.
std::string le32(uint32_t v)
{
    // Shifts take the bytes out by value, so the result does not depend on the byte order of the
    // host.
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char(v >> (8 * i));
    return s;
}

} // namespace

TEST_F(SdbStructures, NewFileHasObjectTablesInRegistryOrder)
{
    // Page 0 is the map, page 1 the root table, and pages 2 to 7 the first pages of the six object
    // tables.
    EXPECT_EQ(cache.Header().AllocatedPageCount, 8u);
    EXPECT_EQ(cache.Header().SysFirstPageID, 1u);
    TGSDBTable *rootTable = root->RootTable();
    std::vector<std::string> names;
    std::vector<uint32_t> firstPages;
    for (TGRowID r = rootTable->First(); r != 0; r = rootTable->Next(r)) {
        const std::string row = rootTable->ReadBuffer(r);
        // The name at the start of a row ends with a zero byte, and what follows it is cut off
        // here.
        names.push_back(row.substr(0, row.find('\0')));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"TGRTreeIndex", "TGBTreeIndex", "TGSDBKeyIndex",
                                               "TGKeyIndex", "TGSDBLayer", "TGSDBTable"}));
    for (const std::string &n : names)
        firstPages.push_back(root->ObjectTable(n)->Header().FirstPageID);
    EXPECT_EQ(firstPages, (std::vector<uint32_t>{2, 3, 4, 5, 6, 7}));
    // The lookup ignores case, but the table keeps its registered spelling.
    EXPECT_EQ(root->ObjectTable("tgsdblayer")->Name(), "TGSDBLayer");
}

TEST_F(SdbStructures, RowPiecesAcrossPages)
{
    auto table = std::make_unique<TGSDBTable>(root.get(), "T");
    root->SaveObject(table.get());
    // 10000 bytes cannot fit on one 8192-byte page, so the row has to be stored in two pieces.
    std::string big(10000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 13);
    const uint32_t first = table->Header().FirstPageID;
    const TGRowID r = table->AppendBuffer(big.data(), big.size(), true);
    // The page ID sits in the low 24 bits and the row number in the high byte, counted from 1. The
    // shift binds tighter than the OR, so no brackets are needed.
    EXPECT_EQ(r, first | 1u << 24);
    EXPECT_EQ(table->Header().PageCount, 2);
    {
        TGPage p(cache, first);
        // The first row starts at offset 32 with a flag byte and a count of units. The count 255
        // fits units of 32 bytes, as 32 + 255 * 32 = 8192 fills the page. The rest of the row goes
        // on the next page, where flag 2 marks it as a continuation, and takes 58 units.
        EXPECT_EQ(p.Data()[32], 1 | 4 | 8);
        EXPECT_EQ(p.Data()[33], 255);
        TGPage c(cache, table->Header().LastPageID);
        EXPECT_EQ(c.Data()[32], 2);
        EXPECT_EQ(c.Data()[33], 58);
    }
    const TGRowID small = table->AppendString(std::string(26, 'x'));
    // Row numbers count units and not rows: the continuation covers units 1 to 58, so the next row
    // on that page is number 59.
    EXPECT_EQ(small, table->Header().LastPageID | 59u << 24);
    EXPECT_EQ(table->ReadBuffer(r), big);
    // A length limit gives the beginning of the row, here still reaching into the second piece.
    EXPECT_EQ(table->ReadBuffer(r, 9000), big.substr(0, 9000));
    EXPECT_EQ(table->RowLength(small), 26u);
    // The continuation comes first on the last page, but it is not a row of its own and Next()
    // passes over it.
    EXPECT_EQ(table->Next(r), small);
    // An update cannot change the length. 27 bytes for a row of 26 are refused, and the old text
    // stays as it was.
    EXPECT_EQ(errorOf([&] { table->UpdateBuffer(small, std::string(27, 'y').data(), 27); }),
              "Update: Length has changed cannot update.");
    EXPECT_EQ(table->ReadString(small), std::string(26, 'x'));
    // The last byte lies in the second piece, so the update has to follow the row across the page
    // boundary.
    big[9999] = 'Z';
    table->UpdateBuffer(r, big.data(), big.size());
    EXPECT_EQ(table->ReadBuffer(r), big);
    table->DeleteRow(r);
    EXPECT_EQ(table->First(), small);
    table->DeleteRow(small);
    EXPECT_EQ(table->First(), 0u);
    // Counts rows and not pieces: the big row covered two pages but adds one.
    EXPECT_EQ(table->Header().DeletedCount, 2);
    // A page holds at most 255 rows.
    auto t2 = std::make_unique<TGSDBTable>(root.get(), "T2");
    root->SaveObject(t2.get());
    TGRowID last = 0;
    // The 256th row no longer fits under the limit and opens a new page, where numbering starts
    // again at 1.
    for (int i = 0; i < 256; ++i)
        last = t2->AppendString("ab");
    EXPECT_NE(last & 0xFFFFFF, t2->Header().FirstPageID);
    EXPECT_EQ(last >> 24, 1u);
}

TEST_F(SdbStructures, ObjectsSavedMoveWhenTheirHeaderGrows)
{
    auto table = std::make_unique<TGSDBTable>(root.get(), "Grow", "A");
    root->SaveObject(table.get());
    const int64_t before = table->RootID();
    // Same length: updated in place.
    table->SetObjectClass("B");
    table->Flush();
    EXPECT_EQ(table->RootID(), before);
    // Loads a second object from the stored row, found by name without regard to case. It can see
    // the new class because Flush() has written it.
    auto loaded = root->CreateTyped<TGSDBTable>("TGSDBTable", "grow");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ObjectClass(), "B");
    EXPECT_EQ(errorOf([&] {
                  TGSDBTable nameless(root.get(), "");
                  root->SaveObject(&nameless);
              }),
              "SaveObject: SDBObject name not set");
}

TEST_F(SdbStructures, KeyIndex)
{
    auto index = std::make_unique<TGSDBKeyIndex>(root.get(), "Keys");
    root->SaveObject(index.get());
    index->InsertKey("{ABC}", 7);
    index->InsertKey("Other", 9);
    EXPECT_EQ(index->FindKey("{abc}"), 7u);
    // Zero stands for a key that was not found, so a stored value of 0 could not be told from a
    // missing key.
    EXPECT_EQ(index->FindKey("missing"), 0u);
    // Keys that differ only in case are the same key. The refused insert must leave the row count
    // at 2.
    EXPECT_THROW(index->InsertKey("OTHER", 1), EGSDBAssertion);
    EXPECT_EQ(index->RowCount(), 2);
    // UpdateKey changes the value of a key that exists and adds a key that does not, which is why
    // just the second call raises the count.
    index->UpdateKey("other", 10);
    EXPECT_EQ(index->RowCount(), 2);
    EXPECT_EQ(index->FindKey("Other"), 10u);
    index->UpdateKey("new", 3);
    EXPECT_EQ(index->RowCount(), 3);
    index->DeleteKey("{ABC}");
    EXPECT_EQ(index->FindKey("{ABC}"), 0u);
}

TEST_F(SdbStructures, BTreeSplitsAtTheMiddle)
{
    auto tree = std::make_unique<TGBTreeIndex>(root.get(), "B");
    root->SaveObject(tree.get());
    EXPECT_EQ(tree->PageCount(), 1);
    EXPECT_EQ(tree->TreeDepth(), 0);
    // The stored header: magic, root page, depth, page count, items.
    const std::string row = root->ObjectTable("TGBTreeIndex")->ReadBuffer(TGRowID(tree->RootID()));
    // Two bytes for the name "B" and its zero, then five integers of four bytes.
    ASSERT_EQ(row.size(), 2u + 20u);
    EXPECT_EQ(row.substr(0, 2), std::string("B\0", 2));
    const std::string header = row.substr(2);
    EXPECT_NE(tree->RootNodeID(), 0u);
    EXPECT_EQ(header, le32(0x42540000u) + le32(tree->RootNodeID()) + le32(0) + le32(1) + le32(0));
    {
        auto loaded = root->CreateTyped<TGBTreeIndex>("TGBTreeIndex", "B");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->RootNodeID(), tree->RootNodeID());
        EXPECT_EQ(loaded->TreeDepth(), 0);
        EXPECT_EQ(loaded->PageCount(), 1);
        EXPECT_EQ(loaded->TotalItems(), 0);
        EXPECT_EQ(loaded->WriteHeader(), header);
    }
    // Ascending keys up to 683 leave one split behind: 341 keys on the left, key 342 moved up into
    // the root and 341 keys from 343 on the right, 683 in all.
    for (uint32_t k = 1; k <= 683; ++k)
        tree->Add(k, k * 10);
    const auto rootView = tree->ReadPage(tree->RootNodeID());
    ASSERT_EQ(rootView.Items.size(), 1u);
    EXPECT_EQ(rootView.Items[0].KeyID, 342u);
    const auto left = tree->ReadPage(rootView.LeftID);
    // LeftID leads to the keys below the first item, and the RightID of an item to the keys above
    // it.
    const auto right = tree->ReadPage(rootView.Items[0].RightID);
    EXPECT_EQ(left.Items.size(), 341u);
    EXPECT_EQ(left.Items.front().KeyID, 1u);
    EXPECT_EQ(right.Items.front().KeyID, 343u);
    EXPECT_EQ(right.Items.back().KeyID, 683u);
    EXPECT_EQ(tree->Find(500), 5000u);
    EXPECT_EQ(tree->Find(9999), 0u);
    EXPECT_EQ(tree->TotalItems(), 683);
    // Takes out the odd keys on both sides, while the separator 342 is even and stays in the root.
    // The loop after it checks that each even key kept its value.
    for (uint32_t k = 1; k <= 683; k += 2)
        tree->Delete(k);
    for (uint32_t k = 1; k <= 683; ++k)
        ASSERT_EQ(tree->Find(k), k % 2 ? 0u : k * 10) << k;
    tree->Clear();
    // Clearing goes back to one page, as in a new tree, but the depth reads 1 where a new tree
    // gives 0.
    EXPECT_EQ(tree->TreeDepth(), 1);
    EXPECT_EQ(tree->PageCount(), 1);
    EXPECT_EQ(tree->Find(2), 0u);
}

TEST_F(SdbStructures, RTreeSplitSearchAndDelete)
{
    auto tree = std::make_unique<TGRTreeIndex>(root.get(), "R");
    root->SaveObject(tree.get());
    const uint32_t firstRoot = tree->RootNodeID();
    // The fields are x, y, width and height, so these are small squares in a row along x. A leaf
    // takes 409 of them and the next one splits it.
    for (uint32_t k = 1; k <= 409; ++k)
        tree->Insert(TGMER{int32_t(k) * 1000, 0, 10, 10}, k);
    EXPECT_EQ(tree->TreeDepth(), 0);
    tree->Insert(TGMER{410000, 0, 10, 10}, 410);
    EXPECT_EQ(tree->TreeDepth(), 1);
    const auto view = tree->ReadNode(tree->RootNodeID());
    ASSERT_EQ(view.Tuples.size(), 2u);
    EXPECT_FALSE(view.Leaf);
    // The old root page stays in use as the first leaf, and the new root is another page.
    EXPECT_EQ(view.Tuples[0].RefID, firstRoot);
    EXPECT_EQ(tree->Count(), 410);

    std::vector<uint32_t> found;
    // The area runs from x = 5000 to 7000. Entry 7 starts exactly at 7000 and is found, so
    // rectangles that just touch the edge count as hits.
    tree->Search(TGMER{5000, 0, 2000, 10}, 0, found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<uint32_t>{5, 6, 7}));

    auto small = std::make_unique<TGRTreeIndex>(root.get(), "S");
    root->SaveObject(small.get());
    small->Insert(TGMER{0, 0, 50, 50}, 1);
    small->Insert(TGMER{0, 0, 1, 1}, 2);
    small->Insert(TGMER{0, 0, 50, 200}, 3);
    // With a minimum size of 100 the 50 by 50 entry drops out, the third passes by its height of
    // 200, and the second passes because it is a point of 1 by 1. The old hits in the vector must
    // be gone as well.
    small->Search(TGMER{0, 0, 1000, 1000}, 100, found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<uint32_t>{2, 3}));
    // Deleting needs the exact rectangle along with the key. A width of 51 in place of 50 finds
    // nothing and removes nothing.
    small->Delete(TGMER{0, 0, 51, 50}, 1);
    EXPECT_EQ(small->Count(), 3);
    small->Delete(TGMER{0, 0, 50, 50}, 1);
    EXPECT_EQ(small->Count(), 2);

    // Deleting down to an underfull leaf frees it and finds its entries again.
    for (uint32_t k = 1; k <= 300; ++k)
        tree->Delete(TGMER{int32_t(k) * 1000, 0, 10, 10}, k);
    EXPECT_EQ(tree->Count(), 110);
    tree->Search(TGMER{0, 0, 500000, 10}, 0, found);
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 110u);
    EXPECT_EQ(found.front(), 301u);
    EXPECT_EQ(found.back(), 410u);
    bool abort = false;
    int calls = 0;
    // Setting the flag ends the search, so the callback must not run again after the fifth hit
    // although 110 entries match.
    tree->Search(TGMER{0, 0, 500000, 10}, 0, [&](TGPrimaryKey, bool &a) {
        a = ++calls == 5;
        abort = a;
    });
    EXPECT_EQ(calls, 5);
}

TEST_F(SdbStructures, RTreeHeaderMagic)
{
    TGRTreeIndex tree(root.get(), "M");
    std::string header = tree.WriteHeader();
    EXPECT_EQ(uint8_t(header[0]), 0x01);
    EXPECT_EQ(uint8_t(header[3]), 0x52);
    // The magic is stored little-endian with its lowest byte first. The header with a lowest byte
    // of 0 is also accepted, but reading it leaves the index rectangle empty.
    header[0] = 0;
    tree.ReadHeader(header);
    EXPECT_TRUE(MER_IsEmpty(tree.IndexMER()));
    // The magic now reads 0x5253FFFF, which is refused.
    header[0] = char(0xFF);
    header[1] = char(0xFF);
    header[2] = 0x53;
    EXPECT_EQ(errorOf([&] { tree.ReadHeader(header); }), "RTree Magic Failed");
    // This tree was never saved through the root, so its modified mark is cleared before it goes
    // out of scope.
    tree.SetModified(false);
}

// Random rectangles, some across the date line: searches equal a scan.
TEST_F(SdbStructures, RTreeMatchesBruteForce)
{
    auto tree = std::make_unique<TGRTreeIndex>(root.get(), "Q");
    root->SaveObject(tree.get());
    // The standard fixes the output of this generator, so a seed gives the same rectangles on
    // every platform and a failure can be repeated.
    std::mt19937 rng(42);
    std::vector<TGMER> mers;
    for (uint32_t k = 1; k <= 3000; ++k) {
        const int32_t x = int32_t(rng() % 1900000000u) - 950000000;
        const int32_t y = int32_t(rng() % 900000000u) - 450000000;
        const int32_t w = rng() % 4 == 0 ? 1 : int32_t(rng() % 50000000u) + 1;
        // A width of 1 forces a height of 1, so about a quarter of the entries are points, which
        // the size test treats in a special way.
        const int32_t h = w == 1 ? 1 : int32_t(rng() % 50000000u) + 1;
        mers.push_back(TGMER{x, y, w, h});
        tree->Insert(mers.back(), k);
    }
    // Removes keys 1, 4, 7 and so on, a thousand in all. The scan below leaves out the same keys
    // by testing (k - 1) % 3.
    for (uint32_t k = 1; k <= 3000; k += 3)
        tree->Delete(mers[k - 1], k);
    size_t sizedHits = 0; // hits of the searches with a minimum size
    for (int q = 0; q < 200; ++q) {
        const TGMER area{int32_t(rng() % 1900000000u) - 950000000,
                         int32_t(rng() % 900000000u) - 450000000, int32_t(rng() % 200000000u) + 1,
                         int32_t(rng() % 200000000u) + 1};
        // Every fourth search, 50 of the 200, uses a minimum size.
        const int32_t minSize = q % 4 == 0 ? 20000000 : 0;
        // Entries above the minimum size must all be found. A point passes at
        // every size, but only below inner nodes that pass the size test, so
        // points may be missing from a search with a minimum size.
        std::vector<uint32_t> got, want, allowed;
        tree->Search(area, minSize, got);
        for (uint32_t k = 1; k <= 3000; ++k) {
            if ((k - 1) % 3 == 0)
                continue;
            const TGMER &m = mers[k - 1];
            if (!MER_Intersect(m, area))
                continue;
            const bool sized = minSize == 0 || m.iWidthX > minSize || m.iHeightY > minSize;
            if (sized)
                want.push_back(k);
            if (sized || (m.iWidthX == 1 && m.iHeightY == 1))
                allowed.push_back(k);
        }
        std::sort(got.begin(), got.end());
        if (minSize == 0) {
            ASSERT_EQ(got, want) << q;
            continue;
        }
        // The intersection equals want exactly when got contains all of want. Both inputs must be
        // sorted: got was sorted above, and want was built in rising key order.
        std::vector<uint32_t> wantFound;
        std::set_intersection(got.begin(), got.end(), want.begin(), want.end(),
                              std::back_inserter(wantFound));
        ASSERT_EQ(wantFound, want) << q;
        for (uint32_t k : got)
            ASSERT_TRUE(std::binary_search(allowed.begin(), allowed.end(), k)) << q;
        sizedHits += want.size();
    }
    // Without sized hits the checks above would pass while comparing empty lists.
    EXPECT_GT(sizedHits, 0u);
}

TEST_F(SdbStructures, BTreeRandomInsertDeleteMatchesASet)
{
    auto tree = std::make_unique<TGBTreeIndex>(root.get(), "BR");
    root->SaveObject(tree.get());
    std::mt19937 rng(9);
    std::map<uint32_t, uint32_t> model;
    for (int i = 0; i < 6000; ++i) {
        const uint32_t k = rng() % 20000 + 1;
        if (rng() % 3 == 0 && !model.empty()) {
            // Picks the first stored key not below k and wraps round to the smallest, so each
            // delete meets a key that exists.
            auto it = model.lower_bound(k);
            if (it == model.end())
                it = model.begin();
            tree->Delete(it->first);
            model.erase(it);
        } else {
            // k may already be stored. emplace then leaves the model as it is, and the tree must
            // not count the key twice either, or the totals below would differ.
            tree->Add(k, k + 7);
            model.emplace(k, k + 7);
        }
    }
    ASSERT_EQ(tree->TotalItems(), int32_t(model.size()));
    // Covers the whole key range, so keys that were deleted or never added are checked to give 0
    // too.
    for (uint32_t k = 1; k <= 20000; ++k) {
        const auto it = model.find(k);
        ASSERT_EQ(tree->Find(k), it == model.end() ? 0u : it->second) << k;
    }
    // Empties the tree in rising key order. The model itself is left whole, so its first key can
    // still be looked up at the end.
    for (const auto &[k, v] : model)
        tree->Delete(k);
    EXPECT_EQ(tree->TotalItems(), 0);
    EXPECT_EQ(tree->Find(model.begin()->first), 0u);
}
