/*
 * Applies Wardkeep's state broadcasts to the home screen buttons and indicators, the launcher's
 * volume, the phone link and the screen-saver timer. OnBroadcast picks a handler by code, and the
 * handler unpacks the value itself, since the layout differs from code to code. The mute and
 * auto-volume reports share the sound button: m_bMute keeps the last mute report, so that the
 * button can show it again when auto volume goes off.
 */
#include "coordination/CWardkeepLink.h"

#include "common/WardkeepItems.h"
#include "coordination/CMainFrame.h"
#include "coordination/CPhoneLinkSession.h"
#include "coordination/FrameTimerTable.h"
#include "coordination/FrameTrace.h"
#include "core/CConfigInfo.h"
#include "core/CGlobal.h"
#include "core/CGui_Main.h"
#include "homescreen/CBrowserWnd.h"
#include "homescreen/HomeScreenIds.h"

namespace {

constexpr WPARAM kSelkaSoundState = 1011;
constexpr UINT kStorageNone = 0, kStorageSd = 1, kStorageUsb = 4, kStorageBoth = 5;

}  // namespace

bool CWardkeepLink::StorageIndicators(UINT mask, int& sd, int& usb)
{
    // Only 0, 1, 4 and 5 are accepted. For any other mask sd and usb stay untouched and OnStorage
    // leaves both indicators as they were.
    if (mask != kStorageNone && mask != kStorageSd && mask != kStorageUsb && mask != kStorageBoth)
        return false;
    sd = (mask & STORAGE_SD_CARD) != 0 ? 1 : 0;
    usb = (mask & STORAGE_USB_DISK) != 0 ? 1 : 0;
    return true;
}

int CWardkeepLink::VoiceButtonState(LPARAM report, bool voiceModel)
{
    const UINT value = static_cast<UINT>(report);
    // -1 tells OnProgramPresence to leave the button alone, because the report is about another
    // program or the model has no voice control.
    if (HIWORD(value) != SD_PROGRAM_VOICE || !voiceModel)
        return -1;
    const bool present = ((value >> 8) & 0xFF) == 1;
    const bool running = (value & 0xFF) == 1;
    // Presence outranks running: a low word of 0x0101 gives running, 0x0100 idle, and 0x0001
    // absent.
    if (!present)
        return VOICE_STATE_ABSENT;
    return running ? VOICE_STATE_RUNNING : VOICE_STATE_IDLE;
}

LRESULT CWardkeepLink::OnBroadcast(WPARAM code, LPARAM value)
{
    NKDbgPrintf("WardkeepMSG -- %d, %d \r\n", static_cast<int>(code), static_cast<int>(LOWORD(value)));
    switch (code) {
    case WKT_G_SDProgramState: OnProgramPresence(value); break;
    case WKT_G_DeviceState: OnStorage(value); break;
    case WKT_A_VolumeMute: OnVolumeMute(value); break;
    case WKT_A_MultiSound: OnMultiSound(value); break;
    case WKT_A_AutoVolumeControl: OnAutoVolume(value); break;
    case WKT_A_FmtPowerEnable: OnFmTransmitter(value); break;
    case WKT_A_ScreenSaverType: OnScreenSaverType(value); break;
    default: break;
    }
    return 0;
}

void CWardkeepLink::OnProgramPresence(LPARAM value)
{
    const int state = VoiceButtonState(value, m_frame.Parts().global.bVoiceModel == 1);
    if (state >= 0)
        m_frame.Parts().home.SetButtonSubState(HS_BUTTON_VOICE, state);
}

void CWardkeepLink::OnStorage(LPARAM value)
{
    const UINT mask = LOWORD(value);
    int sd = 0, usb = 0;
    if (StorageIndicators(mask, sd, usb)) {
        m_frame.Parts().home.SetIndicatorState(HS_IND_SD, sd);
        m_frame.Parts().home.SetIndicatorState(HS_IND_USB, usb);
    }
    // Runs for every mask, also for one the indicators have ignored.
    m_frame.Parts().global.CheckDevice(mask, HIWORD(value));
    // A report with the SD card in it starts the boot check period afresh; USB alone or no storage
    // does not.
    if (mask == kStorageSd || mask == kStorageBoth)
        m_frame.RestartTimer(TID_BOOT_CHECK, BOOT_CHECK_MS);
    m_frame.RedrawIndicatorRow();
}

