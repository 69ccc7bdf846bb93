/*
 * Turns a binary screen message back into rectangles of 0xRRGGBB pixels, so that tests can compare
 * them with what was drawn. decodeFrame() walks the message from header to rectangle to rectangle,
 * and passes each embedded PNG to decodePng().
 */
#include "FrameDecoder.h"

#include <png.h>

#include <cstring>

namespace consoletest {

namespace {

// Low byte first: 0x20 0x03 gives 800. The casts keep bytes from 0x80 up from turning negative
// where char is signed. The caller checks that the bytes exist.
unsigned read16(const std::string& m, std::size_t at)
{
    return static_cast<unsigned char>(m[at]) | (static_cast<unsigned>(static_cast<unsigned char>(m[at + 1])) << 8);
}

std::uint32_t read32(const std::string& m, std::size_t at) { return read16(m, at) | (read16(m, at + 2) << 16); }

}  // namespace

std::vector<std::uint32_t> decodePng(const std::string& bytes, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    // Set before PNG_IMAGE_SIZE, which works out the buffer size from it. libpng converts other
    // colour types to these three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (static_cast<std::uint32_t>(rgb[i * 3]) << 16) | (static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8) |
                    rgb[i * 3 + 2];
    return pixels;
}

// Returns what was read so far when the message breaks off, without reaching the line that sets
// ok.
DecodedFrame decodeFrame(const std::string& m)
{
    DecodedFrame frame;
    if (m.size() < 16 || m[0] != 'U' || m[1] != 'F' || m[2] != 1)
        return frame;
    frame.key = (m[3] & 1) != 0;
    frame.screenWidth = static_cast<int>(read16(m, 4));
    frame.screenHeight = static_cast<int>(read16(m, 6));
    frame.number = read32(m, 8);
    const unsigned count = read16(m, 12);
    std::size_t at = 16;
    for (unsigned i = 0; i < count; ++i) {
        if (at + 12 > m.size())
            return frame;
        DecodedRect r;
        r.x = static_cast<int>(read16(m, at));
        r.y = static_cast<int>(read16(m, at + 2));
        r.width = static_cast<int>(read16(m, at + 4));
        r.height = static_cast<int>(read16(m, at + 6));
        const std::uint32_t length = read32(m, at + 8);
        at += 12;
        if (at + length > m.size())
            return frame;
        int w = 0;
        int h = 0;
        r.pixels = decodePng(m.substr(at, length), w, h);
        // A failed decode leaves w and h at 0, so it ends up here too. The rectangle stays in the
        // list without pixels.
        if (w != r.width || h != r.height)
            r.pixels.clear();
        at += length;
        frame.rects.push_back(std::move(r));
    }
    // Bytes left over also count as an error: one rectangle with a 100-byte PNG needs exactly 16 +
    // 12 + 100 = 128 bytes.
    frame.ok = at == m.size();
    return frame;
}

}  // namespace consoletest
