/*
 * Turns panel keys and remote-control codes into volume, mute, LCD and transmitter actions.
 * OnHardKey filters by system state and by time since the last accepted key, lets ActOnHardKey
 * choose the action, then empties the queue of piled-up keys. Remocon_Process has no time filter.
 * Both paths work on the same volume bar and settings record, and after a volume or mute change
 * they broadcast WKT_A_VolumeMute so that other programs can follow.
 */
#include "wardkeep/device/CHardKeys.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/device/FmtControl.h"
#include "wardkeep/device/KeyDispatchRules.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"

#include <ce/iocontrol.h>

namespace {

constexpr WPARAM TRIP_MENU_FOLD = 10;
// Key messages of the platform that pile up while one key is handled.
constexpr UINT QUEUED_KEYS_FIRST = WM_DEVICE_FIRST;
constexpr UINT QUEUED_KEYS_LAST = WM_DIMMER;

bool RearCameraUp()
{
    return GetRearCamStatus() == 1;
}

void FoldTripMenu()
{
    HWND trip = FindWindow(nullptr, AppWindowName(APP_TRIP));
    if (trip != nullptr) {
        // Does not wait for the other program to handle the message, so a hanging trip window
        // cannot block the keys.
        SendNotifyMessage(trip, WM_TRIP_MENU, TRIP_MENU_FOLD, 0);
    }
}

}  // namespace

bool CHardKeys::IsDmbRunning()
{
    HANDLE probe = CreateMutex(nullptr, FALSE, AppWindowName(APP_DMB));
    // The last error must be read straight after CreateMutex, before another call can replace it.
    const bool exists = probe != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    if (probe != nullptr) {
        ReleaseMutex(probe);
        // A probe left open would keep the mutex name alive, and the next call would report the
        // program as running.
        CloseHandle(probe);
    }
    return exists;
}

LRESULT CHardKeys::OnHardKey(WPARAM code)
{
    if (Global.nSystemReady == 0 || m_frame.nNaviBusy == 1) {
        return 0;
    }
    const DWORD now = GetTickCount();
    const DWORD elapsed = TicksSince(m_dwLastKeyTick, now);
    DebugTrace("dwCal %d LCD OnOff %x \r\n", static_cast<int>(elapsed), static_cast<unsigned>(code));
    if (ShouldDispatchHardKey(code, elapsed)) {
        ActOnHardKey(code);
        // Moves only for keys acted on, so keys held back do not lengthen the wait. The tick was
        // read before the action, so the action's own duration counts as elapsed time.
        m_dwLastKeyTick = now;
    }
    // Runs for held-back keys as well, so repeats queued during a slow action are not played out
    // afterwards.
    PurgeQueuedKeys();
    return 1;
}

void CHardKeys::PurgeQueuedKeys()
{
    MSG pending;
    // The empty body is intended: PM_REMOVE takes out one message per pass until none in the range
    // is left.
    while (PeekMessage(&pending, nullptr, QUEUED_KEYS_FIRST, QUEUED_KEYS_LAST, PM_REMOVE)) {
    }
}

void CHardKeys::ActOnHardKey(WPARAM code)
{
    switch (code) {
    case HK_NEXT:
        // Posted to all top-level windows; the code differs while the DMB program runs.
        PostMessage(HWND_BROADCAST, WM_REMOCON_KEY, IsDmbRunning() ? RC_DMB_NEXT : RC_NEXT, 0);
        break;
    case HK_PREVIOUS:
        PostMessage(HWND_BROADCAST, WM_REMOCON_KEY, IsDmbRunning() ? RC_DMB_PREVIOUS : RC_PREVIOUS, 0);
        break;
    case HK_VOLUME_UP:
        FoldTripMenu();
        m_bar.SetVolumeUp();
        BroadcastCurrent(WKT_A_VolumeMute);
        break;
    case HK_VOLUME_DOWN:
        FoldTripMenu();
        m_bar.SetVolumeDown();
        BroadcastCurrent(WKT_A_VolumeMute);
        break;
    case HK_LCD_TOGGLE:
        ToggleLcd();
        break;
    case HK_LCD_ON:
        SwitchLcd(code, 1);
        break;
    case HK_LCD_OFF:
        SwitchLcd(code, 0);
        break;
    case HK_MUTE:
        MuteWithoutBar(TRUE);
        break;
    case HK_UNMUTE:
        MuteWithoutBar(FALSE);
        break;
    case HK_MUTE_TOGGLE:
        m_bar.SetVolumeMute();
        BroadcastCurrent(WKT_A_VolumeMute);
        break;
    default:
        break;  // 0x70 and 0x71 are Homedeck's
    }
}

