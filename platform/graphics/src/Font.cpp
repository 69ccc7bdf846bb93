/*
 * Measures and draws a run of text with a primary face and an optional fallback. Measuring and
 * drawing both choose a face per character through faceFor and use the same glyph advances, so
 * measured widths agree with what is drawn. The entry points advance, advances, measure and draw
 * hold the primary face's library mutex for the whole call, and advanceLocked and faceFor count on
 * that.
 */
#include "unitgraphics/Font.h"

#include <algorithm>
#include <mutex>

namespace gfx {

namespace {

// These characters get no width and no picture, so a tab or line break in the text does not move
// the pen.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Converts font design units to whole pixels. The quotient is in 26.6 pixels, so adding 32 rounds
// to nearest: 150 units at 2048 per em and 16 pixels (1024) give 75, and (75 + 32) >> 6 = 1.
int scaleUnits(int units, int emPixels64, int unitsPerEm)
{
    return static_cast<int>((static_cast<std::int64_t>(units) * emPixels64 / unitsPerEm + 32) >> 6);
}

}  // namespace

Font::Font(const FontRequest& request, std::shared_ptr<SizedFace> primary, std::shared_ptr<SizedFace> fallback,
           const FontMetrics& metrics)
    : request_(request), primary_(std::move(primary)), fallback_(std::move(fallback)), metrics_(metrics)
{
}

const std::string& Font::familyName() const { return primary_->face().familyName(); }

SizedFace* Font::faceFor(char32_t c) const
{
    // When both faces lack the character, the primary one supplies its missing-glyph box.
    if (fallback_ && fallback_ != primary_ && !primary_->hasGlyph(c) && fallback_->hasGlyph(c))
        return fallback_.get();
    return primary_.get();
}

int Font::advanceLocked(char32_t c) const
{
    if (isControl(c))
        return 0;
    const Glyph* g = faceFor(c)->glyph(c);
    return g ? g->advance : 0;
}

int Font::advance(char32_t c) const
{
    std::lock_guard lock(primary_->face().library().mutex());
    return advanceLocked(c);
}

std::vector<int> Font::advances(std::u32string_view text) const
{
    std::lock_guard lock(primary_->face().library().mutex());
    std::vector<int> out;
    out.reserve(text.size());
    for (char32_t c : text)
        out.push_back(advanceLocked(c));
    return out;
}

int Font::measure(std::u32string_view text) const
{
    std::lock_guard lock(primary_->face().library().mutex());
    int width = 0;
    for (char32_t c : text)
        width += advanceLocked(c);
    return width;
}

void Font::draw(Surface& dst, ClipRects clip, Point cellTop, std::u32string_view text, Pixel colour) const
{
    std::lock_guard lock(primary_->face().library().mutex());
    const int baseline = cellTop.y + metrics_.ascent;
    int x = cellTop.x;
    for (char32_t c : text) {
        if (isControl(c))
            continue;
        const Glyph* g = faceFor(c)->glyph(c);
        if (g == nullptr)
            continue;
        // A glyph without coverage draws nothing but still advances the pen below.
        if (!g->coverage.empty())
            blendMask(dst, clip, {x + g->left, baseline - g->top}, g->coverage.data(), g->width, g->rows, g->width,
                      colour);
        x += g->advance;
    }
    const FontFace& face = primary_->face();
    const int em64 = primary_->style().emPixels64;
    // The lines come after the loop because they run to the final pen position.
    if (request_.underline)
        fillRect(dst, clip, underlineRect(cellTop, cellTop.x, x), colour);
    if (request_.strikeOut) {
        const int thickness = std::max(1, scaleUnits(face.strikeoutThickness(), em64, face.unitsPerEm()));
        const int top = baseline - scaleUnits(face.strikeoutPosition(), em64, face.unitsPerEm());
        fillRect(dst, clip, Rect{cellTop.x, top, x, top + thickness}, colour);
    }
}

Rect Font::underlineRect(Point cellTop, int x0, int x1) const
{
    const FontFace& face = primary_->face();
    const int em64 = primary_->style().emPixels64;
    const int thickness = std::max(1, scaleUnits(face.underlineThickness(), em64, face.unitsPerEm()));
    // The underline sits below the baseline but inside the cell.
    int top = cellTop.y + metrics_.ascent + std::max(1, scaleUnits(-face.underlinePosition(), em64, face.unitsPerEm()));
    // With ascent 13, height 16 and thickness 1, an offset of 4 would start at row 17 and is
    // pulled up to row 15.
    top = std::min(top, cellTop.y + metrics_.height - thickness);
    return Rect{x0, top, x1, top + thickness};
}

}  // namespace gfx
