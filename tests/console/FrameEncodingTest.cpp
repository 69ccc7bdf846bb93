/*
 * Checks how parts of the screen become PNG pictures and how these are packed into one binary
 * frame for the browser. A computed pattern is encoded, then read back with the test decoders and
 * compared with the source pixels. Rectangles are encoded one by one and added to the packet, and
 * finish() gives the bytes to decode.
 */
#include "FrameDecoder.h"
#include "FrameEncoder.h"
#include "FramePacket.h"

#include <gtest/gtest.h>

using unitconsole::FrameEncoder;
using unitconsole::FramePacket;
using unitconsole::ScreenRect;

namespace {

// Red follows the column, green the row and blue both, so a rectangle shifted by one pixel or with
// its axes swapped does not match. The pixel at x 2, y 1 is 0x060503.
std::vector<std::uint32_t> pattern(int w, int h)
{
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint32_t>(((x * 3) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF));
    return p;
}

TEST(FrameEncodingTest, RectanglePngHoldsExactlyThosePixels)
{
    const std::vector<std::uint32_t> screen = pattern(80, 48);
    const ScreenRect rect{13, 7, 21, 9};
    // The 80 is the length of a whole screen row in pixels, not the width of the rectangle; it is
    // needed to step from one row to the next.
    const std::vector<std::uint8_t> png = FrameEncoder::encodePng(screen.data(), 80, rect);
    int w = 0;
    int h = 0;
    const auto pixels = consoletest::decodePng(std::string(png.begin(), png.end()), w, h);
    ASSERT_EQ(w, 21);
    ASSERT_EQ(h, 9);
    // Pixel 0,0 of the picture is 13,7 of the screen. The mask leaves the top byte out, as just
    // the colours are compared.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF,
                      screen[static_cast<std::size_t>(rect.y + y) * 80 + rect.x + x] & 0xFFFFFF);
}

TEST(FrameEncodingTest, RectangleOutsideTheFrameGivesNothing)
{
    const std::vector<std::uint32_t> screen = pattern(80, 48);
    // Columns 70 to 89 pass the right edge at 80. The result is empty, not a clipped picture; a
    // width of 0 in the next line gives the same.
    EXPECT_TRUE(FrameEncoder::encodePng(screen.data(), 80, {70, 0, 20, 5}).empty());
    EXPECT_TRUE(FrameEncoder::encodePng(screen.data(), 80, {0, 0, 0, 5}).empty());
}

TEST(FrameEncodingTest, PacketCarriesHeaderAndRectanglesInOrder)
{
    const std::vector<std::uint32_t> screen = pattern(800, 480);
    // 70000 does not fit into 16 bits, so a frame number cut to two bytes would be noticed.
    FramePacket packet(800, 480, 70000, false);
    const ScreenRect a{0, 0, 100, 40};
    // This one touches the right and bottom edges of the screen: 700 + 100 is 800 and 440 + 40 is
    // 480.
    const ScreenRect b{700, 440, 100, 40};
    packet.addRect(a, FrameEncoder::encodePng(screen.data(), 800, a));
    packet.addRect(b, FrameEncoder::encodePng(screen.data(), 800, b));
    const consoletest::DecodedFrame frame = consoletest::decodeFrame(packet.finish());
    ASSERT_TRUE(frame.ok);
    EXPECT_FALSE(frame.key);
    EXPECT_EQ(frame.screenWidth, 800);
    EXPECT_EQ(frame.screenHeight, 480);
    EXPECT_EQ(frame.number, 70000u);
    ASSERT_EQ(frame.rects.size(), 2u);
    EXPECT_EQ(frame.rects[1].x, 700);
    EXPECT_EQ(frame.rects[1].y, 440);
    // Checked before the first pixel is read, which would not exist in an empty list.
    ASSERT_EQ(frame.rects[1].pixels.size(), 100u * 40u);
    EXPECT_EQ(frame.rects[1].pixels[0], screen[440 * 800 + 700]);
}

}  // namespace
