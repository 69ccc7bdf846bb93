/*
 * Tests the blitting, stretching, filling, line and mask routines against results worked out pixel
 * by pixel. Source and destination get different position-dependent colours, so a pixel taken from
 * the wrong place or combined wrongly shows up. The larger tests recompute for each destination
 * pixel which source pixel belongs there and whether it may be written at all. Pixels outside the
 * clip, the destination area or the source must keep their old colour.
 */
#include <unitgraphics/RasterOps.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace gfx;

namespace {

constexpr Pixel kKey = 0xFF00FF;

Surface filled(int w, int h, const std::function<Pixel(int, int)>& f)
{
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.setPixel(x, y, f(x, y));
    return s;
}

// On a 4 x 4 block the channels of both patterns stay within 0 to 255. For example, (3,3) gives
// 160, 185, 0 here and 110, 150, 228 in dstAt.
Pixel srcAt(int x, int y) { return makePixel(x * 50 + 10, y * 60 + 5, (x ^ y) * 40); }
Pixel dstAt(int x, int y) { return makePixel(200 - x * 30, 90 + y * 20, x * y * 25 + 3); }

// A clip far larger than the test surfaces, so that only the surface bounds and the given areas
// limit the drawing.
const Rect kWhole[] = {{-10000, -10000, 10000, 10000}};

}  // namespace

// Each raster operation against a formula written out by hand, on every pixel of a 4 x 4 block.
TEST(RasterOps, EachRasterOperationCombinesPixelsAsDefined)
{
    const Pixel pat = 0x3C5A96;
    struct Case {
        const char* name;
        // The code is a truth table: the bit numbered 4 * pattern + 2 * source + destination is
        // the result for those input bits. 0x96 has bits 1, 2, 4 and 7 set, the combinations with
        // an odd number of ones, which is a three-way xor.
        std::uint8_t code;
        std::function<Pixel(Pixel, Pixel)> expected;  // (source, destination)
    };
    // Formulas that use ~ are masked to 24 bits, because the complement also sets the unused top
    // byte while the comparison uses rgbOf.
    const Case cases[] = {
        {"SRCCOPY", rop::SrcCopy, [](Pixel s, Pixel) { return s; }},
        {"SRCPAINT", rop::SrcPaint, [](Pixel s, Pixel d) { return s | d; }},
        {"SRCAND", rop::SrcAnd, [](Pixel s, Pixel d) { return s & d; }},
        {"SRCINVERT", rop::SrcInvert, [](Pixel s, Pixel d) { return s ^ d; }},
        {"SRCERASE", rop::SrcErase, [](Pixel s, Pixel d) { return s & ~d & 0xFFFFFF; }},
        {"NOTSRCCOPY", rop::NotSrcCopy, [](Pixel s, Pixel) { return ~s & 0xFFFFFF; }},
        {"NOTSRCERASE", rop::NotSrcErase, [](Pixel s, Pixel d) { return ~(s | d) & 0xFFFFFF; }},
        {"MERGECOPY", rop::MergeCopy, [=](Pixel s, Pixel) { return s & pat; }},
        {"MERGEPAINT", rop::MergePaint, [](Pixel s, Pixel d) { return (~s | d) & 0xFFFFFF; }},
        {"PATCOPY", rop::PatCopy, [=](Pixel, Pixel) { return pat; }},
        {"PATPAINT", rop::PatPaint, [=](Pixel s, Pixel d) { return (pat | ~s | d) & 0xFFFFFF; }},
        {"PATINVERT", rop::PatInvert, [=](Pixel, Pixel d) { return pat ^ d; }},
        {"DSTINVERT", rop::DstInvert, [](Pixel, Pixel d) { return ~d & 0xFFFFFF; }},
        {"BLACKNESS", rop::Blackness, [](Pixel, Pixel) { return Pixel{0}; }},
        {"WHITENESS", rop::Whiteness, [](Pixel, Pixel) { return Pixel{0xFFFFFF}; }},
        {"0x96 (three-way xor, generic path)", 0x96, [=](Pixel s, Pixel d) { return pat ^ s ^ d; }},
    };
    const Surface src = filled(4, 4, srcAt);
    for (const Case& c : cases) {
        // The destination is rebuilt for each operation, since the previous one has overwritten
        // it.
        Surface dst = filled(4, 4, dstAt);
        bitBlt(dst, kWhole, Rect{0, 0, 4, 4}, &src, {0, 0}, c.code, pat);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(rgbOf(dst.pixel(x, y)), c.expected(srcAt(x, y), dstAt(x, y)))
                    << c.name << " at " << x << "," << y;
    }
}

