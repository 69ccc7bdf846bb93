/*
 * Draws on 32-bit surfaces: block copies with raster operations, scaled and colour-keyed copies,
 * lines, single pixels and coverage masks. Each operation cuts its area to the destination and
 * then to the clip rectangles, so an empty clip draws nothing. Fills and copies meet in bitBlt,
 * which runs applyRow on each row, while scaled copies collect samples in scaledCopy and pass them
 * to applyRow or keyedRow. Where source and destination share memory, the source is copied first,
 * because rows written early would otherwise be read again as source.
 */
#include "unitgraphics/RasterOps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

// The code is a truth table with one bit for each combination of pattern (4), source (2) and
// destination (1). Each set bit adds the pixel bits where that combination occurs. Code 0xCC has
// bits 2, 3, 6 and 7 set, exactly those containing 2, so the result equals the source.
Pixel rop::evaluate(std::uint8_t code, Pixel p, Pixel s, Pixel d)
{
    Pixel result = 0;
    for (int i = 0; i < 8; ++i) {
        if ((code & (1u << i)) == 0)
            continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return rgbOf(result);
}

namespace {

// Applied after the operations below that could leave bits in the top byte, above all the
// complements, which would set it.
constexpr Pixel kRgb = 0x00FFFFFFu;

// One row of a raster operation. The common operations get a loop of their own; the others go
// through the bit-by-bit evaluation.
void applyRow(std::uint8_t code, Pixel* d, const Pixel* s, int n, Pixel pat)
{
    // The source pointer is null for codes that read no source, so a new case may touch s only if
    // its code uses it.
    switch (code) {
    case rop::SrcCopy:
        std::memmove(d, s, static_cast<std::size_t>(n) * sizeof(Pixel));
        return;
    case rop::Blackness:
        std::fill_n(d, n, Pixel{0});
        return;
    case rop::Whiteness:
        std::fill_n(d, n, kRgb);
        return;
    case rop::PatCopy:
        std::fill_n(d, n, rgbOf(pat));
        return;
    case rop::Nop:
        return;
    case rop::DstInvert:
        for (int i = 0; i < n; ++i)
            d[i] = ~d[i] & kRgb;
        return;
    case rop::PatInvert:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] ^ pat) & kRgb;
        return;
    case rop::SrcAnd:
        for (int i = 0; i < n; ++i)
            d[i] = d[i] & s[i] & kRgb;
        return;
    case rop::SrcPaint:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] | s[i]) & kRgb;
        return;
    case rop::SrcInvert:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] ^ s[i]) & kRgb;
        return;
    case rop::NotSrcCopy:
        for (int i = 0; i < n; ++i)
            d[i] = ~s[i] & kRgb;
        return;
    case rop::SrcErase:
        for (int i = 0; i < n; ++i)
            d[i] = s[i] & ~d[i] & kRgb;
        return;
    case rop::NotSrcErase:
        for (int i = 0; i < n; ++i)
            d[i] = ~(s[i] | d[i]) & kRgb;
        return;
    case rop::MergeCopy:
        for (int i = 0; i < n; ++i)
            d[i] = s[i] & pat & kRgb;
        return;
    case rop::MergePaint:
        for (int i = 0; i < n; ++i)
            d[i] = (~s[i] | d[i]) & kRgb;
        return;
    default:
        for (int i = 0; i < n; ++i)
            d[i] = rop::evaluate(code, pat, s ? s[i] : 0, d[i]);
        return;
    }
}

// Normalises a signed block to a rectangle and says whether it runs backwards.
Rect areaRect(const BlitArea& a, bool& flipX, bool& flipY)
{
    // A negative size extends the block back from its start: x = 10 with width -4 covers columns 6
    // to 9. The absolute value is taken in 64 bits because the lowest int has no positive
    // counterpart.
    flipX = a.width < 0;
    flipY = a.height < 0;
    const int x0 = flipX ? addCoordinates(a.x, a.width) : clampCoordinate(a.x);
    const int y0 = flipY ? addCoordinates(a.y, a.height) : clampCoordinate(a.y);
    return Rect::fromSize(x0, y0, clampCoordinate(std::abs(std::int64_t{a.width})),
                          clampCoordinate(std::abs(std::int64_t{a.height})));
}

// Source index for the destination indices [first, first + count) of a scaled axis of
// `destCount` pixels (centre sampling), or -1 where the sample falls outside [0, limit). Only the
// part that lands on the destination surface is mapped, however large the block.
std::vector<int> axisMap(int first, int count, int destCount, int srcStart, int srcCount, bool mirrored, int limit)
{
    std::vector<int> map(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        const std::int64_t i = std::int64_t{first} + k;
        // Takes the source pixel under the centre of destination pixel i. Stretching 2 pixels to 4
        // gives offsets 0, 0, 1, 1, or 1, 1, 0, 0 when mirrored; shrinking 4 to 2 picks 1 and 3.
        const std::int64_t offset = (2 * i + 1) * srcCount / (2 * std::int64_t{destCount});
        const std::int64_t s = srcStart + (mirrored ? srcCount - 1 - offset : offset);
        map[static_cast<std::size_t>(k)] = (s >= 0 && s < limit) ? static_cast<int>(s) : -1;
    }
    return map;
}

