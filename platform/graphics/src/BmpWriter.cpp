/*
 * Serialises a Surface as an uncompressed BMP: encode lays out the headers and the bottom-up pixel
 * rows in one buffer, and writeFile puts that buffer on disk. An empty result is how encode
 * reports an unsuitable surface or bit depth, and writeFile turns it into false before touching
 * the path.
 */
#include "unitgraphics/BmpWriter.h"

#include <fstream>

namespace gfx {

namespace {

// Least significant byte first; the buffer must already reach past at + 1.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> BmpWriter::encode(const Surface& surface, int bitsPerPixel)
{
    if (surface.empty() || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return {};
    constexpr std::size_t kHeaders = 14 + 40;
    const int bytesPerPixel = bitsPerPixel / 8;
    // Rows are padded to four bytes: 3 pixels at 24 bits take (9 + 3) / 4 * 4 = 12.
    const std::size_t stride = (static_cast<std::size_t>(surface.width()) * bytesPerPixel + 3) / 4 * 4;
    const std::size_t dataBytes = stride * static_cast<std::size_t>(surface.height());
    // The zero fill supplies the header fields not set below, the row padding and the fourth byte
    // of 32-bit pixels.
    std::vector<std::uint8_t> out(kHeaders + dataBytes, 0);

    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(out.size()));
    put32(out, 10, kHeaders);
    put32(out, 14, 40);
    put32(out, 18, static_cast<std::uint32_t>(surface.width()));
    put32(out, 22, static_cast<std::uint32_t>(surface.height()));  // positive: bottom-up
    put16(out, 26, 1);
    put16(out, 28, static_cast<std::uint32_t>(bitsPerPixel));
    put32(out, 34, static_cast<std::uint32_t>(dataBytes));
    put32(out, 38, 2835);  // 72 dpi
    put32(out, 42, 2835);

    for (int y = 0; y < surface.height(); ++y) {
        std::uint8_t* dst = out.data() + kHeaders + stride * static_cast<std::size_t>(surface.height() - 1 - y);
        const Pixel* src = surface.row(y);
        for (int x = 0; x < surface.width(); ++x, dst += bytesPerPixel) {
            dst[0] = static_cast<std::uint8_t>(src[x]);
            dst[1] = static_cast<std::uint8_t>(src[x] >> 8);
            dst[2] = static_cast<std::uint8_t>(src[x] >> 16);
        }
    }
    return out;
}

bool BmpWriter::writeFile(const std::filesystem::path& path, const Surface& surface, int bitsPerPixel)
{
    const std::vector<std::uint8_t> bytes = encode(surface, bitsPerPixel);
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered data, so a late write error still reaches the returned state, as
    // does a failed open.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace gfx
