// Unit time from the wall clock at a chosen pace: the unit time and wall time of the last
// change of pace are the base, and unit time moves `rate` times as fast as the wall clock
// from there (or not at all).
#pragma once

#include "kernel/KernelTypes.h"

#include <chrono>

namespace unitkernel {

class PaceClock {
public:
    using WallTime = std::chrono::steady_clock::time_point;

    explicit PaceClock(ClockPace pace, UnitMs now = 0, WallTime wall = std::chrono::steady_clock::now());

    // Changes the pace from unit time `now` (at wall time `wall`) on.
    void set(ClockPace pace, UnitMs now, WallTime wall = std::chrono::steady_clock::now());
    const ClockPace& pace() const { return m_pace; }
    // True when unit time follows the wall clock (Wall); false when it jumps or holds.
    bool followsWall() const { return m_pace.mode == ClockPace::Mode::Wall; }
    // The unit time the wall clock says now (Wall only).
    UnitMs unitAt(WallTime wall) const;
    // Wall milliseconds until unit time has moved on by `unitMs` (at least 1 for a positive span).
    std::int64_t wallMsFor(UnitMs unitMs) const;

private:
    ClockPace m_pace;
    UnitMs m_baseUnit = 0;
    WallTime m_baseWall;
};

}  // namespace unitkernel
