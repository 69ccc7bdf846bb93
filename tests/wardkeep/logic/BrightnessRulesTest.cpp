// Brightness by mode and by the clock across the hour boundaries.
#include "support/RecordBytes.h"
#include "wardkeep/device/BrightnessRules.h"
#include "wardkeep/device/CBrightnessClock.h"

#include <gtest/gtest.h>

namespace {

struct HourCase {
    int am, pm, hour;
    bool bDay;
};

TEST(BrightnessByClock, DayBetweenMorningHourAndAfternoonHourPlusTwelve)
{
    const HourCase cases[] = {
        // Defaults: day 08:00..18:59, night 19:00..07:59.
        {8, 7, 0, false}, {8, 7, 7, false}, {8, 7, 8, true}, {8, 7, 12, true},
        {8, 7, 18, true}, {8, 7, 19, false}, {8, 7, 23, false},
        // A = 0, P = 12: day all day.
        {0, 12, 0, true}, {0, 12, 11, true}, {0, 12, 12, true}, {0, 12, 23, true},
        // A = 12: day only at hour 0 and from 12:00 to P + 11:59.
        {12, 7, 0, true}, {12, 7, 1, false}, {12, 7, 11, false}, {12, 7, 12, true},
        {12, 7, 18, true}, {12, 7, 19, false},
        // A = 12, P = 0: only hour 0 (12 <= h < 12 is empty).
        {12, 0, 0, true}, {12, 0, 12, false},
        // P = 0: night from noon.
        {6, 0, 11, true}, {6, 0, 12, false},
    };
    for (const HourCase& c : cases) {
        EXPECT_EQ(IsDayHour(c.hour, c.am, c.pm), c.bDay) << "A " << c.am << " P " << c.pm << " hour " << c.hour;
    }
}

TEST(BrightnessByMode, LevelPerMode)
{
    CSharedInfo info = DefaultRecord();
    info.usUserBrightness = 6;
    info.usDayBrightnessLevel = 9;
    info.usNightBrightnessLevel = 2;

    info.usBrightnessMode = 1;
    EXPECT_EQ(BrightnessForHour(info, 7), 2);
    EXPECT_EQ(BrightnessForHour(info, 8), 9);
    EXPECT_EQ(BrightnessForHour(info, 18), 9);
    EXPECT_EQ(BrightnessForHour(info, 19), 2);

    info.usBrightnessMode = 2;
    EXPECT_EQ(BrightnessForHour(info, 3), 6);
    EXPECT_EQ(BrightnessForHour(info, 20), 6);

    info.usBrightnessMode = 0;
    EXPECT_FALSE(BrightnessForHour(info, 12).has_value());
    info.usBrightnessMode = 3;
    EXPECT_FALSE(BrightnessForHour(info, 12).has_value());
}

SYSTEMTIME At(int hour, int minute, int second = 0)
{
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 5;
    t.wDay = 1;
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
}

TEST(BrightnessClock, ActsOncePerMinuteUnlessForced)
{
    CBrightnessClock clock;
    EXPECT_EQ(clock.Hour(), 0);
    EXPECT_TRUE(clock.TakeReading(At(7, 59, 1), true));  // window creation: forced
    EXPECT_FALSE(clock.TakeReading(At(7, 59, 2), false));
    EXPECT_FALSE(clock.TakeReading(At(7, 59, 59), false));
    EXPECT_TRUE(clock.TakeReading(At(8, 0, 0), false));  // across the hour
    EXPECT_EQ(clock.Hour(), 8);
    EXPECT_FALSE(clock.TakeReading(At(8, 0, 1), false));
    EXPECT_TRUE(clock.TakeReading(At(8, 0, 2), true));
    // Same hour and minute on another day still counts as unchanged.
    SYSTEMTIME nextDay = At(8, 0, 3);
    nextDay.wDay = 2;
    EXPECT_FALSE(clock.TakeReading(nextDay, false));
}

TEST(BrightnessClock, FirstUnforcedReadingAtMidnightMatchesTheZeroPreviousReading)
{
    // Before the first reading the previous one is all zero, so 00:00 counts as unchanged.
    CBrightnessClock clock;
    EXPECT_FALSE(clock.TakeReading(At(0, 0, 30), false));
    EXPECT_TRUE(clock.TakeReading(At(0, 1), false));
}

}  // namespace