// Four pixels at a time where SSE2 is there (every x86-64): compare the colour part with the key
// and blend through the comparison mask.
void keyedRow(Pixel* d, const Pixel* s, int n, Pixel key)
{
    // The key must come with its top byte clear, because only the pixel side is masked before
    // comparing. transparentBlt sees to that.
    int i = 0;
#if defined(__SSE2__)
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(v, rgbMask), keys);
        // Four key pixels in a row leave the destination as it is, so the load, blend and store
        // can be skipped.
        if (_mm_movemask_epi8(isKey) == 0xFFFF)
            continue;
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // The mask is all ones where the pixel equals the key, which keeps the old value there and
        // takes the source elsewhere.
        const __m128i out = _mm_or_si128(_mm_and_si128(isKey, old), _mm_andnot_si128(isKey, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    // Handles the last pixels that do not fill a group of four, or the full row without SSE2.
    for (; i < n; ++i) {
        const Pixel v = s[i];
        if (rgbOf(v) != key)
            d[i] = v;
    }
}

bool insideClip(ClipRects clip, Point p)
{
    for (const Rect& c : clip)
        if (c.contains(p))
            return true;
    return false;
}

}  // namespace

void bitBlt(Surface& dst, ClipRects clip, const Rect& dest, const Surface* src, Point srcPos, std::uint8_t code,
            Pixel pattern)
{
    const bool withSource = rop::usesSource(code);
    if (withSource && (src == nullptr || src->empty()))
        return;
    Rect area = dest.intersected(dst.bounds());
    // source = destination + (dx, dy)
    const int dx = clampCoordinate(std::int64_t{srcPos.x} - dest.left);
    const int dy = clampCoordinate(std::int64_t{srcPos.y} - dest.top);
    // The source bounds are moved into destination coordinates, so a pixel left in the area has a
    // source pixel. With dest.left 10 and srcPos.x 3, dx is -7 and column 10 reads column 3.
    if (withSource)
        area = area.intersected(src->bounds().translated(-dx, -dy));
    if (area.empty())
        return;

    // A copy onto the same pixels reads the source first, as if it were a separate bitmap.
    Surface staged;
    const Surface* from = withSource ? src : nullptr;
    int sx = dx;
    int sy = dy;
    // Only the part that will be read is staged. Without it, copying a surface onto itself one row
    // lower would repeat the first row all the way down.
    if (withSource && src->sharesMemoryWith(dst)) {
        const Rect srcArea = area.translated(dx, dy);
        staged = Surface(srcArea.width(), srcArea.height());
        if (staged.empty())
            return;
        for (int y = 0; y < srcArea.height(); ++y)
            std::memcpy(staged.row(y), src->row(srcArea.top + y) + srcArea.left,
                        static_cast<std::size_t>(srcArea.width()) * sizeof(Pixel));
        from = &staged;
        // The staged copy starts at its own origin, so destination column area.left has to read
        // column 0.
        sx = -area.left;
        sy = -area.top;
    }

    // Clip rectangles should not overlap when the operation reads the destination: inverting the
    // same pixel twice would restore it.
    for (const Rect& c : clip) {
        const Rect part = area.intersected(c);
        if (part.empty())
            continue;
        for (int y = part.top; y < part.bottom; ++y) {
            const Pixel* s = from ? from->row(y + sy) + part.left + sx : nullptr;
            applyRow(code, dst.row(y) + part.left, s, part.width(), pattern);
        }
    }
}

void patBlt(Surface& dst, ClipRects clip, const Rect& rect, std::uint8_t code, Pixel pattern)
{
    if (rop::usesSource(code))
        return;  // a fill has no source to read
    bitBlt(dst, clip, rect, nullptr, {}, code, pattern);
}

void fillRect(Surface& dst, ClipRects clip, const Rect& rect, Pixel colour)
{
    bitBlt(dst, clip, rect, nullptr, {}, rop::PatCopy, colour);
}

