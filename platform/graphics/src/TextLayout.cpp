/*
 * Breaks text into lines and places them in a rectangle. layout() first takes out the prefix marks
 * and measures each remaining character, so text, underline flags and widths share one index. It
 * then hands each paragraph to Builder, which wraps it or emits it whole, shortens overlong lines
 * on request, and finally works out the positions from the alignment flags.
 */
#include "unitgraphics/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace gfx {

namespace {

using namespace textformat;

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// The text with its prefix marks taken out, and one flag per remaining character.
struct Marked {
    std::u32string text;
    std::vector<bool> underlined;
};

Marked stripPrefixes(std::u32string_view text, bool keepPrefixes)
{
    Marked out;
    out.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool mark = false;
        if (!keepPrefixes && text[i] == U'&') {
            if (i + 1 == text.size())
                break;  // a lone '&' at the very end marks nothing
            ++i;
            // "&File" becomes "File" with the F flagged, while "A&&B" becomes "A&B" with no flag.
            mark = text[i] != U'&';
        }
        out.text.push_back(text[i]);
        out.underlined.push_back(mark);
    }
    return out;
}

class Builder {
public:
    // Only a reference to the marked text is kept, so it must outlive the builder and not change
    // meanwhile. widths needs one entry per character of it.
    Builder(const Marked& marked, std::vector<int> widths, int maxWidth)
        : m_(marked), w_(std::move(widths)), maxWidth_(maxWidth)
    {
    }

    // Adds the characters [begin, end) as a line, trailing spaces left out.
    void emit(std::size_t begin, std::size_t end)
    {
        while (end > begin && isSpace(m_.text[end - 1]))
            --end;
        // An empty range still yields a line, which is how blank lines keep their height.
        TextLine line;
        line.text.assign(m_.text, begin, end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            line.width += w_[i];
            if (m_.underlined[i])
                line.underlined.push_back(i - begin);
        }
        lines.push_back(std::move(line));
    }

    // Fills each line with as many characters as fit, then goes back to the last space. With every
    // character 10 wide and a limit of 50, "ab cde fg" overflows at the "e", breaks at the first
    // space and ends up as "ab", "cde", "fg".
    void wrap(std::size_t begin, std::size_t end)
    {
        std::size_t pos = begin;
        for (bool first = true;; first = false) {
            // The first line keeps its leading spaces as an indent, and an empty paragraph gets
            // past this test to emit its one empty line.
            if (!first) {
                while (pos < end && isSpace(m_.text[pos]))
                    ++pos;  // the spaces at a break belong to neither line
                if (pos == end)
                    return;
            }
            int x = 0;
            std::size_t lastSpace = pos;
            std::size_t i = pos;
            for (; i < end; ++i) {
                if (isSpace(m_.text[i])) {
                    // A space at the very start is no place to break, since the line would be
                    // empty. lastSpace == pos therefore means that no break was found.
                    if (i > pos)
                        lastSpace = i;
                } else if (x + w_[i] > maxWidth_) {
                    break;  // spaces may hang past the edge; they are trimmed
                }
                x += w_[i];
            }
            if (i == end) {
                emit(pos, end);
                return;
            }
            // A word wider than the line is cut where it overflows, but at least one character is
            // taken. Without that a character wider than the limit would keep the loop on the same
            // spot for ever.
            const std::size_t breakAt = lastSpace > pos ? lastSpace : std::max(i, pos + 1);
            emit(pos, breakAt);
            pos = breakAt;
        }
    }

    // Shortens an overlong line to the longest start that still fits together with "...".
    void ellipsize(TextLine& line, const TextLayout::Advance& advance) const
    {
        if (line.width <= maxWidth_)
            return;
        const int dots = 3 * advance(U'.');
        int width = 0;
        std::size_t keep = 0;
        // With a limit of 50 and every character 10 wide, "abcdef" keeps two characters and
        // becomes "ab...", 50 wide. In a very narrow rectangle nothing is kept and the dots alone
        // may stick out.
        while (keep < line.text.size() && width + advance(line.text[keep]) + dots <= maxWidth_)
            width += advance(line.text[keep++]);
        line.text.resize(keep);
        line.text += U"...";
        line.width = width + dots;
        // Underlines of characters that were cut off would otherwise fall on the dots or past the
        // end.
        std::erase_if(line.underlined, [keep](std::size_t i) { return i >= keep; });
    }

