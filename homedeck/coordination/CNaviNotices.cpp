/*
 * Handles the navigation's notices one by one: OnNaviMessage picks a handler by code, and the
 * handlers move nNaviState through start, running, route search and closing. The state is shared
 * with the rest of Homedeck; CRemoteKeys, for one, drops remote keys while it is below
 * NAVI_RUNNING. The timer TID_START_APP holds back the waiting start-up steps: closing the warning
 * screen arms it, a route search stops it, and the search's end arms it again if something still
 * waits.
 */
#include "coordination/CNaviNotices.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/NaviCodes.h"
#include "common/WardkeepItems.h"
#include "coordination/CNaviCommandSender.h"
#include "coordination/CPhoneLinkSession.h"
#include "coordination/CVoiceCommands.h"
#include "coordination/FrameTimerTable.h"
#include "coordination/IFrameLink.h"
#include "core/CConfigInfo.h"
#include "core/CGlobal.h"
#include "core/CGui_Main.h"
#include "core/LauncherMessages.h"

#include <cstdint>

namespace {

// Printed by every handler's log lines, whichever member writes them.
constexpr char kHandler[] = "CMainFrame::OnNaviMessage";
// Code 1018 carries nothing Homedeck uses; it is dropped before the log line.
constexpr WPARAM kUnusedNotice = 1018;
// Sent after BM_NOTIFY_ACTIVATE for no name of its own: hide the volume bar, the navigation
// came forward.
constexpr WPARAM kNaviForward = 1202;
// The DMB program learns that a route search ended.
constexpr UINT kDmbRouteSearchEnded = 1144;
constexpr UINT kEnableHomeAfterNaviEndMs = 200;
constexpr WPARAM kTripCloseOverlay = 10;
constexpr int kMultiSoundOff = 0;

}  // namespace

// Unknown codes are logged and still answered with 1. The value is cut to a signed 32-bit number,
// so an lParam of 0xFFFFFFFF arrives as -1, which OnActivate ignores.
LRESULT CNaviNotices::OnNaviMessage(WPARAM code, LPARAM value)
{
    if (code == kUnusedNotice)
        return 1;
    NKDbgPrintf("[%s - %d] VONU MSG - %d \r\n", kHandler, 450, static_cast<int>(code));
    // The navigation's values are 32-bit numbers.
    const int nValue = static_cast<std::int32_t>(value);
    switch (code) {
    case BM_NOTIFY_INIT: OnInit(); break;
    case BM_NOTIFY_WARNING_CLOSED: OnWarningClosed(); break;
    case BM_MAIN_MENU_CALL: OnMainMenuCall(); break;
    case BM_NOTIFY_DESTROY: OnDestroy(); break;
    case BM_NOTIFY_DESTORY_END: OnDestroyEnd(); break;
    case BM_RESIZE:
        NKDbgPrintf("[%s - %d] BM_RESIZE == < %d %d\r\n", kHandler, 499, static_cast<int>(code), nValue);
        break;
    case BM_NOTIFY_ACTIVATE:
        NKDbgPrintf("[%s - %d] BM_NOTIFY_ACTIVATE  == < %d %d\r\n", kHandler, 678, static_cast<int>(code), nValue);
        OnActivate(nValue);
        break;
    case BM_START_VOICE_GUIDE: OnVoiceGuide(true); break;
    case BM_END_VOICE_GUIDE: OnVoiceGuide(false); break;
    case kNaviForward: OnForward(); break;
    case BM_START_ROUTESEARCH: OnRouteSearchStart(); break;
    case BM_END_ROUTESEARCH: OnRouteSearchEnd(); break;
    default: break;
    }
    return 1;
}

