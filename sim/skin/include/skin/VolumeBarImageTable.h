// Wardkeep's 14 volume-bar bitmaps: key k is resource 130 + k. Key 13 holds the level numbers
// 0 to 10 side by side, 59 pixels each.
#pragma once

#include "skin/SkinImageInfo.h"

#include <span>

namespace sim {

class VolumeBarImageTable {
public:
    static constexpr int firstResource = 130;
    static constexpr int imageCount = 14;

    // `key` of each row is the resource id; `file` is "volumebar_<id>.bmp".
    static std::span<const SkinImageInfo> rows();
};

}  // namespace sim
