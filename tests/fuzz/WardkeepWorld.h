// Wardkeep's globals over the recording kernel stand-in (tests/wardkeep/support), reset before
// every fuzz input so that one input cannot change what the next one meets.
#pragma once

#include <ce/windows.h>

class WardkeepWorld {
public:
    // A fresh unit root, Wardkeep's globals at their start values, the registered messages, the
    // frame "HX_Wardkeep", the wave-sound player and the voice prompt; with `programsRun`, also
    // the navigation program and the DMB, audio and movie players. Returns the frame.
    static HWND Reset(bool programsRun);
};
