/*
 * Simulates the windows of a screen for the drawing code under test. While it exists it is
 * registered as the screen port, and it answers from a table of window rectangles, stacking order
 * and pending update areas. Window rectangles and visible regions are in screen coordinates,
 * update areas in client coordinates. Adding, showing, hiding or moving a window raises the
 * generation counter, while update changes do not.
 */
#include "FakeScreenPort.h"

#include <cstdint>

FakeScreenPort::FakeScreenPort() { gdi::SetScreenPort(this); }

FakeScreenPort::~FakeScreenPort() { gdi::SetScreenPort(nullptr); }

HWND FakeScreenPort::addWindow(const gfx::Rect& screenRect)
{
    // Handles start at 0x10000 and go up by 4, so none is null. They stay distinct as long as the
    // table only grows.
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10000 + windows_.size() * 4));
    // A new window starts visible, on top of the earlier ones, with its whole client area waiting
    // to be painted and erased.
    windows_[hwnd] = Window{screenRect, true, gfx::Region(screenRect.translated(-screenRect.left, -screenRect.top)),
                            true, nextZ_++};
    ++generation_;
    return hwnd;
}

void FakeScreenPort::setVisible(HWND hwnd, bool visible)
{
    // The handle must come from addWindow, because the result of find is used directly.
    find(hwnd)->visible = visible;
    ++generation_;
}

void FakeScreenPort::moveTo(HWND hwnd, const gfx::Rect& screenRect)
{
    // Only the rectangle changes; stacking order and pending update area stay as they were.
    find(hwnd)->rect = screenRect;
    ++generation_;
}

FakeScreenPort::Window* FakeScreenPort::find(HWND hwnd)
{
    const auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : &it->second;
}

gfx::Region FakeScreenPort::visibleRegion(HWND hwnd)
{
    // A null handle stands for the whole screen.
    if (hwnd == nullptr)
        return gfx::Region(screen_.bounds());
    const Window* w = find(hwnd);
    if (w == nullptr || !w->visible)
        return {};
    gfx::Region region(w->rect);
    // Visible windows higher in the order cut their rectangles out. A window at 0 to 100 under one
    // at 50 to 150 of equal height keeps columns 0 to 49.
    for (const auto& [other, o] : windows_)
        if (o.visible && o.z > w->z)
            region.subtract(o.rect);
    return region;
}

gfx::Point FakeScreenPort::windowOrigin(HWND hwnd)
{
    const Window* w = find(hwnd);
    return w ? gfx::Point{w->rect.left, w->rect.top} : gfx::Point{};
}

bool FakeScreenPort::beginPaint(HWND hwnd, gfx::Region& update, bool& erase)
{
    Window* w = find(hwnd);
    if (w == nullptr)
        return false;
    update = w->update;
    erase = w->erase;
    // Taking the update area also clears it, so a second call without a new invalidate gets an
    // empty region and no erase.
    w->update.clear();
    w->erase = false;
    return true;
}

bool FakeScreenPort::invalidate(HWND hwnd, const RECT* rect, bool erase)
{
    Window* w = find(hwnd);
    if (w == nullptr)
        return false;
    const gfx::Rect client{0, 0, w->rect.width(), w->rect.height()};
    // The rectangle is cut to the client area, and null means all of it. An erase request stays
    // set until beginPaint takes it.
    w->update.unite(rect ? gfx::Rect{rect->left, rect->top, rect->right, rect->bottom}.intersected(client) : client);
    w->erase = w->erase || erase;
    return true;
}

bool FakeScreenPort::validate(HWND hwnd, const RECT* rect)
{
    Window* w = find(hwnd);
    if (w == nullptr)
        return false;
    // Null validates the whole window; the pending erase flag is left alone either way.
    if (rect == nullptr)
        w->update.clear();
    else
        w->update.subtract(gfx::Rect{rect->left, rect->top, rect->right, rect->bottom});
    return true;
}

bool FakeScreenPort::getUpdateRect(HWND hwnd, RECT* rect, bool)
{
    Window* w = find(hwnd);
    if (w == nullptr)
        return false;
    // Reports the bounding box without clearing the update area. False means an unknown window or
    // nothing to paint, and for an unknown window rect is not written.
    const gfx::Rect b = w->update.bounds();
    if (rect != nullptr)
        *rect = {b.left, b.top, b.right, b.bottom};
    return !b.empty();
}
