/*
 * Draws text through GDI calls onto an off-screen bitmap and reads the pixels back, to check where
 * the ink lands and whether it agrees with the measuring calls. Each test gets a fresh memory DC,
 * bitmap and registered font from SetUp and gives them up in TearDown. Pixel checks go in the
 * order clear, draw, then ink or snapshot, because both readers scan the whole canvas and would
 * pick up what an earlier draw left. Where the font package is missing, the tests are skipped.
 */
#include <ce/windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kW = 800, kH = 480;

// An off-screen 800 x 480 canvas, black, with the popup's font selected.
class TextCanvas : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp at once with dc still null, and TearDown runs even so.
        if (!std::filesystem::exists("/usr/share/fonts/truetype/nanum/NanumGothic.ttf"))
            GTEST_SKIP() << "fonts-nanum is not installed";
        ASSERT_GT(AddFontResource("\\Fonts\\NanumGothic.ttf"), 0);
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, kW, kH);
        oldBitmap = SelectObject(dc, bitmap);
        useFont(22, FW_BOLD, "나눔고딕");
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override
    {
        // Null after a skip or a failed font registration, when there is nothing to release.
        if (dc == nullptr)
            return;
        // The original font and bitmap go back in first, since GDI does not delete an object that
        // is still selected into a DC.
        SelectObject(dc, oldFont);
        DeleteObject(font);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        RemoveFontResource("\\Fonts\\NanumGothic.ttf");
    }
    // Can be called repeatedly. The first call saves the DC's original font for TearDown; a later
    // call deletes the font made before it, which is possible because SelectObject has just taken
    // it out of the DC.
    void useFont(int height, int weight, const char* face, DWORD quality = CLEARTYPE_QUALITY)
    {
        HFONT f = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, 1, 0, 2, quality, 0, face);
        HGDIOBJ previous = SelectObject(dc, f);
        if (font == nullptr)
            oldFont = previous;
        else
            DeleteObject(font);
        font = f;
    }
    void clear()
    {
        RECT all{0, 0, kW, kH};
        FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
    }
    // The bounding box of every lit pixel.
    RECT ink()
    {
        // Starts inside out, so the first lit pixel sets all four sides, and a black canvas
        // returns {800, 480, 0, 0}. Right and bottom are exclusive: a single lit pixel at (5, 7)
        // gives {5, 7, 6, 8}.
        RECT box{kW, kH, 0, 0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (GetPixel(dc, x, y) != 0) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    std::vector<COLORREF> snapshot()
    {
        // Row by row from the top, so two snapshots compare equal only if every pixel matches.
        std::vector<COLORREF> px;
        for (int y = 0; y < kH; y += 1)
            for (int x = 0; x < kW; ++x)
                px.push_back(GetPixel(dc, x, y));
        return px;
    }
    int width(const std::string& text)
    {
        SIZE s{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
        return s.cx;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HFONT font = nullptr;
    HGDIOBJ oldFont = nullptr;
};

// Candidates made of the first n characters (UTF-8 aware) followed by "...".
std::string firstCharacters(const std::string& text, std::size_t n)
{
    // Each turn takes one lead byte and then its continuation bytes (10xxxxxx), so a character is
    // never split: n = 2 on Korean syllables of three bytes each returns 6 bytes. An n beyond the
    // end returns the whole text. The dots are added by the caller.
    std::size_t i = 0;
    while (i < text.size() && n > 0) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        --n;
    }
    return text.substr(0, i);
}

// The ellipsis routine of the home screen's labels, written as a program writes it.
std::string FitTextWithEllipsis(HDC dc, const std::string& text, int left, int top, int right, int bottom, UINT format)
{
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    std::string chosen = text;
    // Text exactly as wide as the box is kept whole.
    if (size.cx > right - left) {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // Tries the longest prefix first. The test comes before the decrement, so n runs from the
        // character count down to 0 without the unsigned value wrapping inside the body. If even n
        // = 0 is too wide, the loop ends with "..." chosen.
        for (std::size_t n = characters + 1; n-- > 0;) {
            chosen = firstCharacters(text, n) + "...";
            GetTextExtentPoint32(dc, chosen.c_str(), static_cast<int>(chosen.size()), &size);
            if (size.cx < right - left)
                break;
        }
    }
    RECT r{left, top, right, bottom};
    DrawText(dc, chosen.c_str(), static_cast<int>(chosen.size()), &r, format);
    return chosen;
}

}  // namespace

// The popup's text box (188, 212)-(618, 292) with format 21: centred both ways, wrapped.
TEST_F(TextCanvas, CentredWrappedKoreanTextLandsInsideItsRectangle)
{
    const std::string texts[] = {"USB 장치가 제거 되었습니다.",
                                 "터널 등 GPS 수신이 원할하지 않은 지역에서는 정상적으로 동작하지 않을 수 있으며 음소거 "
                                 "상태에서는 동작하지 않습니다."};
    for (const std::string& text : texts) {
        clear();
        RECT box{188, 212, 618, 292};
        // The flags are 1 + 4 + 16 = 21. Vertical centring is expected of the wrapped block as a
        // whole, without DT_SINGLELINE.
        const int returned = DrawText(dc, text.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
        EXPECT_GT(returned, 0);
        const RECT r = ink();
        EXPECT_GE(r.left, box.left);
        EXPECT_LE(r.right, box.right);
        EXPECT_GE(r.top, box.top);
        EXPECT_LE(r.bottom, box.bottom);
        // Comparing sums of edges avoids halves: the box gives 188 + 618 = 806, and a difference
        // of 4 means the centres are 2 pixels apart.
        EXPECT_LE(std::abs((r.left + r.right) - (box.left + box.right)), 4) << text;
        EXPECT_LE(std::abs((r.top + r.bottom) - (box.top + box.bottom)), 6) << text;
    }
}

TEST_F(TextCanvas, CalcRectAgreesWithWhatIsDrawn)
{
    const std::string text = "내비게이션 실행 중 SD카드가 제거되었습니다.\n단말기를 재부팅합니다.";
    for (UINT format : {UINT{DT_WORDBREAK}, UINT{DT_WORDBREAK | DT_NOPREFIX}, UINT{DT_SINGLELINE}}) {
        // Starts with no height; DT_CALCRECT fills in the extent and draws nothing.
        RECT calc{100, 100, 300, 100};
        const int height = DrawText(dc, text.c_str(), -1, &calc, format | DT_CALCRECT);
        EXPECT_EQ(height, calc.bottom - calc.top);
        EXPECT_EQ(calc.left, 100);
        EXPECT_EQ(calc.top, 100);

        clear();
        RECT wide{100, 100, 300, 400};
        // Without clipping, ink outside the measured rectangle stays visible to the checks below
        // instead of being cut off.
        DrawText(dc, text.c_str(), -1, &wide, format | DT_NOCLIP);
        const std::vector<COLORREF> inWide = snapshot();
        const RECT r = ink();
        EXPECT_GE(r.left, calc.left - 1);
        EXPECT_LE(r.right, calc.right + 1);
        EXPECT_GE(r.top, calc.top);
        EXPECT_LE(r.bottom, calc.bottom);

        // Drawn into the rectangle it measured, the text comes out the same.
        clear();
        RECT again = calc;
        DrawText(dc, text.c_str(), -1, &again, format | DT_NOCLIP);
        EXPECT_EQ(snapshot(), inWide);
    }
}

TEST_F(TextCanvas, EllipsisCanBeBuiltOnTextExtents)
{
    useFont(20, FW_NORMAL, "ostrumSD", ANTIALIASED_QUALITY);  // not registered: falls back
    const std::string label = "멀티미디어 플레이어";
    const int full = width(label);
    ASSERT_GT(full, 0);
    // A box of exactly the text's width leaves it uncut, while 3 pixels are too few even for the
    // dots, which are returned all the same.
    EXPECT_EQ(FitTextWithEllipsis(dc, label, 0, 0, full, 30, DT_LEFT), label);
    EXPECT_EQ(FitTextWithEllipsis(dc, label, 0, 0, 3, 30, DT_LEFT), "...");
    const std::string cut = FitTextWithEllipsis(dc, label, 0, 0, full * 2 / 3, 30, DT_LEFT);
    ASSERT_GT(cut.size(), 3u);
    EXPECT_LT(width(cut), full * 2 / 3);
    // Holds if at most six characters were kept. Five kept give 15 bytes on both sides; seven
    // would give 19 bytes against the 16 of the first six, one of which is a space.
    EXPECT_EQ(cut.substr(0, cut.size() - 3), firstCharacters(label, 6).substr(0, cut.size() - 3));

    int fit = 0;
    // One slot for each byte, matching the byte count passed in.
    std::vector<int> dx(label.size());
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPoint(dc, label.c_str(), static_cast<int>(label.size()), full / 2, &fit, dx.data(), &size));
    // The size covers the whole string whatever the limit; fit and dx tell where the limit falls.
    EXPECT_EQ(size.cx, full);
    EXPECT_GT(fit, 0);
    EXPECT_LE(dx[static_cast<std::size_t>(fit - 1)], full / 2);
    EXPECT_GT(dx[static_cast<std::size_t>(fit)], full / 2);
}

TEST_F(TextCanvas, BackgroundModesAndPrefixes)
{
    clear();
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    ASSERT_TRUE(TextOut(dc, 10, 10, "A", 1));
    // The corner of the character cell, where the letter leaves no ink, so it shows the background
    // mode alone.
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 255));
    clear();
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, "A", 1);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0));

    RECT r{0, 0, 200, 40};
    clear();
    DrawText(dc, "&_x", -1, &r, DT_SINGLELINE);
    const std::vector<COLORREF> prefixed = snapshot();
    clear();
    DrawText(dc, "_x", -1, &r, DT_SINGLELINE);
    EXPECT_NE(snapshot(), prefixed);  // the prefix draws an underline, not an '&'
    clear();
    DrawText(dc, "&&", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    // The left edge is 0, so right is the width of the one '&' that the pair stands for.
    const LONG ampersand = r.right;
    // DT_CALCRECT has shrunk r, so it is set again before the next measurement.
    r = {0, 0, 200, 40};
    DrawText(dc, "&&", -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(r.right, 2 * ampersand);

    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // The font is still the one from SetUp, whose positive height asks for a cell of 22 pixels.
    EXPECT_EQ(tm.tmHeight, 22);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(DrawText(dc, nullptr, 3, &r, 0), 0);
    EXPECT_FALSE(GetTextExtentPoint32(dc, "abc", -5, nullptr));
}