namespace {

// The scaled copy shared by stretchBlt and transparentBlt: gathers each destination row's source
// samples into a row buffer and hands the buffer to `apply`.
template <class RowFn>
void scaledCopy(Surface& dst, ClipRects clip, const BlitArea& dest, const Surface& src, const BlitArea& source,
                RowFn apply)
{
    bool dFlipX = false, dFlipY = false, sFlipX = false, sFlipY = false;
    // Callers make sure that the two surfaces share no memory, since rows are written here while
    // later ones are still to be read.
    const Rect d = areaRect(dest, dFlipX, dFlipY);
    const Rect s = areaRect(source, sFlipX, sFlipY);
    if (d.empty() || s.empty() || src.empty())
        return;
    const Rect area = d.intersected(dst.bounds());
    if (area.empty())
        return;
    // Flipping one of the two blocks mirrors the picture; flipping both cancels out.
    const std::vector<int> xs =
        axisMap(area.left - d.left, area.width(), d.width(), s.left, s.width(), dFlipX != sFlipX, src.width());
    const std::vector<int> ys =
        axisMap(area.top - d.top, area.height(), d.height(), s.top, s.height(), dFlipY != sFlipY, src.height());
    std::vector<Pixel> buffer(static_cast<std::size_t>(area.width()));
    for (const Rect& c : clip) {
        const Rect part = area.intersected(c);
        for (int y = part.top; y < part.bottom; ++y) {
            const int srcY = ys[static_cast<std::size_t>(y - area.top)];
            // Rows and columns that fall outside the source leave the destination untouched.
            if (srcY < 0)
                continue;
            const Pixel* srcRow = src.row(srcY);
            // Valid samples form one run, because the mapping is monotonic.
            int run = 0;
            int runStart = -1;
            for (int x = part.left; x < part.right; ++x) {
                const int srcX = xs[static_cast<std::size_t>(x - area.left)];
                if (srcX < 0) {
                    if (runStart >= 0)
                        break;
                    continue;
                }
                if (runStart < 0)
                    runStart = x;
                buffer[static_cast<std::size_t>(run++)] = srcRow[srcX];
            }
            if (run > 0)
                apply(dst.row(y) + runStart, buffer.data(), run);
        }
    }
}

bool sameSize(const BlitArea& a, const BlitArea& b)
{
    // Negative sizes are excluded even when equal, because the direct copy starts at x, y and only
    // runs forwards. Such pairs go through scaledCopy.
    return a.width == b.width && a.height == b.height && a.width > 0 && a.height > 0;
}

}  // namespace

void stretchBlt(Surface& dst, ClipRects clip, const BlitArea& dest, const Surface& src, const BlitArea& source,
                std::uint8_t code, Pixel pattern)
{
    // The flips can be ignored here, as a single pattern colour looks the same in either
    // direction.
    if (!rop::usesSource(code)) {
        bool fx = false, fy = false;
        patBlt(dst, clip, areaRect(dest, fx, fy), code, pattern);
        return;
    }
    // This test comes before the one for shared memory because bitBlt stages its own source, which
    // spares a copy of the full surface.
    if (sameSize(dest, source)) {
        bitBlt(dst, clip, Rect::fromSize(dest.x, dest.y, dest.width, dest.height), &src, {source.x, source.y}, code,
               pattern);
        return;
    }
    if (src.sharesMemoryWith(dst)) {
        // The copy must own its pixels, otherwise this call would recurse without end.
        const Surface copy = src.clone();
        stretchBlt(dst, clip, dest, copy, source, code, pattern);
        return;
    }
    scaledCopy(dst, clip, dest, src, source,
               [&](Pixel* d, const Pixel* s, int n) { applyRow(code, d, s, n, pattern); });
}

void transparentBlt(Surface& dst, ClipRects clip, const BlitArea& dest, const Surface& src, const BlitArea& source,
                    Pixel key)
{
    key = rgbOf(key);
    // Here the copy has to come first, since the same-size path below writes straight from source
    // to destination with no staging.
    if (src.sharesMemoryWith(dst)) {
        const Surface copy = src.clone();
        transparentBlt(dst, clip, dest, copy, source, key);
        return;
    }
    if (sameSize(dest, source)) {
        const Rect d = Rect::fromSize(dest.x, dest.y, dest.width, dest.height);
        const int dx = clampCoordinate(std::int64_t{source.x} - d.left);
        const int dy = clampCoordinate(std::int64_t{source.y} - d.top);
        const Rect area = d.intersected(dst.bounds()).intersected(src.bounds().translated(-dx, -dy));
        for (const Rect& c : clip) {
            const Rect part = area.intersected(c);
            for (int y = part.top; y < part.bottom; ++y)
                keyedRow(dst.row(y) + part.left, src.row(y + dy) + part.left + dx, part.width(), key);
        }
        return;
    }
    scaledCopy(dst, clip, dest, src, source, [key](Pixel* d, const Pixel* s, int n) { keyedRow(d, s, n, key); });
}

bool setPixel(Surface& dst, ClipRects clip, Point p, Pixel colour)
{
    // The bounds test protects the row access, as a clip rectangle may reach beyond the surface.
    if (!dst.bounds().contains(p) || !insideClip(clip, p))
        return false;
    dst.row(p.y)[p.x] = colour;
    return true;
}

