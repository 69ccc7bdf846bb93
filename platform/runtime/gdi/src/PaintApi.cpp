// Painting: BeginPaint/EndPaint and the update-region calls, forwarded to the screen port.
#include "GdiCall.h"

#include "gdi/ScreenPort.h"

#include <cstring>

using namespace gdi;

namespace {

ScreenPort* portOrError()
{
    ScreenPort* port = GetScreenPort();
    if (port == nullptr)
        SetLastError(ERROR_NOT_READY);
    return port;
}

}  // namespace

// On failure no DC is created and `paint` is left untouched. On success fErase is TRUE only if the
// port asked for an erase and eraseBackground returned false, which leaves the background to the
// program.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    ScreenPort* port = portOrError();
    if (port == nullptr || paint == nullptr)
        return nullptr;
    auto update = std::make_unique<gfx::Region>();
    bool erase = false;
    if (!port->beginPaint(hwnd, *update, erase))
        return nullptr;
    std::memset(paint, 0, sizeof *paint);
    // The bounds must be read before `update` is moved into the DC below.
    paint->rcPaint = toRECT(update->bounds());
    HDC hdc = nullptr;
    {
        GdiCall call;
        hdc = call.table().addDc(std::make_unique<DeviceContext>(DeviceContext::Kind::Window, hwnd, std::move(update)));
    }
    paint->hdc = hdc;
    // WM_ERASEBKGND runs without the GDI lock: the window procedure draws on this very DC.
    paint->fErase = erase && !port->eraseBackground(hwnd, hdc) ? TRUE : FALSE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    ScreenPort* port = portOrError();
    if (paint != nullptr) {
        GdiCall call;
        DeviceContext* d = call.table().findDc(paint->hdc);
        // Only a paint DC of this same window is removed, so a PAINTSTRUCT naming some other DC
        // does not destroy it.
        if (d != nullptr && d->isPaintDc() && d->window() == hwnd)
            call.table().takeDc(paint->hdc);
    }
    // Reached after the GdiCall has released the table lock, and also when `paint` is null or its
    // DC was not found, so the port still sees the end of the paint.
    if (port != nullptr)
        port->endPaint(hwnd);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    ScreenPort* port = portOrError();
    return port != nullptr && port->invalidate(hwnd, rect, erase != FALSE) ? TRUE : FALSE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    ScreenPort* port = portOrError();
    return port != nullptr && port->validate(hwnd, rect) ? TRUE : FALSE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    ScreenPort* port = portOrError();
    if (port == nullptr) {
        // Without a port the rectangle is still written, so a caller that ignores the result sees
        // an empty area.
        if (rect != nullptr)
            *rect = {0, 0, 0, 0};
        return FALSE;
    }
    return port->getUpdateRect(hwnd, rect, erase != FALSE) ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    ScreenPort* port = portOrError();
    return port != nullptr && port->updateWindow(hwnd) ? TRUE : FALSE;
}