void CNaviNotices::OnInit()
{
    CGlobal& global = m_frame.State();
    global.nNaviState = NAVI_INIT_RECEIVED;
    m_frame.StopTimer(TID_TRIP_START);
    NKDbgPrintf("[%s - %d] BM_NOTIFY_INIT\r\n", kHandler, 740);
    // SendMessage waits for the trip program, so the state stays NAVI_INIT_RECEIVED until that
    // program has handled the notice; NAVI_STARTED follows below.
    if (HWND trip = global.FindAppWindow(APP_TRIP))
        SendMessage(trip, LauncherMsg::TRIP_NAVI_PRESENT, 0, 0);
    m_dwNaviEndTime = GetTickCount();
    NKDbgPrintf("=  ========>>> dwNaviEndTime = %d, dwNaviStartTime = %d, dwNaviEndTime - dwNaviStartTime = %d \r\n",
                static_cast<int>(m_dwNaviEndTime), static_cast<int>(m_dwNaviStartTime),
                static_cast<int>(m_dwNaviEndTime - m_dwNaviStartTime));
    global.nNaviState = NAVI_STARTED;
    NKDbgPrintf("[%s - %d] BM_NOTIFY_START\r\n", kHandler, 749);
    RecordNaviRunning(1);
    m_frame.TripDisplay(1);
    BringNaviToFront();
    m_frame.AskWardkeepNoWait(WKT_A_VolumeMute, 1);  // the volume comes back as a broadcast
    // Set back to 0 in OnDestroy, so the setting stays 1 when the navigation never sends its
    // destroy notice.
    m_frame.Config().m_nStartNavi = 1;
    m_frame.Config().Save();
}

