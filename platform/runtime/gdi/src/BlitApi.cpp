// Block transfers, fills, pixels and lines.
#include "GdiCall.h"

#include <unitgraphics/RasterOps.h>

using namespace gdi;

namespace {

// Moves the corner from DC to surface coordinates. Zero and negative extents are not rejected here
// but handed on to the blit.
gfx::BlitArea area(int x, int y, int width, int height, gfx::Point origin)
{
    const gfx::Point corner = offsetPoint(x, y, origin);
    return {corner.x, corner.y, gfx::clampCoordinate(width), gfx::clampCoordinate(height)};
}

// A null surface means that the operation reads no source or that the source DC has nothing to
// read from.
struct Source {
    gfx::Surface* surface = nullptr;
    gfx::Point origin;
};

// The source of a raster operation that reads one; an operation that reads none needs none.
bool sourceFor(GdiCall& call, HDC src, DWORD rop, Source& out)
{
    // `src` is not looked at in this case, so a caller may pass null with an operation such as
    // BLACKNESS.
    if (!gfx::rop::usesSource(ropCode(rop)))
        return true;
    DeviceContext* s = call.dc(src);
    if (s == nullptr)
        return false;
    const DeviceContext::Target t = s->target();
    out.surface = t.surface;
    out.origin = t.origin;
    return true;
}

// The DC's brush colour as a pixel; false when the operation needs a pattern and there is none.
bool patternFor(GdiCall& call, DeviceContext& d, DWORD rop, gfx::Pixel& pattern)
{
    // `pattern` keeps the caller's value here, which the operation does not read.
    if (!gfx::rop::usesPattern(ropCode(rop)))
        return true;
    COLORREF colour = 0;
    if (!brushColour(call, d.brush.handle, colour))
        return false;
    pattern = toPixel(colour);
    return true;
}

// Shared body of TransparentBlt and TransparentImage: copies the source area except for pixels of
// the key colour. False means a bad destination or source; having no surface to draw on still
// counts as success.
bool keyedCopy(HDC dest, int x, int y, int width, int height, HANDLE src, int srcX, int srcY, int srcWidth,
               int srcHeight, COLORREF key)
{
    GdiCall call;
    DeviceContext* d = call.dc(dest);
    gfx::Point srcOrigin;
    // The source is resolved only once the destination is known to be valid. The call also fills
    // in `srcOrigin`, which the source area below depends on.
    gfx::Surface* source = d ? call.sourceSurface(src, srcOrigin) : nullptr;
    if (d == nullptr || source == nullptr)
        return false;
    const DeviceContext::Target t = d->target();
    if (t.surface == nullptr)
        return true;
    gfx::transparentBlt(*t.surface, t.clip, area(x, y, width, height, t.origin), *source,
                        area(srcX, srcY, srcWidth, srcHeight, srcOrigin), toPixel(key));
    return true;
}

// `r` is in DC coordinates and is moved by the target's origin here, so callers must not add the
// origin themselves.
void fillSurfaceRect(DeviceContext::Target& t, const gfx::Rect& r, COLORREF colour)
{
    if (t.surface != nullptr)
        gfx::fillRect(*t.surface, t.clip, t.toSurface(r), toPixel(colour));
}

}  // namespace

// The checks run in a set order: an invalid DC, or an invalid source that the operation needs,
// fails, while a missing pattern or target surface draws nothing and succeeds.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    GdiCall call;
    DeviceContext* d = call.dc(dest);
    Source source;
    gfx::Pixel pattern = 0;
    if (d == nullptr || !sourceFor(call, src, rop, source))
        return FALSE;
    if (!patternFor(call, *d, rop, pattern))
        return TRUE;  // a hollow brush paints nothing
    const DeviceContext::Target t = d->target();
    // An empty or negative size is dropped here, unlike in StretchBlt, which passes its extents
    // on.
    if (t.surface == nullptr || width <= 0 || height <= 0)
        return TRUE;
    // The source surface goes in as a pointer because it stays null for operations that read no
    // source.
    gfx::bitBlt(*t.surface, t.clip, gfx::Rect::fromSize(x, y, width, height).translated(t.origin.x, t.origin.y),
                source.surface, offsetPoint(srcX, srcY, source.origin), ropCode(rop), pattern);
    return TRUE;
}

