// The real clock: unit time follows the wall clock, the host drives the unit from another
// thread through execute(), a thread that keeps the turn too long is reported, and the kernel
// and the programs look for an awaited answer a while before they sleep, and only then.
#include <kernel/Kernel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iterator>
#include <sstream>
#include <thread>
#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace {

class LogWatch {
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
        m_changed.notify_all();
    }
    // Waits (on a condition, not a sleep) until a line contains `text`.
    bool waitFor(const std::string& text, std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] {
            for (const auto& l : m_lines)
                if (l.find(text) != std::string::npos)
                    return true;
            return false;
        });
    }
    std::string find(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& l : m_lines)
            if (l.find(text) != std::string::npos)
                return l;
        return "";
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

}  // namespace

TEST(RealClock, SleepFollowsTheWallClockWhileTheHostWorksFromAnotherThread)
{
    LogWatch watch;
    unitkernel::KernelConfig config;
    config.clock = unitkernel::ClockMode::Real;
    config.logSink = [&watch](const std::string& line) { watch.add(line); };
    unitkernel::Kernel kernel(config);
    std::atomic<bool> stop{false};
    std::thread loop([&] { kernel.runRealTime(stop); });

    auto start = std::chrono::steady_clock::now();
    kernel.execute([](unitkernel::Kernel& k) { k.startHostProcess(TEST_CLIENT, "Sleeper.exe", "sleeper 200"); });
    ASSERT_TRUE(watch.waitFor("Sleeper.exe slept", std::chrono::seconds(20)));
    auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::string line = watch.find("Sleeper.exe slept");
    int slept = std::stoi(line.substr(line.rfind(' ') + 1));
    EXPECT_GE(slept, 200);
    EXPECT_GE(wall.count(), 200);

    stop = true;
    kernel.requestStop();
    loop.join();
    EXPECT_GE(kernel.now(), 200u);
}

TEST(Watchdog, ReportsAThreadThatKeepsTheTurn)
{
    LogWatch watch;
    unitkernel::KernelConfig config;
    config.watchdogMs = 100;
    config.logSink = [&watch](const std::string& line) { watch.add(line); };
    unitkernel::Kernel kernel(config);
    kernel.startHostProcess(TEST_CLIENT, "Spin.exe", "spin 600");
    kernel.runUntilIdle();
    EXPECT_NE(watch.find("kernel kernel: Spin.exe (pid 1, thread 2) has kept the turn for"), "");
    EXPECT_NE(watch.find("Spin.exe spun"), "");
}

TEST(SpinWait, OnlyTheRealClockLooksForAnswersBeforeSleeping)
{
    const int chosen = sysconf(_SC_NPROCESSORS_ONLN) >= 4 ? 100 : 0;
    struct Case {
        unitkernel::ClockMode clock;
        int asked;
        int made;
    };
    const Case cases[] = {
        {unitkernel::ClockMode::Virtual, -1, 0},     {unitkernel::ClockMode::Virtual, 200, 0},
        {unitkernel::ClockMode::Real, -1, chosen},   {unitkernel::ClockMode::Real, 0, 0},
        {unitkernel::ClockMode::Real, 120, 120},     {unitkernel::ClockMode::Real, 50000, 10000},
    };
    for (const Case& c : cases) {
        unitkernel::KernelConfig config;
        config.clock = c.clock;
        config.spinWaitUs = c.asked;
        unitkernel::Kernel kernel(config);
        EXPECT_EQ(kernel.spinWaitUs(), c.made) << c.asked;
    }
}

namespace {

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double processCpuMs(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i >= 14)
            ticks += std::stod(field);  // utime and stime
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

// The longest spin there is (10 ms), on the real clock.
class SpinWaitTest : public ::testing::Test {
protected:
    SpinWaitTest()
    {
        unitkernel::KernelConfig config;
        config.clock = unitkernel::ClockMode::Real;
        config.spinWaitUs = 10000;
        config.logSink = [this](const std::string& line) { watch.add(line); };
        kernel = std::make_unique<unitkernel::Kernel>(config);
    }
    ~SpinWaitTest() override { kernel->shutdown(); }

    bool untilLogged(const std::string& text)
    {
        return kernel->runUntil([&] { return !watch.find(text).empty(); }, 20000);
    }

