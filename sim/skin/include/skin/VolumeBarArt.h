// Wardkeep's volume bar: a 680 x 83 strip with the mute, minus and plus buttons, a ten-step
// level bar (33 pixels a step, so a copy of the first n x 33 pixels of the full bar shows
// exactly n steps) and the level numbers 0 to 10 (59 pixels each).
#pragma once

#include "skin/SkinCanvas.h"

namespace sim {

class VolumeBarArt {
public:
    static constexpr int rowTop = 22;  // every element sits at y 22 inside the strip
    static constexpr int muteLeft = 28;
    static constexpr int minusLeft = 101;
    static constexpr int barLeft = 182;
    static constexpr int numberLeft = 517;
    static constexpr int plusLeft = 585;
    static constexpr int step = 33;
    static constexpr int numberWidth = 59;

    static void background(SkinCanvas& canvas);
    static void levelBar(SkinCanvas& canvas, bool full);
    static void numbers(SkinCanvas& canvas);
};

}  // namespace sim