    std::vector<TextLine> lines;

private:
    const Marked& m_;
    std::vector<int> w_;
    int maxWidth_;
};

}  // namespace

TextBlock TextLayout::layout(std::u32string_view text, const Rect& rect, unsigned format, int lineHeight,
                             const Advance& advance)
{
    Marked marked = stripPrefixes(text, (format & NoPrefix) != 0);
    const bool single = (format & SingleLine) != 0;
    if (single) {
        // Line breaks do not break a single line, and are not drawn either.
        for (std::size_t i = marked.text.size(); i-- > 0;)
            if (marked.text[i] == U'\r' || marked.text[i] == U'\n') {
                // Text and flags lose the same index to stay in step. Going from the end leaves
                // the indices still to be visited unchanged.
                marked.text.erase(i, 1);
                marked.underlined.erase(marked.underlined.begin() + static_cast<std::ptrdiff_t>(i));
            }
    }
    std::vector<int> widths;
    widths.reserve(marked.text.size());
    for (char32_t c : marked.text)
        widths.push_back(advance(c));

    Builder builder(marked, std::move(widths), rect.width());
    const bool wrap = (format & WordBreak) != 0 && !single;
    std::size_t begin = 0;
    // The loop runs one step past the last character to close the final paragraph. So empty text
    // gives one empty line, and a trailing line break adds one.
    for (std::size_t i = 0; i <= marked.text.size(); ++i) {
        const bool atEnd = i == marked.text.size();
        if (!atEnd && (single || (marked.text[i] != U'\n' && marked.text[i] != U'\r')))
            continue;
        if (wrap)
            builder.wrap(begin, i);
        else
            builder.emit(begin, i);
        // "\r\n" counts as one break: in "a\r\nb" the first line ends at 1 and the next begins at
        // 3.
        if (!atEnd && marked.text[i] == U'\r' && i + 1 < marked.text.size() && marked.text[i + 1] == U'\n')
            ++i;
        begin = i + 1;
    }

    TextBlock block;
    block.lines = std::move(builder.lines);
    int widest = 0;
    for (TextLine& line : block.lines) {
        if (format & EndEllipsis)
            builder.ellipsize(line, advance);
        widest = std::max(widest, line.width);
    }
    // Positions are computed wide and clamped: the rectangle may be anything a program passes.
    using W = std::int64_t;
    block.height = clampCoordinate(static_cast<W>(block.lines.size()) * lineHeight);
    W top = rect.top;
    // VCenter wins over Bottom. A block of 40 in a height of 100 starts 30 below the top; one
    // taller than the rectangle starts above it.
    if (format & VCenter)
        top = rect.top + (W{rect.height()} - block.height) / 2;
    else if (format & Bottom)
        top = W{rect.bottom} - block.height;
    for (std::size_t n = 0; n < block.lines.size(); ++n) {
        TextLine& line = block.lines[n];
        line.y = clampCoordinate(top + static_cast<W>(n) * lineHeight);
        W x = rect.left;
        // Center wins over Right, and a line wider than the rectangle sticks out on both sides.
        if (format & Center)
            x = rect.left + (W{rect.width()} - line.width) / 2;
        else if (format & Right)
            x = W{rect.right} - line.width;
        line.x = clampCoordinate(x);
    }
    // The bounds are anchored at the rectangle's top left corner whatever the alignment; only
    // width and height come from the text.
    block.bounds = Rect{rect.left, rect.top, addCoordinates(rect.left, widest), addCoordinates(rect.top, block.height)};
    // Measured from rect.top. The centred block of 40 in 100 gives 30 + 40 = 70.
    block.drawnBottom = clampCoordinate((format & (VCenter | Bottom)) ? top - rect.top + block.height : block.height);
    return block;
}

}  // namespace gfx
