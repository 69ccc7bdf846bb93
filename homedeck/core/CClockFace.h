// The home screen's clock face: the 12-hour digits and the AM/PM flag of a local time.
#pragma once

#include <ce/wintypes.h>

#include <array>

struct ClockFace {
    std::array<int, 4> nDigits{};  // hour tens, hour units, minute tens, minute units (12-hour)
    int bPM = 0;                   // 1 from 12:00 to 23:59
};

class CClockFace {
public:
    // Without the force flag the clock is redrawn only when the hour or the minute changed.
    static bool NeedsUpdate(const SYSTEMTIME& now, const SYSTEMTIME& shown, int force);

    // 12 o'clock and later are PM (13..23 become 1..11, 12 stays 12); 0 o'clock shows 12 AM.
    static ClockFace FromTime(const SYSTEMTIME& now);
};
