// The skin: every bitmap at the size the programs expect, seamless over what lies beneath it,
// a distinct pressed look, and colour-key magenta only where the popup frame is drawn keyed.
#include "UnitRootFixture.h"

#include "skin/HomedeckImageTable.h"
#include "skin/HomedeckSkin.h"
#include "skin/VolumeBarImageTable.h"
#include "skin/VolumeBarSkin.h"
#include "unitgraphics/BmpDecoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <utility>
#include <set>

namespace fs = std::filesystem;

namespace sim {
namespace {

// The width is that of one frame, while the bitmap file holds all frames side by side. The tests
// therefore expect a file width of width * frames: the 32 pixel wide dmb_ant_nor.bmp with 5 frames
// must be 160 pixels wide.
struct ExpectedImage {
    const char* file;
    int width;   // on screen (a frame of a strip)
    int height;
    int frames;
};

// Homedeck's image table: screen sizes and frame counts; the popup pictures fit the popup
// layout (frame from (165, 80) to (635, 400), icon at (365, 120), buttons 466 or 233 x 65).
constexpr ExpectedImage homedeckImages[] = {
    {"navi_main_bg.bmp", 800, 480, 1}, {"speedmeter_nor.bmp", 156, 43, 1}, {"speedmeter_press.bmp", 156, 43, 1},
    {"photo_nor.bmp", 156, 43, 1}, {"photo_press.bmp", 156, 43, 1}, {"avin_nor.bmp", 156, 43, 1},
    {"avin_press.bmp", 156, 43, 1}, {"navi_nor.bmp", 201, 201, 1}, {"navi_press.bmp", 201, 201, 1},
    {"home_nor.bmp", 110, 77, 1}, {"home_press.bmp", 110, 77, 1}, {"office_nor.bmp", 110, 77, 1},
    {"office_press.bmp", 110, 77, 1}, {"dmb_nor.bmp", 110, 77, 1}, {"dmb_press.bmp", 110, 77, 1},
    {"video_nor.bmp", 156, 43, 1}, {"video_press.bmp", 156, 43, 1}, {"music_nor.bmp", 156, 43, 1},
    {"music_press.bmp", 156, 43, 1}, {"manual_nor.bmp", 103, 65, 1}, {"manual_press.bmp", 103, 65, 1},
    {"map_manual_nor.bmp", 102, 66, 1}, {"map_manual_press.bmp", 102, 66, 1}, {"text_nor.bmp", 182, 106, 1},
    {"text_press.bmp", 182, 106, 1}, {"setting_nor.bmp", 156, 43, 1}, {"setting_press.bmp", 156, 43, 1},
    {"smart_nor.bmp", 59, 34, 1}, {"smart_press.bmp", 59, 34, 1}, {"voice_nor.bmp", 72, 75, 1},
    {"voice_on.bmp", 72, 75, 1}, {"voice_dis.bmp", 72, 75, 1}, {"voice_sel.bmp", 72, 75, 1},
    {"com_main_sound_nor.bmp", 59, 34, 1}, {"com_sound_pre.bmp", 59, 34, 1}, {"indi_vol_mute_btn_nor.bmp", 59, 34, 1},
    {"indi_vol_mute_btn_sel.bmp", 59, 34, 1}, {"main_indi_avc_btn_nor.bmp", 59, 34, 1},
    {"main_indi_avc_btn_sel.bmp", 59, 34, 1}, {"com_fmt_nor.bmp", 59, 34, 1}, {"com_fmt_pre.bmp", 59, 34, 1},
    {"com_fmt_off_nor.bmp", 59, 34, 1}, {"trip_nor.bmp", 156, 43, 1}, {"trip_press.bmp", 156, 43, 1},
    {"main_GPS.bmp", 20, 21, 2}, {"dmb_ant_nor.bmp", 32, 15, 5}, {"usb_connection.bmp", 20, 21, 2},
    {"sd_connection.bmp", 32, 15, 2}, {"main_firsthour_nor.bmp", 27, 38, 10}, {"clock_dot.bmp", 12, 38, 1},
    {"AMPM.bmp", 36, 22, 2}, {"popup_bg.bmp", 470, 320, 1}, {"warning_icon.bmp", 70, 70, 1},
    {"popup_1btn_ok_nor.bmp", 466, 65, 1}, {"popup_1btn_ok_sel.bmp", 466, 65, 1}, {"popup_1btn_yes_nor.bmp", 233, 65, 1},
    {"popup_1btn_yes_sel.bmp", 233, 65, 1}, {"popup_1btn_no_nor.bmp", 233, 65, 1}, {"popup_1btn_no_sel.bmp", 233, 65, 1},
    {"power_off.bmp", 800, 480, 1}, {"lcd_nor.bmp", 156, 43, 1}, {"lcd_press.bmp", 156, 43, 1},
    {"main_logo.bmp", 161, 35, 1}, {"main_bar.bmp", 682, 150, 1}, {"main_bar2.bmp", 118, 444, 1},
};

// Wardkeep's volume bar, resources 130..143.
constexpr ExpectedImage volumeBarImages[] = {
    {"volumebar_130.bmp", 680, 83, 1}, {"volumebar_131.bmp", 68, 39, 1}, {"volumebar_132.bmp", 68, 39, 1},
    {"volumebar_133.bmp", 68, 39, 1},  {"volumebar_134.bmp", 68, 39, 1}, {"volumebar_135.bmp", 68, 39, 1},
    {"volumebar_136.bmp", 68, 39, 1},  {"volumebar_137.bmp", 68, 39, 1}, {"volumebar_138.bmp", 68, 39, 1},
    {"volumebar_139.bmp", 28, 39, 1},  {"volumebar_140.bmp", 28, 39, 1}, {"volumebar_141.bmp", 330, 39, 1},
    {"volumebar_142.bmp", 330, 39, 1}, {"volumebar_143.bmp", 59, 39, 11},
};

// An exact match on the colour: a shade that is off by one in any channel does not count as the
// key.
bool isKey(const gfx::Surface& image, int x, int y)
{
    return gfx::rgbOf(image.pixel(x, y)) == 0xFF00FF;
}

// Homedeck and Wardkeep draw these images opaque (all but the popup frame): the key colour
// must not show.
bool holdsMagenta(const gfx::Surface& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isKey(image, x, y)) {
                return true;
            }
        }
    }
    return false;
}