namespace {

// Cuts the segment to `box` (Liang-Barsky), so that a line with far-away ends costs no more than
// one across the surface. False when nothing of it is inside.
bool clipSegment(const Rect& box, Point& from, Point& to)
{
    const double x0 = from.x, y0 = from.y, dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    double t0 = 0.0, t1 = 1.0;
    // The segment is from + t * (dx, dy) with t from 0 to 1. For each edge p tells the direction
    // of travel and q the distance to it; a negative p means entering, which raises t0, and a
    // positive one leaving, which lowers t1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left, box.right - 1 - x0, y0 - box.top, box.bottom - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either outside for its whole length or
        // not limited by it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    const Point a{static_cast<int>(std::lround(x0 + t0 * dx)), static_cast<int>(std::lround(y0 + t0 * dy))};
    // A cut end moves one step further, because drawLine leaves out the end point. With columns 0
    // to 9 and a line from x = -10 to 10, t1 is 0.95, the last column is 9 and the end becomes 10.
    // An uncut end keeps its exact value.
    if (t1 < 1.0)
        to = {static_cast<int>(std::lround(x0 + t1 * dx)) + (dx > 0 ? 1 : dx < 0 ? -1 : 0),
              static_cast<int>(std::lround(y0 + t1 * dy)) + (dy > 0 ? 1 : dy < 0 ? -1 : 0)};
    from = a;
    return true;
}

}  // namespace

void drawLine(Surface& dst, ClipRects clip, Point from, Point to, Pixel colour, int width)
{
    width = std::clamp(width, 1, 64);
    // A thick pen can touch the surface while its centre lies outside, so the box is widened by
    // more than the pen's width before cutting.
    const int margin = width + 1;
    const Rect box{-margin, -margin, dst.width() + margin, dst.height() + margin};
    if (!clipSegment(box, from, to))
        return;
    // An even width reaches one pixel further right and down: width 4 covers p - 1 to p + 2.
    const int half = (width - 1) / 2;
    const int dxAbs = std::abs(to.x - from.x);
    const int dyAbs = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    // dyAbs holds the negated height, so the error starts as the difference of both distances.
    // From (0, 0) to (3, 1) it starts at 2 and the loop draws (0, 0), (1, 0) and (2, 1). Equal end
    // points draw nothing.
    int err = dxAbs + dyAbs;
    Point p = from;
    // Bresenham; the end point itself is not drawn, as with a pen's LineTo.
    while (p != to) {
        if (width == 1)
            setPixel(dst, clip, p, colour);
        else
            fillRect(dst, clip, Rect::fromSize(p.x - half, p.y - half, width, width), colour);
        const int e2 = 2 * err;
        if (e2 >= dyAbs) {
            err += dyAbs;
            p.x += stepX;
        }
        if (e2 <= dxAbs) {
            err += dxAbs;
            p.y += stepY;
        }
    }
}

void blendMask(Surface& dst, ClipRects clip, Point at, const std::uint8_t* coverage, int width, int height, int pitch,
               Pixel colour)
{
    const Rect area = Rect::fromSize(at.x, at.y, width, height).intersected(dst.bounds());
    const std::uint32_t cr = (colour >> 16) & 0xFF, cg = (colour >> 8) & 0xFF, cb = colour & 0xFF;
    for (const Rect& c : clip) {
        const Rect part = area.intersected(c);
        for (int y = part.top; y < part.bottom; ++y) {
            // Skips the mask rows and columns that were cut away: with at.x = -2 and a clip
            // starting at 0, reading begins at mask column 2. The pitch is the distance between
            // rows in bytes and may differ from the width.
            const std::uint8_t* m = coverage + static_cast<std::ptrdiff_t>(y - at.y) * pitch + (part.left - at.x);
            Pixel* d = dst.row(y) + part.left;
            for (int i = 0; i < part.width(); ++i) {
                const std::uint32_t a = m[i];
                if (a == 0)
                    continue;
                if (a == 255) {
                    d[i] = rgbOf(colour);
                    continue;
                }
                const Pixel v = d[i];
                auto mix = [a](std::uint32_t bg, std::uint32_t fg) {
                    // Adding 127 rounds to nearest: background 100, colour 200 and coverage 64
                    // give (19100 + 12800 + 127) / 255 = 125. The result cannot exceed 255, so no
                    // channel spills into the next.
                    return (bg * (255 - a) + fg * a + 127) / 255;
                };
                d[i] = (mix((v >> 16) & 0xFF, cr) << 16) | (mix((v >> 8) & 0xFF, cg) << 8) | mix(v & 0xFF, cb);
            }
        }
    }
}

}  // namespace gfx
