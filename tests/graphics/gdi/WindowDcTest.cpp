#include "../support/FakeScreenPort.h"

#include <ce/windows.h>

#include <gtest/gtest.h>

namespace {

COLORREF screenPixel(FakeScreenPort& port, int x, int y)
{
    const gfx::Pixel p = port.pixels().pixel(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void fillClient(HDC dc, int w, int h, COLORREF colour)
{
    HBRUSH b = CreateSolidBrush(colour);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
}

}  // namespace

TEST(GdiWindowDc, NoScreenNoWindowDc)
{
    EXPECT_EQ(GetDC(nullptr), nullptr);
    PAINTSTRUCT ps{};
    EXPECT_EQ(BeginPaint(reinterpret_cast<HWND>(0x10000), &ps), nullptr);
    EXPECT_FALSE(InvalidateRect(nullptr, nullptr, TRUE));
}

// A topmost 680 x 83 strip over a full-screen window that keeps drawing: the strip's pixels
// survive; once it is hidden, the same DC of the window below reaches the uncovered area.
TEST(GdiWindowDc, DrawingStaysInsideTheVisibleRegion)
{
    FakeScreenPort port;
    HWND full = port.addWindow({0, 0, 800, 480});
    HWND strip = port.addWindow(gfx::Rect::fromSize(60, 199, 680, 83));

    HDC stripDc = GetDC(strip);
    ASSERT_NE(stripDc, nullptr);
    fillClient(stripDc, 680, 83, RGB(0, 0, 200));
    EXPECT_EQ(screenPixel(port, 60, 199), RGB(0, 0, 200));
    EXPECT_EQ(GetPixel(stripDc, 0, 0), RGB(0, 0, 200));
    ReleaseDC(strip, stripDc);

    HDC fullDc = GetDC(full);
    for (int frame = 0; frame < 3; ++frame)
        fillClient(fullDc, 800, 480, RGB(frame * 50, 200, 0));
    EXPECT_EQ(screenPixel(port, 60, 199), RGB(0, 0, 200));
    EXPECT_EQ(screenPixel(port, 739, 281), RGB(0, 0, 200));
    EXPECT_EQ(screenPixel(port, 59, 199), RGB(100, 200, 0));
    EXPECT_EQ(screenPixel(port, 740, 281), RGB(100, 200, 0));
    EXPECT_EQ(GetPixel(fullDc, 100, 220), CLR_INVALID);  // not this window's pixel

    port.setVisible(strip, false);
    fillClient(fullDc, 800, 480, RGB(1, 2, 3));
    EXPECT_EQ(screenPixel(port, 60, 199), RGB(1, 2, 3));
    EXPECT_EQ(ReleaseDC(full, fullDc), 1);
    EXPECT_EQ(ReleaseDC(full, fullDc), 0);
}

TEST(GdiWindowDc, WindowCoordinatesAreClientCoordinates)
{
    FakeScreenPort port;
    HWND w = port.addWindow(gfx::Rect::fromSize(100, 50, 200, 100));
    HDC dc = GetDC(w);
    SetPixel(dc, 0, 0, RGB(9, 8, 7));
    EXPECT_EQ(screenPixel(port, 100, 50), RGB(9, 8, 7));
    EXPECT_EQ(SetPixel(dc, 200, 0, RGB(9, 8, 7)), CLR_INVALID);  // outside the window
    port.moveTo(w, gfx::Rect::fromSize(300, 60, 200, 100));
    SetPixel(dc, 0, 0, RGB(6, 5, 4));
    EXPECT_EQ(screenPixel(port, 300, 60), RGB(6, 5, 4));
    ReleaseDC(w, dc);

    // The screen DC reaches everything; a memory bitmap copies from it.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 10, 10);
    HGDIOBJ old = SelectObject(mem, bmp);
    ASSERT_TRUE(BitBlt(mem, 0, 0, 10, 10, screen, 300, 60, SRCCOPY));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(6, 5, 4));
    EXPECT_EQ(SelectObject(screen, bmp), nullptr);  // bitmaps go into memory DCs only
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    EXPECT_FALSE(DeleteDC(screen));  // window DCs are released, not deleted
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x99)), nullptr);
}

TEST(GdiWindowDc, PaintDcIsClippedToTheUpdateAreaAndErasesFirst)
{
    FakeScreenPort port;
    HWND w = port.addWindow({0, 0, 800, 480});
    PAINTSTRUCT ps{};
    ASSERT_NE(BeginPaint(w, &ps), nullptr);  // the first paint covers the window
    EndPaint(w, &ps);

    RECT part{10, 10, 20, 20};
    ASSERT_TRUE(InvalidateRect(w, &part, TRUE));
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &part));
    int erased = 0;
    port.onErase = [&](HWND, HDC hdc) {
        ++erased;
        fillClient(hdc, 800, 480, RGB(0, 0, 9));  // drawing on the paint DC from inside the erase
        return true;
    };
    HDC dc = BeginPaint(w, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(erased, 1);
    EXPECT_FALSE(ps.fErase);
    EXPECT_TRUE(EqualRect(&ps.rcPaint, &part));
    fillClient(dc, 800, 480, RGB(7, 7, 7));
    EndPaint(w, &ps);
    EXPECT_EQ(port.endPaints, 2);
    EXPECT_EQ(screenPixel(port, 10, 10), RGB(7, 7, 7));
    EXPECT_EQ(screenPixel(port, 19, 19), RGB(7, 7, 7));
    EXPECT_EQ(screenPixel(port, 20, 19), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 10), CLR_INVALID);  // the paint DC is gone
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));

    // A window that does not erase leaves fErase set for the paint code.
    port.onErase = [](HWND, HDC) { return false; };
    InvalidateRect(w, nullptr, TRUE);
    ASSERT_NE(BeginPaint(w, &ps), nullptr);
    EXPECT_TRUE(ps.fErase);
    EndPaint(w, &ps);
}
