/*
 * Works out where a DC draws at the moment of a call. A memory DC uses its selected bitmap, and a
 * window DC uses the screen with an origin and clip cached until the port's layout generation, or
 * the port itself, changes. The returned clip points into the DC's own members, so it must not be
 * kept beyond the next target() call.
 */
#include "DeviceContext.h"

#include "gdi/ScreenPort.h"

namespace gdi {

DeviceContext::DeviceContext(Kind kind, HWND hwnd, std::unique_ptr<gfx::Region> paintRegion)
    : kind_(kind), hwnd_(hwnd), paintRegion_(std::move(paintRegion))
{
}

DeviceContext::Target DeviceContext::target()
{
    Target t;
    if (kind_ == Kind::Memory) {
        GdiBitmap* b = bitmap.object ? bitmap.object->bitmap() : nullptr;
        if (b == nullptr || b->surface.empty())
            return t;
        memoryClip_[0] = b->surface.bounds();
        t.surface = &b->surface;
        t.clip = memoryClip_;
        return t;
    }
    ScreenPort* port = GetScreenPort();
    gfx::Surface* screen = port ? port->screen() : nullptr;
    if (screen == nullptr || screen->empty())
        return t;
    const std::uint64_t generation = port->layoutGeneration();
    if (!clipValid_ || generation != generation_ || port != port_) {
        // The number was read before the refresh, so a layout change during it triggers another
        // one next time.
        generation_ = generation;
        port_ = port;
        refreshWindowClip();
    }
    t.surface = screen;
    t.origin = windowOrigin_;
    t.clip = windowClip_.rects();
    return t;
}

void DeviceContext::refreshWindowClip()
{
    ScreenPort* port = GetScreenPort();
    windowOrigin_ = port->windowOrigin(hwnd_);
    windowClip_ = port->visibleRegion(hwnd_);
    if (gfx::Surface* screen = port->screen())
        windowClip_.intersect(screen->bounds());
    if (paintRegion_) {
        // A copy is moved, because the original must stay in client coordinates for later
        // refreshes.
        gfx::Region update = *paintRegion_;
        update.offset(windowOrigin_.x, windowOrigin_.y);
        windowClip_.intersect(update);
    }
    clipValid_ = true;
}

}  // namespace gdi
