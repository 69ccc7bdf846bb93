#include "skin/VolumeBarImageTable.h"

#include <array>

namespace sim {

namespace {

constexpr std::array<SkinImageInfo, VolumeBarImageTable::imageCount> table{{
    {130, "volumebar_130.bmp", 0, 0, 680, 83, 1},   // bar background
    {131, "volumebar_131.bmp", 101, 22, 68, 39, 1},    // minus, released
    {132, "volumebar_132.bmp", 101, 22, 68, 39, 1},    // minus, pressed
    {133, "volumebar_133.bmp", 585, 22, 68, 39, 1},    // plus, released
    {134, "volumebar_134.bmp", 585, 22, 68, 39, 1},    // plus, pressed
    {135, "volumebar_135.bmp", 28, 22, 68, 39, 1},    // mute button while muted, released
    {136, "volumebar_136.bmp", 28, 22, 68, 39, 1},    // mute button while muted, pressed
    {137, "volumebar_137.bmp", 28, 22, 68, 39, 1},    // mute button while not muted, released
    {138, "volumebar_138.bmp", 28, 22, 68, 39, 1},    // mute button while not muted, pressed
    {139, "volumebar_139.bmp", 0, 22, 28, 39, 1},    // not drawn
    {140, "volumebar_140.bmp", 0, 22, 28, 39, 1},    // not drawn
    {141, "volumebar_141.bmp", 182, 22, 330, 39, 1},   // empty level bar
    {142, "volumebar_142.bmp", 182, 22, 330, 39, 1},   // full level bar
    {143, "volumebar_143.bmp", 517, 22, 649, 39, 11},  // level numbers 0 to 10
}};

}  // namespace

std::span<const SkinImageInfo> VolumeBarImageTable::rows()
{
    return table;
}

}  // namespace sim