// Mean of the three colour channels over all pixels, from 0 (black) to 255 (white). A single pixel
// 0x204060 gives (32 + 64 + 96) / 3 = 64. The image must have pixels, since its area is part of
// the divisor.
double brightness(const gfx::Surface& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const gfx::Pixel p = image.pixel(x, y);
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        }
    }
    return sum / (3.0 * image.width() * image.height());
}

// Pixels light enough to be label text.
int lightPixels(const gfx::Surface& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const gfx::Pixel p = image.pixel(x, y);
            // The comparison adds 1 or 0. All three channels must be above 200, so a strong pure
            // colour does not count, nor does a grey of exactly 200.
            count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
        }
    }
    return count;
}

// Compares colours only, pixel by pixel, and stops at the first difference. Nothing is clipped
// here, so the caller must pick blocks that lie inside both images. A block without width or
// height counts as the same.
bool sameBlock(const gfx::Surface& a, int ax, int ay, const gfx::Surface& b, int bx, int by, int w, int h)
{
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (gfx::rgbOf(a.pixel(ax + x, ay + y)) != gfx::rgbOf(b.pixel(bx + x, by + y))) {
                return false;
            }
        }
    }
    return true;
}

// Loads the fonts before each test, since a skin is built from them. The tests then render images
// by key in memory, or write a whole set to a folder and decode the files again.
class SkinTest : public UnitRootFixture {
protected:
    void SetUp() override
    {
        UnitRootFixture::SetUp();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so missing fonts show up as
        // this one message and not as a string of image differences.
        ASSERT_TRUE(fonts_.load(HomedeckSkin::fontFolder, error)) << error;
    }

    SkinFonts fonts_;
};

TEST_F(SkinTest, HomedeckFilesHaveTheirTableSizes)
{
    std::string error;
    ASSERT_TRUE(HomedeckSkin::writeAll(base_ / "images", error)) << error;
    // The default-made iterator is the end, so the distance is the number of entries in the
    // folder. Together with the loop below, which decodes 65 different names, it shows that
    // nothing else was written.
    EXPECT_EQ(std::distance(fs::directory_iterator(base_ / "images"), fs::directory_iterator()), 65);
    for (const ExpectedImage& expected : homedeckImages) {
        const gfx::Surface image = gfx::BmpDecoder::decodeFile(base_ / "images" / expected.file);
        ASSERT_FALSE(image.empty()) << expected.file;
        EXPECT_EQ(image.width(), expected.width * expected.frames) << expected.file;
        EXPECT_EQ(image.height(), expected.height) << expected.file;
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address. The popup frame is left out because it must hold the key colour.
        if (std::string_view(expected.file) != "popup_bg.bmp") {
            EXPECT_FALSE(holdsMagenta(image)) << expected.file;
        }
    }
}

