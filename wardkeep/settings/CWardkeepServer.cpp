/*
 * Dispatches the frame window's events to the settings handlers, the device code and the attached
 * volume bar and storage watcher. InitializeProgram must run first, because OnRegisteredMessage
 * compares against the ids registered there. OnCreate then fills m_frame, whose window handles the
 * timers and the forwarding use later. Message methods return true once a message is claimed, even
 * when the request had no effect, and OnDestroy saves pending changes before it shuts things down.
 */
#include "wardkeep/settings/CWardkeepServer.h"

#include "common/MessageNumbers.h"
#include "common/WardkeepItems.h"
#include "common/WindowNames.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/device/DisplayControl.h"
#include "wardkeep/device/FmtControl.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/NaviLink.h"
#include "wardkeep/settings/SharedInfoStore.h"
#include "wardkeep/settings/StartupValues.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"
#include "wardkeep/settings/WardkeepTimers.h"

#include <ce/iocontrol.h>
#include <ce/windows.h>

#include <climits>
#include <cstdio>

namespace {

constexpr char TRIP_INFO_PATH[] = "\\SDMMC DISK\\TRIP\\TripInfo.cfg";
// The device library and the audio settle before the stored volume is applied.
constexpr DWORD CREATE_SETTLE_MS = 1000;
// Spans 656 by 320 pixels (776 - 120 and 389 - 69).
constexpr RECT AV_INPUT_START_RECT = {120, 69, 776, 389};

constexpr UINT MSG_POPUP_CLOSED_1 = 1524;
constexpr UINT MSG_POPUP_CLOSED_2 = 1525;
constexpr UINT MSG_POPUP_CLOSED_3 = 1537;
constexpr UINT MSG_IGNORED = 1533;

// Item codes travel in wParam; a value beyond 32 bits names no item (and must not alias one).
bool ItemCode(WPARAM wParam, unsigned& code)
{
    // Where WPARAM has 64 bits, 0x100000064 would be cut to 100 and reach a real item. On failure
    // the caller's code stays as it was.
    if (wParam > UINT_MAX) {
        return false;
    }
    code = static_cast<unsigned>(wParam);
    return true;
}

bool IsRegistered(UINT id, UINT message)
{
    // RegisterWindowMessage yields 0 when it fails, and without the first test such an id would
    // match message 0, WM_NULL.
    return id != 0 && id == message;
}

}  // namespace

// The handlers are built from m_frame, so it has to stay declared ahead of them in the class:
// members are constructed in declaration order.
CWardkeepServer::CWardkeepServer() : m_set(m_frame), m_navi(m_frame) {}

void CWardkeepServer::InitializeProgram()
{
    g_RegisteredMessages.Register();
    LoadSharedInfo();
}

HANDLE CWardkeepServer::TakeSingleInstance()
{
    // CreateMutex also succeeds when the mutex exists, returning a second handle to it. Only the
    // last error tells the two cases apart, so no other call may come between. Closing that handle
    // leaves the first copy's mutex in place. A failed creation returns null too, which the caller
    // treats like a running copy.
    HANDLE mutex = CreateMutex(nullptr, TRUE, WINDOW_NAME_WARDKEEP);
    if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return nullptr;
    }
    return mutex;
}

void CWardkeepServer::ReleaseSingleInstance(HANDLE mutex)
{
    // Null is accepted because ExitInstance passes whatever InitInstance obtained. ReleaseMutex
    // works only on the thread that took the mutex.
    if (mutex != nullptr) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
}

void CWardkeepServer::AttachVolumeBar(CVolumeBarActions* bar)
{
    // The pointer is borrowed and never deleted here. The hide timer uses this copy and the SET
    // handler gets its own, so both have to be changed together.
    m_bar = bar;
    m_set.AttachVolumeBar(bar);
}

void CWardkeepServer::AttachStorageWatch(CStorageWatch* watch)
{
    m_watch = watch;
    m_get.AttachStorageWatch(watch);
}

void CWardkeepServer::OnCreate(HWND frame)
{
    m_frame.hWnd = frame;
    SetWindowText(frame, WINDOW_NAME_WARDKEEP);
    // The watcher starts only if it was attached before the window was created; attaching it later
    // does not start it.
    if (m_watch != nullptr) {
        m_watch->StartWatch();
    }
    ReadBootVersion();
    ReadAudioType();
    InitFmt();
    // Blocks the window's thread for a full second, so no message is handled meanwhile.
    Sleep(CREATE_SETTLE_MS);
    g_CSoundCTL.ApplyStoredVolume();
    ApplyBrightness(TRUE, FALSE);
    SetTimer(frame, TID_BRIGHTNESS_CLOCK, BRIGHTNESS_CLOCK_MS, nullptr);
    m_frame.rcAVIn = AV_INPUT_START_RECT;
    // Looked up only here: when Homedeck has no window yet, nothing is forwarded this run.
    m_frame.hHomedeckWnd = FindWindow(nullptr, WINDOW_NAME_HOMEDECK);
}

