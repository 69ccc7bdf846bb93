/*
 * Checks that pictures survive being encoded and decoded again as BMP and PNG, and that bad input
 * comes back as an empty result. A generated pattern goes through an encoder, the bytes or file go
 * through the matching decoder, and the colours are compared without the unused byte. The PNG file
 * test works in the temporary folder and removes its file afterwards.
 */
#include <unitgraphics/BmpDecoder.h>
#include <unitgraphics/BmpWriter.h>
#include <unitgraphics/PngCodec.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace gfx;

namespace {

Surface pattern(int w, int h)
{
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.setPixel(x, y, makePixel(x * 40, y * 60, (x * y * 7) & 0xFF));
    return s;
}

void expectSamePixels(const Surface& a, const Surface& b)
{
    // Sizes come first because the loops index both surfaces by the size of a. A failed ASSERT
    // leaves only this helper, so the calling test goes on.
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(rgbOf(a.pixel(x, y)), rgbOf(b.pixel(x, y))) << x << "," << y;
}

}  // namespace

TEST(ImageFiles, BmpWriterRoundTripsAtBothDepths)
{
    // An odd width makes the 24-bit rows need padding.
    const Surface s = pattern(7, 5);
    for (int bits : {24, 32}) {
        const std::vector<std::uint8_t> bytes = BmpWriter::encode(s, bits);
        ASSERT_FALSE(bytes.empty());
        // Offset 28 is the low byte of the bit count: 14 bytes of file header plus 14 into the
        // info header.
        EXPECT_EQ(bytes[28], bits);
        expectSamePixels(BmpDecoder::decode(bytes), s);
    }
    EXPECT_TRUE(BmpWriter::encode(s, 16).empty());
    EXPECT_TRUE(BmpWriter::encode(Surface(), 24).empty());
}

TEST(ImageFiles, PngRoundTripsThroughFiles)
{
    const Surface s = pattern(9, 4);
    const auto path = std::filesystem::path(testing::TempDir()) / "graphics_roundtrip.png";
    ASSERT_TRUE(PngCodec::writeFile(path, s));
    expectSamePixels(PngCodec::decodeFile(path), s);
    std::filesystem::remove(path);
    EXPECT_FALSE(PngCodec::writeFile("/nonexistent/dir/x.png", s));
}

TEST(ImageFiles, PngDecoderRejectsDamage)
{
    std::vector<std::uint8_t> bytes = PngCodec::encode(pattern(8, 8));
    // More than 40 bytes means the half kept below still holds the 8-byte signature, so the cut
    // falls in later data.
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_TRUE(PngCodec::decode(std::span(bytes.data(), bytes.size() / 2)).empty());
    // Byte 1 is the P of the PNG signature.
    bytes[1] = 'X';
    EXPECT_TRUE(PngCodec::decode(bytes).empty());
    EXPECT_TRUE(PngCodec::decode({}).empty());
}
