// The limits of one scenario run (`unit script --scenario-limit`, `unit test`): the unit time
// the scenario may take and the wall time it may run. Past either the run stops as a stall
// does (Kernel::stopRun): the line running then fails with the reason, the lines after it do
// not run, and the wall-time reason names the program that held the turn.
//
// The unit-time limit is an event at that unit time, so a scenario that stays within it runs
// and traces exactly as without it. The wall-time limit is a thread of its own that hands the
// stop to the kernel's loop (Kernel::execute) when the time is up.
#pragma once

#include <kernel/Kernel.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace sim {

class RunLimits {
public:
    // 0: no limit of that kind. Starts counting now, from the kernel's unit time now.
    RunLimits(unitkernel::Kernel& kernel, std::uint64_t unitMs, std::uint64_t wallMs);
    ~RunLimits();
    RunLimits(const RunLimits&) = delete;
    RunLimits& operator=(const RunLimits&) = delete;

    // "1 h", "90 s", "250 ms": how the reasons write a limit.
    static std::string durationText(std::uint64_t ms);

private:
    void watchWallClock(std::uint64_t wallMs);

    unitkernel::Kernel& kernel_;
    std::uint64_t unitEvent_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread wallWatch_;
};

}  // namespace sim
