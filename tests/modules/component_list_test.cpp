/*
 * Tests the component list, which keeps two arrays: the main one, filled by the adding methods and
 * ordered by Sort, and the filtered one, which Filter rebuilds from it. InStringliste and
 * GetFilteredItems read the filtered array, so added, sorted or cleared items show up there only
 * after the next Filter. Items are identified by the BibNr of their descriptor, and an index out
 * of range throws ETavroException.
 */
#include "modules/component_list.h"

#include "core/vocabulary/base_object.h"
#include "core/vocabulary/work_catalogue.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Descriptors of the test, living as long as the program.
const TBibDesc *desc(int32_t nr, const char *name)
{
    // The list items hold plain pointers to these descriptors. A deque keeps its elements in place
    // on push_back, whereas a growing vector would move them and leave the pointers dangling.
    static std::deque<TBibDesc> all;
    TBibDesc d;
    d.BibNr = nr;
    d.Kompname = QString::fromLatin1(name);
    all.push_back(d);
    return &all.back();
}

// Shows the filtered lines, so a test must call Filter before it.
QStringList lines(const TKompListeEx &l)
{
    QStringList s;
    l.InStringliste(s);
    return s;
}

} // namespace

TEST(ComponentList, ClearedItemStandsForNoDescriptor)
{
    TKompListeItem e;
    e.Mark = mark1;
    e.FileDate = QStringLiteral("2024-01-01");
    e.Fix = e.Selected = true;
    e.OnlineState = TKompItemOnline::updateAvailable;
    e.Clear();
    // Clear sets a real descriptor with number 0 and not a null pointer, so BibDesc can be read
    // without a check.
    ASSERT_NE(e.BibDesc, nullptr);
    EXPECT_EQ(e.BibDesc->BibNr, 0);
    EXPECT_EQ(e.Mark, markNil);
    EXPECT_EQ(e.Speicherort, icUndef);
    EXPECT_TRUE(e.FileDate.isEmpty());
    EXPECT_FALSE(e.Fix);
    EXPECT_FALSE(e.Selected);
    EXPECT_EQ(e.OnlineState, TKompItemOnline::Default);
    static_assert(sizeof(TKompItemMark) == 1 && sizeof(TTextKomponenteDateiZustand) == 1
                  && sizeof(TKompItemOnline) == 1);
}

TEST(ComponentList, EmptyListAndHeaders)
{
    TKompListeEx l;
    l.Sort();
    l.Filter(true);
    EXPECT_EQ(l.FilteredCount(), 0);
    EXPECT_TRUE(lines(l).isEmpty());

    l.AddSpecial();
    l.Sort();
    l.Filter(false);
    EXPECT_EQ(lines(l), (QStringList{"_TText", "_TLang", "_TProg", "_TProd"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.GetFilteredItems(i).Speicherort, icTrenn);
        EXPECT_EQ(l.GetFilteredItems(i).Mark, markNil);
    }
    // The header lines are no text components, so they vanish as well and nothing is left.
    l.Filter(true);
    EXPECT_EQ(l.FilteredCount(), 0);
}

TEST(ComponentList, AddWennNichtDrinKeepsTheFirst)
{
    TKompListeEx l;
    const TBibDesc *a = desc(57, "Bibel57");
    l.AddWennNichtDrin(a, mark1, icHd, QStringLiteral("2020-02-02"), true);
    l.AddWennNichtDrin(a, mark0, icCD, QStringLiteral("1999-01-01"), false);
    // A different descriptor with the same number is also refused: the number decides, not the
    // pointer or the name.
    l.AddWennNichtDrin(desc(57, "Anders"));
    ASSERT_EQ(l.Count(), 1);
    const TKompListeItem e = l.GetItems(0);
    EXPECT_EQ(e.BibDesc, a);
    EXPECT_EQ(e.Mark, mark1);
    EXPECT_EQ(e.Speicherort, icHd);
    EXPECT_EQ(e.FileDate, QStringLiteral("2020-02-02"));
    EXPECT_TRUE(e.Fix);
    // Add does not look.
    l.Add(e);
    // Add appends a duplicate, after which SucheBibNr returns the first match, index 0.
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.SucheBibNr(57), 0);
    EXPECT_EQ(l.SucheBibNr(58), -1);
    EXPECT_TRUE(l.IstDrin(57));
}

