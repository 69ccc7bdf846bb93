#pragma once

#include "FontFace.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

typedef struct FT_SizeRec_* FT_Size;

namespace gfx {

// A rendered glyph: coverage (0..255, one byte a pixel) placed relative to the pen position on
// the baseline, and the pen's advance, all in whole pixels.
struct Glyph {
    int left = 0;  // from the pen to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

// How a face is rendered: its pixel size and the effects FreeType synthesises when the family
// has no face of its own for them.
struct RenderStyle {
    int emPixels64 = 0;     // vertical em size, 26.6 pixels
    int widthPixels64 = 0;  // horizontal em size, 26.6 pixels (equal to emPixels64 unless squeezed)
    bool embolden = false;
    bool oblique = false;
    bool monochrome = false;

    friend bool operator==(const RenderStyle&, const RenderStyle&) = default;
};

// One face at one size and style, with its glyph cache. Glyphs are rendered once and kept (up to
// a limit), so drawing the same labels again costs only the blending. Use under the library mutex.
class SizedFace {
public:
    SizedFace(std::shared_ptr<const FontFace> face, const RenderStyle& style);
    ~SizedFace();
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    bool valid() const { return size_ != nullptr; }
    const FontFace& face() const { return *face_; }
    const RenderStyle& style() const { return style_; }
    bool hasGlyph(char32_t c) const;
    // Never null for a valid face: a character the face lacks gives its missing-glyph box.
    const Glyph* glyph(char32_t c);

    // The cache starts afresh when it would hold more than this many coverage bytes.
    static constexpr std::size_t kMaxCachedBytes = std::size_t{8} << 20;

private:
    const Glyph* render(char32_t c);

    std::shared_ptr<const FontFace> face_;
    RenderStyle style_;
    FT_Size size_ = nullptr;
    std::unordered_map<char32_t, Glyph> cache_;
    std::size_t cachedBytes_ = 0;
};

}  // namespace gfx
