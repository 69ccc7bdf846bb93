// Conversions between the Win32-style types of the API and the graphics library's types.
#pragma once

#include <ce/windows.h>

#include <unitgraphics/Rect.h>
#include <unitgraphics/Surface.h>

namespace gdi {

inline gfx::Pixel toPixel(COLORREF c) { return gfx::makePixel(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF toColorRef(gfx::Pixel p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
// Program rectangles are clamped to the range the graphics library computes in.
inline gfx::Rect toRect(const RECT& r)
{
    return {gfx::clampCoordinate(r.left), gfx::clampCoordinate(r.top), gfx::clampCoordinate(r.right),
            gfx::clampCoordinate(r.bottom)};
}
inline gfx::Point offsetPoint(int x, int y, gfx::Point origin)
{
    return {gfx::addCoordinates(x, origin.x), gfx::addCoordinates(y, origin.y)};
}
inline RECT toRECT(const gfx::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
// The ternary operation byte of a raster-operation code.
inline std::uint8_t ropCode(DWORD rop) { return static_cast<std::uint8_t>((rop >> 16) & 0xFF); }

}  // namespace gdi
