// The navigation program's notifications (ZENTRAMAP_MSG_BROADCAST: wParam a BM_* code, lParam a
// value). They drive Homedeck's navigation state, tell Wardkeep whether the navigation runs, and
// release the start-up steps that wait for the navigation to be up.
#pragma once

#include <ce/windows.h>

class IFrameLink;

// Homedeck's navigation life state (Global.nNaviState); written only by the notifications.
enum NaviState : int {
    NAVI_INIT_RECEIVED = 0,
    NAVI_STARTED = 1,
    NAVI_RUNNING = 2,       // the start-up warning screen was closed
    NAVI_ROUTE_SEARCH = 3,
    NAVI_CLOSING = 4,
    NAVI_CLOSED = 5,
};

class CNaviNotices {
public:
    explicit CNaviNotices(IFrameLink& frame) : m_frame(frame) {}

    // One notification; 1 for every code.
    LRESULT OnNaviMessage(WPARAM code, LPARAM value);

private:
    void OnInit();
    void OnWarningClosed();
    void OnMainMenuCall();
    void OnDestroy();
    void OnDestroyEnd();
    void OnActivate(int value);
    void OnVoiceGuide(bool started);
    void OnForward();
    void OnRouteSearchStart();
    void OnRouteSearchEnd();
    void BringNaviToFront();
    // Homedeck's record that the navigation runs (Wardkeep's bFirstNavi, m_nStartNavi).
    void RecordNaviRunning(int running);

    IFrameLink& m_frame;
    // Tick counts of the navigation's start; the start tick is never set and stays 0, so the
    // logged difference is the tick count of the init notice.
    DWORD m_dwNaviStartTime = 0;
    DWORD m_dwNaviEndTime = 0;
};
