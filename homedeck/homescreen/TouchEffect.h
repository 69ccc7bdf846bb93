// What the home screen window does in answer to a touch, in order. The touch logic decides;
// the window carries the effects out on the screen and the message queue.
#pragma once

#include <ce/windows.h>

#include <vector>

enum class TouchEffectKind {
    RedrawButton,      // draw button `index` in its current look, on the screen and into the buffer
    RedrawAllButtons,  // draw all 80 buttons, on the screen and into the buffer
    Post,              // post (message, wParam, lParam) to the application's main window
    RunListAction,     // run the list command of button `index`
    Capture,           // capture the mouse for the window
    ReleaseCapture,
    PurgeMouse,        // drop every mouse message still waiting in the thread's queue
    DefaultHandling,   // the window's default processing of the message
};

struct TouchEffect {
    TouchEffectKind kind;
    int index = -1;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;

    bool operator==(const TouchEffect&) const = default;
};

using TouchEffects = std::vector<TouchEffect>;
