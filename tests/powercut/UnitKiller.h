// Cuts the power of a running unit: after a wall-clock delay, every process of the unit gets
// SIGKILL, all within a few microseconds, from a thread of its own while the host's thread keeps
// the kernel running. The delay is wall-clock time on purpose: on the virtual clock the
// programs' file steps take no unit time at all, only real time.
//
// The processes are held by pidfd from the moment of arming, so a process that ended meanwhile
// can never be confused with an unrelated one that got its pid.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class UnitKiller {
public:
    UnitKiller() = default;
    ~UnitKiller();
    UnitKiller(const UnitKiller&) = delete;
    UnitKiller& operator=(const UnitKiller&) = delete;

    // Kills the host processes `pids` (the first ones first) `delay` from now.
    void arm(const std::vector<int>& pids, std::chrono::microseconds delay);
    // Waits for the cut; the number of processes it killed.
    int finish();

private:
    void closeAll();

    std::vector<int> pidfds_;
    std::thread thread_;
    std::atomic<int> killed_{0};
};
