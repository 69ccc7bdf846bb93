/*
 * Checks the comparison of two pictures, both as numbers and as a painted image. Uniform surfaces
 * are altered at known pixels, then compare must report how many differ and the box around them,
 * and paint must mark them over a grey copy. Only the three colour channels count.
 */
#include <unitgraphics/PictureDiff.h>

#include <gtest/gtest.h>

#include <vector>

using namespace gfx;

namespace {

Surface filled(int w, int h, Pixel p)
{
    Surface s(w, h);
    s.fill(p);
    return s;
}

struct Changed {
    int x;
    int y;
};

}  // namespace

TEST(PictureDiff, CountsTheDifferingPixelsAndBoundsThem)
{
    struct Case {
        std::vector<Changed> changed;
        // The box is half-open and spans the outermost changes. With (4,1), (2,3) and (6,3), x
        // runs from 2 to 6 and y from 1 to 3, so the box starts at (2,1) and measures 5 x 3.
        std::int64_t count;
        Rect box;
    };
    const Case cases[] = {
        {{}, 0, Rect{}},
        {{{3, 2}}, 1, Rect::fromSize(3, 2, 1, 1)},
        {{{0, 0}, {9, 5}}, 2, Rect::fromSize(0, 0, 10, 6)},
        {{{4, 1}, {2, 3}, {6, 3}}, 3, Rect::fromSize(2, 1, 5, 3)},
    };
    const Surface expected = filled(10, 6, makePixel(10, 20, 30));
    for (const Case& c : cases) {
        // A fresh clone per case keeps earlier changes out. The changed pixels differ by a single
        // step of blue, 31 against 30, so the comparison has to be exact.
        Surface actual = expected.clone();
        for (const Changed& at : c.changed)
            actual.setPixel(at.x, at.y, makePixel(10, 20, 31));
        const PictureDiff::Result r = PictureDiff::compare(actual, expected);
        EXPECT_EQ(r.differing, c.count);
        EXPECT_EQ(r.box.left, c.box.left);
        EXPECT_EQ(r.box.top, c.box.top);
        EXPECT_EQ(r.box.right, c.box.right);
        EXPECT_EQ(r.box.bottom, c.box.bottom);
    }
}

TEST(PictureDiff, TheUnusedByteNeverCounts)
{
    const Surface expected = filled(4, 4, 0x00123456u);
    const Surface actual = filled(4, 4, 0xFF123456u);
    EXPECT_EQ(PictureDiff::compare(actual, expected).differing, 0);
    const Surface picture = PictureDiff::paint(actual, expected);
    EXPECT_NE(rgbOf(picture.pixel(1, 1)), PictureDiff::kDifferent);
}

TEST(PictureDiff, PicturesOfDifferentSizesDifferEverywhere)
{
    const PictureDiff::Result r = PictureDiff::compare(filled(4, 3, 0), filled(5, 3, 0));
    // Both pictures are all zero, so only the size mismatch can cause this. The result covers the
    // larger picture, 5 x 3 = 15 pixels.
    EXPECT_EQ(r.differing, 15);
    EXPECT_EQ(r.box.width(), 5);
    EXPECT_EQ(r.box.height(), 3);
}

TEST(PictureDiff, PaintsDifferencesMagentaOverAGreyCopy)
{
    const Surface expected = filled(6, 2, makePixel(0, 0, 0));
    Surface actual = filled(6, 2, makePixel(200, 40, 40));
    actual.setPixel(0, 0, makePixel(255, 255, 255));
    // Row 1 becomes black like the expected picture, which leaves row 0 as the only differing one.
    for (int x = 0; x < 6; ++x)
        actual.setPixel(x, 1, 0);
    const Surface picture = PictureDiff::paint(actual, expected);
    ASSERT_EQ(picture.width(), 6);
    ASSERT_EQ(picture.height(), 2);
    for (int x = 0; x < 6; ++x) {
        // Row 0 differs everywhere, row 1 nowhere.
        EXPECT_EQ(rgbOf(picture.pixel(x, 0)), PictureDiff::kDifferent) << x;
        const Pixel same = picture.pixel(x, 1);
        EXPECT_NE(rgbOf(same), PictureDiff::kDifferent);
        // Equal red, green and blue bytes are what make the pixel grey.
        EXPECT_EQ((same >> 16) & 0xFF, same & 0xFF) << "grey";
        EXPECT_EQ((same >> 8) & 0xFF, same & 0xFF) << "grey";
    }
    // Where they agree the dimmed grey keeps light and dark apart.
    Surface light = filled(2, 1, makePixel(255, 255, 255));
    light.setPixel(1, 0, 0);
    const Surface kept = PictureDiff::paint(light, light);
    // The blue byte alone is enough to compare brightness, since matching pixels are painted grey.
    EXPECT_GT(rgbOf(kept.pixel(0, 0)) & 0xFF, rgbOf(kept.pixel(1, 0)) & 0xFF);
}
