/*
 * Decides when the clock must be redrawn and splits a time into 12-hour digits.
 */
#include "core/CClockFace.h"

bool CClockFace::NeedsUpdate(const SYSTEMTIME& now, const SYSTEMTIME& shown, int force)
{
    if (force == 1)
        return true;
    return now.wHour != shown.wHour || now.wMinute != shown.wMinute;
}

ClockFace CClockFace::FromTime(const SYSTEMTIME& now)
{
    ClockFace face;
    int hour = now.wHour;
    if (hour >= 12) {
        face.bPM = 1;
        if (hour > 12)
            hour -= 12;
    }
    if (hour == 0)
        hour = 12;
    const int minute = now.wMinute;
    // 00:05 gives 1, 2, 0, 5 with bPM 0; 13:07 gives 0, 1, 0, 7 with bPM 1.
    face.nDigits = {hour / 10, hour % 10, minute / 10, minute % 10};
    return face;
}
