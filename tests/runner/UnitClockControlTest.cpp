// "until HH:MM" of the console's clock bar: how far the local clock has to run.
#include "runner/UnitClockControl.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(UnitClockControlTest, UntilRunsToTheNextSuchTimeOfDay)
{
    const unitkernel::LocalTime tenOClock{2026, 1, 4, 1, 10, 0, 0, 0};
    const unitkernel::LocalTime lateEvening{2026, 1, 4, 1, 23, 59, 30, 250};
    const struct {
        unitkernel::LocalTime now;
        const char* until;
        std::optional<std::uint64_t> ms;
    } cases[] = {
        {tenOClock, "10:30", 30 * 60 * 1000},
        {tenOClock, "10:00", 24 * 3600 * 1000},      // now is not "until": the same time tomorrow
        {tenOClock, "09:59", (24 * 60 - 1) * 60 * 1000},
        {lateEvening, "00:00", 29750},                // over midnight
        {tenOClock, "24:00", std::nullopt},
        {tenOClock, "10:60", std::nullopt},
        {tenOClock, "7:30", std::nullopt},
        {tenOClock, "07-30", std::nullopt},
        {tenOClock, "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitClockControl::msUntil(c.now, c.until), c.ms) << c.until;
    }
}

}  // namespace
}  // namespace sim
