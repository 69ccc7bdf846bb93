// Homedeck's popup pictures: the frame (drawn at (165, 80) on the screen), the warning icon
// (at (365, 120), inside the frame) and the full-screen power-off picture. The popup buttons
// are SkinButtons::popup over the frame.
#pragma once

#include "skin/SkinCanvas.h"

namespace sim {

class PopupArt {
public:
    // Where the icon and the buttons lie inside the frame.
    static constexpr int frameLeft = 165;
    static constexpr int frameTop = 80;
    static constexpr int iconLeft = 365 - frameLeft;
    static constexpr int iconTop = 120 - frameTop;
    static constexpr int buttonTop = 331 - frameTop;
    static constexpr int okLeft = 167 - frameLeft;
    static constexpr int noLeft = 400 - frameLeft;
    // The frame's corner radius. Small enough that the buttons, which carry the frame's
    // pixels behind their own rounded bodies, hold no colour key.
    static constexpr double cornerRadius = 10;

    static void frame(SkinCanvas& canvas);
    static void warningIcon(SkinCanvas& canvas);
    static void powerOff(SkinCanvas& canvas);
};

}  // namespace sim