void CHardKeys::ToggleLcd()
{
    // Leaves before nLCDOn flips, so the recorded state still matches the screen while the rear
    // camera is up.
    if (RearCameraUp()) {
        return;
    }
    Global.nLCDOn = Global.nLCDOn ? 0 : 1;
    DebugTrace("LCD OnOff 0x7C %d \r\n", Global.nLCDOn);
    if (Global.nLCDOn) {
        g_CSoundCTL.PlayWaveSound(WAVE_SOUND_LCD_ON);
        SetLCDPower(1);
    } else {
        g_CSoundCTL.PlayWaveSound(WAVE_SOUND_LCD_OFF);
        SetLCDPower(0);
    }
}

// Sets the given state even if the LCD already has it. The trace runs before the assignment and so
// shows the old state.
void CHardKeys::SwitchLcd(WPARAM code, int on)
{
    if (RearCameraUp()) {
        return;
    }
    DebugTrace("LCD OnOff 0x%X %d \r\n", static_cast<unsigned>(code), Global.nLCDOn);
    Global.nLCDOn = on;
    SetLCDPower(on);
    g_CSoundCTL.PlayWaveSound(on ? WAVE_SOUND_LCD_ON : WAVE_SOUND_LCD_OFF);
}

// Draws level 0 but leaves usVolumeLevel untouched, so unmuting can restore the display: a stored
// 7 shows as 0, then as 7 again.
void CHardKeys::MuteWithoutBar(BOOL mute)
{
    if (mute) {
        m_bar.DrawVolumeLevel(0);
        g_CSoundCTL.SetMute(TRUE, TRUE);
        m_bar.DrawMuteButton(TRUE);
    } else {
        m_bar.DrawVolumeLevel(g_CSharedInfo.usVolumeLevel);
        g_CSoundCTL.SetMute(FALSE, TRUE);
        m_bar.DrawMuteButton(FALSE);
    }
    BroadcastCurrent(WKT_A_VolumeMute);
}

LRESULT CHardKeys::Remocon_Process(WPARAM code)
{
    DebugTrace("0000===============>>Remocon_Process(%x)\r\n", static_cast<unsigned>(code));
    if (Global.nSystemReady == 0) {
        return 0;
    }
    // Runs for codes that are not handled below as well; those also return 1.
    FoldTripMenu();
    switch (code) {
    case RC_LEFT:
    case RC_VOLUME_DOWN:
        m_bar.SetVolumeDown();
        BroadcastCurrent(WKT_A_VolumeMute);
        break;
    case RC_RIGHT:
    case RC_VOLUME_UP:
        m_bar.SetVolumeUp();
        BroadcastCurrent(WKT_A_VolumeMute);
        break;
    case RC_MUTE:
        m_bar.SetVolumeMute();
        BroadcastCurrent(WKT_A_VolumeMute);
        break;
    case RC_FM_TOGGLE:
        ToggleFmTransmitter();
        break;
    default:
        break;
    }
    return 1;
}

void CHardKeys::ToggleFmTransmitter()
{
    // Flipped first because ApplyFmtPower takes no argument and the broadcast reports the current
    // value.
    g_CSharedInfo.bFMTPowerEnable = g_CSharedInfo.bFMTPowerEnable ? 0 : 1;
    // Power, the current preset, then the routing that follows the transmitter.
    ApplyFmtPower();
    BroadcastCurrent(WKT_A_FmtPowerEnable);
}
