// The real clock: unit time follows the wall clock, the host drives the unit from another
// thread through execute(), and a thread that keeps the turn too long is reported.
#include <kernel/Kernel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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
