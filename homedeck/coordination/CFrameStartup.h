// The main frame's start-up timeline: what the unit shows first, the last media program, the
// steps once the navigation is up, and the trip program against the rear camera.
#pragma once

#include <ce/windows.h>

class CMainFrame;

// What Wardkeep's first-application setting asks for.
enum FirstApplication : int {
    FIRST_APP_NAVI = 0,
    FIRST_APP_HOME = 1,
    FIRST_APP_LAST_STATE = 2,
    FIRST_APP_TRIP_PAGE = 3,
};

class CFrameStartup {
public:
    explicit CFrameStartup(CMainFrame& frame) : m_frame(frame) {}

    void OnStartModeTimer();            // TID_START_MODE
    void OnLastProgramTimer();          // TID_LAST_PROGRAM
    void OnStartAppTimer();             // TID_START_APP
    void OnBootCheckTimer();            // TID_BOOT_CHECK
    void OnTripReportTimer();           // TID_TRIP_REPORT
    void OnTripStartTimer();            // TID_TRIP_START
    void OnCheckRearCamTripDisplay();   // TID_CHECK_REARCAM_TRIP_DISPLAY
    // WM_AVINEVENT: wParam 1 the camera view opened, 0 it closed.
    LRESULT OnRearCameraNotice(WPARAM wParam);

    // The media program to restore for Wardkeep's last-application mode; -1 for none.
    static int LastProgramType(int lastApplicationMode);

private:
    void StartFromLastState();
    void SendTripMenu(WPARAM wParam, LPARAM lParam, bool wait);

    CMainFrame& m_frame;
};