void CWardkeepServer::ReadBootVersion()
{
    char buffer[BOOT_VERSION_BUFFER] = {};
    GetBootloaderVersion(buffer);
    Global.nBootVersion = ParseBootVersion(buffer);
    // An empty marker file in the root, replacing any earlier one.
    FILE* marker = _tfopen(BootVersionMarkerPath(Global.nBootVersion).c_str(), "wb");
    if (marker != nullptr) {
        std::fclose(marker);
    }
}

void CWardkeepServer::ReadAudioType()
{
    DWORD attributes = GetFileAttributes(TRIP_INFO_PATH);
    // Without the card or the file, nAudioType keeps the value it had.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return;
    }
    FILE* file = _tfopen(TRIP_INFO_PATH, "r");
    if (file == nullptr) {
        return;
    }
    char bytes[AUDIO_TYPE_MAX_BYTES] = {};
    // A short file is fine: count tells the parser how many bytes are real.
    std::size_t count = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    Global.nAudioType = ParseAudioType(bytes, count);
    DebugTrace("CheckAudioType : %d \n", Global.nAudioType);
}

void CWardkeepServer::OnTimer(UINT_PTR id)
{
    switch (id) {
    case TID_VOLUMEBAR_HIDE:
        // Windows timers repeat until killed, so this makes the hiding happen once.
        KillTimer(m_frame.hWnd, TID_VOLUMEBAR_HIDE);
        if (m_bar != nullptr) {
            m_bar->ShowVolumeBar(FALSE);
        }
        break;
    case TID_BRIGHTNESS_CLOCK:
        ApplyBrightness(FALSE, FALSE);
        break;
    case TID_SAVE_CONFIG:
        SaveSettingsNow(m_frame.hWnd);
        break;
    case TID_NAVI_BUSY:
        m_navi.OnNaviBusyTimer();
        break;
    default:
        break;
    }
}

void CWardkeepServer::OnActivate(UINT state)
{
    if (state == WA_INACTIVE) {
        SendBroadcastSetting(WKT_B_Deactivated, 0);
    }
}

void CWardkeepServer::OnDestroy()
{
    // The save timer dies with the window: a change it still waits for is written now.
    SavePendingChange();
    KillTimer(m_frame.hWnd, TID_VOLUMEBAR_HIDE);
    KillTimer(m_frame.hWnd, TID_BRIGHTNESS_CLOCK);
    Global.SetShowPopup(FALSE);
    if (m_watch != nullptr) {
        m_watch->StopWatch();
    }
}

void CWardkeepServer::ForwardToHomedeck(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_frame.hHomedeckWnd != nullptr && IsForwardedToHomedeck(message)) {
        // Posted, so a slow Homedeck cannot hold up this window. Forwarding does not claim the
        // message: 1524 goes to Homedeck and is then still handled by OnNumberedMessage.
        PostMessage(m_frame.hHomedeckWnd, message, wParam, lParam);
    }
}

bool CWardkeepServer::OnRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const CRegisteredMessages& ids = g_RegisteredMessages;
    unsigned code = 0;
    if (IsRegistered(ids.GET_Wardkeep_INFO, message)) {
        // A code that does not fit answers 0 but still counts as handled, so the framework never
        // sees the message.
        result = ItemCode(wParam, code) ? m_get.OnGetInfo(code, lParam) : 0;
    } else if (IsRegistered(ids.SET_Wardkeep_INFO, message)) {
        result = ItemCode(wParam, code) ? m_set.OnSetInfo(code, lParam) : 0;
    } else if (IsRegistered(ids.MMS_MSG_BROADCAST, message)) {
        result = m_navi.OnMmsMessage(wParam, lParam);
    } else if (IsRegistered(ids.GPS_INFO, message)) {
        // Whole km/h as the sender's 32-bit integer.
        g_CSoundCTL.UpdateAutoVolume(static_cast<int>(static_cast<DWORD>(wParam)));
        result = 0;
    } else if (IsRegistered(ids.NOTIFY_APP_STATE, message)) {
        result = 0;
    } else {
        return false;
    }
    return true;
}

bool CWardkeepServer::OnNumberedMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case MSG_POPUP_CLOSED_1:
    case MSG_POPUP_CLOSED_2:
    case MSG_POPUP_CLOSED_3:
        SendNaviPopupClosed();
        return true;
    case WM_DIMMER:
        OnDimmer(wParam);
        return true;
    // Claimed without action, which keeps it from the framework's default processing.
    case MSG_IGNORED:
        return true;
    case WM_MEDIA_APP_STARTED:
        BroadcastCurrent(WKT_A_VolumeMute);
        return true;
    case WM_SYSTEM_READY:
        DebugTrace("[Wardkeep] %s ========= >>>3014 3014 3014 3014 3014 3014 3014 \r\n", "CMainFrame::WindowProc");
        Global.nSystemReady = 1;
        return true;
    default:
        return false;
    }
}
