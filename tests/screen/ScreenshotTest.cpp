// What the host reads of the screen: pixels, PNG screenshots and the serial a console polls.
#include "ScreenFixture.h"
#include "clients/ControlMessages.h"

#include <unitgraphics/PngCodec.h>

#include <filesystem>

using namespace screenclient;

namespace {

// Four quadrants in four colours.
constexpr const char* kQuadrants =
    "Q1 0 0 400 240 FF0000; Q2 400 0 400 240 00FF00; Q3 0 240 400 240 0000FF; Q4 400 240 400 240 FFFF00";

// The expected colour is plain RRGGBB, so a decoded pixel goes through gfx::rgbOf before it is
// compared.
struct Probe {
    int x;
    int y;
    std::uint32_t colour;
};
// The first and last pixel of each quadrant. Q1 covers x 0 to 399 and y 0 to 239, so (399, 239) is
// its last pixel and (400, 0) the first of Q2; a picture shifted by one pixel fails here.
constexpr Probe kProbes[] = {{0, 0, 0xFF0000},     {399, 239, 0xFF0000}, {400, 0, 0x00FF00}, {799, 239, 0x00FF00},
                             {0, 240, 0x0000FF},   {399, 479, 0x0000FF}, {400, 240, 0xFFFF00}, {799, 479, 0xFFFF00}};

}  // namespace

using Screenshot = ScreenFixture;

TEST_F(Screenshot, APngOfAKnownPatternHasItsPixels)
{
    start("App.exe", kQuadrants);
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "screen_quadrants.png";
    std::string error;
    ASSERT_TRUE(kernel->writeScreenshot(file, &error)) << error;
    gfx::Surface shot = gfx::PngCodec::decodeFile(file);
    ASSERT_EQ(shot.width(), 800);
    ASSERT_EQ(shot.height(), 480);
    for (const Probe& p : kProbes) {
        EXPECT_EQ(gfx::rgbOf(shot.pixel(p.x, p.y)), p.colour) << p.x << "," << p.y;
        // The same point is read from the live screen too, which tells a drawing fault from an
        // encoding fault.
        EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    std::filesystem::remove(file);
    gfx::Surface again = gfx::PngCodec::decode(kernel->screenshotPng());
    EXPECT_EQ(gfx::rgbOf(again.pixel(799, 479)), 0xFFFF00u);
}

TEST_F(Screenshot, AnUnwritablePathIsAnErrorNotACrash)
{
    std::string error;
    EXPECT_FALSE(kernel->writeScreenshot("/nonexistent-folder/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
    // A point outside the screen reads as 0: here one pixel left of it, and one past the last
    // column, 799.
    EXPECT_EQ(pixel(-1, 0), 0u);
    EXPECT_EQ(pixel(800, 479), 0u);
}

TEST_F(Screenshot, TheSerialMovesWhenProgramsDrawAndTheCopyFollowsIt)
{
    std::vector<std::uint32_t> pixels;
    std::uint64_t serial = 0;
    // With 0 as the known serial the caller gets a full copy, even before a program has started.
    ASSERT_TRUE(kernel->copyScreen(0, pixels, serial));
    ASSERT_EQ(pixels.size(), 800u * 480u);
    std::uint64_t known = serial;
    EXPECT_FALSE(kernel->copyScreen(known, pixels, serial));
    start("App.exe", "W 0 0 800 480 FF0000");
    ASSERT_TRUE(kernel->copyScreen(known, pixels, serial));
    EXPECT_EQ(pixels[0], 0xFF0000u);
    // The serial has to be taken over after each copy; with the old one the next call would copy
    // again although nothing was drawn.
    known = serial;
    kernel->advance(1000);  // nothing draws
    EXPECT_FALSE(kernel->copyScreen(known, pixels, serial));
    control("W", kRecolour, 0x123456);
    ASSERT_TRUE(kernel->copyScreen(known, pixels, serial));
    // Rows follow each other without padding: 800 * 479 + 799 = 383999 is the last of the 384000
    // pixels.
    EXPECT_EQ(pixels[800 * 479 + 799], 0x123456u);
}
