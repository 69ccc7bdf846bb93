/*
 * Scales the wall time since a stored base into unit time, and turns unit spans back into wall
 * milliseconds.
 */
#include "PaceClock.h"

namespace unitkernel {

PaceClock::PaceClock(ClockPace pace, UnitMs now, WallTime wall) { set(pace, now, wall); }

void PaceClock::set(ClockPace pace, UnitMs now, WallTime wall)
{
    // wallMsFor divides by the rate.
    if (pace.rate == 0)
        pace.rate = 1;
    m_pace = pace;
    m_baseUnit = now;
    m_baseWall = wall;
}

UnitMs PaceClock::unitAt(WallTime wall) const
{
    if (wall <= m_baseWall)
        return m_baseUnit;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wall - m_baseWall).count();
    return m_baseUnit + static_cast<UnitMs>(ms) * m_pace.rate;
}

std::int64_t PaceClock::wallMsFor(UnitMs unitMs) const
{
    if (unitMs == 0)
        return 0;
    // Rounds up so that a wait is not short: 5 unit ms at rate 2 give 3 wall ms.
    return static_cast<std::int64_t>((unitMs + m_pace.rate - 1) / m_pace.rate);
}

}  // namespace unitkernel
