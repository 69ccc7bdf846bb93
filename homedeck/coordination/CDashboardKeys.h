// The dashboard messages 1524..1530 that Wardkeep forwards: 1524 chooses the trip page, 1528
// (WM_HARDKEY) carries a dashboard key. A key closer than 400 ms to the last one handled is
// dropped; queued dashboard messages are dropped after each one.
#pragma once

#include <ce/windows.h>

class IFrameLink;

class CDashboardKeys {
public:
    explicit CDashboardKeys(IFrameLink& frame) : m_frame(frame) {}

    // After the frame's own step (the volume bar for 1524).
    void OnDashboardMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A WM_HARDKEY that passed the 400 ms filter.
    void OnDicKey(WPARAM key);

    static constexpr DWORD kKeyGapMs = 400;

private:
    void OnHardKey(WPARAM key);
    void Act(WPARAM key);
    // The navigation is up, no route search runs and no driving caution is shown.
    bool SwitchAllowed();
    void SwitchTo(UINT appType, bool closePopup, bool click);
    void MapCommandKey();

    IFrameLink& m_frame;
    DWORD m_dwLastKeyTick = 0;  // the last key handed to OnDicKey
};
