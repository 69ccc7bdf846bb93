/*
 * Stores each clock reading and tells the caller whether the minute has moved on since the last
 * accepted one.
 */
#include "wardkeep/device/CBrightnessClock.h"

bool CBrightnessClock::TakeReading(const SYSTEMTIME& now, bool force)
{
    // Set before the test, so Hour() is current even when the answer is false.
    m_last = now;
    if (!force && m_last.wHour == m_previous.wHour && m_last.wMinute == m_previous.wMinute) {
        return false;
    }
    m_previous = m_last;
    return true;
}
