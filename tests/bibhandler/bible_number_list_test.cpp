/*
 * Exercises a list of integers that keeps duplicates and shrugs off indexes outside its range,
 * then checks that the container resolves nothing before registration and a separate empty list
 * per request after it.
 */
#include "bibhandler/handler/bible_number_list.h"

#include <gtest/gtest.h>

namespace {

TEST(BibNrListe, Operations)
{
    TBibNrListe l;
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Add(50), 0);
    l.Add(7);
    l.Add(50);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.GetItems(5), 0);
    EXPECT_EQ(l.GetItems(-1), 0);
    EXPECT_EQ(l.IndexOf(50), 0);
    EXPECT_EQ(l.IndexOf(8), -1);
    l.SetItems(1, 9);
    l.SetItems(3, 1); // outside: nothing
    EXPECT_EQ(l.GetItems(1), 9);
    // The rest moves down one place: 50, 9, 50 becomes 9, 50, which puts 50 at index 1.
    l.Delete(0);
    l.Delete(7);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.GetItems(0), 9);
    EXPECT_EQ(l.IndexOf(50), 1);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

TEST(BibNrListe, RegisteredServicesGiveNewEmptyLists)
{
    TDiContainer c;
    EXPECT_EQ(c.Resolve<IReihenfolge>(), nullptr);
    RegisterBibNrListe(c);
    EXPECT_TRUE(c.Built());
    auto a = c.Resolve<IReihenfolge>();
    auto b = c.Resolve<IReihenfolge>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    a->Add(3);
    EXPECT_EQ(b->Count(), 0);
    auto l = c.Resolve<IBibNrListe>();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Count(), 0);
}

} // namespace
