/*
 * Checks the two-way map between work numbers and slots, where the argument's type picks the
 * direction: int32_t asks for the slot, uint8_t for the number, and 0 means no entry.
 */
#include "textengine/works/work_repository.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkRepository, MapsSlotsAndBibleNumbersBothWays)
{
    auto repo = NeuesWerkRepository();
    EXPECT_EQ(repo->Get(int32_t(500)), 0);
    EXPECT_EQ(repo->Get(uint8_t(3)), 0);
    repo->Add(500, 3);
    EXPECT_EQ(repo->Get(int32_t(500)), 3);
    EXPECT_EQ(repo->Get(uint8_t(3)), 500);
}

TEST(WorkRepository, ANewNumberInASlotKeepsTheOldNumbersEntry)
{
    auto repo = NeuesWerkRepository();
    repo->Add(500, 3);
    // Slot 3 now answers 600, while 500 still leads to slot 3.
    repo->Add(600, 3);
    EXPECT_EQ(repo->Get(uint8_t(3)), 600);
    EXPECT_EQ(repo->Get(int32_t(500)), 3);
    EXPECT_EQ(repo->Get(int32_t(600)), 3);
}

TEST(WorkRepository, SlotTwoHundredFiftyFiveIsUsable)
{
    TWerkRepository repo;
    repo.Add(9999, 255);
    EXPECT_EQ(repo.Get(uint8_t(255)), 9999);
    EXPECT_EQ(repo.Get(int32_t(9999)), 255);
}

} // namespace