TEST(RasterOps, CopiesClipToBothSurfacesAndTheClipRegion)
{
    struct Case {
        const char* name;
        Rect dest;
        Point srcPos;
        std::vector<Rect> clip;
    };
    // Cutting the destination on the left or top must move the source start as well. In the first
    // case destination (0,0) shows source (2,1). In the third, source (0,0) first appears at
    // destination (5,4).
    const Case cases[] = {
        {"destination hangs off the top left", {-2, -1, 4, 5}, {0, 0}, {{0, 0, 8, 8}}},
        {"destination hangs off the bottom right", {5, 6, 12, 12}, {0, 0}, {{0, 0, 8, 8}}},
        {"source block starts before the source", {2, 2, 8, 8}, {-3, -2}, {{0, 0, 8, 8}}},
        {"source block runs past the source", {0, 0, 8, 8}, {3, 4}, {{0, 0, 8, 8}}},
        {"two clip rectangles", {0, 0, 8, 8}, {0, 0}, {{0, 0, 3, 3}, {5, 4, 8, 6}}},
        {"empty clip", {0, 0, 8, 8}, {0, 0}, {}},
    };
    const Surface src = filled(6, 6, srcAt);
    for (const Case& c : cases) {
        Surface dst = filled(8, 8, dstAt);
        bitBlt(dst, c.clip, c.dest, &src, c.srcPos, rop::SrcCopy);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = x - c.dest.left + c.srcPos.x, sy = y - c.dest.top + c.srcPos.y;
                // With an empty clip list this stays false, so the whole destination is expected
                // to be unchanged.
                bool inClip = false;
                for (const Rect& r : c.clip)
                    inClip = inClip || r.contains({x, y});
                // A pixel is copied only if it lies in the destination block, its source position
                // exists and some clip rectangle holds it.
                const bool copied = c.dest.contains({x, y}) && src.bounds().contains({sx, sy}) && inClip;
                ASSERT_EQ(rgbOf(dst.pixel(x, y)), copied ? srcAt(sx, sy) : dstAt(x, y))
                    << c.name << " at " << x << "," << y;
            }
    }
}

TEST(RasterOps, OverlappingCopyWithinOneSurfaceReadsTheSourceFirst)
{
    // The shifts move the block down and right, up and left, and right but up. A copy that walks
    // in one fixed order would overwrite source pixels before reading them for some of these.
    for (Point shift : {Point{2, 1}, Point{-2, -1}, Point{1, -2}}) {
        Surface s = filled(8, 8, srcAt);
        const Surface before = s.clone();
        // The xor depends on the old source and the old destination, so a pixel read after it was
        // written gives a wrong result. The clone keeps the old values for the check.
        bitBlt(s, kWhole, Rect{2, 2, 7, 7}, &s, {2 - shift.x, 2 - shift.y}, rop::SrcInvert);
        for (int y = 2; y < 7; ++y)
            for (int x = 2; x < 7; ++x)
                ASSERT_EQ(rgbOf(s.pixel(x, y)), before.pixel(x - shift.x, y - shift.y) ^ before.pixel(x, y));
    }
}

TEST(RasterOps, ColourKeyedCopyLeavesKeyPixelsAlone)
{
    // Every other pixel of the source is the key; the key's unused byte must not matter.
    const Surface src = filled(4, 4, [](int x, int y) { return ((x + y) % 2) ? kKey | 0xAB000000u : srcAt(x, y); });
    for (bool stretched : {false, true}) {
        Surface dst = filled(8, 8, dstAt);
        // The same-size copy sits at (1,1), which leaves a border that must stay untouched. The
        // stretched copy doubles the block and fills the 8 x 8 surface.
        const BlitArea dest = stretched ? BlitArea{0, 0, 8, 8} : BlitArea{1, 1, 4, 4};
        transparentBlt(dst, kWhole, dest, src, {0, 0, 4, 4}, kKey);
        const int scale = stretched ? 2 : 1;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = (x - dest.x) / scale, sy = (y - dest.y) / scale;
                // The lower bounds need their own test: in the same-size case column 0 gives sx =
                // -1, which passes sx < 4.
                const bool inside = x >= dest.x && y >= dest.y && sx < 4 && sy < 4;
                const bool key = inside && (sx + sy) % 2;
                const Pixel expected = inside && !key ? srcAt(sx, sy) : dstAt(x, y);
                ASSERT_EQ(rgbOf(dst.pixel(x, y)), expected) << (stretched ? "stretched" : "same size") << x << "," << y;
            }
    }
}