TEST(ComponentList, SortPlacesGroupsUnderTheirHeaders)
{
    struct Fall {
        int32_t nr;
        const char *vorher; // the line just before it
        const char *nachher; // the line just after it
    };
    // The limits belong to the upper group: 19999 still stands under "_TText" while 20000 is
    // already under "_TLang", and 40000 comes under "_TProd".
    const Fall faelle[] = {
        {25000, "_TLang", "_TProg"},
        {20000, "_TLang", "_TProg"},
        {19999, "_TText", "_TLang"},
        {35000, "_TProg", "_TProd"},
        {40000, "_TProd", nullptr},
        {5, "_TText", "_TLang"},
    };
    for (const Fall &f : faelle) {
        TKompListeEx l;
        l.AddWennNichtDrin(desc(f.nr, "K"));
        l.AddSpecial();
        l.Sort();
        l.Filter(false);
        QStringList s = lines(l);
        const qsizetype i = s.indexOf(QStringLiteral("K"));
        // Stops at 0 or -1, since the next line reads the entry before it.
        ASSERT_GE(i, 1) << f.nr;
        EXPECT_EQ(s[i - 1], QString::fromLatin1(f.vorher)) << f.nr;
        if (f.nachher)
            EXPECT_EQ(s.value(i + 1), QString::fromLatin1(f.nachher)) << f.nr;
        else
            EXPECT_EQ(i, s.size() - 1) << f.nr;
    }
}

TEST(ComponentList, SortOrdersByNumberWithinAGroupAndKeepsTies)
{
    TKompListeEx l;
    const TBibDesc *b9 = desc(9, "B9");
    const TBibDesc *b3 = desc(3, "B3");
    const TBibDesc *l1 = desc(20001, "XLgA");
    // A negative number sorts before the first header.
    const TBibDesc *neg = desc(-4, "Neg");
    for (const TBibDesc *d : {l1, b9, b3, neg})
        l.AddWennNichtDrin(d);
    TKompListeItem zwilling;
    zwilling.Clear();
    zwilling.BibDesc = b3;
    zwilling.FileDate = QStringLiteral("second");
    // AddWennNichtDrin would refuse a second item with number 3, so the twin has to go in through
    // Add.
    l.Add(zwilling);
    l.AddSpecial();
    l.Sort();
    l.Filter(false);
    EXPECT_EQ(lines(l), (QStringList{"Neg", "_TText", "B3", "B3", "B9", "_TLang", "XLgA",
                                     "_TProg", "_TProd"}));
    // Index 2 is the item added first and has no date, index 3 the later twin. Sort must therefore
    // be stable.
    EXPECT_TRUE(l.GetFilteredItems(2).FileDate.isEmpty());
    EXPECT_EQ(l.GetFilteredItems(3).FileDate, QStringLiteral("second"));
}

// Program, language, Y and underscore components are dropped, but "Xa" stays, so an initial X
// alone does not exclude a name. The numeric order made by Sort survives filtering.
TEST(ComponentList, FilterKeepsOnlyTextComponents)
{
    TKompListeEx l;
    for (const TBibDesc *d : {desc(30001, "XPgTool"), desc(12, "Text12"), desc(20002, "XLgOvEng"),
                              desc(40001, "YModul"), desc(40002, "_Modul"), desc(4, "Text4"),
                              desc(13, "Xa")})
        l.AddWennNichtDrin(d);
    l.AddSpecial();
    l.Sort();
    l.Filter(true);
    EXPECT_EQ(lines(l), (QStringList{"Text4", "Text12", "Xa"}));
    // Filtering again without the restriction brings every item back, because the main array was
    // never reduced.
    l.Filter(false);
    EXPECT_EQ(l.FilteredCount(), l.Count());
}

