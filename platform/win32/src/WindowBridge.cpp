// Frame windows. The unit's frames are made WS_OVERLAPPEDWINDOW and cover the screen without a
// caption or border: the unit has no window decorations. Desktop Windows gives every
// overlapped top-level window a caption, so the layer makes a top-level window a pop-up
// without caption, system menu or sizing border; child windows keep their style.
#include <ce/windows.h>

namespace {

constexpr DWORD kDecorations = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

DWORD UnitStyle(DWORD style)
{
    if ((style & WS_CHILD) != 0)
        return style;
    return (style & ~kDecorations) | WS_POPUP;
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // Nor the edges desktop Windows draws around an overlapped window.
    const DWORD unitExStyle = (style & WS_CHILD) != 0 ? exStyle : exStyle & ~(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
    return ::CreateWindowExA(unitExStyle, className, windowName, UnitStyle(style), x, y, width, height, parent,
                             menu, instance, param);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
