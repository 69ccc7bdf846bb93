// Messages the screen tests post to a window of the test client to make it act.
#pragma once

#include <cstdint>

namespace screenclient {

enum ControlMessage : std::uint32_t {
    kShow = 0x8001,      // ShowWindow(wParam)
    kCapture = 0x8002,   // wParam 1: SetCapture, 0: ReleaseCapture
    kEnable = 0x8003,    // EnableWindow(wParam)
    kMove = 0x8004,      // move to (wParam, lParam) in its parent's coordinates
    kOrder = 0x8005,     // arm a timer, sleep past it, invalidate, post kMarker: log what comes
    kMarker = 0x8006,    // the posted message of kOrder
    kRecolour = 0x8007,  // paint with wParam (RRGGBB) from now on, at once through GetDC
    kInvalidate = 0x8008,  // InvalidateRect(hwnd, NULL, wParam)
    kRaise = 0x8009,     // to the top of its siblings, without activation
    // invalidate all, validate the left half, log GetUpdateRect ("update NAME L T R B"), then
    // UpdateWindow and log "updated"
    kPartial = 0x800A,
};

}  // namespace screenclient
