/*
 * Turns a rectangle of a 32-bit frame into an RGB PNG in memory through libpng. encodePng() checks
 * the rectangle and creates the buffers and libpng structs, writePng() makes the calls that may
 * jump, and writeBytes() collects the output in the caller's vector. A libpng error ends in an
 * empty vector, not a partial image.
 */
#include "FrameEncoder.h"

#include <png.h>

#include <csetjmp>

namespace unitconsole {

namespace {

struct PngOutput {
    std::vector<std::uint8_t>* bytes;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    out->bytes->insert(out->bytes->end(), data, data + length);
}

// The output is memory, so there is nothing to flush. A null callback instead would make libpng
// use its default, which expects a FILE pointer.
void flushNothing(png_structp) {}

void toRgbRow(const std::uint32_t* in, int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        // The top byte is ignored: 0x00112233 becomes the bytes 11 22 33.
        const std::uint32_t p = in[x];
        *out++ = static_cast<std::uint8_t>(p >> 16);
        *out++ = static_cast<std::uint8_t>(p >> 8);
        *out++ = static_cast<std::uint8_t>(p);
    }
}

// libpng reports errors by longjmp: this function keeps only plain data between setjmp and
// the calls that may jump, so no destructor is skipped. Everything it needs is made by the
// caller.
bool writePng(png_structp png, png_infop info, const std::uint32_t* pixels, int frameWidth, const ScreenRect& rect,
              std::uint8_t* rowBuffer)
{
    // The first pass returns 0 and goes on; a later libpng error comes back here with a non-zero
    // value.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(rect.width), static_cast<png_uint_32>(rect.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < rect.height; ++y) {
        // In a frame 800 wide, a rectangle at x 10, y 2 starts at word 1610. The cast makes the
        // multiplication run in size_t.
        const std::uint32_t* row = pixels + static_cast<std::size_t>(rect.y + y) * frameWidth + rect.x;
        toRgbRow(row, rect.width, rowBuffer);
        png_write_row(png, rowBuffer);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> FrameEncoder::encodePng(const std::uint32_t* pixels, int frameWidth, const ScreenRect& rect)
{
    std::vector<std::uint8_t> bytes;
    // The frame height is not a parameter, so the caller has to guarantee the bottom edge.
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.width > frameWidth)
        return bytes;
    std::vector<std::uint8_t> rowBuffer(static_cast<std::size_t>(rect.width) * 3);
    // Only a first guess to save reallocations; the vector grows when the PNG is larger.
    bytes.reserve(static_cast<std::size_t>(rect.width) * rect.height / 4 + 256);
    PngOutput output{&bytes};

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    png_set_write_fn(png, &output, writeBytes, flushNothing);
    const bool written = writePng(png, info, pixels, frameWidth, rect, rowBuffer.data());
    png_destroy_write_struct(&png, &info);
    // An error midway leaves the start of a PNG in the vector, so it is emptied to signal failure.
    if (!written)
        bytes.clear();
    return bytes;
}

}  // namespace unitconsole