    LogWatch watch;
    std::unique_ptr<unitkernel::Kernel> kernel;
};

// The answers still come right, and once nothing is waited for neither the kernel (on this
// thread) nor the program keeps a CPU busy.
TEST_F(SpinWaitTest, AnsweredSendsAndThenTheIdleUnitSleeps)
{
    const int receiver = kernel->hostPid(kernel->startHostProcess(TEST_CLIENT, "Receiver.exe", "receiver A quiet"));
    ASSERT_TRUE(kernel->runUntil([&] { return kernel->findWindow("A") != 0; }, 20000));
    kernel->startHostProcess(TEST_CLIENT, "Pinger.exe", "pingpong A 200");
    ASSERT_TRUE(untilLogged("Pinger.exe pingpong 6200"));

    // The receiver's last look for a message ends 10 ms after it went idle.
    kernel->runUntil([] { return false; }, 100);
    const double kernelBefore = threadCpuMs();
    const double receiverBefore = processCpuMs(receiver);
    kernel->runUntil([] { return false; }, 500);
    EXPECT_LT(threadCpuMs() - kernelBefore, 8.0);  // one 10 ms look would pass it
    EXPECT_LT(processCpuMs(receiver) - receiverBefore, 50.0);
}

namespace {

// What a program's sleeps and a kernel's answers to a slow worker cost in CPU on a real-clock
// kernel with the given spin time: 25 sleeps of 20 ms in the program, 25 requests 20 ms apart
// for the kernel (on this thread).
struct SpinCost {
    int sleeperMs = 0;
    double kernelMs = 0;
};

SpinCost spinCost(int spinWaitUs)
{
    LogWatch watch;
    unitkernel::KernelConfig config;
    config.clock = unitkernel::ClockMode::Real;
    config.spinWaitUs = spinWaitUs;
    config.logSink = [&watch](const std::string& line) { watch.add(line); };
    unitkernel::Kernel kernel(config);
    const auto until = [&](const std::string& text) {
        return kernel.runUntil([&] { return !watch.find(text).empty(); }, 20000);
    };
    SpinCost cost;
    kernel.startHostProcess(TEST_CLIENT, "Sleeps.exe", "sleeps 20 25");
    EXPECT_TRUE(until("Sleeps.exe sleeps done"));
    const std::string line = watch.find("Sleeps.exe sleeps done");
    cost.sleeperMs = line.empty() ? 0 : std::stoi(line.substr(line.rfind(' ') + 1));
    const double before = threadCpuMs();
    kernel.startHostProcess(TEST_CLIENT, "Worker.exe", "worker 20 25");
    EXPECT_TRUE(until("Worker.exe worked"));
    cost.kernelMs = threadCpuMs() - before;
    kernel.shutdown();
    return cost;
}

}  // namespace

// A program that waits (here: sleeps) is told that its answer will not come soon and does not
// look for it; a program that works longer than the spin time between its requests is not
// waited for by a looking kernel either. Looking 10 ms into each of the 25 waits would cost
// some 250 ms more than the same run with the spin waits off; what the run costs besides (the
// sanitizers' share, a busy machine's) is the same in both, so only the difference is checked.
TEST(SpinWaitCost, NeitherSideSpinsThroughLongWaitsOrLongWork)
{
    const SpinCost off = spinCost(0);
    const SpinCost looking = spinCost(10000);
    EXPECT_LT(looking.sleeperMs - off.sleeperMs, 125) << looking.sleeperMs << " against " << off.sleeperMs;
    EXPECT_LT(looking.kernelMs - off.kernelMs, 125.0) << looking.kernelMs << " against " << off.kernelMs;
}

// The pace of unit time on the real clock (the console's clock bar): held, nothing comes due
// however long the loop runs; a step jumps to the next event; as fast as possible, an hour of
// unit time goes by without waiting for it; a wait while held jumps as on the virtual clock.
TEST(RealClock, PaceHoldsStepsAndRaces)
{
    unitkernel::KernelConfig config;
    config.clock = unitkernel::ClockMode::Real;
    unitkernel::Kernel kernel(config);
    using Mode = unitkernel::ClockPace::Mode;
    const auto runFor = [&](std::chrono::milliseconds wall) {
        std::atomic<bool> stop{false};
        std::thread stopper([&] {
            std::this_thread::sleep_for(wall);
            stop = true;
            kernel.requestStop();
        });
        kernel.runRealTime(stop);
        stopper.join();
    };

    kernel.setPace({Mode::Hold, 1});
    const unitkernel::UnitMs held = kernel.now();
    int fired = 0;
    kernel.scheduleAt(held + 40, [&] { ++fired; });
    runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(kernel.now(), held);

    ASSERT_TRUE(kernel.stepToNextEvent());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(kernel.now(), held + 40);
    EXPECT_EQ(kernel.pace().mode, Mode::Hold);
    EXPECT_FALSE(kernel.stepToNextEvent());  // nothing else is due

    kernel.scheduleAt(kernel.now() + 2000, [&] { ++fired; });
    kernel.advance(5000);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(kernel.now(), held + 40 + 5000);

    const unitkernel::UnitMs hourLater = kernel.now() + 3600 * 1000;
    bool reached = false;
    kernel.scheduleAt(hourLater, [&] { reached = true; });
    kernel.setPace({Mode::Jump, 1});
    // Runs until the event came due; the limit is only there so that a fault fails the test.
    std::atomic<bool> stop{false};
    kernel.scheduleAt(hourLater, [&] { stop = true; });
    std::thread guard([&] {
        for (int i = 0; i < 300 && !stop; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
        kernel.requestStop();
    });
    kernel.runRealTime(stop);
    guard.join();
    EXPECT_TRUE(reached);
    EXPECT_GE(kernel.now(), hourLater);

    // Back at the real pace, unit time goes on from where it stood, never backwards.
    const unitkernel::UnitMs before = kernel.now();
    kernel.setPace({Mode::Wall, 1});
    runFor(std::chrono::milliseconds(50));
    EXPECT_GE(kernel.now(), before);
    EXPECT_LT(kernel.now(), before + 3600 * 1000);
}

namespace {

// A host whose CPU counters say that every CPU is busy, or idle: a thread advances them every
// 20 ms, as the host's own do, in a file the kernel reads instead of /proc/stat.
class FakeCpuCounters {
public:
    explicit FakeCpuCounters(bool idle) : m_idle(idle)
    {
        char pattern[] = "/tmp/spin-cpus-XXXXXX";
        m_folder = mkdtemp(pattern);
        write();
        m_thread = std::thread([this] {
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                write();
            }
        });
    }
    ~FakeCpuCounters()
    {
        m_stop = true;
        m_thread.join();
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path file() const { return m_folder / "stat"; }

private:
    void write()
    {
        m_ticks += 2;
        const std::string busy = std::to_string(m_idle ? 1000 : 1000 + m_ticks);
        const std::string idle = std::to_string(m_idle ? 1000 + m_ticks : 1000);
        std::ofstream out(m_folder / "stat.new");
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            out << "cpu" << cpu << " " << busy << " 0 0 " << idle << " 0 0 0 0 0 0\n";
        out.close();
        std::filesystem::rename(m_folder / "stat.new", file());  // never read half written
    }

    bool m_idle;
    std::filesystem::path m_folder;
    long m_ticks = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace

class SpinWaitOnHost : public ::testing::TestWithParam<bool> {
protected:
    struct CpuSpent {
        int programMs = 0;     // the program's CPU for 100 sleeps of 3 ms
        double kernelMs = 0;   // the kernel's CPU for 100 requests 2 ms apart
    };

    // The two workloads on a kernel with the given spin time, the CPUs idle or busy.
    static CpuSpent run(bool idleCpus, int spinWaitUs)
    {
        FakeCpuCounters counters(idleCpus);
        LogWatch watch;
        unitkernel::KernelConfig config;
        config.clock = unitkernel::ClockMode::Real;
        config.spinWaitUs = spinWaitUs;
        config.cpuStatFile = counters.file();
        config.logSink = [&watch](const std::string& line) { watch.add(line); };
        unitkernel::Kernel kernel(config);
        kernel.runUntil([] { return false; }, 200);  // the kernel reads the counters 100 ms apart

        CpuSpent spent;
        kernel.startHostProcess(TEST_CLIENT, "Sleeps.exe", "sleeps 3 100");
        EXPECT_TRUE(kernel.runUntil([&] { return !watch.find("Sleeps.exe sleeps done").empty(); }, 20000));
        const std::string line = watch.find("Sleeps.exe sleeps done");
        spent.programMs = line.empty() ? 0 : std::stoi(line.substr(line.rfind(' ') + 1));
        const double before = threadCpuMs();
        kernel.startHostProcess(TEST_CLIENT, "Worker.exe", "worker 2 100");
        EXPECT_TRUE(kernel.runUntil([&] { return !watch.find("Worker.exe worked").empty(); }, 20000));
        spent.kernelMs = threadCpuMs() - before;
        kernel.shutdown();
        return spent;
    }
};

// Short waits and short work (3 and 2 ms, within the 10 ms spin time) are looked through
// while the CPUs have room, on both ends; while every CPU is busy nobody looks, since the
// look would take the CPU from the very program it waits for.
TEST_P(SpinWaitOnHost, LooksThroughShortWaitsOnlyWhileCpusAreIdle)
{
    const bool idleCpus = GetParam();
    const CpuSpent spinning = run(idleCpus, 10000);
    if (idleCpus) {
        // Looking through 100 sleeps of 3 ms costs some 270 ms of CPU, looking for 100
        // requests 2 ms apart some 200 ms. Generous bounds: a busy machine gives a looking
        // thread only part of a CPU.
        EXPECT_GT(spinning.programMs, 40);
        EXPECT_GT(spinning.kernelMs, 40.0);
        return;
    }
    // Busy CPUs: the same as with the spin waits off (what the work itself costs, which a
    // sanitizer's instrumentation multiplies), far less than the looks would add.
    const CpuSpent off = run(idleCpus, 0);
    EXPECT_LT(spinning.programMs, off.programMs + 100) << "spin waits off: " << off.programMs << " ms";
    EXPECT_LT(spinning.kernelMs, off.kernelMs + 80.0) << "spin waits off: " << off.kernelMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(IdleOrBusy, SpinWaitOnHost, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "IdleCpus" : "BusyCpus"; });
