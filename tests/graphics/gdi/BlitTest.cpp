/*
 * Tests copying, stretching, filling and line drawing between small memory bitmaps. Each Canvas is
 * painted from a function of its coordinates, so a test can compute what a pixel should be after a
 * call from the same function and compare it with GetPixel. Pixels outside the affected area are
 * checked against the destination's own pattern, which catches writes that stray. The last test
 * passes extreme coordinates, where most checks are that the call returns successfully.
 */
#include <ce/windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Canvas {
    // Has to stay the first member, since the bitmap and the selection are initialised from it.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ previous;
    int w, h;

    Canvas(int width, int height, const std::function<COLORREF(int, int)>& f)
        : bitmap(CreateCompatibleBitmap(dc, width, height)), previous(SelectObject(dc, bitmap)), w(width), h(height)
    {
        // Painting goes through the DC, so it can start only once the initialisers have selected
        // the bitmap.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(dc, x, y, f(x, y));
    }
    ~Canvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// At the sizes used here each coordinate pair gives a different colour, so a copy shifted by one
// pixel is noticed. Red stays at 121 or less, so no source pixel can equal the key colour by
// chance.
COLORREF srcAt(int x, int y) { return RGB(x * 40 + 1, y * 50 + 2, (x + y) * 20); }
COLORREF dstAt(int x, int y) { return RGB(250 - x * 10, 100 + y, x * y); }
constexpr COLORREF kKey = RGB(255, 0, 255);

}  // namespace

// The raster operations as a program names them, on a whole small bitmap.
TEST(GdiBlits, BitBltAppliesEachNamedRasterOperation)
{
    struct Case {
        const char* name;
        DWORD rop;
        std::function<COLORREF(COLORREF, COLORREF)> expected;
    };
    // Each function takes the source colour and then the destination colour. The inverting ones
    // mask with 0xFFFFFF because a COLORREF leaves its top byte zero.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, [](COLORREF s, COLORREF) { return s; }},
        {"SRCPAINT", SRCPAINT, [](COLORREF s, COLORREF d) { return s | d; }},
        {"SRCAND", SRCAND, [](COLORREF s, COLORREF d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, [](COLORREF s, COLORREF d) { return s ^ d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](COLORREF s, COLORREF) { return ~s & 0xFFFFFFu; }},
        {"DSTINVERT", DSTINVERT, [](COLORREF, COLORREF d) { return ~d & 0xFFFFFFu; }},
        {"BLACKNESS", BLACKNESS, [](COLORREF, COLORREF) { return RGB(0, 0, 0); }},
        {"WHITENESS", WHITENESS, [](COLORREF, COLORREF) { return RGB(255, 255, 255); }},
        {"PATCOPY", PATCOPY, [](COLORREF, COLORREF) { return RGB(12, 34, 56); }},
    };
    Canvas src(4, 3, srcAt);
    HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
    for (const Case& c : cases) {
        // A new destination for each case keeps one operation's result from becoming the next
        // one's input.
        Canvas dst(4, 3, dstAt);
        HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 3, src.dc, 0, 0, c.rop)) << c.name;
        SelectObject(dst.dc, oldBrush);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(GetPixel(dst.dc, x, y), c.expected(srcAt(x, y), dstAt(x, y))) << c.name << " " << x << "," << y;
    }
    DeleteObject(brush);
    // Operations that read a source need one.
    Canvas dst(2, 2, dstAt);
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
}

TEST(GdiBlits, CopiesClipToBothBitmaps)
{
    Canvas src(3, 3, srcAt);
    Canvas dst(5, 5, dstAt);
    ASSERT_TRUE(BitBlt(dst.dc, 3, -1, 4, 4, src.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // The copy starts at (3, -1), so destination (4, 0) takes source (1, 1). Source row 0
            // falls above the bitmap, and the requested 4 by 4 area also exceeds the 3 by 3
            // source.
            const int sx = x - 3, sy = y + 1;
            const bool copied = sx >= 0 && sx < 3 && sy >= 0 && sy < 3;
            ASSERT_EQ(GetPixel(dst.dc, x, y), copied ? srcAt(sx, sy) : dstAt(x, y)) << x << "," << y;
        }
}

// Drawing an image whose background is magenta: the destination shows through, whether the image
// is copied at its size or stretched, from a DC or straight from the bitmap handle.
TEST(GdiBlits, ColourKeyedCopiesLeaveKeyPixelsUnchanged)
{
    // The top row and left column carry the key colour; the other nine pixels are drawable.
    Canvas src(4, 4, [](int x, int y) { return (x == 0 || y == 0) ? kKey : srcAt(x, y); });
    for (int mode = 0; mode < 3; ++mode) {
        Canvas dst(8, 8, dstAt);
        if (mode == 0)
            ASSERT_TRUE(TransparentBlt(dst.dc, 2, 2, 4, 4, src.dc, 0, 0, 4, 4, kKey));
        else if (mode == 1)
            ASSERT_TRUE(TransparentImage(dst.dc, 2, 2, 4, 4, src.bitmap, 0, 0, 4, 4, kKey));
        else
            ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, kKey));
        const int scale = mode == 2 ? 2 : 1, off = mode == 2 ? 0 : 2;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Maps a destination pixel back to its source. In the stretched mode (5, 3) comes
                // from (2, 1) and is drawn; in the others (2, 5) comes from (0, 3), a key pixel,
                // and keeps its old colour.
                const int sx = (x - off) / scale, sy = (y - off) / scale;
                const bool inside = x >= off && y >= off && sx < 4 && sy < 4;
                const bool drawn = inside && sx != 0 && sy != 0;
                ASSERT_EQ(GetPixel(dst.dc, x, y), drawn ? srcAt(sx, sy) : dstAt(x, y)) << mode << ": " << x << "," << y;
            }
    }
}

