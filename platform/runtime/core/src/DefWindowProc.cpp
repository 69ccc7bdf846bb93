// The default handling of window messages.
#include "runtime/DefaultHandlers.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace ceruntime {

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
    default:
        return 0;
    }
}
