/*
 * Carries out setting requests: OnSetInfo has the value checked, then offers the code to one group
 * handler after another until one claims it. Stored items go into g_CSharedInfo first, because
 * many of the device and broadcast calls that follow take no value and depend on the record being
 * up to date. Changes to the record mostly end in Save(), which only restarts a timer, while the
 * configuration commands act at once. Volume steps go through the attached bar if the request asks
 * for it, otherwise straight to g_CSoundCTL.
 */
#include "wardkeep/settings/CSetInfoHandler.h"

#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/device/DisplayControl.h"
#include "wardkeep/device/FmtControl.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/SetRequestCheck.h"
#include "wardkeep/settings/SettingItems.h"
#include "wardkeep/settings/SharedInfoStore.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"

#include <ce/iocontrol.h>
#include <ce/windows.h>

namespace {

// Actions of the volume command (SET WKT_A_VolumeMute, low word).
constexpr unsigned VOLUME_TOGGLE_MUTE = 0;
constexpr unsigned VOLUME_DOWN = 1;
constexpr unsigned VOLUME_UP = 2;
constexpr unsigned VOLUME_MUTE_NO_BEEP = 3;

// Config commands (SET WKT_S_SaveConfig).
constexpr LPARAM SAVE_MAIN_AND_BACKUP = 0;
constexpr LPARAM SAVE_BACKUP_ONLY = 1;
constexpr LPARAM SAVE_RESTORE_FROM_BACKUP = 2;
constexpr LPARAM SAVE_COPY_TO_BACKUP = 3;

// Unmuting at level 0 would still be silent, so both mute toggles do nothing in this state. With
// bMute 1 and level 3 this is false and unmuting works; with bMute 0 and level 0 it is false too,
// so muting remains possible.
bool MutedAtLevelZero()
{
    return g_CSharedInfo.bMute && g_CSharedInfo.usVolumeLevel == 0;
}

}  // namespace

// The handlers are joined by ||, so the first one that returns true ends the search. True means
// that the code belongs to that group, not that the action succeeded. A new code must therefore be
// listed in one group only, or the later entry is never reached.
LRESULT CSetInfoHandler::OnSetInfo(unsigned code, LPARAM lParam)
{
    // Runs before any handler, so a refused request leaves the record, the hardware and the save
    // timer untouched.
    SetRequestCheck check = CheckSetRequest(code, lParam);
    if (!check.bAccepted) {
        ColorTrace(TRACE_RED, "SET_Wardkeep_INFO(%u) refused: %s = %lld is out of range, nothing changed", code,
                   check.field, check.value);
        return 0;
    }
    // The group that knows the code acts; an unlisted code does nothing and saves nothing.
    HandleSystemCommand(code, lParam) || HandleAudioItem(code, lParam) || HandleApplicationItem(code, lParam) ||
        HandleFmtItem(code, lParam) || HandleBrightnessItem(code, lParam) || HandleEtcItem(code, lParam) ||
        HandleAVInItem(code, lParam) || HandleConfigCommand(code, lParam);
    // Refused, unlisted and completed requests all give the same answer; the sender cannot tell
    // them apart by it.
    return 0;
}

// Nothing is written here. Each call starts the waiting time again, so a quick series of changes
// ends in one write after the last of them.
void CSetInfoHandler::Save()
{
    RestartSaveTimer(m_frame.hWnd);
}

// These are commands, not stored items, so none of them restarts the save timer.
bool CSetInfoHandler::HandleSystemCommand(unsigned code, LPARAM lParam)
{
    switch (code) {
    case WKT_S_ResetSystem:
        SavePendingChange();  // the reset ends Wardkeep before its save timer would run
        ResetSystem();
        return true;
    case WKT_S_BootingDone:
        SetBootingDone();
        return true;
    case WKT_S_LCDPower:
        // Only 1 means on; any other value switches the LCD off. WKT_S_Remocon below reads its
        // value the same way.
        SetLcdPowerByRequest(lParam == 1);
        return true;
    case WKT_S_CalibrateTouch:
        CalibrateTouch();
        return true;
    case WKT_S_Remocon:
        SetRemocon(lParam == 1 ? 1 : 0);
        return true;
    default:
        return false;
    }
}

bool CSetInfoHandler::HandleAudioItem(unsigned code, LPARAM lParam)
{
    switch (code) {
    case WKT_A_VolumeMute:
        VolumeCommand(lParam);
        return true;
    case WKT_S_VolumeLevel:
        // The high word holds the mute flag and the low word the level: 0x00010005 mutes and sets
        // level 5, 0x00000005 unmutes and sets level 5.
        g_CSoundCTL.SetMute(HIWORD(lParam) == 1, TRUE);
        g_CSoundCTL.SetVolumeLevel(LOWORD(lParam));
        // Announced under the volume item's code, not under the code of this request.
        BroadcastCurrent(WKT_A_VolumeMute);
        Save();
        return true;
    case WKT_A_MultiSound:
    case WKT_A_AutoVolumeControl:
        // These two have no device call here; they are stored, announced under their own code and
        // saved.
        StoreSettingItem(code, lParam, g_CSharedInfo);
        BroadcastCurrent(code);
        Save();
        return true;
    case WKT_A_AudioOutputSource:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        // Takes no argument, so the new source must already be stored. This item is not broadcast.
        g_CSoundCTL.SetAudioOutput();
        Save();
        return true;
    case WKT_A_AVInVolume:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        // The value is read back from the record, so the device gets what was stored and not the
        // raw lParam.
        SetAVINVolume(g_CSharedInfo.usAVInVolume);
        Save();
        return true;
    default:
        return false;
    }
}

