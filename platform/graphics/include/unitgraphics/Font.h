#pragma once

#include "RasterOps.h"
#include "SizedFace.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// What a program asks for (the fields of a LOGFONT that matter here).
struct FontRequest {
    std::string faceName;
    int height = 0;  // > 0: cell height; < 0: em height; 0: the default size
    int width = 0;   // average character width; 0: the face's own proportions
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool antialiased = true;
};

// Whole-pixel metrics of a font, as TEXTMETRIC reports them.
struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
};

// A font ready to measure and draw: a face at a size, plus a fallback face for characters the
// face lacks (Hangul in a Latin-only face, for instance). Advances are whole pixels, so what is
// measured is exactly what is drawn.
class Font {
public:
    Font(const FontRequest& request, std::shared_ptr<SizedFace> primary, std::shared_ptr<SizedFace> fallback,
         const FontMetrics& metrics);

    const FontRequest& request() const { return request_; }
    const FontMetrics& metrics() const { return metrics_; }
    const std::string& familyName() const;
    // The face that draws (the fallback face only fills in missing characters), and whether its
    // weight or slant is synthesised because the family has no face of its own for them.
    const FontFace& face() const { return primary_->face(); }
    const RenderStyle& style() const { return primary_->style(); }

    int advance(char32_t c) const;
    std::vector<int> advances(std::u32string_view text) const;
    int measure(std::u32string_view text) const;

    // Draws with the top of the character cell at `cellTop`: glyphs blended in `colour`,
    // underline and strike-out as the request asks.
    void draw(Surface& dst, ClipRects clip, Point cellTop, std::u32string_view text, Pixel colour) const;
    // The line under characters from x0 to x1 of a text drawn at `cellTop` (the '&' prefix mark).
    Rect underlineRect(Point cellTop, int x0, int x1) const;

private:
    // The face that draws `c`: the primary one unless only the fallback has it. Control
    // characters draw nothing and take no room.
    SizedFace* faceFor(char32_t c) const;
    int advanceLocked(char32_t c) const;

    FontRequest request_;
    std::shared_ptr<SizedFace> primary_;
    std::shared_ptr<SizedFace> fallback_;
    FontMetrics metrics_;
};

}  // namespace gfx
