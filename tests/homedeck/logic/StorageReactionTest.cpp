#include "core/CStorageReaction.h"

#include <gtest/gtest.h>

namespace {

struct StorageCase {
    UINT current;
    UINT before;
    bool bootCheck;
    bool cardRemoval;
    bool usbPopup;
    bool closeTripAndManual;
};

// (current, before) -> reaction; bit 0 the SD card, bit 2 a USB device.
const StorageCase kCases[] = {
    {0, 1, true, true, false, false},    // card out
    {0, 4, false, false, true, true},    // USB out
    {0, 0, false, false, false, true},
    {0, 5, false, false, false, true},   // both out at once
    {0, 2, false, false, false, true},
    {1, 0, false, false, false, false},  // card in
    {1, 4, false, false, true, false},   // card in, USB out
    {1, 5, false, false, true, false},   // USB out, card stays
    {2, 3, false, false, false, false},
    {3, 4, false, false, true, false},
    {3, 3, false, false, false, false},
    {4, 5, true, true, false, true},     // card out, USB stays
    {4, 6, true, true, false, true},
    {4, 0, false, false, false, true},   // USB in, no card
    {4, 1, false, false, false, true},
    {4, 4, false, false, false, true},
    {5, 1, false, false, false, false},  // USB in beside the card
    {5, 4, false, false, false, false},
    {6, 0, false, false, false, false},
};

class StorageReactionTest : public ::testing::TestWithParam<StorageCase> {};

TEST_P(StorageReactionTest, PairGivesItsReaction)
{
    const StorageCase& c = GetParam();
    const StorageReaction reaction = CStorageReaction::Decide(c.current, c.before);
    EXPECT_EQ(reaction.bRestartBootCheck, c.bootCheck);
    EXPECT_EQ(reaction.bCardRemoval, c.cardRemoval);
    EXPECT_EQ(reaction.bUsbRemovedPopup, c.usbPopup);
    EXPECT_EQ(reaction.bCloseTripAndManual, c.closeTripAndManual);
}

INSTANTIATE_TEST_SUITE_P(Masks, StorageReactionTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return "current" + std::to_string(info.param.current) + "_before" + std::to_string(info.param.before);
});

}  // namespace
