// The car side's command table: lookup, payload sizes and value reading.
#include "wardkeep/device/CarCommandTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

namespace {

// A repeated code fails twice over: insert reports it as already present, and the set ends up
// smaller than the table. Comparing addresses also requires the lookup to return the table's own
// row, not a copy or another row with the same code.
TEST(CarCommandTable, EveryCodeOnceAndNoOthers)
{
    std::set<unsigned> codes;
    for (const CarCommand& row : CarCommandTable()) {
        EXPECT_TRUE(codes.insert(row.code).second) << "code " << row.code << " twice";
        EXPECT_EQ(FindCarCommand(row.code), &row);
    }
    // Adding or removing a command means changing this count too.
    EXPECT_EQ(codes.size(), 76u);
    // Gaps of the car vocabulary and codes around it know nothing.
    for (unsigned unknown : {0u, 2024u, 2041u, 3024u, 3042u, 4024u, 4033u, 5024u, 5033u, 6024u, 6032u, 7024u,
                             7035u, 7036u, 7047u}) {
        EXPECT_EQ(FindCarCommand(unknown), nullptr) << unknown;
    }
    // The parameter has to be wider than 32 bits; cut to 32 bits, this value would become 2026.
    EXPECT_EQ(FindCarCommand(0x100000000ull + 2026u), nullptr);  // no alias beyond 32 bits
}

// Sizes are in bytes: a destination needs eight, a single value four, and actions without an
// argument none.
TEST(CarCommandTable, PayloadEachActionReads)
{
    EXPECT_EQ(CarPayloadNeeded(CarAction::Destination), 8u);
    for (CarAction action : {CarAction::AppVolume, CarAction::PlaySearch, CarAction::MainVolume,
                             CarAction::UserBrightness}) {
        EXPECT_EQ(CarPayloadNeeded(action), 4u);
    }
    for (CarAction action : {CarAction::Steps, CarAction::LcdToggle, CarAction::ForwardRecord}) {
        EXPECT_EQ(CarPayloadNeeded(action), 0u);
    }
    // Ties codes to sizes: 2025 leads to the eight-byte action, 7029 to a four-byte one.
    EXPECT_EQ(FindCarCommand(2025)->action, CarAction::Destination);
    EXPECT_EQ(FindCarCommand(7029)->action, CarAction::MainVolume);
}

TEST(CarCommandTable, ValueIsLittleEndianSigned)
{
    // The fifth byte lies beyond the value and must not affect it.
    const std::uint8_t three[] = {3, 0, 0, 0, 0xEE};
    const std::uint8_t minusThree[] = {0xFD, 0xFF, 0xFF, 0xFF};
    const std::uint8_t mixed[] = {0x78, 0x56, 0x34, 0x12};
    const std::uint8_t lowest[] = {0, 0, 0, 0x80};
    EXPECT_EQ(ReadCarValue(three), 3);
    EXPECT_EQ(ReadCarValue(minusThree), -3);
    EXPECT_EQ(ReadCarValue(mixed), 0x12345678);
    EXPECT_EQ(ReadCarValue(lowest), INT_MIN);
}

// The sum is limited to 0..10: 2 - 3 gives 0 and 8 + 15 gives 10. Since 10 + INT_MAX does not fit
// in a 32-bit int, the limit cannot simply follow an int addition.
TEST(CarCommandTable, LevelArithmeticIsLimitedAndNeverOverflows)
{
    EXPECT_EQ(AddLimitedLevel(2, -3), 0u);
    EXPECT_EQ(AddLimitedLevel(2, 3), 5u);
    EXPECT_EQ(AddLimitedLevel(8, 15), 10u);
    EXPECT_EQ(AddLimitedLevel(0, INT_MIN), 0u);
    EXPECT_EQ(AddLimitedLevel(10, INT_MAX), 10u);
    EXPECT_EQ(AddLimitedLevel(65535, INT_MIN), 0u);
}

}  // namespace