void CSetInfoHandler::VolumeCommand(LPARAM lParam)
{
    // The low word is the action and the high word asks for the on-screen bar: 0x00010002 raises
    // the volume through the bar, 0x00000002 without it. If no bar is attached, the request is
    // still carried out, just without the display.
    const bool showBar = HIWORD(lParam) == 1 && m_bar != nullptr;
    switch (LOWORD(lParam)) {
    case VOLUME_TOGGLE_MUTE:
        if (showBar) {
            m_bar->SetVolumeMute();
        } else {
            ToggleMuteQuietly();
        }
        break;
    case VOLUME_DOWN:
        if (showBar) {
            m_bar->SetVolumeDown();
        } else {
            g_CSoundCTL.VolumeDown();
        }
        break;
    case VOLUME_UP:
        if (showBar) {
            m_bar->SetVolumeUp();
        } else {
            g_CSoundCTL.VolumeUp();
        }
        break;
    case VOLUME_MUTE_NO_BEEP:
        // This action does not look at showBar; it takes the same path with or without the bar.
        MuteWithoutBeep();
        break;
    default:
        break;
    }
    // Reached after every action, even a toggle that changed nothing, so listeners are told the
    // current state each time and the save timer restarts.
    BroadcastCurrent(WKT_A_VolumeMute);
    DebugTrace("WKT_A_VolumeMute --- g_CSharedInfo.bMute [%d]\r\n", g_CSharedInfo.bMute);
    Save();
}

void CSetInfoHandler::ToggleMuteQuietly()
{
    if (MutedAtLevelZero()) {
        return;
    }
    // Passes the opposite of the current state: bMute 1 asks for FALSE, bMute 0 for TRUE.
    g_CSoundCTL.SetMute(g_CSharedInfo.bMute ? FALSE : TRUE, TRUE);
}

// Toggles the mute by setting bMute and the wave volume directly instead of calling SetMute. This
// method does not write usVolumeLevel, which is how unmuting finds the old level: at level 7, the
// first call sets the wave volume to 0 and the next one sets it back to 7.
void CSetInfoHandler::MuteWithoutBeep()
{
    if (MutedAtLevelZero()) {
        return;
    }
    if (g_CSharedInfo.bMute) {
        g_CSharedInfo.bMute = 0;
        g_CSoundCTL.SetWaveVolume(g_CSharedInfo.usVolumeLevel, TRUE);
        return;
    }
    DebugTrace("---------------------------------------------------->>> WaveSound \r\n");
    g_CSharedInfo.bMute = 1;
    g_CSoundCTL.SetWaveVolume(0, TRUE);
}

bool CSetInfoHandler::HandleApplicationItem(unsigned code, LPARAM lParam)
{
    switch (code) {
    case WKT_A_FirstNavi:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        Save();
        return true;
    case WKT_A_FirstApplicationType:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        ColorTrace(TRACE_RED, "g_CSharedInfo.WKT_A_FirstApplicationType(%d) ------ >> %ld \r\n", static_cast<int>(code),
                   static_cast<long>(lParam));
        Save();
        return true;
    case WKT_A_LastApplicationMode:
        ColorTrace(TRACE_RED, "g_CSharedInfo.usLastApplicationMode(%d) ------ >> %ld \r\n", static_cast<int>(code),
                   static_cast<long>(lParam));
        StoreSettingItem(code, lParam, g_CSharedInfo);
        // Posted, so Wardkeep does not wait for the receivers. The values travel inside the two
        // parameters and no pointer has to stay valid. The first carries the requested mode, the
        // second the application type and navigation flag held in the record.
        PostMessage(HWND_BROADCAST, g_RegisteredMessages.HOMEDECK_START_MODE, LOWORD(lParam),
                    PackWords(g_CSharedInfo.usFirstApplicationType, g_CSharedInfo.bFirstNavi));
        Save();
        return true;
    default:
        return false;
    }
}

bool CSetInfoHandler::HandleFmtItem(unsigned code, LPARAM lParam)
{
    switch (code) {
    case WKT_A_FmtPowerEnable:
        // Announced before the device is switched: the home screen's button follows at once.
        StoreSettingItem(code, lParam, g_CSharedInfo);
        BroadcastCurrent(WKT_A_FmtPowerEnable);
        ApplyFmtPower();
        Save();
        return true;
    case WKT_A_FmtPresetNumber:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        // Uses the number just stored, so the store has to come first.
        SelectFmtPreset(g_CSharedInfo.usFMTPresetNumber);
        BroadcastCurrent(WKT_A_FmtPowerEnable);  // announced as 300, not 310
        Save();
        return true;
    case WKT_A_FmtFrequency:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        DebugTrace("WKT_A_FmtFrequency :: PresetNum(%d), g_CSharedInfo.dbFrequency = %f",
                   g_CSharedInfo.usFMTPresetNumber, FrequencyFromRequest(lParam));
        // The preset number is unchanged here; the same preset is selected again after the new
        // frequency has been stored. Unlike the two items above, this one is not broadcast.
        SelectFmtPreset(g_CSharedInfo.usFMTPresetNumber);
        Save();
        return true;
    default:
        return false;
    }
}

