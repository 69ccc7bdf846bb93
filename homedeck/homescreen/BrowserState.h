// The run-time state of the home screen window, apart from its description: what is pressed,
// focused, touched and shown at the moment.
#pragma once

#include "homescreen/ScreenDesc.h"

#include <ce/windows.h>

#include <string>

inline constexpr int INDICATOR_STATES = 20;  // indicators 0..19 keep a state

struct WindowPlace {
    int left = 0, top = 0, width = 0, height = 0;
};

struct BrowserState {
    std::string labelTexts[SCREEN_LABELS];
    int touched = -1;                         // the button the finger went down on; -1 none
    BYTE suspended = 1;                       // nothing is drawn and touches are ignored
    int indicatorStates[INDICATOR_STATES]{};  // the frame each indicator shows
    int pressed[SCREEN_BUTTONS]{};            // 0 or 1
    int focused = -1;                         // index into the focus table; -1 none
    int subStates[SCREEN_BUTTONS]{};          // 0..4: which image of each look is used
    WindowPlace rect;                         // as given at creation
    BYTE refreshAfterPaint = 1;
    BYTE listVisible = 0;
};
