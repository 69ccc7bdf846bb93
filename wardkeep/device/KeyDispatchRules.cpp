/*
 * Sorts hard keys into pace classes and compares the time since the last accepted key with the
 * limit of the class.
 */
#include "wardkeep/device/KeyDispatchRules.h"

KeyPace HardKeyPace(WPARAM code)
{
    switch (code) {
    case HK_LCD_TOGGLE:
    case HK_LCD_ON:
    case HK_LCD_OFF:
    case HK_MUTE:
    case HK_UNMUTE:
        return KeyPace::Always;
    case HK_DASHBOARD_1:
    case HK_DASHBOARD_2:
        return KeyPace::Dashboard;
    default:
        return KeyPace::Normal;
    }
}

bool ShouldDispatchHardKey(WPARAM code, DWORD elapsed)
{
    switch (HardKeyPace(code)) {
    case KeyPace::Always:
        return true;
    case KeyPace::Dashboard:
        return elapsed > HARDKEY_DASHBOARD_INTERVAL_MS;
    case KeyPace::Normal:
    default:
        // Strictly greater: a key after exactly 400 ms is still held back.
        return elapsed > HARDKEY_INTERVAL_MS;
    }
}

// From 0xFFFFFF00 to 0x64 this gives 0x164, or 356 ms.
DWORD TicksSince(DWORD last, DWORD now)
{
    // Unsigned subtraction: correct across the 49-day wrap of the tick count.
    return now - last;
}