void CWardkeepLink::OnVolumeMute(LPARAM value)
{
    const int autoVolume = static_cast<int>(m_frame.AskWardkeep(WKT_A_AutoVolumeControl, 0));
    const int muteWord = HIWORD(value);
    const int volume = LOWORD(value);
    // Stored before the auto-volume test, because OnAutoVolume later falls back on this mute
    // state. A value of 0x0001000A means muted with volume 10.
    m_frame.m_bMute = muteWord == 1;
    m_frame.Parts().launcher.nSysVolume = volume;
    NKDbgPrintf("WKT_A_VolumeMute ------>>nAutoVolume(%d), mute(%d), volume(%d)\r\n", autoVolume, muteWord, volume);
    if (autoVolume == 1) {
        m_frame.Parts().home.SetButtonSubState(HS_BUTTON_SOUND, SOUND_STATE_AUTO_VOLUME);
        // The new look is in the back buffer only; without a repaint the screen would keep
        // the old one until something else redraws it.
        m_frame.InvalidateHome();
        return;
    }
    ApplySoundState(m_frame.m_bMute, &volume);
}

void CWardkeepLink::OnMultiSound(LPARAM value)
{
    CPhoneLinkSession& phoneLink = m_frame.Parts().phoneLink;
    // Both conditions are needed to ask for level 0; every other report asks for the level kept in
    // nAudioLevel again.
    if (value == 0 && m_frame.Parts().global.bVoiceGuideActive == 1)
        phoneLink.RequestAudioVolumeChange(0);
    else
        phoneLink.RequestAudioVolumeChange(phoneLink.nAudioLevel);
}

void CWardkeepLink::OnAutoVolume(LPARAM value)
{
    if (HIWORD(value) == 1) {
        m_frame.Parts().home.SetButtonSubState(HS_BUTTON_SOUND, SOUND_STATE_AUTO_VOLUME);
        m_frame.InvalidateHome();
        return;
    }
    ApplySoundState(m_frame.m_bMute, nullptr);
}

void CWardkeepLink::ApplySoundState(bool muted, const int* volume)
{
    const UINT selka = m_frame.Parts().global.Messages().Id(HM_RMSG_SELKA);
    if (!muted) {
        // The pointer is null when the report carried no volume, as from OnAutoVolume; nSysVolume
        // then keeps its value.
        if (volume != nullptr)
            m_frame.Parts().launcher.nSysVolume = *volume;
        m_frame.Parts().home.SetButtonSubState(HS_BUTTON_SOUND, SOUND_STATE_NORMAL);
        SendMessage(HWND_BROADCAST, selka, kSelkaSoundState, 0);
    } else {
        // Replaces the volume that OnVolumeMute has just stored, so nSysVolume reads -1 for as
        // long as this muted state stands.
        m_frame.Parts().launcher.nSysVolume = -1;
        m_frame.Parts().home.SetButtonSubState(HS_BUTTON_SOUND, SOUND_STATE_MUTED);
        SendMessage(HWND_BROADCAST, selka, kSelkaSoundState, 1);
    }
    m_frame.InvalidateHome();
}

void CWardkeepLink::OnFmTransmitter(LPARAM value)
{
    const int power = HIWORD(value);
    FrameTrace("WKT_A_FmtPowerEnable ---->>Power(%d), PresetNum(%d)", power, static_cast<int>(LOWORD(value)));
    m_frame.Parts().home.SetButtonSubState(HS_BUTTON_FMT, power == 1 ? FMT_STATE_ON : FMT_STATE_OFF);
    m_frame.InvalidateHome();
}

void CWardkeepLink::OnScreenSaverType(LPARAM value)
{
    const int type = static_cast<int>(value);
    FrameTrace(" [ Homedeck ] WKT_A_ScreenSaverType==================>>> %d", type);
    // Each report above 0 begins a full new waiting period, even when the type is unchanged.
    if (type > 0)
        m_frame.RestartTimer(TID_SCREEN_SAVER, SCREEN_SAVER_MS);
    else
        m_frame.StopTimer(TID_SCREEN_SAVER);
    // CScreenSaver::OnTimer reads the type from here to choose between the photo viewer and the
    // speedometer.
    m_frame.Parts().config.m_nScreenSaverType = type;
    m_frame.Parts().config.Save();
}
