#pragma once

#include "Surface.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace gfx {

// Writes Windows bitmap files (bottom-up, BI_RGB, 40-byte info header): 24 bits per pixel, or
// 32 bits with the unused byte written as 0.
class BmpWriter {
public:
    // Empty when the surface is empty or the bit count is neither 24 nor 32.
    static std::vector<std::uint8_t> encode(const Surface& surface, int bitsPerPixel = 24);
    // False when the file cannot be written completely.
    static bool writeFile(const std::filesystem::path& path, const Surface& surface, int bitsPerPixel = 24);
};

}  // namespace gfx
