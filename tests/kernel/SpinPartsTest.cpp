// The parts that decide whether to look for an awaited frame before sleeping: the history of
// recent waits (both ends of a connection), the host's CPU counters and the kernel's verdict
// on them.
#include "CpuTimes.h"
#include "SpinGate.h"

#include <protocol/SpinHistory.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace unitkernel;
using namespace std::chrono_literals;

TEST(SpinHistory, LooksWhileRecentWaitsEndedWithinTheSpinTime)
{
    // Each wait: its length in µs against a spin time of 100 µs.
    struct Case {
        const char* what;
        bool quickSoFar;
        std::vector<int> waits;
        bool spins;
    };
    const Case cases[] = {
        {"a new history looks", true, {}, true},
        {"ending exactly at the spin time is quick", true, {100, 100, 100, 100}, true},
        {"two slow waits are put up with", true, {500, 500}, true},
        {"three slow waits in a row stop the looks", true, {500, 500, 101}, false},
        {"one slow wait in eight is put up with", true,
         {500, 20, 20, 20, 20, 20, 20, 20, 500, 20, 20, 20, 20, 20, 20, 20, 500}, true},
        {"one in two is not", true, {500, 20, 500, 20, 500, 20, 500}, false},
        {"a few quick waits start them again", true, {500, 500, 500, 20, 20, 20}, true},
        {"waits known to be long are not looked through", false, {}, false},
        {"after a long slow run some ten quick waits are needed", false, {20, 20, 20, 20, 20, 20, 20, 20, 20, 20},
         false},
        {"and then they are looked through", false, {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, true},
        {"a long slow run outweighs one quick wait", true,
         {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 20}, false},
    };
    for (const Case& c : cases) {
        protocol::SpinHistory history(c.quickSoFar);
        for (int us : c.waits)
            history.record(std::chrono::microseconds(us), 100us);
        EXPECT_EQ(history.worthSpinning(), c.spins) << c.what;
    }
}

namespace {

cpu_set_t cpus(std::initializer_list<int> indices)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i : indices)
        CPU_SET(i, &set);
    return set;
}

// A /proc/stat reading in the host's layout: the line of all CPUs, one per CPU, and others.
std::string statText(const std::vector<std::string>& cpuLines)
{
    std::string text = "cpu  9000 10 2000 70000 300 0 20 400 0 0\n";
    for (const std::string& line : cpuLines)
        text += line + "\n";
    return text + "intr 123 0 1 2\nctxt 4567\nbtime 1700000000\nprocs_running 3\n";
}

}  // namespace

TEST(CpuTimes, ReadsTheIdleAndTotalTicksOfTheAllowedCpus)
{
    const std::string text = statText({
        "cpu0 100 0 50 800 10 0 0 0 0 0",
        "cpu1 200 5 60 700 20 1 2 12 7 0",  // idle + iowait; steal is busy; guest is within user
        "cpu2 100 0 50",                     // cut short: left out
        "cpu3 x 0 50 800 10 0 0 0 0 0",      // not a number: left out
        "cpu5 1 2 3 4 5",                    // an old kernel's line without irq, softirq and steal
        "cpux 1 2 3 4 5 6 7 8",
    });
    const CpuTimes times = CpuTimes::parse(text, cpus({1, 2, 3, 5, 7}));
    ASSERT_EQ(times.cpus().size(), 2u);
    EXPECT_EQ(times.cpus()[0].index, 1);
    EXPECT_EQ(times.cpus()[0].idle, 720u);
    EXPECT_EQ(times.cpus()[0].total, 1000u);
    EXPECT_EQ(times.cpus()[1].index, 5);
    EXPECT_EQ(times.cpus()[1].idle, 9u);
    EXPECT_EQ(times.cpus()[1].total, 15u);
    EXPECT_TRUE(CpuTimes::parse("", cpus({0})).cpus().empty());
    EXPECT_TRUE(CpuTimes::parse("garbage\n\n\ncpu", cpus({0})).cpus().empty());
}

