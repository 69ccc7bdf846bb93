/*
 * Checks how a 24-hour time becomes the four digits and the PM flag of the clock, and when the
 * clock has to be drawn again. At builds times on one fixed date, so the cases differ in hour,
 * minute and second alone.
 */
#include "core/CClockFace.h"

#include <gtest/gtest.h>

namespace {

SYSTEMTIME At(WORD hour, WORD minute, WORD second = 0)
{
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 1;
    time.wDay = 1;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

struct FaceCase {
    WORD hour;
    WORD minute;
    // Tens and units of the hour, then tens and units of the minute.
    std::array<int, 4> digits;
    int pm;
};

class ClockFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ClockFaceTest, TwelveHourDigits)
{
    const ClockFace face = CClockFace::FromTime(At(GetParam().hour, GetParam().minute));
    EXPECT_EQ(face.nDigits, GetParam().digits);
    EXPECT_EQ(face.bPM, GetParam().pm);
}

// Hours 0 and 12 both show 12 and differ in the flag. Hour 13 shows 01, with the leading zero kept
// as a digit.
INSTANTIATE_TEST_SUITE_P(Times, ClockFaceTest,
                         ::testing::Values(FaceCase{0, 5, {1, 2, 0, 5}, 0},    // 12:05 AM
                                           FaceCase{12, 0, {1, 2, 0, 0}, 1},   // 12:00 PM
                                           FaceCase{13, 7, {0, 1, 0, 7}, 1},   // 01:07 PM
                                           FaceCase{11, 59, {1, 1, 5, 9}, 0},
                                           FaceCase{23, 59, {1, 1, 5, 9}, 1},
                                           FaceCase{1, 0, {0, 1, 0, 0}, 0},
                                           FaceCase{10, 30, {1, 0, 3, 0}, 0}));

TEST(ClockFace, RedrawsOnlyWhenHourOrMinuteChangedUnlessForced)
{
    // The seconds differ (59 and 1) but are not shown, so no redraw is due.
    EXPECT_FALSE(CClockFace::NeedsUpdate(At(10, 30, 59), At(10, 30, 1), 0));
    EXPECT_TRUE(CClockFace::NeedsUpdate(At(10, 31), At(10, 30), 0));
    EXPECT_TRUE(CClockFace::NeedsUpdate(At(11, 30), At(10, 30), 0));
    EXPECT_TRUE(CClockFace::NeedsUpdate(At(10, 30), At(10, 30), 1));
    // Only the value 1 forces a redraw.
    EXPECT_FALSE(CClockFace::NeedsUpdate(At(10, 30), At(10, 30), 2));
}

}  // namespace
