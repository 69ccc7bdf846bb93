/*
 * Tests the GDI layer's bitmaps, memory DCs, handles and rectangle helpers through the calls a
 * Windows program would make. Most bitmap tests follow one path: create a DC, select a bitmap into
 * it, draw or load, read pixels back with GetPixel, then select the previous object again before
 * deleting. Failure cases check the return value and, in places, GetLastError. Colours are
 * compared as COLORREF values, while surfaces and DIB memory hold their channels in another order.
 */
#include <ce/windows.h>

#include <unitgraphics/BmpWriter.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// The loading tests write files here on the host and expect to open them under the device path
// \Test.
std::filesystem::path deviceFolder()
{
    const auto dir = std::filesystem::path(testing::TempDir()) / "gdi_device";
    std::filesystem::create_directories(dir);
    return dir;
}

// A memory DC with a fresh bitmap selected; everything is released on destruction.
struct MemoryCanvas {
    // Declared first because members are initialised in declaration order, and both the bitmap and
    // the selection need this DC.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ previous;

    MemoryCanvas(int w, int h) : bitmap(CreateCompatibleBitmap(dc, w, h)), previous(SelectObject(dc, bitmap)) {}
    ~MemoryCanvas()
    {
        // Putting the old object back first means the bitmap is no longer selected when it is
        // deleted.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

}  // namespace

TEST(GdiBitmaps, MemoryDcDrawsIntoItsBitmap)
{
    MemoryCanvas c(40, 30);
    ASSERT_NE(c.previous, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObject(c.bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 40);
    EXPECT_EQ(info.bmHeight, 30);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // A buffer of 4 bytes cannot hold a BITMAP, so the call reports 0 bytes instead of a partial
    // record.
    EXPECT_EQ(GetObject(c.bitmap, 4, &info), 0);

    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    RECT r;
    SetRect(&r, 5, 5, 10, 8);
    EXPECT_TRUE(FillRect(c.dc, &r, brush));
    DeleteObject(brush);
    EXPECT_EQ(GetPixel(c.dc, 5, 5), RGB(10, 20, 30));
    // The rectangle runs from 5 to 10 across and 5 to 8 down with its far edges excluded, so (9,7)
    // is the last painted pixel.
    EXPECT_EQ(GetPixel(c.dc, 9, 7), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(c.dc, 10, 7), RGB(0, 0, 0));  // right edge excluded
    EXPECT_EQ(GetPixel(c.dc, 40, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc, 1, 2, RGB(255, 1, 2)), RGB(255, 1, 2));
    EXPECT_EQ(GetPixel(c.dc, 1, 2), RGB(255, 1, 2));
    EXPECT_EQ(SetPixel(c.dc, -1, 2, RGB(255, 1, 2)), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 32);
}

TEST(GdiBitmaps, StaleHandlesAreRefused)
{
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(brush));
    // The second deletion must fail because the first one ended the handle's life.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HBRUSH again = CreateSolidBrush(RGB(1, 2, 3));
    // An identical brush made right after the deletion must get a different value, or the stale
    // handle would silently name the new object.
    EXPECT_NE(again, brush);
    DeleteObject(again);

    // Stock objects survive deletion.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObject(white, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));

    // A made-up value that no create call returned must be refused, not followed as a pointer.
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(0x1234)));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(0x1234), white), nullptr);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(GdiBitmaps, ABitmapSitsInOneDcAndOutlivesItsHandleWhileSelected)
{
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(a, 4, 4);
    HGDIOBJ oldA = SelectObject(a, bmp);
    ASSERT_NE(oldA, nullptr);
    // The bitmap is still selected into the first DC, so the second refuses it and returns null.
    EXPECT_EQ(SelectObject(b, bmp), nullptr);
    // Deleted while selected: the handle goes, the pixels stay until the DC lets go.
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_EQ(SetPixel(a, 1, 1, RGB(9, 9, 9)), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(a, 1, 1), RGB(9, 9, 9));
    // Selecting the old object back still returns the deleted bitmap's handle value, as it would
    // for a live one.
    EXPECT_EQ(SelectObject(a, oldA), bmp);
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_TRUE(DeleteDC(b));
}

TEST(GdiBitmaps, DibSectionBitsAreTheScreenFormat)
{
    for (bool topDown : {true, false}) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 3;
        // In a DIB header a negative height means that the top row is stored first, and a positive
        // one that the bottom row is.
        info.bmiHeader.biHeight = topDown ? -2 : 2;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        ASSERT_NE(bits, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dib);
        SetPixel(dc, 0, 0, RGB(1, 2, 3));
        const auto* bytes = static_cast<const unsigned char*>(bits);
        // A row is 3 pixels of 4 bytes, so in the bottom-up case the top row of the two starts at
        // byte 12.
        const std::size_t row0 = topDown ? 0 : 3 * 4;  // bottom-up: the top row comes last
        // Bytes lie in memory as blue, green, red, so RGB(1, 2, 3) reads back as 3, 2, 1.
        EXPECT_EQ(bytes[row0 + 0], 3);
        EXPECT_EQ(bytes[row0 + 1], 2);
        EXPECT_EQ(bytes[row0 + 2], 1);
        BITMAP bm{};
        GetObject(dib, sizeof bm, &bm);
        EXPECT_EQ(bm.bmBits, bits);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(dib);
    }
    BITMAPINFO bad{};
    bad.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bad.bmiHeader.biWidth = 3;
    bad.bmiHeader.biHeight = 2;
    bad.bmiHeader.biPlanes = 1;
    bad.bmiHeader.biBitCount = 24;
    // Starts as a non-null value so that the last check proves the failed call cleared the
    // pointer.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

