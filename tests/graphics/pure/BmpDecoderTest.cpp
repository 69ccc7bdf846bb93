/*
 * Encodes small bitmaps in many BMP layouts and checks that the decoder returns their pixels, or
 * an empty surface when the bytes are damaged. The table from formatCases feeds the parameterised
 * tests, which decode each file whole and then cut at every length, and it also supplies the valid
 * files that the random test corrupts. The damage tests overwrite header fields at fixed byte
 * offsets in a copy of a good file, so a single fault is tried at a time.
 */
#include "../support/BmpFixture.h"

#include <unitgraphics/BmpDecoder.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

using gfx::BmpDecoder;
using gfx::makePixel;
using gfx::Pixel;
using gfx::Surface;

namespace {

// The factor 37 is odd, so the first channel differs for all 256 possible entries and a wrong
// index shows up as a wrong colour. The mask keeps each channel within a byte: at i = 20 the third
// is 255 - 260 = -5, which becomes 251.
std::vector<Pixel> paletteOf(int count)
{
    std::vector<Pixel> p;
    for (int i = 0; i < count; ++i)
        p.push_back(makePixel((i * 37 + 5) & 0xFF, (i * 91 + 40) & 0xFF, (255 - i * 13) & 0xFF));
    return p;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct FormatCase {
    std::string name;
    BmpFixture fixture;
};

// Up to 8 bits the image needs a palette: a paletteSize of 0 means the full 1 << bits entries,
// such as 16 for 4 bits, and a positive one makes a shorter table. The fields are set before
// fillPattern, which takes no arguments and has just them to go by.
BmpFixture make(int bits, bool topDown, bool bitfields = false, std::array<std::uint32_t, 3> masks = {},
                BmpFixture::Header header = BmpFixture::Header::Info, int paletteSize = 0)
{
    BmpFixture f;
    f.bitCount = bits;
    f.topDown = topDown;
    f.bitfields = bitfields;
    f.masks = masks;
    f.header = header;
    if (bits <= 8)
        f.palette = paletteOf(paletteSize > 0 ? paletteSize : 1 << bits);
    f.fillPattern();
    return f;
}

// Masks are listed red, green, blue. In 0xF800, 0x07E0, 0x001F they take 5, 6 and 5 bits of a
// 16-bit pixel.
std::vector<FormatCase> formatCases()
{
    using H = BmpFixture::Header;
    return {
        {"1bpp_bottom_up", make(1, false)},
        {"1bpp_top_down", make(1, true)},
        {"4bpp_bottom_up", make(4, false)},
        {"4bpp_short_palette", make(4, true, false, {}, H::Info, 6)},
        {"8bpp_bottom_up", make(8, false)},
        {"8bpp_top_down_short_palette", make(8, true, false, {}, H::Info, 20)},
        {"16bpp_555", make(16, false)},
        {"16bpp_565_bitfields", make(16, true, true, {0xF800, 0x07E0, 0x001F})},
        {"16bpp_444_bitfields", make(16, false, true, {0x0F00, 0x00F0, 0x000F})},
        {"24bpp_bottom_up", make(24, false)},
        {"24bpp_top_down", make(24, true)},
        {"32bpp_rgb", make(32, false)},
        {"32bpp_bitfields_bgr_order", make(32, true, true, {0x000000FF, 0x0000FF00, 0x00FF0000})},
        {"32bpp_v5_bitfields", make(32, false, true, {0xFF000000, 0x00FF0000, 0x0000FF00}, H::V5)},
        {"24bpp_v5", make(24, true, false, {}, H::V5)},
        {"24bpp_core_header", make(24, false, false, {}, H::Core)},
        {"8bpp_core_header", make(8, false, false, {}, H::Core)},
    };
}

class BmpFormats : public testing::TestWithParam<FormatCase> {};

}  // namespace

TEST_P(BmpFormats, DecodesToTheExpectedPixels)
{
    const BmpFixture& f = GetParam().fixture;
    const Surface s = BmpDecoder::decode(f.encode());
    ASSERT_FALSE(s.empty());
    // The size must match before the loop, which uses the fixture's width and height to index both
    // images.
    ASSERT_EQ(s.width(), f.width);
    ASSERT_EQ(s.height(), f.height);
    // The same index serves bottom-up and top-down files, so the stored row order must not show in
    // the result.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            EXPECT_EQ(gfx::rgbOf(s.pixel(x, y)), f.pixels[static_cast<std::size_t>(y * f.width + x)])
                << "at " << x << "," << y;
}

// Every proper prefix of a valid file is a truncated file: none may decode, and none may make the
// decoder read past the end (the sanitizer build checks the latter).
TEST_P(BmpFormats, EveryTruncationGivesNull)
{
    const std::vector<std::uint8_t> bytes = GetParam().fixture.encode();
    // Stops one short of the full size, which is the valid file. This relies on encode adding no
    // spare bytes at the end, or the longest prefixes would still decode.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // A copy of exactly n bytes, so that a read past the cut leaves the buffer instead of
        // landing in the rest of the file.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_TRUE(BmpDecoder::decode(cut).empty()) << "prefix of " << n << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(All, BmpFormats, testing::ValuesIn(formatCases()),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

namespace {

// Little-endian, as BMP stores its fields: 100000 (0x186A0) is written as A0 86 01 00. The caller
// must leave four bytes from at onwards, as nothing checks the range.
void poke32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void poke16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

TEST(BmpDecoder, DamagedHeadersGiveNull)
{
    const std::vector<std::uint8_t> good = make(24, false).encode();
    // The three masks follow the 14-byte file header and the 40-byte info header, so the first is
    // at offset 54.
    const std::vector<std::uint8_t> masked = make(32, false, true, {0xFF0000, 0xFF00, 0xFF}).encode();
    // The base points at one of the two local vectors above, which outlive the table.
    struct Damage {
        const char* what;
        const std::vector<std::uint8_t>* base;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    };
    // Offsets count from the start of the file: 10 pixel offset, 14 header size, 18 width, 22
    // height, 26 planes, 28 bits per pixel, 30 compression. The width 0xFFFFFFF0 reads as -16, and
    // the height 0x80000000 has no positive counterpart in 32 bits. The last mask sets bits 12 to
    // 15 and 20 to 23, with a gap between.
    const std::vector<Damage> damages = {
        {"wrong magic", &good, [](auto& b) { b[0] = 'X'; }},
        {"zero width", &good, [](auto& b) { poke32(b, 18, 0); }},
        {"negative width", &good, [](auto& b) { poke32(b, 18, 0xFFFFFFF0u); }},
        {"zero height", &good, [](auto& b) { poke32(b, 22, 0); }},
        {"most negative height", &good, [](auto& b) { poke32(b, 22, 0x80000000u); }},
        {"huge width", &good, [](auto& b) { poke32(b, 18, 0x7FFFFFFFu); }},
        {"huge size", &good, [](auto& b) { poke32(b, 18, 100000), poke32(b, 22, 100000); }},
        {"two planes", &good, [](auto& b) { poke16(b, 26, 2); }},
        {"7 bits per pixel", &good, [](auto& b) { poke16(b, 28, 7); }},
        {"RLE compression", &good, [](auto& b) { poke32(b, 30, 1); }},
        {"bitfields on 24 bits", &good, [](auto& b) { poke32(b, 30, 3); }},
        {"unknown compression", &good, [](auto& b) { poke32(b, 30, 99); }},
        {"pixel offset past the end", &good, [](auto& b) { poke32(b, 10, 0x7FFFFFF0u); }},
        {"pixel offset inside the header", &good, [](auto& b) { poke32(b, 10, 20); }},
        {"header size past the end", &good, [](auto& b) { poke32(b, 14, 0x10000000u); }},
        {"header size too small", &good, [](auto& b) { poke32(b, 14, 20); }},
        {"non-contiguous mask", &masked, [](auto& b) { poke32(b, 54, 0x00F0F000u); }},
    };
    for (const Damage& d : damages) {
        // Each entry damages its own copy, so the faults do not add up.
        std::vector<std::uint8_t> bytes = *d.base;
        d.apply(bytes);
        EXPECT_TRUE(BmpDecoder::decode(bytes).empty()) << d.what;
    }
}

TEST(BmpDecoder, GarbageNeverCrashesAndRarelyDecodes)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    // Pure noise, and noise behind a valid magic.
    for (int round = 0; round < 500; ++round) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rng() % 200));
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        if (round % 2 == 0 && bytes.size() >= 2)
            bytes[0] = 'B', bytes[1] = 'M';
        const Surface s = BmpDecoder::decode(bytes);
        if (!s.empty()) {
            // Widened before multiplying, so a large width and height cannot overflow int.
            EXPECT_LE(static_cast<std::int64_t>(s.width()) * s.height(), Surface::kMaxPixels);
        }
    }
    // Random byte changes in valid files of each kind: any result is fine, as long as it is
    // consistent and nothing is read out of bounds.
    for (const FormatCase& c : formatCases()) {
        const std::vector<std::uint8_t> good = c.fixture.encode();
        for (int round = 0; round < 200; ++round) {
            std::vector<std::uint8_t> bytes = good;
            // Positions may repeat and a new value may equal the old, so at most three bytes
            // change and the length stays the same.
            for (int k = 0; k < 3; ++k)
                bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
            const Surface s = BmpDecoder::decode(bytes);
            EXPECT_TRUE(s.empty() || (s.width() > 0 && s.height() > 0)) << c.name;
        }
    }
}

TEST(BmpDecoder, MissingFileGivesNull)
{
    EXPECT_TRUE(BmpDecoder::decodeFile("/nonexistent/folder/none.bmp").empty());
    // A directory exists but has no file contents to read, so finding the path is not enough.
    EXPECT_TRUE(BmpDecoder::decodeFile("/").empty());
}
