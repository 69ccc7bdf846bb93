/*
 * Resolves the handles a GDI entry point is given, while the GdiCall on its stack keeps the table
 * locked. The member lookups leave ERROR_INVALID_HANDLE as the last error when they fail, so an
 * entry point only has to return its failure value. The free functions turn rectangles and brush
 * handles into the clip lists and colours used for drawing.
 */
#include "GdiCall.h"

namespace gdi {

namespace {

// The few system colours programs name through brushes, as the unit's theme has them.
bool systemColour(std::uintptr_t index, COLORREF& colour)
{
    switch (index) {
    case COLOR_BACKGROUND:
        colour = RGB(0, 0, 0);
        return true;
    case COLOR_WINDOW:
        colour = RGB(255, 255, 255);
        return true;
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        colour = RGB(0, 0, 0);
        return true;
    case COLOR_BTNFACE:
        colour = RGB(192, 192, 192);
        return true;
    default:
        return false;
    }
}

}  // namespace

DeviceContext* GdiCall::dc(HDC hdc)
{
    DeviceContext* d = table_.findDc(hdc);
    if (d == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return d;
}

std::shared_ptr<GdiObject> GdiCall::object(HGDIOBJ handle)
{
    std::shared_ptr<GdiObject> o = table_.find(handle);
    if (!o)
        SetLastError(ERROR_INVALID_HANDLE);
    return o;
}

gfx::Surface* GdiCall::sourceSurface(HANDLE source, gfx::Point& origin)
{
    origin = {};
    // Handle tags differ between DCs and objects, so a bitmap handle is not mistaken for a DC
    // here. For a bitmap, `origin` stays at zero.
    if (DeviceContext* d = table_.findDc(static_cast<HDC>(source))) {
        const DeviceContext::Target t = d->target();
        origin = t.origin;
        return t.surface;
    }
    if (auto o = table_.find(static_cast<HGDIOBJ>(source)); o && o->bitmap())
        return &o->bitmap()->surface;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

std::vector<gfx::Rect> clipWithin(std::span<const gfx::Rect> clip, const gfx::Rect& limit)
{
    std::vector<gfx::Rect> out;
    // A clip of {0,0,100,50} with limit {80,40,200,200} yields {80,40,100,50}. Rectangles without
    // overlap are dropped, so the result may be empty.
    for (const gfx::Rect& r : clip)
        if (const gfx::Rect common = r.intersected(limit); !common.empty())
            out.push_back(common);
    return out;
}

bool brushColour(GdiCall& call, HBRUSH brush, COLORREF& colour)
{
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value > 0 && value <= 0x20)
        return systemColour(value - 1, colour);
    const auto o = call.object(brush);
    // brush() is null for a pen, font or bitmap handle, which therefore fails like a hollow brush
    // and leaves `colour` unchanged.
    if (!o || !o->brush() || o->brush()->hollow)
        return false;
    colour = o->brush()->colour;
    return true;
}

}  // namespace gdi
