// The clock readings behind the brightness by clock: the last local time read and the one
// before it. The 900 ms timer re-applies the brightness only when hour or minute changed,
// so modes 1 and 2 re-send the level once a minute.
#pragma once

#include <ce/wintypes.h>

class CBrightnessClock {
public:
    // Takes a new reading. Returns false, when not forced, if hour and minute equal those of
    // the previous reading (nothing to do); otherwise keeps it as the previous one.
    bool TakeReading(const SYSTEMTIME& now, bool force);

    // Hour of the last reading; 0 before the first.
    int Hour() const { return m_last.wHour; }

private:
    SYSTEMTIME m_last{};
    SYSTEMTIME m_previous{};
};