// The popup frame is drawn with the colour key: its rounded corners are the key, exactly and
// only outside the rounding, so they show what lies beneath; its edges are the rim.
TEST_F(SkinTest, PopupFrameCornersAreTheColourKey)
{
    HomedeckSkin skin(fonts_);
    const gfx::Surface frame = skin.render(52);
    const int w = frame.width();
    const int h = frame.height();
    // The four outermost pixels and two slightly further in, which still lie beyond the rounding.
    // For a 470 x 320 frame the last one is (468, 317).
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {2, 1}, {w - 2, h - 3}}) {
        EXPECT_TRUE(isKey(frame, x, y)) << x << ", " << y;
    }
    // The middle of each edge, then two points 8 pixels in from opposite corners, which must
    // already belong to the frame.
    for (const auto& [x, y] : {std::pair{w / 2, 0}, {0, h / 2}, {w - 1, h / 2}, {w / 2, h - 1}, {8, 8}, {w - 9, h - 9}}) {
        EXPECT_FALSE(isKey(frame, x, y)) << x << ", " << y;
    }
    // No pixel is a blend of the rim and the key: that pink would show on every screen.
    int keyed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const gfx::Pixel p = gfx::rgbOf(frame.pixel(x, y));
            keyed += isKey(frame, x, y);
            // Strong red and blue with weak green. The key itself fits this description, so the
            // check below lets exact key pixels pass and reports only near misses such as
            // 0xF020F0.
            const bool pinkish = ((p >> 16) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x80;
            EXPECT_FALSE(pinkish && !isKey(frame, x, y)) << x << ", " << y;
        }
    }
    // Between 41 and 159 key pixels in all, about 10 to 40 for each corner. Square corners would
    // give none, and a much larger rounding, or key colour inside the frame, would go over the
    // top.
    EXPECT_GT(keyed, 4 * 10);
    EXPECT_LT(keyed, 4 * 40);
}

TEST_F(SkinTest, VolumeBarFilesHaveTheirSizes)
{
    std::string error;
    ASSERT_TRUE(VolumeBarSkin::writeAll(base_ / "bar", error)) << error;
    for (const ExpectedImage& expected : volumeBarImages) {
        const gfx::Surface image = gfx::BmpDecoder::decodeFile(base_ / "bar" / expected.file);
        ASSERT_FALSE(image.empty()) << expected.file;
        // For the number strip, volumebar_143.bmp, this is 59 * 11 = 649 pixels.
        EXPECT_EQ(image.width(), expected.width * expected.frames) << expected.file;
        EXPECT_EQ(image.height(), expected.height) << expected.file;
        EXPECT_FALSE(holdsMagenta(image)) << expected.file;
    }
    // The build paints them for Wardkeep's resources too.
    for (const ExpectedImage& expected : volumeBarImages) {
        // Checks only that the file is there; its size and content are not read in this loop.
        EXPECT_TRUE(fs::is_regular_file(fs::path(UNIT_VOLUMEBAR_BITMAP_DIR) / expected.file)) << expected.file;
    }
}

TEST_F(SkinTest, TableMatchesTheImageKeys)
{
    ASSERT_EQ(HomedeckImageTable::rows().size(), 66u);
    for (int key = 0; key < 66; ++key) {
        ASSERT_NE(HomedeckImageTable::find(key), nullptr);
        // Keys run from 0 to 65 without a gap. Other tests here use the result of find without a
        // null check and rely on this.
        EXPECT_EQ(HomedeckImageTable::find(key)->key, key);
    }
    // Two keys share one picture, which is why 66 rows give 65 files.
    EXPECT_EQ(HomedeckImageTable::find(40)->file, HomedeckImageTable::find(42)->file);
    // One step past either end must give a null pointer, not a neighbouring row.
    EXPECT_EQ(HomedeckImageTable::find(66), nullptr);
    EXPECT_EQ(HomedeckImageTable::find(-1), nullptr);
    EXPECT_EQ(HomedeckImageTable::files().size(), 65u);
}

// Each button image is painted over the background it covers on the home screen, so its
// corners (outside the rounded body) are exactly the background there.
TEST_F(SkinTest, ButtonsSitSeamlesslyOnTheBackground)
{
    HomedeckSkin skin(fonts_);
    const gfx::Surface background = skin.render(0);
    for (const int key : {1, 2, 7, 8, 9, 13, 25, 27, 33, 39, 43, 61}) {
        const SkinImageInfo* info = HomedeckImageTable::find(key);
        const gfx::Surface image = skin.render(key);
        // The table's x and y place the image's top left corner on the screen, so image pixel (0,
        // 0) is compared with background pixel (x, y). The next check does the same for the top
        // right corner, at x + 155 for an image 156 wide.
        EXPECT_EQ(gfx::rgbOf(image.pixel(0, 0)), gfx::rgbOf(background.pixel(info->x, info->y))) << info->file;
        EXPECT_EQ(gfx::rgbOf(image.pixel(image.width() - 1, 0)),
                  gfx::rgbOf(background.pixel(info->x + image.width() - 1, info->y)))
            << info->file;
    }
    const gfx::Surface frame = skin.render(52);
    const gfx::Surface icon = skin.render(53);
    // The frame starts at (165, 80) on the screen and the icon at (365, 120), so the icon's corner
    // lies at (200, 40) within the frame.
    EXPECT_TRUE(sameBlock(icon, 0, 0, frame, 200, 40, 3, 3)) << "the warning icon lies on the popup frame";
}

