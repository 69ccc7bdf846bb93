#include "DefaultPaintHandlers.h"

#include <runtime/DefaultHandlers.h>

namespace ceruntime {

void DefaultPaintHandlers::install()
{
    setDefaultHandler(WM_PAINT, &DefaultPaintHandlers::paint);
    setDefaultHandler(WM_ERASEBKGND, &DefaultPaintHandlers::eraseBackground);
}

LRESULT DefaultPaintHandlers::paint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // Without this a window that leaves WM_PAINT to the default handling would be asked to
    // paint again and again.
    PAINTSTRUCT ps;
    if (BeginPaint(hwnd, &ps) != nullptr)
        EndPaint(hwnd, &ps);
    return 0;
}

LRESULT DefaultPaintHandlers::eraseBackground(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    char className[MAX_PATH] = {};
    WNDCLASS wc{};
    if (GetClassName(hwnd, className, static_cast<int>(sizeof className)) == 0 ||
        !GetClassInfo(nullptr, className, &wc) || wc.hbrBackground == nullptr)
        return 0;
    RECT client{};
    if (!GetClientRect(hwnd, &client))
        return 0;
    // The DC's clip keeps the fill inside what is being painted.
    return FillRect(reinterpret_cast<HDC>(wParam), &client, wc.hbrBackground) ? 1 : 0;
}

}  // namespace ceruntime
