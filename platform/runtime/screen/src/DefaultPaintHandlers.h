// What DefWindowProc does with WM_PAINT (validate by painting nothing) and WM_ERASEBKGND
// (fill with the class brush; a class without one erases nothing).
#pragma once

#include <ce/windows.h>

namespace ceruntime {

class DefaultPaintHandlers {
public:
    static void install();
    static LRESULT paint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT eraseBackground(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace ceruntime
