// The navigation program's notifications on MMS_MSG_BROADCAST: its start and end switch the
// remote-control receiver and the navigation-busy flag (hard keys are ignored meanwhile), the
// end of its warning screen delivers a waiting car destination, and its own volume changes
// are taken over and saved at once.
#pragma once

#include "wardkeep/settings/CFrameState.h"

#include <ce/wintypes.h>

class CNaviNotifyHandler {
public:
    explicit CNaviNotifyHandler(CFrameState& frame) : m_frame(frame) {}

    // Wardkeep answers 1 to every notification.
    LRESULT OnMmsMessage(WPARAM code, LPARAM lParam);

    // Timer 60: the navigation-busy window is over.
    void OnNaviBusyTimer();

private:
    void OnNaviStarting();
    void OnWarningClosed();
    void DeliverPendingDestination();
    void OnChangeVolume(LPARAM lParam);

    CFrameState& m_frame;
};