TEST(ComponentList, IndexErrors)
{
    TKompListeEx l;
    for (int i = 0; i < 5; ++i)
        l.AddWennNichtDrin(desc(100 + i, "T"));
    l.Filter(false);
    try {
        l.GetFilteredItems(5);
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const ETavroException &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("TKompListeEx.FCount ")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("5")));
    }
    // With five items, 5 is the first index past the end and -1 the one before the start.
    for (int bad : {5, -1}) {
        EXPECT_THROW(l.GetItems(bad), ETavroException) << bad;
        EXPECT_THROW(l.SetItems(bad, TKompListeItem()), ETavroException) << bad;
        EXPECT_THROW(l.Get_Selected(bad), ETavroException) << bad;
        EXPECT_THROW(l.GetFilteredItems(bad), ETavroException) << bad;
    }
    try {
        l.GetItems(7);
        FAIL();
    } catch (const ETavroException &e) {
        // Here the message is the bare name, while GetFilteredItems adds the index after it.
        EXPECT_EQ(e.Message(), QStringLiteral("TKompListeEx.FCount"));
    }
}

TEST(ComponentList, SetFilteredItemsWritesThroughByBibleNumber)
{
    TKompListeEx l;
    l.AddWennNichtDrin(desc(1, "A"));
    l.AddWennNichtDrin(desc(2, "B"));
    l.Filter(false);
    TKompListeItem e = l.GetFilteredItems(1);
    e.Mark = mark0;
    // Changes the filtered line and also the item with the same BibNr in the main array.
    l.SetFilteredItems(1, e);
    EXPECT_EQ(l.GetItems(1).Mark, mark0);
    EXPECT_EQ(l.GetFilteredItems(1).Mark, mark0);

    // A line whose number is missing from the main array changes nothing.
    TKompListeItem fremd = e;
    fremd.BibDesc = desc(77, "C");
    fremd.Mark = mark1;
    try {
        // Number 77 is looked up in the main array before anything is stored, so after the
        // exception both arrays still hold "A".
        l.SetFilteredItems(0, fremd);
        FAIL();
    } catch (const ETavroException &x) {
        EXPECT_EQ(x.Message(), QStringLiteral("TKompListeEx.FCount"));
    }
    EXPECT_EQ(l.GetItems(0).BibDesc->Kompname, QStringLiteral("A"));
    EXPECT_EQ(l.GetItems(0).Mark, markNil);
    EXPECT_EQ(l.GetFilteredItems(0).BibDesc->Kompname, QStringLiteral("A"));
}

TEST(ComponentList, ClearKeepsTheFilteredLinesUntilTheNextFilter)
{
    TKompListeEx l;
    l.AddWennNichtDrin(desc(1, "A"));
    l.Filter(false);
    // Empties the main array only; a display that reads the filtered lines keeps its content until
    // Filter runs.
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(lines(l), QStringList{"A"});
    l.Filter(false);
    EXPECT_TRUE(lines(l).isEmpty());
}

TEST(ComponentList, SelectedAndDescriptorLookup)
{
    TKompListeEx l;
    TKompListeItem e;
    e.Clear();
    // A null descriptor is accepted by Add. Reading it back gives the catalogue's descriptor for
    // number 0, and its line in the text is empty.
    e.BibDesc = nullptr;
    l.Add(e);
    l.AddWennNichtDrin(desc(3, "C"));
    l.Filter(false);
    EXPECT_EQ(lines(l), (QStringList{QString(), "C"}));
    EXPECT_EQ(l.GetBibDesc(0), GlobalDescHandler->HoleBibDescAnhandBibNr(0));
    EXPECT_EQ(l.GetItems(0).BibDesc, GlobalDescHandler->HoleBibDescAnhandBibNr(0));
    EXPECT_FALSE(l.Get_Selected(1));
    l.Set_Selected(1, true);
    EXPECT_TRUE(l.Get_Selected(1));
    // The selection is stored in the main array's item too, not just in the view.
    EXPECT_TRUE(l.GetItems(1).Selected);
}
