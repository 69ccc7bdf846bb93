/*
 * Runs the start-up as a chain of one-shot timers, each handler stopping its own timer before it
 * acts and often arming the next. OnStartModeTimer picks what comes first; when an installed
 * navigation is started ahead of the media program, m_bStartLastProgram holds the latter back
 * until OnStartAppTimer hands it to OnLastProgramTimer. The trip program follows, or, when
 * bRearCamAtStart is set, waits until the camera view has closed. The handlers depend on one
 * another through these flags.
 */
#include "coordination/CFrameStartup.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/NaviCodes.h"
#include "common/WardkeepItems.h"
#include "coordination/CMainFrame.h"
#include "coordination/CRearCamera.h"
#include "coordination/CVoiceCommands.h"
#include "coordination/FrameTimerTable.h"
#include "coordination/FrameTrace.h"
#include "core/CGlobal.h"
#include "core/CGui_Main.h"
#include "core/LauncherMessages.h"
#include "homescreen/CPopupDlg.h"

#include <cstdint>

namespace {

constexpr char kOnTimer[] = "CMainFrame::OnTimer";
constexpr WPARAM kTripCloseOverlay = 10;
constexpr LPARAM kFirstTripPage = 1;
// The auto-guide destination sent to the navigation program.
constexpr std::int32_t kAutoGuideDestination[2] = {45734495, 13491475};

}  // namespace

int CFrameStartup::LastProgramType(int lastApplicationMode)
{
    switch (lastApplicationMode) {
    case MEDIA_AUDIO: return APP_AUDIO;
    case MEDIA_DMB: return APP_DMB;
    case MEDIA_MOVIE: return APP_MOVIE;
    default: return -1;
    }
}

void CFrameStartup::SendTripMenu(WPARAM wParam, LPARAM lParam, bool wait)
{
    HWND trip = m_frame.Parts().global.FindAppWindow(APP_TRIP);
    if (trip == nullptr)
        return;
    // Waiting blocks the frame until the trip program has handled the message; SendNotifyMessage
    // returns at once for a window of another thread.
    if (wait)
        SendMessage(trip, WM_TRIP_MENU, wParam, lParam);
    else
        SendNotifyMessage(trip, WM_TRIP_MENU, wParam, lParam);
}

void CFrameStartup::OnStartModeTimer()
{
    m_frame.StopTimer(TID_START_MODE);
    const int first = static_cast<int>(m_frame.AskWardkeep(WKT_A_FirstApplicationType, 0));
    switch (first) {
    case FIRST_APP_NAVI:
        m_frame.Parts().launcher.ExtProcessing(APP_NAVI, 0);
        break;
    case FIRST_APP_HOME:
        break;  // the home screen stays
    case FIRST_APP_LAST_STATE:
        StartFromLastState();
        break;
    case FIRST_APP_TRIP_PAGE:
        m_frame.TripDisplay(1);
        SendTripMenu(LauncherMsg::TRIP_MENU_SHOW_PAGE, kFirstTripPage, true);
        break;
    // An answer outside the four known values switches the trip display on but asks for no page.
    default:
        m_frame.TripDisplay(1);
        break;
    }
    // Reached from every case above, so the home enable step follows whatever was started.
    m_frame.RestartTimer(TID_ENABLE_HOME, ENABLE_HOME_AFTER_START_MODE_MS);
}

void CFrameStartup::StartFromLastState()
{
    // Any answer but 1 skips the navigation and restores only the media program.
    if (m_frame.AskWardkeep(WKT_A_FirstNavi, 0) != 1) {
        m_frame.RestartTimer(TID_LAST_PROGRAM, LAST_PROGRAM_SOON_MS);
        return;
    }
    m_frame.TripDisplay(0);
    CGlobal& global = m_frame.Parts().global;
    m_frame.Parts().launcher.ExtProcessing(APP_NAVI, 0);
    // With the navigation installed the media program follows once it is up (TID_START_APP).
    if (global.IsAppInstalled(APP_NAVI))
        m_frame.m_bStartLastProgram = 1;
    else
        m_frame.RestartTimer(TID_LAST_PROGRAM, LAST_PROGRAM_MS);
}

void CFrameStartup::OnLastProgramTimer()
{
    m_frame.StopTimer(TID_LAST_PROGRAM);
    const int nStartApp = static_cast<int>(m_frame.AskWardkeep(WKT_A_LastApplicationMode, 0));
    FrameTrace("TID_LAST_PROGRAM : nStartApp = %d \r\n", nStartApp);
    const int type = LastProgramType(nStartApp);
    // The -1 for no media program must be caught before the cast, which would turn it into
    // 4294967295.
    if (type >= 0)
        m_frame.Parts().launcher.ExtProcessing(static_cast<UINT>(type), 0);
}

