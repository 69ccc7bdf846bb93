// The judge of the shown clock, fed made-up displays: every minute on time passes; a minute
// missed, shown late or shown wrong (a drifting or stuck clock timer) is caught, across noon,
// 1 p.m. and midnight (TIME_CHANGE carries the 24-hour hour: 0, 12, 13).
#include "ClockWatch.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr std::uint64_t minuteMs = 60000;
constexpr std::uint32_t refreshMs = 3000;

std::uint64_t at(int hour, int minute, int second = 0)
{
    return ((static_cast<std::uint64_t>(hour) * 60 + static_cast<std::uint64_t>(minute)) * 60 +
            static_cast<std::uint64_t>(second)) * 1000;
}

// Unit time 0 is `startLocal`; each minute that begins is shown `lag(i)` ms later.
template <class Lag>
ClockWatch watchShowing(std::uint64_t startLocal, int minutes, Lag lag)
{
    ClockWatch watch(0, startLocal, refreshMs);
    std::uint64_t start = minuteMs - startLocal % minuteMs;
    for (int i = 0; i < minutes; ++i, start += minuteMs) {
        const std::uint64_t local = (startLocal + start) % at(24, 0);
        watch.shown(start + lag(i), static_cast<int>(local / at(1, 0)), static_cast<int>(local / minuteMs % 60));
    }
    return watch;
}

TEST(ClockWatchTest, EveryMinuteWithinTheRefreshPasses)
{
    // Across noon, 1 p.m. and midnight.
    for (std::uint64_t startLocal : {at(10, 0, 30), at(11, 58, 59), at(12, 59, 1), at(23, 58, 0)}) {
        const ClockWatch watch = watchShowing(startLocal, 5, [](int i) { return 500 + 600 * i; });
        const std::uint64_t firstMinute = minuteMs - startLocal % minuteMs;
        const std::uint64_t end = firstMinute + 4 * minuteMs + refreshMs + 200;
        EXPECT_TRUE(watch.problems(end).empty()) << startLocal << ": " << ::testing::PrintToString(watch.problems(end));
        EXPECT_EQ(watch.minutesElapsed(end), 5u);
        EXPECT_EQ(watch.minutesShown(end), 5u);
        EXPECT_EQ(watch.largestLagMs(end), 500u + 600 * 4);
    }
}

TEST(ClockWatchTest, MissedLateOrWrongMinutesAreCaught)
{
    const std::uint64_t startLocal = at(10, 0, 30);
    const std::uint64_t end = 6 * minuteMs;
    struct Case {
        const char* what;
        ClockWatch watch;
        const char* problem;
    };
    // A timer that drifts: each minute 800 ms later than the one before.
    ClockWatch drifting = watchShowing(startLocal, 6, [](int i) { return 200 + 800 * i; });
    ClockWatch stopped = watchShowing(startLocal, 3, [](int) { return 100; });
    ClockWatch wrong(0, startLocal, refreshMs);
    wrong.shown(30500, 10, 1);
    wrong.shown(90500, 10, 3);  // 10:02 came, 10:03 was shown
    // At 13:00 the hour must be 13, not the dial's 1.
    ClockWatch dial = watchShowing(at(12, 59, 30), 2, [](int) { return 100; });
    ClockWatch dialWrong(0, at(12, 59, 30), refreshMs);
    dialWrong.shown(30100, 1, 0);
    const Case cases[] = {
        {"drifting", drifting, "ms late"},
        {"stopped", stopped, "10:04 was never shown"},
        {"wrong", wrong, "showed 10:03 at 10:02"},
        {"12-hour", dialWrong, "13:00 was never shown"},
    };
    EXPECT_TRUE(dial.problems(2 * minuteMs).empty()) << ::testing::PrintToString(dial.problems(2 * minuteMs));
    for (const Case& c : cases) {
        const std::vector<std::string> problems = c.watch.problems(end);
        bool found = false;
        for (const std::string& p : problems) {
            found = found || p.find(c.problem) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.what << ": " << ::testing::PrintToString(problems);
    }
}

TEST(ClockWatchTest, TakesOnlyHomedecksSendToWardkeepFromTheTrace)
{
    ClockWatch watch(0, at(10, 0, 30), refreshMs);
    watch.traceLine("   31500 send Homedeck.exe -> \"WAVE_SOUND\" TIME_CHANGE 10 1 = 0");
    watch.traceLine("   31500 send Standin.exe -> \"HX_Wardkeep\" TIME_CHANGE 10 1 = 0");
    EXPECT_EQ(watch.changesSeen(), 0u);
    watch.traceLine("   31500 send Homedeck.exe -> \"HX_Wardkeep\" TIME_CHANGE 10 1 = 0");
    watch.traceLine("   31600 send Homedeck.exe -> \"HX_Wardkeep\" TIME_CHANGE 10 1 = 0");  // a redraw
    EXPECT_EQ(watch.changesSeen(), 1u);
    EXPECT_EQ(watch.minutesShown(minuteMs), 1u);
    EXPECT_EQ(watch.lastLagMs(minuteMs), 1500u);
    EXPECT_TRUE(watch.problems(minuteMs).empty());
}

}  // namespace
