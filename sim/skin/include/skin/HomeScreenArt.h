// The home screen's own pictures: the 800 x 480 background, the status icons and clock strips,
// the logo and the two decorative bars. Strips are drawn frame by frame on the background that
// lies under the place they are shown.
#pragma once

#include "skin/SkinCanvas.h"

namespace sim {

class HomeScreenArt {
public:
    // The top band (status icons, clock) is uniform across the screen, so a strip frame fits
    // wherever it is drawn.
    static constexpr int statusBandBottom = 92;

    static void background(SkinCanvas& canvas);
    static void gps(SkinCanvas& canvas, int frame, double left);
    static void antenna(SkinCanvas& canvas, int level, double left);
    static void usb(SkinCanvas& canvas, int frame, double left);
    static void sdCard(SkinCanvas& canvas, int frame, double left);
    static void digit(SkinCanvas& canvas, int value, double left, double width);
    static void colon(SkinCanvas& canvas);
    static void amPm(SkinCanvas& canvas, int frame, double left, double width);
    static void logo(SkinCanvas& canvas);
    static void bar(SkinCanvas& canvas, bool vertical);
};

}  // namespace sim
