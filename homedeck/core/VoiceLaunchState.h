// The part of the voice-command record that the launcher reads and writes: a map command
// waiting for the navigation to start, and a numeric argument for the next media start.
// The voice-command object derives from it.
#pragma once

#include <ce/wintypes.h>

struct VoiceLaunchState {
    int bDelayMapVoiceControl = 0;  // 1: uiMapCtrlNum is run once the navigation has started
    UINT uiMapCtrlNum = 0;          // the waiting map command
    int nMediaArg = -1;             // argument of the next DMB, movie or audio start; -1 none
    int bMediaArgPending = 0;       // 1: use nMediaArg at the next media start
};
