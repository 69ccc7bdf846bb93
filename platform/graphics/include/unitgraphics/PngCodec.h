#pragma once

#include "Surface.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace gfx {

// PNG files through libpng: 8-bit RGB out (screenshots), any PNG in (tests compare them).
class PngCodec {
public:
    // Empty when the surface is empty or encoding failed.
    static std::vector<std::uint8_t> encode(const Surface& surface);
    static bool writeFile(const std::filesystem::path& path, const Surface& surface);
    // Empty when the data is not a readable PNG; transparency is composed over black.
    static Surface decode(std::span<const std::uint8_t> bytes);
    static Surface decodeFile(const std::filesystem::path& path);
};

}  // namespace gfx
