// Hard keys: the remote-control keys (WM_REMOCON_KEY) and the dashboard messages 1524..1530
// that Wardkeep forwards, turned into application switches.
#pragma once

#include "coordination/CDashboardKeys.h"
#include "coordination/CMainFrameLink.h"
#include "coordination/CRemoteKeys.h"

#include <ce/windows.h>

class CMainFrame;

class CHardKeys {
public:
    explicit CHardKeys(CMainFrame& frame);
    CHardKeys(const CHardKeys&) = delete;
    CHardKeys& operator=(const CHardKeys&) = delete;

    // WM_REMOCON_KEY (key code, lParam); always 1.
    LRESULT OnRemoconKey(WPARAM key, LPARAM lParam);
    // Messages 1524..1530 after the frame's own step; default processing follows.
    void OnDashboardMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A WM_HARDKEY that passed the 400 ms filter.
    void OnDicKey(WPARAM key);

private:
    CMainFrameLink m_link;
    CRemoteKeys m_remote;
    CDashboardKeys m_dashboard;
};
