// The real-clock loop of `unit run`, on whichever unit is live. The console can replace the
// live unit with another one (a replayed unit it continues live from): the loop stops running
// the old unit's kernel, hands the trace and log watchers over, turns the old unit off, puts
// the new one on the real clock from the unit time it stands at and runs it from there. The
// trace shows the switch in both units:
//
//   <old ms> unit off: replaced by the replay of volume.scn at 6500 ms
//   ... the new unit's trace up to the instant ...
//   <6500>   unit live from here: the replay of volume.scn at 6500 ms
//
// The units themselves are shut down by their owners (the last reference), not here.
#pragma once

#include "runner/RunningUnit.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace sim {

class LiveUnitLoop {
public:
    // Told on the loop's thread, once `next` runs live, what it went on from.
    using SwitchNotice = std::function<void(RunningUnit& next, const std::string& from)>;

    explicit LiveUnitLoop(std::shared_ptr<RunningUnit> first, SwitchNotice notice = {});

    // The live unit now (any thread). Hold on to it for the length of a call: it stays valid
    // after a switch, only turned off.
    std::shared_ptr<RunningUnit> current() const;
    // The same, with the number of switches so far (it tells one unit from the next).
    std::shared_ptr<RunningUnit> current(std::uint64_t& switches) const;
    // Runs fn on the live unit with no switch under way (any thread; fn must be short).
    void withCurrent(const std::function<void(RunningUnit&)>& fn);

    // Runs the live unit's kernel on the real clock until requestStop(), switching units on
    // the way. On one thread, the kernels' loop thread.
    void run();
    // Any thread (the stop signals): run() returns soon; a switch not yet made is refused.
    void requestStop();

    // Any thread but the loop's: makes `next` the live unit (`from` names what it is, for the
    // trace: "the replay of volume.scn at 6500 ms") and returns once it runs; false when the
    // loop stops first. Nobody may drive `next` meanwhile.
    bool handOver(std::shared_ptr<RunningUnit> next, const std::string& from);

private:
    void switchTo(std::shared_ptr<RunningUnit> next, const std::string& from);

    mutable std::mutex mutex_;
    std::condition_variable switched_;
    std::shared_ptr<RunningUnit> current_;
    std::shared_ptr<RunningUnit> pending_;
    std::string pendingFrom_;
    bool stopping_ = false;
    std::uint64_t switches_ = 0;
    std::atomic<bool> leave_{false};  // the kernel's loop returns: to stop or to switch
    SwitchNotice notice_;
};

}  // namespace sim
