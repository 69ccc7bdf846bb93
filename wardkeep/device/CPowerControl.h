// The power button state the platform reports (WM_POWER_BTN) and its reset and power-off
// preparation (WM_SYSTEM_POWER): before the unit powers off the navigation program is told to
// shut down and the media programs and viewers are asked to close, in a fixed order.
#pragma once

#include <ce/windows.h>

class CPowerControl {
public:
    // wParam 0: the LCD went off, 1: on. Only Wardkeep's belief follows; no device call.
    LRESULT OnPowerButton(WPARAM wParam, LPARAM lParam);
    // 0: reset the unit; 1: prepare the power-off; anything else: nothing.
    LRESULT OnSystemPower(WPARAM wParam);

private:
    static void PreparePowerOff();
};
