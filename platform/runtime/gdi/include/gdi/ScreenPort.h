// How the GDI reaches the screen and the window manager. The kernel side of the runtime
// implements this port and installs it with SetScreenPort; until then window DCs cannot be had
// and the painting calls fail, while memory DCs and bitmaps work on their own.
#pragma once

#include <ce/windows.h>

#include <unitgraphics/Point.h>
#include <unitgraphics/Region.h>
#include <unitgraphics/Surface.h>

#include <cstdint>

namespace gdi {

class ScreenPort {
public:
    virtual ~ScreenPort() = default;

    // The shared screen (800 x 480 XRGB); null while there is none.
    virtual gfx::Surface* screen() = 0;
    // A number that changes whenever any window's visible region or origin may have changed
    // (a window created, destroyed, shown, hidden, moved, resized or restacked). Window DCs keep
    // their clip until it changes, so this must be cheap.
    virtual std::uint64_t layoutGeneration() = 0;
    virtual bool isWindow(HWND hwnd) = 0;
    // The part of the window's client area that drawing may touch, in screen coordinates: its
    // rectangle clipped by its ancestors, minus the visible windows above it and its own visible
    // children. Null: the whole screen.
    virtual gfx::Region visibleRegion(HWND hwnd) = 0;
    // The top-left of the window's client area in screen coordinates ((0, 0) for null).
    virtual gfx::Point windowOrigin(HWND hwnd) = 0;

    // Takes the window's update region (client coordinates) and validates it; `erase` tells
    // whether erasing was asked for. False when the window cannot be painted by the caller.
    virtual bool beginPaint(HWND hwnd, gfx::Region& update, bool& erase) = 0;
    virtual void endPaint(HWND hwnd) = 0;
    // Sends WM_ERASEBKGND with the paint DC; true when the window erased (a non-zero answer).
    // Called without any GDI lock held, so the window procedure may draw on the DC.
    virtual bool eraseBackground(HWND hwnd, HDC hdc) = 0;
    virtual bool invalidate(HWND hwnd, const RECT* rect, bool erase) = 0;
    virtual bool validate(HWND hwnd, const RECT* rect) = 0;
    // The bounds of the update region (client coordinates) into `rect` when it is not null;
    // true when the region is not empty.
    virtual bool getUpdateRect(HWND hwnd, RECT* rect, bool erase) = 0;
    virtual bool updateWindow(HWND hwnd) = 0;
};

// Installs the port (null removes it). The port must outlive its installation.
void SetScreenPort(ScreenPort* port);
ScreenPort* GetScreenPort();

}  // namespace gdi