void CFrameStartup::OnStartAppTimer()
{
    m_frame.StopTimer(TID_START_APP);
    // Clearing the flag also opens the way for OnTripStartTimer, which gives up while it is set.
    if (m_frame.m_bStartLastProgram == 1) {
        NKDbgPrintf("[%s - %d] TID_LAST_PROGRAM\r\n", kOnTimer, 375);
        m_frame.RestartTimer(TID_LAST_PROGRAM, LAST_PROGRAM_AFTER_NAVI_MS);
        m_frame.m_bStartLastProgram = 0;
    }
    // Cleared before sending, so one request sends the destination once even if this timer runs
    // again.
    if (m_frame.m_bAutoGuide) {
        NKDbgPrintf("[%s - %d] Auto-Guide !!!!!!!! \r\n", kOnTimer, 384);
        m_frame.m_bAutoGuide = false;
        m_frame.Parts().global.SendToNavigation(NAVI_CD_AUTOGUIDE_DEST, sizeof kAutoGuideDestination,
                                                kAutoGuideDestination);
    }
    // With bRearCamAtStart set, arming the trip start is left to OnRearCameraNotice.
    if (m_frame.Parts().global.bRearCamAtStart == 0)
        m_frame.RestartTimer(TID_TRIP_START, TRIP_START_AFTER_NAVI_MS);
    CVoiceCommands& voice = m_frame.Parts().voice;
    NKDbgPrintf("[%s - %d] TID_START_APP g_CVoiceCommands.bDelayMapVoiceControl(%d)\r\n", kOnTimer, 400,
                voice.bDelayMapVoiceControl);
    if (voice.bDelayMapVoiceControl == 1)
        m_frame.RestartTimer(TID_NAVI_COMMAND, NAVI_COMMAND_MS);
}

void CFrameStartup::OnBootCheckTimer()
{
    m_frame.StopTimer(TID_BOOT_CHECK);
    m_frame.AskWardkeepNoWait(WKT_G_SDProgramState, SD_PROGRAM_TRIP);
    CGlobal& global = m_frame.Parts().global;
    // The trip program is told of the navigation only if both windows exist by now; this handler
    // does not repeat the notice.
    if (global.FindAppWindow(APP_NAVI) != nullptr) {
        if (HWND trip = global.FindAppWindow(APP_TRIP))
            SendNotifyMessage(trip, LauncherMsg::TRIP_NAVI_PRESENT, 0, 0);
    }
    m_frame.RestartTimer(TID_CHECK_REARCAM_TRIP_DISPLAY, CHECK_REARCAM_TRIP_DISPLAY_MS);
    m_frame.RestartTimer(TID_TRIP_REPORT, TRIP_REPORT_MS);
}

void CFrameStartup::OnTripReportTimer()
{
    // Repeats the query OnBootCheckTimer made, TRIP_REPORT_MS later, again without waiting for the
    // answer.
    m_frame.StopTimer(TID_TRIP_REPORT);
    m_frame.AskWardkeepNoWait(WKT_G_SDProgramState, SD_PROGRAM_TRIP);
}

void CFrameStartup::OnTripStartTimer()
{
    m_frame.StopTimer(TID_TRIP_START);
    // Dropped here, not postponed: OnStartAppTimer arms this timer again when it clears the flag,
    // unless bRearCamAtStart is set.
    if (m_frame.m_bStartLastProgram != 0)
        return;
    m_frame.Parts().global.StartTripProgram();
    m_frame.RestartTimer(TID_CHECK_REARCAM_TRIP_DISPLAY, CHECK_REARCAM_TRIP_DISPLAY_MS);
}

void CFrameStartup::OnCheckRearCamTripDisplay()
{
    m_frame.StopTimer(TID_CHECK_REARCAM_TRIP_DISPLAY);
    NKDbgPrintf("TID_CHECK_REARCAM_TRIP_DISPLAY =============================== \r\n ");
    // The close request goes out whatever the camera's state; only status 1 goes on to switch the
    // trip display off.
    SendTripMenu(kTripCloseOverlay, 0, false);
    if (CRearCamera::Status() != 1)
        return;
    NKDbgPrintf("TGetRearCamStatus =============================== \r\n ");
    if (m_frame.Parts().global.FindAppWindow(APP_TRIP) == nullptr)
        return;
    NKDbgPrintf("0000000000000000 TID_CHECK_REARCAM_TRIP_DISPLAY =============================== \r\n ");
    SendTripMenu(kTripCloseOverlay, 0, false);
    m_frame.TripDisplay(0);
}

LRESULT CFrameStartup::OnRearCameraNotice(WPARAM wParam)
{
    CGlobal& global = m_frame.Parts().global;
    if (wParam == 1) {
        m_frame.TripDisplay(0);
        // SendMessage waits, so the popup has processed the close before this notice is answered.
        if (HWND popup = FindWindow(nullptr, POPUP_WINDOW_NAME))
            SendMessage(popup, WM_CLOSE, 0, 0);
    } else if (wParam == 0) {
        m_frame.TripDisplay(1);
        // Clearing the flag makes this a single start: later camera closings only switch the trip
        // display back on.
        if (global.bRearCamAtStart == 1) {
            global.bRearCamAtStart = 0;
            m_frame.RestartTimer(TID_TRIP_START, TRIP_START_AFTER_REAR_CAMERA_MS);
        }
    }
    return 0;
}