TEST(CpuTimes, CountsTheIdleCpusBetweenTwoReadings)
{
    const cpu_set_t all = cpus({0, 1, 2, 3});
    const CpuTimes before = CpuTimes::parse(statText({"cpu0 100 0 0 100 0 0 0 0 0 0", "cpu1 100 0 0 100 0 0 0 0 0 0",
                                                      "cpu2 100 0 0 100 0 0 0 0 0 0"}),
                                            all);
    struct Case {
        const char* what;
        std::vector<std::string> after;
        std::optional<double> idle;
    };
    const Case cases[] = {
        {"all idle", {"cpu0 100 0 0 200 0 0 0 0 0 0", "cpu1 100 0 0 200 0 0 0 0 0 0", "cpu2 100 0 0 200 0 0 0 0 0 0"}, 3.0},
        {"all busy", {"cpu0 200 0 0 100 0 0 0 0 0 0", "cpu1 100 0 100 100 0 0 0 0 0 0", "cpu2 100 0 0 100 0 0 0 100 0 0"},
         0.0},
        {"half of each", {"cpu0 150 0 0 140 10 0 0 0 0 0", "cpu1 150 0 0 150 0 0 0 0 0 0", "cpu2 130 0 0 150 0 0 20 0 0 0"},
         1.5},
        {"a CPU only the later reading has", {"cpu0 100 0 0 200 0 0 0 0 0 0", "cpu3 0 0 0 900 0 0 0 0 0 0"}, 1.0},
        {"counters that went back", {"cpu0 100 0 0 50 0 0 0 0 0 0", "cpu1 100 0 0 180 0 0 0 0 0 0"}, 1.0},
        {"no time went by", {"cpu0 100 0 0 100 0 0 0 0 0 0"}, std::nullopt},
        {"nothing read", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto idle = CpuTimes::parse(statText(c.after), all).idleCpusSince(before);
        ASSERT_EQ(idle.has_value(), c.idle.has_value()) << c.what;
        if (idle) {
            EXPECT_DOUBLE_EQ(*idle, *c.idle) << c.what;
        }
    }
}

TEST(SpinGate, StopsBelowOneIdleCpuAndStartsAgainFromTwo)
{
    struct Case {
        double idle;
        bool hadRoom;
        bool room;
    };
    const Case cases[] = {
        {0.0, true, false}, {0.99, true, false}, {1.0, true, true},   {1.9, false, false},
        {2.0, false, true}, {0.5, false, false}, {8.0, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpinGate::roomFor(c.idle, c.hadRoom), c.room) << c.idle << " " << c.hadRoom;
}

// A host whose CPU counters the test writes: every CPU this process may run on is listed.
class FakeCpuCounters : public ::testing::Test {
protected:
    FakeCpuCounters()
    {
        char pattern[] = "/tmp/spin-gate-XXXXXX";
        folder = mkdtemp(pattern);
        file = folder / "stat";
        cpu_set_t mine;
        CPU_ZERO(&mine);
        sched_getaffinity(0, sizeof mine, &mine);
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &mine))
                allowed.push_back(i);
    }
    ~FakeCpuCounters() override { std::filesystem::remove_all(folder); }

    // Advances the counters by 1000 ticks on every CPU, `idleCpus` of them idle in all.
    void tick(double idleCpus)
    {
        const double share = idleCpus / static_cast<double>(allowed.size());
        busy += 1000 * (1 - share);
        idle += 1000 * share;
        std::ofstream out(file);
        for (int i : allowed)
            out << "cpu" << i << " " << static_cast<long>(busy) << " 0 0 " << static_cast<long>(idle) << " 0 0 0 0 0 0\n";
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    std::vector<int> allowed;
    double busy = 1000;
    double idle = 1000;
};

TEST_F(FakeCpuCounters, TheGateFollowsTheCountersAtMostEveryTenthOfASecond)
{
    if (allowed.size() < 3)
        GTEST_SKIP() << "needs three CPUs to run on";
    tick(0);
    SpinGate gate(100, file);  // the first reading
    const auto t0 = SpinGate::Clock::now();
    EXPECT_EQ(gate.spinUs(t0), 100) << "nothing measured yet";
    tick(0);
    EXPECT_EQ(gate.spinUs(t0 + 50ms), 100) << "read again too soon";
    EXPECT_EQ(gate.spinUs(t0 + 150ms), 0) << "every CPU busy";
    tick(1.5);
    EXPECT_EQ(gate.spinUs(t0 + 300ms), 0) << "one and a half idle do not start it";
    tick(2.5);
    EXPECT_EQ(gate.spinUs(t0 + 450ms), 100);
    tick(1.2);
    EXPECT_EQ(gate.spinUs(t0 + 600ms), 100) << "more than one idle keep it";
    // The kernel's own looks show as busy time, but would be idle time without them.
    tick(0.3);
    gate.spun(120ms);
    EXPECT_EQ(gate.spinUs(t0 + 750ms), 100);
    tick(0.3);
    EXPECT_EQ(gate.spinUs(t0 + 900ms), 0);
    // A reading from long ago says nothing about now: the verdict stays until the next one.
    const auto everyCpu = static_cast<double>(allowed.size());
    tick(everyCpu);
    EXPECT_EQ(gate.spinUs(t0 + 20s), 0);
    tick(everyCpu);
    EXPECT_EQ(gate.spinUs(t0 + 20s + 150ms), 100);
}

TEST_F(FakeCpuCounters, WithoutCountersOrSpinTimeNothingChanges)
{
    tick(0);
    SpinGate unreadable(100, folder / "missing");
    SpinGate off(0, file);
    const auto t0 = SpinGate::Clock::now();
    for (int i = 1; i < 5; ++i) {
        tick(0);
        EXPECT_EQ(unreadable.spinUs(t0 + i * 200ms), 100);
        EXPECT_EQ(off.spinUs(t0 + i * 200ms), 0);
    }
}