TEST(RasterOps, StretchScalesAndMirrors)
{
    const Surface src = filled(3, 2, srcAt);
    Surface big(6, 4);
    stretchBlt(big, kWhole, {0, 0, 6, 4}, src, {0, 0, 3, 2}, rop::SrcCopy);
    // Doubling turns each source pixel into a 2 x 2 block, so destination (5,3) shows source
    // (2,1).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(rgbOf(big.pixel(x, y)), srcAt(x / 2, y / 2));

    Surface mirrored(3, 2);
    // A negative width mirrors: starting at 3 and going back by 3 covers columns 0 to 2, with
    // source column 2 landing in column 0.
    stretchBlt(mirrored, kWhole, {3, 0, -3, 2}, src, {0, 0, 3, 2}, rop::SrcCopy);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(rgbOf(mirrored.pixel(x, 0)), srcAt(2 - x, 0));

    Surface small(2, 1);
    const Surface wide = filled(4, 1, srcAt);
    stretchBlt(small, kWhole, {0, 0, 2, 1}, wide, {0, 0, 4, 1}, rop::NotSrcCopy);
    // Halving four columns keeps columns 1 and 3, the ones under the centres of the destination
    // pixels: 0.5 * 2 = 1 and 1.5 * 2 = 3.
    EXPECT_EQ(small.pixel(0, 0), ~srcAt(1, 0) & 0xFFFFFF);
    EXPECT_EQ(small.pixel(1, 0), ~srcAt(3, 0) & 0xFFFFFF);

    // A source block partly outside the source leaves those destination pixels alone.
    Surface partial = filled(4, 1, dstAt);
    // Source columns 2 and 3 are each stretched over two pixels. The source is 3 wide, so column 3
    // does not exist and the right half keeps its old colours.
    stretchBlt(partial, kWhole, {0, 0, 4, 1}, src, {2, 0, 2, 1}, rop::SrcCopy);
    EXPECT_EQ(rgbOf(partial.pixel(0, 0)), srcAt(2, 0));
    EXPECT_EQ(rgbOf(partial.pixel(3, 0)), dstAt(3, 0));
}

TEST(RasterOps, FillsPixelsLinesAndMasks)
{
    Surface s = filled(6, 6, dstAt);
    // The clip ends before row 3, so the fill of rows 1 to 4 reaches only rows 1 and 2.
    const Rect clip[] = {{0, 0, 6, 3}};
    fillRect(s, clip, Rect{1, 1, 5, 5}, 0x123456);
    EXPECT_EQ(s.pixel(1, 1), 0x123456u);
    EXPECT_EQ(s.pixel(1, 3), dstAt(1, 3));  // below the clip
    patBlt(s, kWhole, Rect{0, 5, 6, 6}, rop::DstInvert, 0);
    EXPECT_EQ(s.pixel(2, 5), ~dstAt(2, 5) & 0xFFFFFF);
    // The return value tells whether the pixel was written; row 4 is outside the clip.
    EXPECT_FALSE(setPixel(s, clip, {0, 4}, 0));
    EXPECT_TRUE(setPixel(s, clip, {0, 0}, 0xABCDEF));
    EXPECT_EQ(s.pixel(0, 0), 0xABCDEFu);

    Surface line(5, 5);
    drawLine(line, kWhole, {0, 2}, {4, 2}, 0xFFFFFF);
    EXPECT_EQ(line.pixel(0, 2), 0xFFFFFFu);
    EXPECT_EQ(line.pixel(3, 2), 0xFFFFFFu);
    EXPECT_EQ(line.pixel(4, 2), 0u);  // the end point is not drawn

    Surface blend(3, 1);
    blend.fill(0x000000);
    const std::uint8_t mask[] = {0, 128, 255};
    blendMask(blend, kWhole, {0, 0}, mask, 3, 1, 3, 0xFF8000);
    EXPECT_EQ(blend.pixel(0, 0), 0u);
    // Mask value 128 over black gives 255 * 128 / 255 = 128 and 128 * 128 / 255 = 64 after
    // rounding. Values 0 and 255 give exactly the old and the new colour.
    EXPECT_EQ(blend.pixel(1, 0), makePixel(128, 64, 0));
    EXPECT_EQ(blend.pixel(2, 0), 0xFF8000u);
}
