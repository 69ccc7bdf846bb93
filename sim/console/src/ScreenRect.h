// A rectangle of the unit's screen in pixels: left, top, width and height.
#pragma once

namespace unitconsole {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

}  // namespace unitconsole
