// Homedeck's 66 images: keys 0 to 65, their file names in "\ResidentFlash\System\Images\Homedeck"
// and the size each file has. Screen images have their size on screen; frame strips the frame
// size times the frame count (GPS 2, DMB antenna 5, USB 2, SD 2, clock digits 10, AM/PM 2); the
// popup frame, the warning icon and the OK/Yes/No buttons fit the popup's layout (frame at
// (165, 80), icon at (365, 120), buttons at (167, 331)); the power-off picture fills the screen.
// Keys 40 and 42 share one file, so there are 65 files.
#pragma once

#include "skin/SkinImageInfo.h"

#include <span>
#include <string_view>
#include <vector>

namespace sim {

class HomedeckImageTable {
public:
    static constexpr int imageCount = 66;

    static std::span<const SkinImageInfo> rows();
    static const SkinImageInfo* find(int key);
    // Every file once (the first key that names it), in key order.
    static std::vector<SkinImageInfo> files();
};

}  // namespace sim
