// Encodes part of the screen as a PNG for the browser, tuned for speed rather than size: zlib
// level 1 with the "up" filter encodes a full 800 x 480 screen in about 10 ms, where libpng's
// defaults take 80 ms or more, which would cap the stream far below 30 frames per second.
#pragma once

#include "ScreenRect.h"

#include <cstdint>
#include <vector>

namespace unitconsole {

class FrameEncoder {
public:
    // `pixels` is a top-down frame of `frameWidth` words per row (0x00RRGGBB); `rect` must lie
    // inside it. Empty when encoding failed.
    static std::vector<std::uint8_t> encodePng(const std::uint32_t* pixels, int frameWidth, const ScreenRect& rect);
};

}  // namespace unitconsole
