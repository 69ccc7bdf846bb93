/*
 * Checks font lookup, sizing, drawing and line layout with real font files, measuring the light
 * that white text leaves on a black surface. A test fills a FontRegistry, asks it for a font
 * through a FontRequest, then compares the font's metrics with what inkOf finds after drawing.
 * Registries built with noFallback know just the files added to them, while default ones can also
 * fall back to Nanum Gothic. The fixture skips its tests when that font is not installed.
 */
#include <unitgraphics/FontRegistry.h>
#include <unitgraphics/TextLayout.h>
#include <unitgraphics/Utf8.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace gfx;

namespace {

const std::filesystem::path kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
const std::filesystem::path kNanumBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A clip list with one rectangle larger than any surface used here, so it cuts nothing off.
const Rect kWhole[] = {{-10000, -10000, 10000, 10000}};

struct Ink {
    Rect box;
    long total = 0;  // summed brightness
};

// Where a white-on-black drawing left any light.
Ink inkOf(const Surface& s)
{
    // The box grows by one exclusive pixel square at a time and keeps its default value if nothing
    // is lit. White on black gives three equal channels, so the low byte alone serves as
    // brightness.
    Ink ink;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (const Pixel p = rgbOf(s.pixel(x, y)); p != 0) {
                ink.box = ink.box.united(Rect{x, y, x + 1, y + 1});
                ink.total += p & 0xFF;
            }
    return ink;
}

// Passed to a registry so that a face which was not added stays unfound instead of being replaced.
std::vector<std::filesystem::path> noFallback() { return {}; }

// The sign of height matters: positive asks for the whole cell, negative for the em. A weight of
// 400 is regular and 700 is bold.
FontRequest request(const std::string& face, int height, int weight = 400)
{
    FontRequest r;
    r.faceName = face;
    r.height = height;
    r.weight = weight;
    return r;
}

class FontTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The skip also keeps the test body from running.
        if (!std::filesystem::exists(kNanum))
            GTEST_SKIP() << "fonts-nanum is not installed";
    }
};

}  // namespace

TEST_F(FontTest, FindsFamiliesByAnyLocalisedNameIgnoringCase)
{
    FontRegistry registry(noFallback());
    EXPECT_EQ(registry.addFontFile(kNanum), 1);
    for (const char* name : {"나눔고딕", "NanumGothic", "nanumgothic", "NANUMGOTHIC"}) {
        const auto face = registry.findFace(name, 400, false);
        ASSERT_TRUE(face) << name;
        EXPECT_EQ(face->file().filename(), "NanumGothic.ttf") << name;
    }
    EXPECT_FALSE(registry.findFace("ostrumSD", 400, false));
    // The start of a family name is not a match; the whole name is needed.
    EXPECT_FALSE(registry.findFace("나눔", 400, false));
    // One family is listed once, under its English name, although it answers to several.
    EXPECT_EQ(registry.familyNames(), std::vector<std::string>{"NanumGothic"});
}

TEST_F(FontTest, UnknownFacesFallBackToNanumGothic)
{
    FontRegistry registry;  // only the default fallback files
    const auto font = registry.createFont(request("ostrumSD", 24));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->familyName(), "NanumGothic");
    EXPECT_GT(font->measure(U"가나다"), 0);
}

TEST_F(FontTest, HeightSignSelectsCellOrEmHeight)
{
    // At 22 the ascent and descent share 22 pixels. At -22 the letters themselves are scaled to 22
    // and the internal leading comes on top, so the cell is taller and the same text wider.
    FontRegistry registry;
    const auto cell = registry.createFont(request("NanumGothic", 22));
    const auto em = registry.createFont(request("NanumGothic", -22));
    ASSERT_TRUE(cell && em);
    EXPECT_EQ(cell->metrics().height, 22);
    EXPECT_EQ(cell->metrics().ascent + cell->metrics().descent, 22);
    EXPECT_GT(em->metrics().height, 22);
    EXPECT_EQ(em->metrics().internalLeading, em->metrics().height - 22);
    EXPECT_LT(cell->measure(U"가나다라"), em->measure(U"가나다라"));
}

TEST_F(FontTest, BoldUsesTheBoldFaceOrEmboldens)
{
    // With both files present the request for 700 must pick the real bold face and leave it as it
    // is.
    FontRegistry withBold(noFallback());
    withBold.addFontFile(kNanum);
    withBold.addFontFile(kNanumBold);
    const auto bold = withBold.createFont(request("나눔고딕", 22, 700));
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->face().file().filename(), "NanumGothicBold.ttf");
    EXPECT_FALSE(bold->style().embolden);

    // With the regular face alone, weight 700 has to be made by thickening its outlines.
    FontRegistry regularOnly(std::vector{kNanum});
    const auto regular = regularOnly.createFont(request("NanumGothic", 22, 400));
    const auto synthetic = regularOnly.createFont(request("NanumGothic", 22, 700));
    ASSERT_TRUE(regular && synthetic);
    EXPECT_TRUE(synthetic->style().embolden);
    Surface a(200, 40), b(200, 40);
    regular->draw(a, kWhole, {2, 2}, U"굵은 글씨", 0xFFFFFF);
    synthetic->draw(b, kWhole, {2, 2}, U"굵은 글씨", 0xFFFFFF);
    // The thickened text must give over 10% more light than the regular: 50000 would have to be
    // beaten by more than 55000.
    EXPECT_GT(inkOf(b).total, inkOf(a).total * 11 / 10);
}

