// A unit program for the screen tests. Its command line describes windows (WindowSpec.h);
// what they receive goes to the debug log as lines the tests read back:
//   paint NAME erase=0|1 L T R B    (rcPaint of each BeginPaint)
//   erase NAME                      (WM_ERASEBKGND, then the default erasing)
//   mouse NAME down|move|up WPARAM X Y
//   key NAME down|up VK
//   order NAME marker|paint|timer   (after kOrder)
#include "ControlMessages.h"
#include "WindowSpec.h"

#include <ce/windows.h>

#include <map>
#include <string>

using namespace screenclient;

namespace {

// A window can run both timers at once; windowProc tells them apart by the id in wParam.
constexpr UINT_PTR kRedrawTimer = 1;
constexpr UINT_PTR kOrderTimer = 2;

// Filled by windowProc at WM_NCCREATE. The pointers lead into the vector in main, so that vector
// must not grow once the first window is being created.
std::map<HWND, WindowSpec*> g_windows;
// True from startOrder until the order timer fires; meanwhile paint logs an extra "order" line.
bool g_ordering = false;

void log(const std::string& text) { OutputDebugString((text + "\n").c_str()); }

std::string rectText(const RECT& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

// Draws at once, outside WM_PAINT. GetDC leaves the update region alone, so a pending paint still
// comes afterwards. noPaint is not consulted here: a recolour or a redraw timer draws even in a
// window with that flag.
void fillClient(WindowSpec& spec)
{
    HDC dc = GetDC(spec.hwnd);
    RECT client{0, 0, spec.width, spec.height};
    HBRUSH brush = CreateSolidBrush(spec.colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(spec.hwnd, dc);
}

// BeginPaint sends WM_ERASEBKGND itself when erasing is due, so an "erase" line comes before the
// "paint" line. It runs even with noPaint, because BeginPaint is what validates the window;
// without it WM_PAINT would keep coming back.
void paint(WindowSpec& spec)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(spec.hwnd, &ps);
    if (g_ordering)
        log("order " + spec.name + " paint");
    log("paint " + spec.name + " erase=" + std::to_string(ps.fErase) + " " + rectText(ps.rcPaint));
    if (dc != nullptr && !spec.noPaint) {
        HBRUSH brush = CreateSolidBrush(spec.colour);
        // Only the invalid rectangle is filled, so the tests can see from the screen which area
        // was repainted.
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
    }
    EndPaint(spec.hwnd, &ps);
}

void mouse(WindowSpec& spec, const char* what, WPARAM wParam, LPARAM lParam)
{
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign, which captured touches left of or above the
    // window need.
    log("mouse " + spec.name + " " + what + " " + std::to_string(wParam) + " " + std::to_string(GET_X_LPARAM(lParam)) +
        " " + std::to_string(GET_Y_LPARAM(lParam)));
    if (spec.purge && std::string(what) == "up") {
        MSG m;
        // The null window handle takes in the mouse messages of every window of this thread, not
        // just those for spec.
        while (PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
    }
}

// Makes a posted message, a paint and a timer pending together, so the "order" lines show which
// one the message loop hands out first. The sleep of 50 ms outlasts the 10 ms timer; without it
// the timer might not be due yet and the result would say nothing about priority.
void startOrder(WindowSpec& spec)
{
    g_ordering = true;
    SetTimer(spec.hwnd, kOrderTimer, 10, nullptr);
    Sleep(50);  // the timer is due by now
    InvalidateRect(spec.hwnd, nullptr, FALSE);
    PostMessage(spec.hwnd, kMarker, 0, 0);
}

// Returns true when the message was a control message, and windowProc then stops with 0. The
// values start just above WM_APP (0x8000), so they do not collide with system messages.
bool control(WindowSpec& spec, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kShow:
        ShowWindow(spec.hwnd, static_cast<int>(wParam));
        return true;
    case kCapture:
        if (wParam)
            SetCapture(spec.hwnd);
        else
            ReleaseCapture();
        return true;
    case kEnable:
        EnableWindow(spec.hwnd, wParam ? TRUE : FALSE);
        return true;
    case kMove:
        SetWindowPos(spec.hwnd, nullptr, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    case kOrder:
        startOrder(spec);
        return true;
    case kMarker:
        log("order " + spec.name + " marker");
        return true;
    case kRecolour:
        // wParam is RRGGBB, but a COLORREF has red in its lowest byte: 0x123456 becomes 0x563412.
        // The colour is stored as well, so later paints use it too.
        spec.colour = RGB((wParam >> 16) & 0xFF, (wParam >> 8) & 0xFF, wParam & 0xFF);
        fillClient(spec);
        return true;
    case kInvalidate:
        InvalidateRect(spec.hwnd, nullptr, wParam ? TRUE : FALSE);
        return true;
    case kPartial: {
        // With the left half validated, only the right half stays invalid: a window of 200 by 100
        // logs "100 0 200 100". UpdateWindow then sends WM_PAINT directly, not through the queue,
        // so the lines of that paint come before "updated".
        InvalidateRect(spec.hwnd, nullptr, FALSE);
        RECT left{0, 0, spec.width / 2, spec.height};
        ValidateRect(spec.hwnd, &left);
        RECT update{};
        GetUpdateRect(spec.hwnd, &update, FALSE);
        log("update " + spec.name + " " + rectText(update));
        UpdateWindow(spec.hwnd);
        log("updated");
        return true;
    }
    case kRaise:
        SetWindowPos(spec.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the spec that create passed as the creation parameter. The handle is
    // stored here because messages that arrive before CreateWindowEx returns already use
    // spec.hwnd. The message goes on to DefWindowProc, whose result lets the creation continue.
    if (message == WM_NCCREATE) {
        auto* spec = static_cast<WindowSpec*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        spec->hwnd = hwnd;
        g_windows[hwnd] = spec;
    }
    auto it = g_windows.find(hwnd);
    if (it == g_windows.end())
        return DefWindowProc(hwnd, message, wParam, lParam);
    WindowSpec& spec = *it->second;
    if (control(spec, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_PAINT:
        // Returning 0 without BeginPaint leaves the area invalid, so the paint stays pending.
        if (spec.ignorePaint)
            return 0;
        if (spec.defaultPaint)
            break;
        paint(spec);
        return 0;
    case WM_ERASEBKGND:
        log("erase " + spec.name);
        break;
    case WM_TIMER:
        if (wParam == kOrderTimer) {
            // Timers repeat until they are killed, and kOrder needs a single tick. That tick also
            // ends the ordering run.
            KillTimer(hwnd, kOrderTimer);
            log("order " + spec.name + " timer");
            g_ordering = false;
        } else {
            fillClient(spec);
        }
        return 0;
    case WM_LBUTTONDOWN:
        mouse(spec, "down", wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        mouse(spec, "move", wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        mouse(spec, "up", wParam, lParam);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        log("key " + spec.name + (message == WM_KEYDOWN ? " down " : " up ") + std::to_string(wParam));
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Each window gets a class of its own, since the background brush belongs to the class and not to
// the window. A parent has to stand earlier on the command line than its child, because `created`
// holds only the windows made so far.
HWND create(WindowSpec& spec, const std::map<std::string, HWND>& created)
{
    std::string className = "ScreenTest_" + spec.name;
    WNDCLASS wc{};
    wc.lpfnWndProc = windowProc;
    wc.lpszClassName = className.c_str();
    wc.hbrBackground = spec.brush ? CreateSolidBrush(*spec.brush) : nullptr;
    RegisterClass(&wc);
    HWND parent = nullptr;
    DWORD style = spec.hidden ? 0 : WS_VISIBLE;
    if (!spec.parent.empty()) {
        auto it = created.find(spec.parent);
        parent = it == created.end() ? nullptr : it->second;
        style |= WS_CHILD;
    } else {
        style |= WS_POPUP;
    }
    if (spec.disabled)
        style |= WS_DISABLED;
    DWORD exStyle = spec.topmost ? WS_EX_TOPMOST : 0;
    HWND hwnd = CreateWindowEx(exStyle, className.c_str(), spec.noTitle ? "" : spec.name.c_str(), style, spec.x,
                               spec.y, spec.width, spec.height, parent, nullptr, nullptr, &spec);
    if (hwnd != nullptr && spec.redrawMs != 0)
        SetTimer(hwnd, kRedrawTimer, spec.redrawMs, nullptr);
    return hwnd;
}

}  // namespace

// All specs are parsed before the first window is created, which keeps their addresses stable for
// g_windows. The exit code is 2 for a command line that does not parse and 3 for a window that
// cannot be created; "ready" is logged only when all windows exist.
int main()
{
    std::vector<WindowSpec> specs;
    std::string error;
    if (!parseSpecs(GetCommandLine(), specs, error)) {
        log("bad command line: " + error);
        return 2;
    }
    std::map<std::string, HWND> created;
    for (WindowSpec& spec : specs) {
        HWND hwnd = create(spec, created);
        if (hwnd == nullptr) {
            log("cannot create " + spec.name);
            return 3;
        }
        created[spec.name] = hwnd;
    }
    log("ready");
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}
