// The parts of Wardkeep's frame window that the settings server and the device control
// read and change: the window itself (timers live on it), Homedeck's window for forwarding,
// the navigation-busy flag and the AV-input picture rectangle. The frame window owns one.
#pragma once

#include <ce/wintypes.h>

class CFrameState {
public:
    HWND hWnd = nullptr;
    // Looked up once, when the frame is created; null disables forwarding for the run.
    HWND hHomedeckWnd = nullptr;
    // 1 while the navigation program starts up or shuts down; hard keys are ignored then.
    int nNaviBusy = 0;
    // The AV-input picture rectangle; the frame's creation sets it to 120, 69, 776, 389.
    RECT rcAVIn{0, 0, 0, 0};
};
