#pragma once

#include "Surface.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace gfx {

// Reads Windows bitmap files: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed (BI_RGB) or
// with channel masks (BI_BITFIELDS), bottom-up or top-down, with the core (12-byte) header or
// an info header of 40 bytes and its later versions. Anything missing, truncated, damaged or
// unsupported gives an empty surface; no byte outside the given data is ever read.
class BmpDecoder {
public:
    static Surface decode(std::span<const std::uint8_t> bytes);
    static Surface decodeFile(const std::filesystem::path& path);

    // Files larger than this are refused without being read.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 28;
};

}  // namespace gfx
