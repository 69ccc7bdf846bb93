// The default handling of window messages.
#include "runtime/DefaultHandlers.h"

#include "MessageLoop.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace ceruntime {

void sendMoveAndSize(HWND hwnd, const WINDOWPOS* pos);

namespace {

std::mutex& handlerMutex()
{
    static std::mutex m;
    return m;
}

std::map<UINT, DefaultHandler>& handlers()
{
    static auto* map = new std::map<UINT, DefaultHandler>;
    return *map;
}

}  // namespace

void setDefaultHandler(UINT message, DefaultHandler handler)
{
    std::lock_guard<std::mutex> lock(handlerMutex());
    handlers()[message] = handler;
}

DefaultHandler defaultHandler(UINT message)
{
    std::lock_guard<std::mutex> lock(handlerMutex());
    auto it = handlers().find(message);
    return it == handlers().end() ? nullptr : it->second;
}

// The window's own procedure hears it at once, as a send to the caller's own window would.
void sendMoveAndSize(HWND hwnd, const WINDOWPOS* pos)
{
    if (pos == nullptr)
        return;
    if (!(pos->flags & SWP_NOCLIENTMOVE))
        callWindowProcedure(hwnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
    if (!(pos->flags & SWP_NOCLIENTSIZE))
        callWindowProcedure(hwnd, WM_SIZE, 0 /* SIZE_RESTORED */, MAKELPARAM(pos->cx, pos->cy));
}

}  // namespace ceruntime

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ceruntime::DefaultHandler handler = ceruntime::defaultHandler(message))
        return handler(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATE:
        // A window that becomes active takes the keyboard focus, unless the activation has
        // moved on since (another thread's activation reaches it when it next takes messages).
        if (LOWORD(wParam) != WA_INACTIVE && GetActiveWindow() == hwnd)
            SetFocus(hwnd);
        return 0;
    case WM_SETTEXT:
        return SetWindowText(hwnd, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return GetWindowText(hwnd, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return GetWindowTextLength(hwnd);
    case WM_ERASEBKGND:
        return 1;
    case WM_WINDOWPOSCHANGED:
        ceruntime::sendMoveAndSize(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    default:
        return 0;
    }
}
