/*
 * Decides at each tick of the repeating saver timer whether a saver may start. A tick must get
 * past the power-off window, Wardkeep's on/off answer and, unless the frame is in front, a search
 * for other programs' windows. Nothing is remembered between ticks, so a blocked one just leaves
 * the timer running for the next try.
 */
#include "coordination/CScreenSaver.h"

#include "common/AppTypes.h"
#include "common/WardkeepItems.h"
#include "coordination/CMainFrame.h"
#include "coordination/FrameTimerTable.h"
#include "coordination/FrameTrace.h"
#include "core/CConfigInfo.h"
#include "core/CGlobal.h"

namespace {

constexpr ULONG_PTR kSaverStart = 1;
constexpr DWORD kSaverWindowWaitMs = 500;
constexpr int kPhotoSaverType = 1;

// Programs that have the screen: the saver waits for the next period while one of them runs.
constexpr UINT kBlockingTypes[] = {APP_PHOTO, APP_DMB,  APP_AUDIO, APP_MOVIE,       APP_SETTING,
                                   APP_NAVI,  APP_AVIN, APP_TEXT,  APP_PARKINGLINE, APP_SPEEDOMETER};

HWND FindByType(CGlobal& global, UINT type)
{
    // Types outside the launcher table are found by their window name.
    return type < APP_TABLE_ROWS ? global.FindAppWindow(type) : FindWindow(nullptr, AppWindowName(type));
}

}  // namespace

void CScreenSaver::OnTimer()
{
    if (FindWindow(nullptr, APP_POWER_OFF_WINDOW) != nullptr)
        return;
    const int nSaverScrn = static_cast<int>(m_frame.AskWardkeep(WKT_A_ScreenSaverType, 0));
    FrameTrace("nSaverScrn ==================>>> %d", nSaverScrn);
    // Stopping the timer is lasting: it runs again once CWardkeepLink::OnScreenSaverType reports a
    // type above 0.
    if (nSaverScrn == 0) {
        m_frame.StopTimer(TID_SCREEN_SAVER);
        return;
    }
    // With the frame in front the search is skipped, so programs running behind the home screen do
    // not hold the saver back.
    if (GetForegroundWindow() != m_frame.GetSafeHwnd() && AnotherProgramShows())
        return;
    if (m_frame.Parts().config.m_nScreenSaverType == kPhotoSaverType) {
        FrameTrace(" SCREENSAVER==================>>> PHOTO VIEWER START !!");
        StartPhotoSaver();
        return;
    }
    FrameTrace(" SCREENSAVER==================>>> SPEEDOMETER START !!");
    m_frame.Parts().global.RunApp(APP_SPEEDOMETER);
}

bool CScreenSaver::AnotherProgramShows()
{
    CGlobal& global = m_frame.Parts().global;
    if (FindWindow(nullptr, APP_SCREEN_SAVER_WINDOW) != nullptr)
        return true;
    for (UINT type : kBlockingTypes) {
        if (FindByType(global, type) != nullptr)
            return true;
    }
    return FindWindow(APP_PHONELINK_WINDOW_CLASS, global.GetExcutionInfo(APP_PHONELINK).windowName.c_str()) != nullptr;
}

void CScreenSaver::StartPhotoSaver()
{
    CGlobal& global = m_frame.Parts().global;
    global.RunAppWithArgs(APP_PHOTO, "SS");  // the handles are closed at once
    HWND saver = nullptr;
    // Looks after 500 ms and again after 1000 ms, blocking the timer handler meanwhile; if the
    // window is still missing, the start message is dropped.
    for (int attempt = 0; attempt < 2 && saver == nullptr; ++attempt) {
        Sleep(kSaverWindowWaitMs);
        saver = FindWindow(nullptr, APP_SCREEN_SAVER_WINDOW);
    }
    if (saver == nullptr)
        return;
    COPYDATASTRUCT start{kSaverStart, 0, nullptr};
    SendMessage(saver, WM_COPYDATA, reinterpret_cast<WPARAM>(m_frame.GetSafeHwnd()), reinterpret_cast<LPARAM>(&start));
}