TEST(GdiBitmaps, CreateBitmapUnpacksItsBits)
{
    // The highest bit is the leftmost pixel and a set bit is white. 0xA0 is binary 1010 0000,
    // giving white, black, white in the first row; 0x40 is 0100 0000, giving black, white, black
    // in the second.
    const unsigned char mono[] = {0xA0, 0x00, 0x40, 0x00};  // rows padded to 16 bits
    HBITMAP b = CreateBitmap(3, 2, 1, 1, mono);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    GetObject(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
    // A zero width, an unsupported depth of 7 bits and a negative width must each give a null
    // handle.
    EXPECT_EQ(CreateBitmap(0, 2, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 7, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 5), nullptr);
}

TEST(GdiBitmaps, LoadsBitmapFilesByDevicePath)
{
    gfx::Surface s(3, 2);
    // Surface colours are written 0xRRGGBB, whereas a COLORREF keeps red in its lowest byte. The
    // file must therefore come back as RGB(255, 0, 0) here and not as blue.
    s.setPixel(0, 0, 0xFF0000);
    s.setPixel(2, 1, 0x0000FF);
    ASSERT_TRUE(gfx::BmpWriter::writeFile(deviceFolder() / "good.bmp", s));
    // The file begins with the right two signature letters, so the loader has to reject it on what
    // follows them.
    std::ofstream(deviceFolder() / "garbage.bmp") << "BM this is not a bitmap";

    HBITMAP bmp = SHLoadDIBitmap("\\Test\\good.bmp");
    ASSERT_NE(bmp, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);

    EXPECT_EQ(SHLoadDIBitmap("\\Test\\missing.bmp"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(SHLoadDIBitmap("\\Test\\garbage.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap("\\Nowhere\\x.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap("\\Test\\"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(nullptr), nullptr);
}

// The test program embeds data/three_by_two.bmp as resource 130 and as "PANEL".
TEST(GdiBitmaps, LoadsEmbeddedResourceBitmaps)
{
    // Both ways of naming a resource must reach the same picture, and the lower-case name checks
    // that the lookup ignores case.
    for (LPCSTR name : {MAKEINTRESOURCE(130), static_cast<LPCSTR>("panel")}) {
        HBITMAP bmp = LoadBitmap(nullptr, name);
        ASSERT_NE(bmp, nullptr);
        BITMAP bm{};
        GetObject(bmp, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 3);
        EXPECT_EQ(bm.bmHeight, 2);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bmp);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 255));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(131)), nullptr);
}

TEST(GdiRects, HelpersTreatRightAndBottomAsOutside)
{
    RECT a, b, out;
    SetRect(&a, 0, 0, 10, 10);
    SetRect(&b, 5, 5, 20, 20);
    EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 9}));
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    RECT expected{5, 5, 10, 10};
    EXPECT_TRUE(EqualRect(&out, &expected));
    // The rectangles now share just the edge x = 10, which lies outside the first one, so the
    // intersection is empty although the union spans both.
    SetRect(&b, 10, 0, 20, 10);
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    expected = {0, 0, 20, 10};
    EXPECT_TRUE(EqualRect(&out, &expected));
    // Moving {0, 0, 20, 10} by (1, 2) gives {1, 2, 21, 12}; growing it by 1 on each side gives {0,
    // 1, 22, 13}.
    OffsetRect(&out, 1, 2);
    InflateRect(&out, 1, 1);
    expected = {0, 1, 22, 13};
    EXPECT_TRUE(EqualRect(&out, &expected));
}

// A long-running program creates a font or a DC per draw call; the handle values it sees must
// stay a bounded set (the framework keeps one wrapper per value) while a just-deleted handle is
// still refused.
TEST(GdiBitmaps, HandleValuesStayBoundedOverManyCreations)
{
    std::set<HGDIOBJ> values;
    std::set<HDC> dcs;
    for (int i = 0; i < 5000; ++i) {
        HFONT f = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 1, 0, 0, 0, 0, "NanumGothic");
        HDC dc = CreateCompatibleDC(nullptr);
        values.insert(f);
        dcs.insert(dc);
        DeleteObject(f);
        DeleteDC(dc);
        LOGFONT lf;
        // Checked before the next creation, while the value cannot yet have been handed out again.
        ASSERT_EQ(GetObject(f, sizeof lf, &lf), 0);
        ASSERT_FALSE(DeleteDC(dc));
    }
    // With 5000 creations of each kind, staying below 1000 distinct values is possible only if
    // freed values are reused.
    EXPECT_LT(values.size(), 1000u);
    EXPECT_LT(dcs.size(), 1000u);
}
