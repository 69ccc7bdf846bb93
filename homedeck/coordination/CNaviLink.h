// The navigation program's side of the main frame: its ZENTRAMAP_MSG_BROADCAST notifications
// (BM_* codes) and the logging command sender. Made with the frame, it also hands the voice
// commands and the phone-link session their view of the frame for as long as the frame lives.
#pragma once

#include "coordination/CMainFrameLink.h"
#include "coordination/CNaviNotices.h"

#include <ce/windows.h>

class CMainFrame;

class CNaviLink {
public:
    explicit CNaviLink(CMainFrame& frame);
    ~CNaviLink();
    CNaviLink(const CNaviLink&) = delete;
    CNaviLink& operator=(const CNaviLink&) = delete;

    // A notification of the navigation program: wParam the BM_* code, lParam its value.
    // Returns 1 for every code.
    LRESULT OnNaviMessage(WPARAM code, LPARAM value);

    // Sends a WM_COPYDATA command to the navigation window (nothing when it is missing) and
    // logs the sender's line in any case.
    static LRESULT SendMessageToVonu(ULONG_PTR command, DWORD length, const void* payload);

private:
    CMainFrameLink m_link;
    CNaviNotices m_notices;
};
