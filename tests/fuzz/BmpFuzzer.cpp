// Bitmap files, any bytes, through the loader every program's images go through: a surface
// comes out whole or not at all, and it never needs more pixels than the file's bytes can
// describe (a one-bit image holds eight pixels a byte), so a small damaged file cannot make the
// loader allocate a huge picture.
#include "FuzzCheck.h"

#include <unitgraphics/BmpDecoder.h>

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const gfx::Surface surface = gfx::BmpDecoder::decode(std::span<const std::uint8_t>(data, size));
    if (surface.empty()) {
        return 0;
    }
    const std::int64_t pixels = std::int64_t{surface.width()} * surface.height();
    FUZZ_CHECK(surface.width() > 0 && surface.height() > 0);
    FUZZ_CHECK(pixels <= gfx::Surface::kMaxPixels);
    FUZZ_CHECK(pixels <= 8 * static_cast<std::int64_t>(size));
    // Every pixel is readable memory of the surface, and its rows and its pixel reader agree.
    for (int y = 0; y < surface.height(); ++y) {
        const gfx::Pixel* row = surface.row(y);
        for (int x = 0; x < surface.width(); ++x) {
            FUZZ_CHECK(row[x] == surface.pixel(x, y));
        }
    }
    return 0;
}
