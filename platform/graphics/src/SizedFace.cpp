/*
 * Renders the characters of one FreeType face at one size and style into 8-bit coverage and caches
 * them. The constructor makes a size object of its own on the shared face; glyph() answers from
 * the cache or calls render(), which loads, styles, rasterises and copies the character. Creating
 * and freeing the size object happen under the library's mutex.
 */
#include "unitgraphics/SizedFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

namespace gfx {

namespace {

// Copies a rendered FreeType bitmap into 8-bit coverage.
void copyBitmap(const FT_Bitmap& bitmap, Glyph& glyph)
{
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* dst = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Monochrome rows pack eight pixels to a byte, leftmost in the highest bit: x = 10
                // reads byte 1 with mask 0x20.
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else {
                // Grey values are stretched to 0..255. With 256 levels they stay as they are; with
                // 5 levels a value of 2 becomes 2 * 255 / 4 = 127.
                const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
                dst[x] = static_cast<std::uint8_t>(src[x] * 255u / levels);
            }
        }
    }
}

}  // namespace

SizedFace::SizedFace(std::shared_ptr<const FontFace> face, const RenderStyle& style)
    : face_(std::move(face)), style_(style)
{
    std::lock_guard lock(face_->library().mutex());
    FT_Face ft = face_->handle();
    if (FT_New_Size(ft, &size_) != 0) {
        size_ = nullptr;
        return;
    }
    // FT_Set_Char_Size changes the face's active size, so the new one has to be activated first.
    FT_Activate_Size(size_);
    // Sizes are in 1/64 point, and at 72 dpi a point is one pixel, so the style's values act as
    // 1/64 pixels.
    if (FT_Set_Char_Size(ft, style_.widthPixels64, style_.emPixels64, 72, 72) != 0) {
        FT_Done_Size(size_);
        size_ = nullptr;
    }
}

SizedFace::~SizedFace()
{
    if (size_ != nullptr) {
        std::lock_guard lock(face_->library().mutex());
        FT_Done_Size(size_);
    }
}

bool SizedFace::hasGlyph(char32_t c) const
{
    return FT_Get_Char_Index(face_->handle(), static_cast<FT_ULong>(c)) != 0;
}

const Glyph* SizedFace::glyph(char32_t c)
{
    if (!valid())
        return nullptr;
    if (auto it = cache_.find(c); it != cache_.end())
        return &it->second;
    // Clearing invalidates every pointer handed out before, so a caller must not keep a glyph
    // across later calls. The test comes before rendering, so the total can pass the limit by one
    // glyph.
    if (cachedBytes_ >= kMaxCachedBytes) {
        cache_.clear();  // a long run over many characters (or huge ones) starts afresh
        cachedBytes_ = 0;
    }
    return render(c);
}

const Glyph* SizedFace::render(char32_t c)
{
    // The entry is made before loading, so a character that fails is cached as well and not tried
    // again.
    Glyph& glyph = cache_[c];
    FT_Face ft = face_->handle();
    // Another SizedFace on the same face may have activated its own size since the last call.
    FT_Activate_Size(size_);
    const FT_UInt index = FT_Get_Char_Index(ft, static_cast<FT_ULong>(c));
    const FT_Int32 target = style_.monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(ft, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | target) != 0)
        return &glyph;  // an empty glyph: nothing drawn, no advance
    FT_GlyphSlot slot = ft->glyph;
    if (style_.embolden)
        FT_GlyphSlot_Embolden(slot);
    if (style_.oblique)
        FT_GlyphSlot_Oblique(slot);
    // Rounds 1/64 pixels to the nearest pixel: 680 (10.625) gives 712 >> 6 = 11. It is read after
    // emboldening, which can widen the advance, and before rendering, so it survives a failed
    // render.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, style_.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return &glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    copyBitmap(slot->bitmap, glyph);
    cachedBytes_ += glyph.coverage.size() + sizeof(Glyph);
    return &glyph;
}

}  // namespace gfx
