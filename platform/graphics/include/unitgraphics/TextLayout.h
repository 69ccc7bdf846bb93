#pragma once

#include "Rect.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// Format flags of a text block; the values are the DT_ values of DrawText.
namespace textformat {
constexpr unsigned Left = 0x0000;
constexpr unsigned Top = 0x0000;
constexpr unsigned Center = 0x0001;
constexpr unsigned Right = 0x0002;
constexpr unsigned VCenter = 0x0004;
constexpr unsigned Bottom = 0x0008;
constexpr unsigned WordBreak = 0x0010;
constexpr unsigned SingleLine = 0x0020;
constexpr unsigned ExpandTabs = 0x0040;
constexpr unsigned NoClip = 0x0100;
constexpr unsigned CalcRect = 0x0400;
constexpr unsigned NoPrefix = 0x0800;
constexpr unsigned EndEllipsis = 0x8000;
}  // namespace textformat

// One laid-out line: its characters, where its cell starts and how wide it is, and which of its
// characters carry the '&' prefix underline.
struct TextLine {
    std::u32string text;
    int x = 0;
    int y = 0;
    int width = 0;
    std::vector<std::size_t> underlined;
};

struct TextBlock {
    std::vector<TextLine> lines;
    int height = 0;       // lines x line height
    int drawnBottom = 0;  // what DrawText returns: the height, or with vertical centring or bottom
                          // alignment the distance from the rectangle's top to the text's bottom
    Rect bounds;          // the rectangle DT_CALCRECT reports
};

// Lays out text for DrawText: lines split at "\r\n", "\n" or "\r" (unless single-line), word
// wrapping at spaces with words too long for a line broken between characters, horizontal and
// vertical alignment (vertical alignment applies to a wrapped block as a whole), '&' prefixes
// ("&&" is a literal '&'), and "..." at the end of lines that do not fit.
class TextLayout {
public:
    using Advance = std::function<int(char32_t)>;

    static TextBlock layout(std::u32string_view text, const Rect& rect, unsigned format, int lineHeight,
                            const Advance& advance);
};

}  // namespace gfx
