/*
 * Handles two platform messages: one reports the LCD state, the other asks for a reset or for
 * power-off preparation. OnPowerButton only updates Global.nLCDOn, which the LCD toggle key reads.
 * OnSystemPower either saves and resets, or has PreparePowerOff notify the other programs.
 */
#include "wardkeep/device/CPowerControl.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/NaviCodes.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/NaviLink.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"

#include <ce/iocontrol.h>

#include <cstdint>

namespace {

// The values 0 and 1 occur in both messages with different meanings, hence two pairs of names.
constexpr WPARAM POWER_LCD_OFF = 0;
constexpr WPARAM POWER_LCD_ON = 1;
constexpr WPARAM SYSTEM_RESET = 0;
constexpr WPARAM SYSTEM_POWER_OFF = 1;

// The windows asked to close before the power goes, in this order.
constexpr const char* CLOSE_ORDER[] = {
    AppWindowName(APP_DMB),   AppWindowName(APP_AUDIO), AppWindowName(APP_MOVIE),
    APP_POWER_OFF_WINDOW,     AppWindowName(APP_PHOTO), APP_AUDIO_MINI_WINDOW,
    AppWindowName(APP_MAPMINIMENU), AppWindowName(APP_TEXT), AppWindowName(APP_TPEGSHELL),
};

}  // namespace

LRESULT CPowerControl::OnPowerButton(WPARAM wParam, LPARAM lParam)
{
    DebugTrace("Wardkeep- WM_POWER_BTN -- %d -- %d, %d\r\n", static_cast<int>(WM_POWER_BTN), static_cast<int>(wParam),
               static_cast<int>(lParam));
    if (wParam == POWER_LCD_OFF) {
        DebugTrace("[%s - %d] WM_LCD_OFF wParam = %d\r\n", "CMainFrame::WindowProc", __LINE__,
                   static_cast<int>(wParam));
        Global.nLCDOn = 0;
    } else if (wParam == POWER_LCD_ON) {
        DebugTrace("[%s - %d] WM_LCD_ON wParam = %d\r\n", "CMainFrame::WindowProc", __LINE__,
                   static_cast<int>(wParam));
        Global.nLCDOn = 1;
    }
    return 0;
}

// Returns 0 in each case, so the caller cannot tell an unknown request from a handled one.
LRESULT CPowerControl::OnSystemPower(WPARAM wParam)
{
    if (wParam == SYSTEM_RESET) {
        SavePendingChange();  // the reset ends Wardkeep before its save timer would run
        ResetSystem();
    } else if (wParam == SYSTEM_POWER_OFF) {
        PreparePowerOff();
    }
    return 0;
}

// The navigation program is told first. The closes are posted, so this returns without waiting for
// any window to go.
void CPowerControl::PreparePowerOff()
{
    const std::int32_t shutdown = 0;
    SendNaviCommand(NAVI_CD_SHUTDOWN, &shutdown, sizeof shutdown);
    for (const char* title : CLOSE_ORDER) {
        HWND target = FindWindow(nullptr, title);
        // Programs that are not running have no window and are skipped.
        if (target != nullptr) {
            PostMessage(target, WM_CLOSE, 0, 0);
        }
    }
}