// Follows BitBlt's order of checks, but source and destination have separate sizes.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop)
{
    GdiCall call;
    DeviceContext* d = call.dc(dest);
    Source source;
    gfx::Pixel pattern = 0;
    if (d == nullptr || !sourceFor(call, src, rop, source))
        return FALSE;
    if (!patternFor(call, *d, rop, pattern))
        return TRUE;
    const DeviceContext::Target t = d->target();
    if (t.surface == nullptr)
        return TRUE;
    const gfx::BlitArea to = area(x, y, width, height, t.origin);
    // stretchBlt takes its source by reference, so an empty surface and an empty area fill the
    // place when there is none.
    if (source.surface == nullptr) {
        gfx::stretchBlt(*t.surface, t.clip, to, gfx::Surface(), {}, ropCode(rop), pattern);
        return TRUE;
    }
    gfx::stretchBlt(*t.surface, t.clip, to, *source.surface,
                    area(srcX, srcY, srcWidth, srcHeight, source.origin), ropCode(rop), pattern);
    return TRUE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparentColor)
{
    return keyedCopy(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, transparentColor) ? TRUE : FALSE;
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparentColor)
{
    return keyedCopy(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, transparentColor) ? TRUE : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    gfx::Pixel pattern = 0;
    if (d == nullptr)
        return FALSE;
    // There is no source DC to read from, so an operation that needs one is an error.
    if (gfx::rop::usesSource(ropCode(rop))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!patternFor(call, *d, rop, pattern))
        return TRUE;
    const DeviceContext::Target t = d->target();
    if (t.surface == nullptr)
        return TRUE;
    // Negative extents run left or up from the corner.
    const int x2 = gfx::addCoordinates(x, width), y2 = gfx::addCoordinates(y, height);
    // Puts the edges in order: x = 10 with width -4 gives x2 = 6 and a rectangle from 6 to 10.
    const gfx::Rect r{std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2)};
    gfx::patBlt(*t.surface, t.clip, t.toSurface(r), ropCode(rop), pattern);
    return TRUE;
}

// Paints with the brush passed in, not the one selected into the DC. A brush that yields no colour
// returns 0, where PatBlt would report success.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    COLORREF colour = 0;
    if (d == nullptr || rect == nullptr)
        return 0;
    if (!brushColour(call, brush, colour))
        return 0;
    DeviceContext::Target t = d->target();
    fillSurfaceRect(t, toRect(*rect), colour);
    return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    if (d == nullptr)
        return CLR_INVALID;
    const DeviceContext::Target t = d->target();
    // A point outside the clip writes nothing and is reported as CLR_INVALID.
    if (t.surface == nullptr || !gfx::setPixel(*t.surface, t.clip, offsetPoint(x, y, t.origin), toPixel(color)))
        return CLR_INVALID;
    // This is the requested colour without its top byte, not a value read back from the surface.
    return color & 0x00FFFFFFu;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    if (d == nullptr)
        return CLR_INVALID;
    const DeviceContext::Target t = d->target();
    const gfx::Point p = offsetPoint(x, y, t.origin);
    // The bounds must be checked before the pixel is read below.
    if (t.surface == nullptr || !t.surface->bounds().contains(p))
        return CLR_INVALID;
    bool inside = false;
    // The clip is a list of rectangles, and the point counts if any of them holds it. On a window
    // DC, a spot covered by another window thus gives CLR_INVALID and not that window's colour.
    for (const gfx::Rect& r : t.clip)
        inside = inside || r.contains(p);
    return inside ? toColorRef(t.surface->pixel(p.x, p.y)) : CLR_INVALID;
}

// Fills the inside with the DC's brush, then draws the outline as four filled strips within the
// given bounds.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    if (d == nullptr)
        return FALSE;
    DeviceContext::Target t = d->target();
    const GdiPen* pen = d->pen.object ? d->pen.object->pen() : nullptr;
    const bool outline = pen != nullptr && pen->style != PS_NULL;
    // For 0, 0, 10, 10, a pen of width 1 leaves an inside from 1 to 9, while no pen gives a fill
    // from 0 to 9, right and bottom edges excluded.
    const int w = outline ? pen->width : 0;
    COLORREF fill = 0;
    // Without a pen the filled area is one pixel smaller on the right and at the bottom.
    const gfx::Rect inner = outline ? gfx::Rect{left + w, top + w, right - w, bottom - w}
                                    : gfx::Rect{left, top, right - 1, bottom - 1};
    // A hollow brush skips only the fill; the outline below is still drawn.
    if (brushColour(call, d->brush.handle, fill))
        fillSurfaceRect(t, inner, fill);
    if (outline) {
        // The top and bottom strips span the full width, and the side strips start and stop `w`
        // short of them so that the corners are not painted twice.
        fillSurfaceRect(t, {left, top, right, top + w}, pen->colour);
        fillSurfaceRect(t, {left, bottom - w, right, bottom}, pen->colour);
        fillSurfaceRect(t, {left, top + w, left + w, bottom - w}, pen->colour);
        fillSurfaceRect(t, {right - w, top + w, right, bottom - w}, pen->colour);
    }
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    if (d == nullptr)
        return FALSE;
    if (previous != nullptr)
        *previous = d->penPosition;
    // Kept in DC coordinates without the origin, so the position stays right when the window moves
    // before the next LineTo.
    d->penPosition = {x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    if (d == nullptr)
        return FALSE;
    const DeviceContext::Target t = d->target();
    const GdiPen* pen = d->pen.object ? d->pen.object->pen() : nullptr;
    // Both ends get the origin of the current target, including the start stored by an earlier
    // call.
    if (t.surface != nullptr && pen != nullptr && pen->style != PS_NULL)
        gfx::drawLine(*t.surface, t.clip, offsetPoint(d->penPosition.x, d->penPosition.y, t.origin),
                      offsetPoint(x, y, t.origin), toPixel(pen->colour), pen->width);
    // The position advances even when there was no surface or pen to draw with, so that a chain of
    // LineTo calls keeps its shape.
    d->penPosition = {x, y};
    return TRUE;
}
