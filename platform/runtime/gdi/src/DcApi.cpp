// Device contexts, selection, stock objects, brushes and pens, DC text settings.
#include "GdiCall.h"

#include "gdi/ScreenPort.h"

using namespace gdi;

namespace {

// Reported by GetDeviceCaps while no screen is available.
constexpr int kDefaultScreenWidth = 800;
constexpr int kDefaultScreenHeight = 480;
constexpr int kDotsPerInch = 96;

// Shared by GetDC and GetWindowDC. A null window is accepted and stands for the whole screen. The
// clip is not computed here but at the first drawing call, through DeviceContext::target.
HDC windowDc(HWND hwnd)
{
    ScreenPort* port = GetScreenPort();
    if (port == nullptr || port->screen() == nullptr) {
        SetLastError(ERROR_NOT_READY);
        return nullptr;
    }
    if (hwnd != nullptr && !port->isWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Opened only after the port has answered, so no GdiCall is active while the window manager is
    // being asked.
    GdiCall call;
    return call.table().addDc(std::make_unique<DeviceContext>(DeviceContext::Kind::Window, hwnd));
}

}  // namespace

HDC GetDC(HWND hwnd) { return windowDc(hwnd); }

// The same as GetDC: the origin and clip are those of the client area, with no access to a frame.
HDC GetWindowDC(HWND hwnd) { return windowDc(hwnd); }

int ReleaseDC(HWND, HDC hdc)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    // A paint DC goes back through EndPaint, a memory DC through DeleteDC. A window handle that
    // does not match still releases the DC: keeping it would only leak it.
    if (d == nullptr || d->kind() != DeviceContext::Kind::Window || d->isPaintDc())
        return 0;
    call.table().takeDc(hdc);
    return 1;
}

// `hdc` is checked but nothing is copied from it; the new DC does not take over its selections or
// colours.
HDC CreateCompatibleDC(HDC hdc)
{
    GdiCall call;
    if (hdc != nullptr && call.dc(hdc) == nullptr)
        return nullptr;
    return call.table().addDc(std::make_unique<DeviceContext>(DeviceContext::Kind::Memory, nullptr));
}

BOOL DeleteDC(HDC hdc)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    // A window DC is refused here, as a memory DC is in ReleaseDC, so each kind has one way out.
    if (d == nullptr || d->kind() != DeviceContext::Kind::Memory)
        return FALSE;
    call.table().takeDc(hdc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    // Both handles are checked before the table changes the selection, so a bad object leaves the
    // DC as it was.
    if (d == nullptr || !call.object(object))
        return nullptr;
    return call.table().select(hdc, *d, object);
}

// The table decides whether the object may go; a refusal is reported as an invalid handle.
BOOL DeleteObject(HGDIOBJ object)
{
    GdiCall call;
    if (!call.table().remove(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    if (d == nullptr)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP:
        return d->bitmap.handle;
    case OBJ_BRUSH:
        return d->brush.handle;
    case OBJ_PEN:
        return d->pen.handle;
    case OBJ_FONT:
        return d->font.handle;
    // An unknown type gives null, just as an invalid DC does.
    default:
        return nullptr;
    }
}

HGDIOBJ GetStockObject(int object)
{
    if (object == kStockBitmap)
        return nullptr;  // internal: not a stock object programs may ask for
    return GdiTable::instance().stock(object);
}

int GetDeviceCaps(HDC hdc, int index)
{
    {
        // Needed only to check the DC, since the answers do not depend on which DC it is. The
        // scope closes it before the port is called.
        GdiCall call;
        if (call.dc(hdc) == nullptr)
            return 0;
    }
    ScreenPort* port = GetScreenPort();
    const gfx::Surface* screen = port ? port->screen() : nullptr;
    switch (index) {
    case HORZRES:
        return screen ? screen->width() : kDefaultScreenWidth;
    case VERTRES:
        return screen ? screen->height() : kDefaultScreenHeight;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kDotsPerInch;
    default:
        return 0;
    }
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    // The top byte is dropped, so 0x02FF8040 is stored as 0x00FF8040.
    return GdiTable::instance().add(GdiObject{GdiBrush{false, color & 0x00FFFFFFu}});
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style != PS_SOLID && style != PS_NULL) {
        // Dashed styles are drawn solid: the shell draws no dashed lines.
        style = PS_SOLID;
    }
    // A width of 0 or less becomes 1, so Rectangle and LineTo can use the stored width unchecked.
    return GdiTable::instance().add(GdiObject{GdiPen{style, width < 1 ? 1 : width, color & 0x00FFFFFFu}});
}

// Returns the colour it replaces, so that a caller can restore it; CLR_INVALID means the DC was
// invalid.
COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    if (d == nullptr)
        return CLR_INVALID;
    const COLORREF previous = d->textColour;
    d->textColour = color & 0x00FFFFFFu;
    return previous;
}

COLORREF GetTextColor(HDC hdc)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    return d ? d->textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    if (d == nullptr)
        return CLR_INVALID;
    const COLORREF previous = d->bkColour;
    d->bkColour = color & 0x00FFFFFFu;
    return previous;
}

COLORREF GetBkColor(HDC hdc)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    return d ? d->bkColour : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    // An invalid DC and an unknown mode end in the same error. The mode is checked before it is
    // stored, so `bkMode` holds only TRANSPARENT or OPAQUE.
    if (d == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = d->bkMode;
    d->bkMode = mode;
    return previous;
}

int GetBkMode(HDC hdc)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    // Here 0 means an invalid DC.
    return d ? d->bkMode : 0;
}