TEST_F(FontTest, NonAntialiasedTextHasOnlyFullPixels)
{
    FontRegistry registry;
    FontRequest r = request("NanumGothic", 20);
    const auto smooth = registry.createFont(r);
    // The first font is already made, so the two differ in this setting alone.
    r.antialiased = false;
    const auto mono = registry.createFont(r);
    Surface a(200, 30), b(200, 30);
    smooth->draw(a, kWhole, {0, 0}, U"Hangul 한글", 0xFFFFFF);
    mono->draw(b, kWhole, {0, 0}, U"Hangul 한글", 0xFFFFFF);
    // Set once the smooth text shows a grey pixel, which proves that the setting makes a
    // difference.
    bool partial = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            const Pixel p = rgbOf(b.pixel(x, y));
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF);
            const Pixel q = rgbOf(a.pixel(x, y));
            partial = partial || (q != 0 && q != 0xFFFFFF);
        }
    EXPECT_TRUE(partial);
    EXPECT_GT(inkOf(b).total, 0);
}

TEST_F(FontTest, DrawnInkStaysInsideTheMeasuredCell)
{
    FontRegistry registry;
    const auto font = registry.createFont(request("NanumGothic", 24));
    const std::u32string text = U"내비게이션 Navi 123";
    const int width = font->measure(text);
    // The advances must add up to the measured width, so that text placed character by character
    // ends where measure says.
    int sum = 0;
    for (int a : font->advances(text))
        sum += a;
    EXPECT_EQ(sum, width);
    // Leaves 20 pixels free on either side of the text, so ink that strays past the measured width
    // lands on the surface and is seen.
    Surface s(width + 40, 60);
    font->draw(s, kWhole, {20, 10}, text, 0xFFFFFF);
    const Rect ink = inkOf(s).box;
    // One pixel of overhang is allowed at the sides, none above or below the cell.
    EXPECT_GE(ink.left, 20 - 1);
    EXPECT_LE(ink.right, 20 + width + 1);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + font->metrics().height);
}

TEST_F(FontTest, CharactersMissingFromTheFaceComeFromTheFallback)
{
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    // The default registry keeps its fallback files, which the Hangul below needs because DejaVu
    // Sans has none.
    FontRegistry registry;
    registry.addFontFile(kDejaVu);
    const auto font = registry.createFont(request("DejaVu Sans", 24));
    ASSERT_TRUE(font);
    // The font keeps the name of the face asked for, even when single characters come from
    // another.
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    Surface s(100, 40);
    font->draw(s, kWhole, {0, 0}, U"한", 0xFFFFFF);
    EXPECT_GT(inkOf(s).total, 0);
    EXPECT_GT(font->advance(U'한'), font->advance(U'i'));
}

TEST_F(FontTest, AddingAndRemovingFilesIsCounted)
{
    FontRegistry registry(noFallback());
    const auto notAFont = std::filesystem::path(testing::TempDir()) / "not_a_font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // registry reads it.
    std::ofstream(notAFont) << "hello";
    EXPECT_EQ(registry.addFontFile(notAFont), 0);
    EXPECT_EQ(registry.addFontFile("/nonexistent.ttf"), 0);
    std::filesystem::remove(notAFont);

    ASSERT_EQ(registry.addFontFile(kNanum), 1);
    // Adding the same file again counts as a second registration, so the face stays findable after
    // one removal and goes with the second. A third removal finds nothing and returns false.
    ASSERT_EQ(registry.addFontFile(kNanum), 1);
    // Made while the file is registered, and used again after the last removal.
    const auto font = registry.createFont(request("나눔고딕", 20));
    EXPECT_TRUE(registry.removeFontFile(kNanum));
    EXPECT_TRUE(registry.findFace("나눔고딕", 400, false));
    EXPECT_TRUE(registry.removeFontFile(kNanum));
    EXPECT_FALSE(registry.findFace("나눔고딕", 400, false));
    EXPECT_FALSE(registry.removeFontFile(kNanum));
    // A font made before the removal keeps working.
    Surface s(60, 30);
    font->draw(s, kWhole, {0, 0}, U"가", 0xFFFFFF);
    EXPECT_GT(inkOf(s).total, 0);
}

// The popup's case: a Korean sentence, centred both ways and wrapped within its band.
TEST_F(FontTest, CentredWrappedKoreanTextLandsInsideItsBand)
{
    FontRegistry registry;
    const auto font = registry.createFont(request("나눔고딕", 22, 700));
    const Rect band{188, 212, 618, 292};
    const std::u32string text = U"터널 등 GPS 수신이 원할하지 않은 지역에서는 정상적으로 동작하지 않을 수 있습니다";
    const unsigned format = textformat::Center | textformat::VCenter | textformat::WordBreak;
    // Layout takes the line height and a width for each character from the same font that draws
    // the lines, so measured and drawn positions agree.
    const TextBlock block = TextLayout::layout(text, band, format, font->metrics().height,
                                               [&](char32_t c) { return font->advance(c); });
    // Two lines of 22 pixels take 44 of the band's 80, which leaves about 18 above and below.
    ASSERT_EQ(block.lines.size(), 2u);
    Surface s(800, 480);
    // The single band is wrapped as a clip list of one rectangle.
    for (const TextLine& line : block.lines)
        font->draw(s, std::span(&band, 1), {line.x, line.y}, line.text, 0xFFFFFF);
    const Rect ink = inkOf(s).box;
    EXPECT_TRUE(band.containsRect(ink)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    // Twice the centre, which avoids halves: the band gives 188 + 618 = 806, so a difference of 4
    // is 2 pixels.
    const int centreX2 = band.left + band.right, inkX2 = ink.left + ink.right;
    EXPECT_LE(std::abs(inkX2 - centreX2), 4) << "horizontal centre off by more than 2 pixels";
    const int centreY2 = band.top + band.bottom, inkY2 = ink.top + ink.bottom;
    EXPECT_LE(std::abs(inkY2 - centreY2), 6) << "vertical centre off by more than 3 pixels";
}
