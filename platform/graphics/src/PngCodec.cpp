/*
 * Converts surfaces to and from PNG through libpng's simplified API. Writing goes from toRgb
 * through encode to writeFile, and reading from decodeFile to decode. Errors are not explained to
 * the caller: an empty result, or false from writeFile, is the only sign.
 */
#include "unitgraphics/PngCodec.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace gfx {

namespace {

constexpr std::uintmax_t kMaxPngFileBytes = std::uintmax_t{1} << 28;

// Packs rows without padding, which is why encode passes a stride of three times the width. The
// top byte of each pixel is dropped.
std::vector<std::uint8_t> toRgb(const Surface& surface)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(surface.width()) * surface.height() * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < surface.height(); ++y) {
        const Pixel* row = surface.row(y);
        for (int x = 0; x < surface.width(); ++x) {
            *out++ = static_cast<std::uint8_t>(row[x] >> 16);
            *out++ = static_cast<std::uint8_t>(row[x] >> 8);
            *out++ = static_cast<std::uint8_t>(row[x]);
        }
    }
    return rgb;
}

}  // namespace

std::vector<std::uint8_t> PngCodec::encode(const Surface& surface)
{
    if (surface.empty())
        return {};
    const std::vector<std::uint8_t> rgb = toRgb(surface);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    const png_int_32 stride = surface.width() * 3;
    // With a null buffer libpng writes nothing and only reports the size needed; the second call
    // does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // The second call stores the number of bytes really written in size, so the vector is trimmed
    // to it.
    out.resize(size);
    return out;
}

bool PngCodec::writeFile(const std::filesystem::path& path, const Surface& surface)
{
    const std::vector<std::uint8_t> bytes = encode(surface);
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails late, such as on a full disk, still shows
    // in the state returned below.
    out.close();
    return static_cast<bool>(out);
}

Surface PngCodec::decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    // The header alone has been read at this point, so an oversized picture is refused before its
    // pixel buffer is allocated.
    if (static_cast<std::int64_t>(image.width) * image.height > Surface::kMaxPixels) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_BGR;
    std::vector<std::uint8_t> bgr(PNG_IMAGE_SIZE(image));
    // The output format has no alpha channel, so libpng blends transparent pixels onto this
    // background.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, bgr.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    Surface out(static_cast<int>(image.width), static_cast<int>(image.height));
    if (out.empty())
        return {};
    const std::uint8_t* in = bgr.data();
    const std::size_t stride = PNG_IMAGE_ROW_STRIDE(image);
    for (int y = 0; y < out.height(); ++y) {
        const std::uint8_t* p = in + stride * static_cast<std::size_t>(y);
        Pixel* row = out.row(y);
        // The bytes arrive as blue, green, red, hence the reversed indices.
        for (int x = 0; x < out.width(); ++x, p += 3)
            row[x] = makePixel(p[2], p[1], p[0]);
    }
    return out;
}

Surface PngCodec::decodeFile(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is checked before the whole file is read into memory. A file that cannot be opened
    // gives no bytes, and decode turns that into an empty surface.
    if (ec || size > kMaxPngFileBytes)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes);
}

}  // namespace gfx
