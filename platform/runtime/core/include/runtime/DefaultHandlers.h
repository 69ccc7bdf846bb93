// Lets the runtime's other areas give DefWindowProc its behaviour for the messages they own
// (the gdi area: WM_PAINT, WM_ERASEBKGND).
#pragma once

#include <ce/winuser.h>

namespace ceruntime {

using DefaultHandler = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

void setDefaultHandler(UINT message, DefaultHandler handler);
DefaultHandler defaultHandler(UINT message);

}  // namespace ceruntime
