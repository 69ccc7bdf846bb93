// Which parts of the screen changed between two frames. The console sends only those parts: a
// ticking clock costs a few hundred bytes instead of the whole 800 x 480 picture.
#pragma once

#include "ScreenRect.h"

#include <cstdint>
#include <vector>

namespace unitconsole {

class DirtyRegion {
public:
    // More rectangles cost a PNG header each and a draw call in the browser; beyond this the
    // nearest ones are joined.
    static constexpr std::size_t kMaxRects = 8;
    // Changed rows at most this far apart go into one rectangle: two small PNGs with a few
    // unchanged rows between them cost more than one.
    static constexpr int kJoinGap = 16;

    // Rectangles that together cover every pixel that differs (top to bottom, not
    // overlapping); empty when the frames are equal. Both frames are width * height words,
    // top row first, compared in all 32 bits (the caller clears bits that do not count).
    static std::vector<ScreenRect> find(const std::uint32_t* before, const std::uint32_t* after, int width,
                                        int height);

private:
    static void joinClosest(std::vector<ScreenRect>& bands);
};

}  // namespace unitconsole