TEST(GdiBlits, StretchAndFills)
{
    Canvas src(2, 2, srcAt);
    Canvas dst(4, 4, dstAt);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    // Each source pixel covers a 2 by 2 block, so (3, 3) comes from (1, 1) and (1, 2) from (0, 1).
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), srcAt(1, 1));
    EXPECT_EQ(GetPixel(dst.dc, 1, 2), srcAt(0, 1));

    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    HGDIOBJ old = SelectObject(dst.dc, brush);
    // From 3 with an extent of -2 the fill covers 1 and 2 on both axes, leaving the starting pixel
    // (3, 3) untouched.
    ASSERT_TRUE(PatBlt(dst.dc, 3, 3, -2, -2, PATCOPY));  // negative extents run up and left
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), srcAt(1, 1));
    // PatBlt has no source DC, so an operation that reads a source must fail.
    EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 1, 1, SRCCOPY));
    SelectObject(dst.dc, GetStockObject(NULL_BRUSH));
    ASSERT_TRUE(PatBlt(dst.dc, 0, 0, 4, 4, PATCOPY));  // a hollow brush paints nothing
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), srcAt(0, 0));
    SelectObject(dst.dc, old);
    DeleteObject(brush);

    RECT all{0, 0, 4, 4};
    // FillRect accepts a system colour index plus one in place of a brush handle; the one keeps
    // index 0 apart from a null handle.
    EXPECT_TRUE(FillRect(dst.dc, &all, reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1))));
    EXPECT_EQ(GetPixel(dst.dc, 2, 2), RGB(255, 255, 255));
    // Unlike PatBlt above, which succeeds without painting, FillRect reports failure for a hollow
    // brush.
    EXPECT_FALSE(FillRect(dst.dc, &all, GetStockObject(NULL_BRUSH)));

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    SelectObject(dst.dc, pen);
    SelectObject(dst.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Rectangle(dst.dc, 0, 0, 4, 4));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 255));
    // The outline lies inside the excluded right and bottom edges, so its far corner is (3, 3),
    // not (4, 4).
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dst.dc, 1, 2), RGB(0, 0, 0));
    // Replaces the blue pen in the DC so that it is not selected when it is deleted.
    SelectObject(dst.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

// Garbage coordinates from a program must neither crash, overflow nor stall the call.
TEST(GdiBlits, WildCoordinatesAreHarmless)
{
    Canvas src(4, 4, srcAt);
    Canvas dst(8, 8, dstAt);
    // Both lie 15 short of the largest int in size, so adding two of the same sign overflows 32
    // bits.
    const int big = 0x7FFFFFF0, small = -0x7FFFFFF0;
    EXPECT_TRUE(BitBlt(dst.dc, big, big, big, big, src.dc, small, small, SRCCOPY));
    // Here start plus extent is exactly 0, so the area ends just before the bitmap's first pixel.
    EXPECT_TRUE(BitBlt(dst.dc, small, small, big, big, src.dc, big, big, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dst.dc, small, small, big, big, src.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, small, small, src.dc, 0, 0, big, big, SRCCOPY));
    EXPECT_TRUE(TransparentBlt(dst.dc, small, 0, big, 8, src.dc, 0, 0, 4, 4, kKey));
    // Running back from big by the same amount reaches 0, so this fill covers the whole bitmap.
    EXPECT_TRUE(PatBlt(dst.dc, big, big, small, small, BLACKNESS));
    MoveToEx(dst.dc, small, small, nullptr);
    EXPECT_TRUE(LineTo(dst.dc, big, big));  // crosses the bitmap corner to corner
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), RGB(0, 0, 0));
    EXPECT_EQ(SetPixel(dst.dc, big, small, 0), CLR_INVALID);
    RECT r{small, small, big, big};
    DrawText(dst.dc, "wild", -1, &r, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    // Right lies left of left and bottom above top, so the width and height available for wrapping
    // and alignment are negative.
    RECT inverted{big, big, small, small};
    DrawText(dst.dc, "wild text", -1, &inverted, DT_WORDBREAK | DT_RIGHT | DT_BOTTOM);
}
