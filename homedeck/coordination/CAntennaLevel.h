// The DMB antenna level that the DMB program broadcasts (ANTENNA_LEVEL, wParam 0..4, 99 for no
// reception): the navigation program learns whether DMB receives, and indicator 1 follows it.
#pragma once

#include <ce/windows.h>

class CMainFrame;

struct AntennaDecision {
    bool sendDmbOn = false;    // navigation command 1127
    bool sendDmbOff = false;   // navigation command 1128
    bool updateIndicator = false;
    int shown = 0;             // the indicator's state when updated
};

class CAntennaLevel {
public:
    explicit CAntennaLevel(CMainFrame& frame) : m_frame(frame) {}

    void OnAntennaLevel(WPARAM level);

    // 0 for 99 (no reception), the level for 0..4, 4 for anything else.
    static int ShownLevel(int level);
    // What a level does, given the navigation's state, whether it was told that DMB is on,
    // whether its window exists, and the level shown last.
    static AntennaDecision Decide(int level, int naviState, bool dmbOnSent, bool naviWindow, int lastLevel);

    // The last level shown (0 at start).
    static int nAntennaLevel;

private:
    CMainFrame& m_frame;
};
