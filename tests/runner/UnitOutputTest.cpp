// The trace and debug log a unit writes: marks, the lines held, and watchers.
#include "runner/UnitOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace sim {
namespace {

using Lines = std::vector<std::string>;

TEST(UnitOutputTest, LinesSinceAMarkKeepTheirOrderPerKind)
{
    UnitOutput output;
    output.addTrace("t1");
    output.addLog("l1");
    // A mark is the number of lines of its kind added so far, 1 for each here, so a trace line
    // never moves the log's mark.
    const std::size_t traceMark = output.traceMark();
    const std::size_t logMark = output.logMark();
    output.addTrace("t2");
    output.addTrace("t3");
    output.addLog("l2");
    EXPECT_EQ(output.traceSince(traceMark), (Lines{"t2", "t3"}));
    EXPECT_EQ(output.logSince(logMark), (Lines{"l2"}));
    EXPECT_EQ(output.traceSince(0), (Lines{"t1", "t2", "t3"}));
    EXPECT_EQ(output.traceSince(99), Lines{});
}

TEST(UnitOutputTest, ALimitDropsTheOldestLinesAndMarksStayValid)
{
    // Five lines with room for three: t1 and t2 are dropped, yet the mark is 5, since it counts
    // lines added and not lines held. A mark of 3 thus still means "after t3" and gives t4 and t5,
    // while 0 starts at the oldest line left.
    UnitOutput output(3);
    for (int i = 1; i <= 5; ++i) {
        output.addTrace("t" + std::to_string(i));
    }
    EXPECT_EQ(output.traceMark(), 5u);
    EXPECT_EQ(output.traceSince(0), (Lines{"t3", "t4", "t5"}));
    EXPECT_EQ(output.traceSince(3), (Lines{"t4", "t5"}));
    const std::size_t mark = output.traceMark();
    output.addTrace("t6");
    EXPECT_EQ(output.traceSince(mark), (Lines{"t6"}));
}

TEST(UnitOutputTest, WatchersSeeEveryLineUntilTheyAreRemoved)
{
    UnitOutput output;
    Lines traced;
    Lines logged;
    output.addTrace("before");
    output.watch([&](const std::string& l) { traced.push_back(l); }, [&](const std::string& l) { logged.push_back(l); });
    output.addTrace("t");
    output.addLog("l");
    // Empty functions take the place of both watchers, which is how they are removed.
    output.watch({}, {});
    output.addTrace("after");
    EXPECT_EQ(traced, (Lines{"t"}));
    EXPECT_EQ(logged, (Lines{"l"}));
}

TEST(UnitOutputTest, AWatcherRemovedFromAnotherThreadIsNeverCalledAfterwards)
{
    UnitOutput output;
    std::atomic<bool> removed{false};
    std::atomic<int> lateCalls{0};
    output.watch(
        [&](const std::string&) {
            if (removed.load()) {
                ++lateCalls;
            }
        },
        {});
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            output.addTrace("line");
        }
    });
    // The writer may be inside the watcher at this moment, so watch must not return before that
    // call is over. The flag is set only after it returns, and a call that sees it set has
    // therefore come too late.
    output.watch({}, {});
    removed = true;
    writer.join();
    EXPECT_EQ(lateCalls.load(), 0);
}

}  // namespace
}  // namespace sim