void CNaviNotices::BringNaviToFront()
{
    HWND navi = m_frame.State().FindAppWindow(APP_NAVI);
    if (navi == nullptr)
        return;
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros count for nothing: the window is shown and
    // raised where it is.
    SetWindowPos(navi, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(navi);
    SetFocus(navi);
}

void CNaviNotices::OnWarningClosed()
{
    CGlobal& global = m_frame.State();
    NKDbgPrintf("[%s - %d] BM_NOTIFY_WARNING_CLOSED\r\n", kHandler, 513);
    // The old state must be tested before it is overwritten. Both paths end in NAVI_RUNNING, but
    // during a search the timer stays stopped and OnRouteSearchEnd decides whether to arm it.
    if (global.nNaviState == NAVI_ROUTE_SEARCH) {
        // The route search's end starts the waiting steps, if any wait.
        NKDbgPrintf("[%s - %d] BM_NOTIFY_WARNING_CLOSED MAP_NOTIFY_ROUTESEARCH\r\n", kHandler, 555);
        global.nNaviState = NAVI_RUNNING;
        return;
    }
    NKDbgPrintf("[%s - %d] BM_NOTIFY_WARNING_CLOSED MAP_NOTIFY_ROUTESEARCH(Not)\r\n", kHandler, 561);
    global.nNaviState = NAVI_RUNNING;
    m_frame.RestartTimer(TID_START_APP, START_APP_MS);
}

void CNaviNotices::OnMainMenuCall()
{
    CGlobal& global = m_frame.State();
    // Right after the navigation came forward its menu call is a leftover of the same touch.
    if (global.bActivateCooldown == 1)
        return;
    NKDbgPrintf("[%s - %d] BM_MAIN_MENU_CALL\r\n", kHandler, 705);
    // SendNotifyMessage does not wait for a window of another thread, so a busy trip program
    // cannot delay the mini menu.
    if (HWND trip = global.FindAppWindow(APP_TRIP))
        SendNotifyMessage(trip, WM_TRIP_MENU, kTripCloseOverlay, 0);
    global.RunApp(APP_MAPMINIMENU);
}

// Keeps Wardkeep's item and Homedeck's own flag equal; change them together. The callers set and
// save m_nStartNavi themselves.
void CNaviNotices::RecordNaviRunning(int running)
{
    m_frame.SetWardkeepNoWait(WKT_A_FirstNavi, running);
    m_frame.State().bNaviRunning = running;
}

void CNaviNotices::OnDestroy()
{
    m_frame.State().nNaviState = NAVI_CLOSING;
    NKDbgPrintf("[%s - %d] BM_NOTIFY_DESTROY\r\n", kHandler, 636);
    RecordNaviRunning(0);
    m_frame.RestartTimer(TID_ENABLE_HOME, kEnableHomeAfterNaviEndMs);
    m_frame.Config().m_nStartNavi = 0;
    m_frame.Config().Save();
}

void CNaviNotices::OnDestroyEnd()
{
    NKDbgPrintf("[%s - %d] BM_NOTIFY_DESTORY_END\r\n", kHandler, 620);
    CGlobal& global = m_frame.State();
    // Written before the movie is started, so that ExtProcessing runs with the navigation already
    // marked as closed.
    global.nNaviState = NAVI_CLOSED;
    // The user agreed to end the navigation for a movie: now it may start.
    if (m_frame.Launcher().bCheckNaviEndPopup == 1)
        m_frame.ExtProcessing(APP_MOVIE, 2);
    global.bDmbOnSent = 0;
}

// Values of 0 and below are ignored, leaving menu, volume bar and cooldown untouched.
void CNaviNotices::OnActivate(int value)
{
    if (value < 1)
        return;
    CGlobal& global = m_frame.State();
    if (HWND menu = global.FindAppWindow(APP_MAPMINIMENU))
        PostMessage(menu, WM_CLOSE, 0, 0);
    m_frame.SendWardkeepNoWait(WM_VOLUMEBAR, LauncherMsg::VOLUMEBAR_HIDE, 0);
    // Set before the waiting send below: a menu call sent to Homedeck during that wait already
    // finds the cooldown on and is dropped by OnMainMenuCall.
    global.bActivateCooldown = 1;
    m_frame.RestartTimer(TID_ACTIVATE_COOLDOWN, ACTIVATE_COOLDOWN_MS);
    CNaviCommandSender::SendPlain(VonuCommand::ACTIVATED, 0, nullptr);
}

// The flag follows the guidance whatever the sound setting. With multi-sound off, the start
// requests level 0 and the end requests nAudioLevel, which the session's Init sets to 100.
void CNaviNotices::OnVoiceGuide(bool started)
{
    m_frame.State().bVoiceGuideActive = started ? 1 : 0;
    // With multi-sound off the phone's sound gives way to the voice guidance.
    const bool multiSoundOff = m_frame.AskWardkeep(WKT_A_MultiSound, 0) == kMultiSoundOff;
    CPhoneLinkSession& phoneLink = m_frame.PhoneLink();
    if (multiSoundOff)
        phoneLink.RequestAudioVolumeChange(started ? 0 : phoneLink.nAudioLevel);
    if (started)
        NKDbgPrintf("[%s - %d] BM_START_VOICE_GUIDE\r\n", kHandler, 469);
    else
        NKDbgPrintf("[%s - %d] BM_END_VOICE_GUIDE\r\n", kHandler, 494);
}

// Ends like OnActivate, but looks at no value, leaves the mini menu open and starts no cooldown.
void CNaviNotices::OnForward()
{
    m_frame.SendWardkeepNoWait(WM_VOLUMEBAR, LauncherMsg::VOLUMEBAR_HIDE, 0);
    CNaviCommandSender::SendPlain(VonuCommand::ACTIVATED, 0, nullptr);
}

void CNaviNotices::OnRouteSearchStart()
{
    CGlobal& global = m_frame.State();
    global.bRouteSearchActive = 1;
    global.nNaviState = NAVI_ROUTE_SEARCH;
    // What waits for the navigation waits for the search's end as well.
    m_frame.StopTimer(TID_START_APP);
    OutputDebugString("\n\n\t BM_START_ROUTESEARCH");
}

// Clears the search flag but leaves nNaviState alone; a warning screen closed during the search
// has already set it to NAVI_RUNNING.
void CNaviNotices::OnRouteSearchEnd()
{
    CGlobal& global = m_frame.State();
    global.bRouteSearchActive = 0;
    // The delayed voice command is looked at only when StartLastProgram() does not return 1;
    // either one is enough to arm the timer.
    if (m_frame.StartLastProgram() == 1 || m_frame.Voice().bDelayMapVoiceControl == 1)
        m_frame.RestartTimer(TID_START_APP, START_APP_MS);
    OutputDebugString("\n\n\t BM_END_ROUTESEARCH");
    // Comes last because it waits for the DMB program; the timer is armed by then.
    if (HWND dmb = global.FindAppWindow(APP_DMB))
        SendMessage(dmb, kDmbRouteSearchEnded, 1, 0);
}