TEST_F(SkinTest, PressedLooksAreDistinctAndLabelled)
{
    HomedeckSkin skin(fonts_);
    // Each pair is the key of a normal look and that of its pressed look. They are neighbours
    // except for 29, which goes with 32.
    const std::pair<int, int> pairs[] = {{1, 2},   {3, 4},   {5, 6},   {7, 8},   {9, 10},  {11, 12}, {13, 14},
                                         {15, 16}, {17, 18}, {19, 20}, {21, 22}, {23, 24}, {25, 26}, {27, 28},
                                         {29, 32}, {33, 34}, {35, 36}, {37, 38}, {39, 40}, {43, 44}, {54, 55},
                                         {56, 57}, {58, 59}, {61, 62}};
    for (const auto& [normal, pressed] : pairs) {
        const gfx::Surface a = skin.render(normal);
        const gfx::Surface b = skin.render(pressed);
        const char* file = HomedeckImageTable::find(normal)->file.data();
        // The pressed look may be lighter or darker, but the mean over the whole image must move
        // by more than 10 of 255. A small change to a few pixels is not enough: 90 against 101
        // passes, 90 against 100 does not.
        EXPECT_GT(std::abs(brightness(b) - brightness(a)), 10.0) << file;
        EXPECT_GT(lightPixels(a), 15) << file << " carries a readable label";
        EXPECT_GT(lightPixels(b), 15) << file << " (pressed) carries a readable label";
    }
}

TEST_F(SkinTest, StripFramesDiffer)
{
    HomedeckSkin skin(fonts_);
    for (const int key : {45, 46, 47, 48, 49, 51}) {
        const SkinImageInfo* info = HomedeckImageTable::find(key);
        const gfx::Surface strip = skin.render(key);
        const int w = info->frameWidth();
        // Compares every frame with each later one, so 5 frames take 10 comparisons. Frame n
        // starts at column n * w.
        for (int a = 0; a < info->frames; ++a) {
            for (int b = a + 1; b < info->frames; ++b) {
                EXPECT_FALSE(sameBlock(strip, a * w, 0, strip, b * w, 0, w, strip.height()))
                    << info->file << " frames " << a << " and " << b;
            }
        }
    }
}

// Wardkeep copies the first n x 33 pixels of the full bar: that must show exactly n steps, so
// the first column of every step is bar background in both level bars.
TEST_F(SkinTest, LevelBarStepsAre33PixelsWide)
{
    VolumeBarSkin skin(fonts_);
    const gfx::Surface background = skin.render(130);
    const gfx::Surface empty = skin.render(141);
    const gfx::Surface full = skin.render(142);
    for (int step = 0; step < 10; ++step) {
        // The bars lie at (182, 22) on the background and are 330 wide, ten steps of 33. For step
        // 3, column 99 of the bar must equal column 281 of the background over the full 39 rows.
        EXPECT_TRUE(sameBlock(full, step * 33, 0, background, 182 + step * 33, 22, 1, 39)) << "step " << step;
        EXPECT_TRUE(sameBlock(empty, step * 33, 0, background, 182 + step * 33, 22, 1, 39)) << "step " << step;
    }
    // Without this, two bars showing nothing but background would pass the column checks above.
    EXPECT_GT(brightness(full), brightness(empty) + 10);
    const gfx::Surface numbers = skin.render(143);
    for (int value = 0; value <= 10; ++value) {
        // lightPixels counts over a whole surface, so each number is first copied out of the
        // strip. The strip has 11 frames, 0 to 10; number 10 takes columns 590 to 648.
        gfx::Surface glyph(59, 39);
        for (int y = 0; y < 39; ++y) {
            for (int x = 0; x < 59; ++x) {
                glyph.setPixel(x, y, numbers.pixel(value * 59 + x, y));
            }
        }
        EXPECT_GT(lightPixels(glyph), 20) << "number " << value;
    }
}

TEST_F(SkinTest, MissingFontsAreAMissingDependency)
{
    // A fresh object, because SetUp has already loaded the fixture's own fonts.
    SkinFonts fonts;
    std::string error;
    EXPECT_FALSE(fonts.load(base_ / "nowhere", error));
    EXPECT_NE(error.find("missing dependency: the font"), std::string::npos);
    EXPECT_NE(error.find("fonts-nanum"), std::string::npos);
}

}  // namespace
}  // namespace sim