// The listed items leave the switch by break and share the steps below it. An unknown code returns
// from inside the switch, so it never touches the backlight.
bool CSetInfoHandler::HandleBrightnessItem(unsigned code, LPARAM lParam)
{
    switch (code) {
    case WKT_A_DayBrightnessLevel:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        DebugTrace("WKT_A_DayBrightnessLevel ==== %d ( Rev: %ld )", g_CSharedInfo.usDayBrightnessLevel,
                   static_cast<long>(lParam));
        break;
    case WKT_A_BrightnessMode:
    case WKT_A_UserBrightness:
    case WKT_A_NightBrightnessLevel:
    case WKT_A_AMBrightness:
    case WKT_A_PMBrightness:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        break;
    default:
        return false;
    }
    // Gets no level or mode from here, so it must follow the store. It runs for each of these
    // items, whichever brightness mode is set.
    ApplyBrightness(FALSE, TRUE);
    BroadcastCurrent(code);
    Save();
    return true;
}

// The first pair is only stored and saved; the second pair is also broadcast.
bool CSetInfoHandler::HandleEtcItem(unsigned code, LPARAM lParam)
{
    switch (code) {
    case WKT_A_CautionPopup:
    case WKT_A_ParkinglineEnabled:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        Save();
        return true;
    case WKT_A_DmbAutoScan:
    case WKT_A_ScreenSaverType:
        StoreSettingItem(code, lParam, g_CSharedInfo);
        BroadcastCurrent(code);
        Save();
        return true;
    default:
        return false;
    }
}

bool CSetInfoHandler::HandleAVInItem(unsigned code, LPARAM lParam)
{
    switch (code) {
    case WKT_A_AVInEnabled:
        // Not part of the record: not saved. The routing is re-applied before the input is
        // switched on and after it is switched off.
        g_CSoundCTL.bAVInEnabled = FlagFromRequest(lParam);
        DebugTrace("WKT_A_AVInEnabled :: g_CSoundCTL.bAVInEnabled(%d)", g_CSoundCTL.bAVInEnabled);
        // The flag already has its new value when SetAudioOutput runs in either branch.
        if (g_CSoundCTL.bAVInEnabled) {
            g_CSoundCTL.SetAudioOutput();
            SetAVIN(1);
        } else {
            SetAVIN(0);
            g_CSoundCTL.SetAudioOutput();
        }
        return true;
    case WKT_S_AVInScreenSizeType:
        SetAVInScreenSize(lParam);
        return true;
    default:
        return false;
    }
}

// The rectangle is kept in the shared frame state, not in the settings record, so it is not saved.
// A type other than 0 or 1 changes nothing and applies the current rectangle again.
void CSetInfoHandler::SetAVInScreenSize(LPARAM sizeType)
{
    RECT& rc = m_frame.rcAVIn;
    if (sizeType == 0) {
        rc = RECT{0, 0, 800, 480};
    } else if (sizeType == 1) {
        // The values are edges, not sizes: left 9 to right 779 is 770 wide, top 88 to bottom 387
        // is 299 high.
        rc = RECT{9, 88, 779, 387};
    }
    DebugTrace("WKT_S_AVInScreenSizeType - (%d, %d, %d, %d)\r\n", static_cast<int>(rc.left), static_cast<int>(rc.top),
               static_cast<int>(rc.right), static_cast<int>(rc.bottom));
    SetAVINSize(rc.left, rc.top, rc.right, rc.bottom);
}

// These commands work on the whole record and do not go through the save timer.
bool CSetInfoHandler::HandleConfigCommand(unsigned code, LPARAM lParam)
{
    switch (code) {
    case WKT_S_SaveConfig:
        if (lParam == SAVE_MAIN_AND_BACKUP) {
            SaveSharedInfo(FALSE);
        } else if (lParam == SAVE_BACKUP_ONLY) {
            SaveBackupSharedInfo(FALSE);
        } else if (lParam == SAVE_RESTORE_FROM_BACKUP) {
            // The same function serves backup and restore; only the flag tells them apart, so
            // swapping it would reverse the command.
            SaveBackupSharedInfo(TRUE);
        } else if (lParam == SAVE_COPY_TO_BACKUP) {
            SaveSharedInfo(TRUE);
        }
        // An unlisted lParam does nothing, but the code still counts as handled.
        return true;
    case WKT_S_LoadConfig:
        ReloadSharedInfo(lParam == 1);
        return true;
    case WKT_S_ResetDefault:
        SetDefaultSharedInfo(lParam, FALSE);
        return true;
    default:
        return false;
    }
}
