/*
 * Checks how text is split into lines, placed in a rectangle and measured. A fixed-pitch advance
 * function replaces a real font, so expected breaks and positions can be worked out by hand. Test
 * strings are decoded from UTF-8, laid out, and the resulting lines encoded again for comparison.
 */
#include <unitgraphics/TextLayout.h>
#include <unitgraphics/Utf8.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gfx;
namespace tf = gfx::textformat;

namespace {

// A fixed-pitch stand-in for a font: Latin 10 pixels, Hangul 20, line height 25.
int advance(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3 ? 20 : 10; }
constexpr int kLine = 25;

TextBlock lay(const std::string& text, Rect rect, unsigned format)
{
    return TextLayout::layout(Utf8::decode(text), rect, format, kLine, advance);
}

std::vector<std::string> linesOf(const TextBlock& b)
{
    std::vector<std::string> out;
    for (const TextLine& l : b.lines)
        out.push_back(Utf8::encode(l.text));
    return out;
}

}  // namespace

TEST(TextLayout, BreaksLines)
{
    struct Case {
        const char* name;
        std::string text;
        int width;
        unsigned format;
        std::vector<std::string> lines;
    };
    // Widths decide the breaks. At 75, "aaa bbb" takes 70 and fits, while adding " ccc" needs 110.
    // Two Hangul syllables take 40 of 50, and a third would need 60. With the ellipsis, "abc..."
    // takes 60 of 65 and one more letter would need 70. Where even one character is too wide, the
    // line still takes it, or the layout could not advance.
    const Case cases[] = {
        {"words wrap at spaces", "aaa bbb ccc", 75, tf::WordBreak, {"aaa bbb", "ccc"}},
        {"spaces at the break vanish", "aaa    bbb", 45, tf::WordBreak, {"aaa", "bbb"}},
        {"a long word breaks between characters", "abcdefghij xy", 40, tf::WordBreak, {"abcd", "efgh", "ij", "xy"}},
        {"Hangul word breaks between syllables", "가나다라마바", 50, tf::WordBreak, {"가나", "다라", "마바"}},
        {"Korean sentence wraps at spaces", "내비게이션 실행 중 SD카드가", 140, tf::WordBreak,
         {"내비게이션", "실행 중", "SD카드가"}},
        {"explicit line breaks", "one\ntwo\r\nthree\rfour", 1000, 0, {"one", "two", "three", "four"}},
        {"empty lines kept", "a\n\nb", 1000, tf::WordBreak, {"a", "", "b"}},
        {"no wrapping without word break", "aaa bbb ccc", 30, 0, {"aaa bbb ccc"}},
        {"single line ignores breaks", "a\r\nb\nc", 1000, tf::SingleLine | tf::WordBreak, {"abc"}},
        {"a character wider than the line still advances", "가나", 5, tf::WordBreak, {"가", "나"}},
        {"prefix marks removed", "&File && Exit&", 1000, 0, {"File & Exit"}},
        {"no prefix keeps ampersands", "&File && Exit", 1000, tf::NoPrefix, {"&File && Exit"}},
        {"end ellipsis", "abcdefghij", 65, tf::EndEllipsis | tf::SingleLine, {"abc..."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(lay(c.text, Rect{0, 0, c.width, 500}, c.format)), c.lines) << c.name;
}

TEST(TextLayout, PrefixUnderlinesTheMarkedCharacter)
{
    const TextBlock b = lay("E&xit", {0, 0, 200, 30}, 0);
    ASSERT_EQ(b.lines.size(), 1u);
    // The index refers to the text after the mark is removed: in "Exit" the x is at 1.
    EXPECT_EQ(b.lines[0].underlined, std::vector<std::size_t>{1});
    // A doubled ampersand is a literal one and marks nothing.
    EXPECT_TRUE(lay("E&&xit", {0, 0, 200, 30}, 0).lines[0].underlined.empty());
}

// The popup draws with DT_CENTER | DT_VCENTER | DT_WORDBREAK: a wrapped block is centred as a
// whole, each line on its own horizontally.
TEST(TextLayout, CentresAWrappedBlockBothWays)
{
    const Rect band{188, 212, 618, 292};
    // The words take 350 and 100 pixels, and with the space 460, more than the 430 of the band, so
    // the text wraps once.
    const TextBlock b = lay(std::string(35, 'a') + " bbbbbbbbbb", band, tf::Center | tf::VCenter | tf::WordBreak);
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(b.height, 2 * kLine);
    EXPECT_EQ(b.lines[0].y, 212 + (80 - 50) / 2);
    EXPECT_EQ(b.lines[1].y, b.lines[0].y + kLine);
    EXPECT_EQ(b.lines[0].x, 188 + (430 - 350) / 2);
    EXPECT_EQ(b.lines[1].x, 188 + (430 - 100) / 2);
    // The drawn bottom is measured from the top of the rectangle, not of the surface: 227 + 25 +
    // 25 - 212 = 65.
    EXPECT_EQ(b.drawnBottom, b.lines[1].y + kLine - 212);
}

TEST(TextLayout, AlignsAndReportsTheCalculatedRectangle)
{
    const Rect r{10, 20, 90, 120};
    // Three letters are 30 wide, so the text starts at x = 60, and its line at y = 95.
    EXPECT_EQ(lay("abc", r, tf::Right | tf::Bottom | tf::SingleLine).lines[0].x, 90 - 30);
    EXPECT_EQ(lay("abc", r, tf::Right | tf::Bottom | tf::SingleLine).lines[0].y, 120 - kLine);

    const TextBlock b = lay("aaa bbbbbb cc", r, tf::WordBreak | tf::CalcRect);
    // Neither "aaa bbbbbb" at 100 nor "bbbbbb cc" at 90 fits into 80, which gives three lines. The
    // reported width shrinks to the widest, 60.
    EXPECT_EQ(b.bounds, (Rect{10, 20, 10 + 60, 20 + 3 * kLine}));
    EXPECT_EQ(b.drawnBottom, 3 * kLine);
    // Laid out again in the rectangle it reported, the text breaks the same way.
    EXPECT_EQ(linesOf(lay("aaa bbbbbb cc", b.bounds, tf::WordBreak)), linesOf(b));
}
