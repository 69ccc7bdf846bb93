// Visibility, placement, z-order, activation, focus and capture. The window manager's
// notifications (WM_ACTIVATE, WM_SHOWWINDOW, WM_SETFOCUS ...) are dispatched before the call
// returns when they are for this thread's windows.
#include "MessageLoop.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

namespace p = protocol;

namespace {

// Goes through uintptr_t so the 64-bit number has pointer width before it becomes a handle.
HWND toHwnd(std::int64_t h) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(h)); }

std::uint64_t fromHwnd(HWND h) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)); }

}  // namespace

BOOL ShowWindow(HWND hwnd, int command)
{
    p::ShowWindowRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.command = command;
    bool ok = false;
    p::Delivery d = ceruntime::completeCall(request, ok);
    // FALSE stands for both a failed call and a result of 0; the return value alone does not tell
    // them apart.
    return ok && d.result ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    p::SetWindowPosRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.insertAfter = fromHwnd(insertAfter);
    request.x = x;
    request.y = y;
    request.cx = cx;
    request.cy = cy;
    request.flags = flags;
    bool ok = false;
    // The delivery's result is dropped: success depends on ok alone.
    ceruntime::completeCall(request, ok);
    return ok ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    // SWP_NOZORDER makes the null insertAfter ignored; without it null would mean HWND_TOP and
    // raise the window. The repaint argument is not used.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The four zeros are placeholders that the two flags switch off; without them the window would go
// to 0,0 with no size.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    p::EnableWindowRequest request;
    request.hwnd = fromHwnd(hwnd);
    // BOOL is an int, so 2 or -1 also counts as enable.
    request.enable = enable != FALSE;
    bool ok = false;
    p::Delivery d = ceruntime::completeCall(request, ok);
    return ok && d.result ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    p::ActivateRequest request;
    request.hwnd = fromHwnd(hwnd);
    // SetActiveWindow sends the same request with kind 1; this number is all that separates the
    // two on the wire.
    request.kind = 0;
    bool ok = false;
    ceruntime::completeCall(request, ok);
    return ok ? TRUE : FALSE;
}

HWND SetActiveWindow(HWND hwnd)
{
    p::ActivateRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.kind = 1;
    bool ok = false;
    p::Delivery d = ceruntime::completeCall(request, ok);
    // Null means either that the call failed or that the result was 0.
    return ok ? toHwnd(d.result) : nullptr;
}

HWND SetFocus(HWND hwnd)
{
    p::SetFocusRequest request;
    request.hwnd = fromHwnd(hwnd);
    bool ok = false;
    p::Delivery d = ceruntime::completeCall(request, ok);
    return ok ? toHwnd(d.result) : nullptr;
}

HWND SetCapture(HWND hwnd)
{
    p::CaptureRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.op = 0;
    bool ok = false;
    p::Delivery d = ceruntime::completeCall(request, ok);
    return ok ? toHwnd(d.result) : nullptr;
}

BOOL ReleaseCapture()
{
    p::CaptureRequest request;
    // Op 1 releases and op 0, in SetCapture, takes the capture. No window is named here, so hwnd
    // keeps its default.
    request.op = 1;
    bool ok = false;
    ceruntime::completeCall(request, ok);
    return ok ? TRUE : FALSE;
}

HWND WindowFromPoint(POINT point)
{
    p::WindowFromPointRequest request;
    request.x = point.x;
    request.y = point.y;
    p::WindowFromPointReply reply;
    // Uses the plain call with a typed reply, not completeCall, so there is no Delivery to unpack.
    // A failed call looks like a point with no window.
    if (!ceruntime::call(request, reply))
        return nullptr;
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(reply.hwnd));
}
