/*
 * Stops a kernel's run at a limit of unit time, of wall time or of both. The first is an event on
 * the kernel's own clock; the second is a thread that waits on a condition variable and then hands
 * the stop to the kernel. The kernel must outlive this object, which cancels and joins both on
 * destruction.
 */
#include "runner/RunLimits.h"

#include <chrono>

namespace sim {

RunLimits::RunLimits(unitkernel::Kernel& kernel, std::uint64_t unitMs, std::uint64_t wallMs) : kernel_(kernel)
{
    // A limit of 0 means none.
    if (unitMs > 0) {
        unitEvent_ = kernel_.scheduleAt(kernel_.now() + unitMs, [this, unitMs] {
            kernel_.stopRun("the scenario reached its limit of " + durationText(unitMs) +
                            " of unit time (--scenario-limit unit=...), so the run stops");
        });
    }
    if (wallMs > 0) {
        wallWatch_ = std::thread([this, wallMs] { watchWallClock(wallMs); });
    }
}

RunLimits::~RunLimits()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so the change cannot fall between the watcher's check and its
        // sleep, where the wake-up would be missed.
        done_ = true;
    }
    wake_.notify_all();
    if (wallWatch_.joinable()) {
        wallWatch_.join();
    }
    if (unitEvent_ != 0) {
        kernel_.cancelScheduled(unitEvent_);
    }
}

void RunLimits::watchWallClock(std::uint64_t wallMs)
{
    std::unique_lock lock(mutex_);
    // True means that the destructor ended the wait; false means that the time ran out.
    if (wake_.wait_for(lock, std::chrono::milliseconds(wallMs), [this] { return done_; })) {
        return;
    }
    // On the kernel's loop: only there is it known who holds the turn.
    kernel_.execute([wallMs](unitkernel::Kernel& kernel) {
        const std::string holder = kernel.turnHolder();
        kernel.stopRun("the scenario reached its limit of " + durationText(wallMs) +
                       " of wall time (--scenario-limit wall=...) at " + std::to_string(kernel.now()) +
                       " ms of unit time; " + (holder.empty() ? "no program held the turn" : holder + " held the turn") +
                       ", so the run stops");
    });
}

std::string RunLimits::durationText(std::uint64_t ms)
{
    // The largest unit that divides evenly is used: 5400000 gives "90 min", 1500 gives "1500 ms".
    if (ms % 3600000 == 0) {
        return std::to_string(ms / 3600000) + " h";
    }
    if (ms % 60000 == 0) {
        return std::to_string(ms / 60000) + " min";
    }
    if (ms % 1000 == 0) {
        return std::to_string(ms / 1000) + " s";
    }
    return std::to_string(ms) + " ms";
}

}  // namespace sim
