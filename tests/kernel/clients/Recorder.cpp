/*
 * Logs the messages its windows receive and offers each one to a hook that a scenario can install.
 * runLoop fetches a message and keeps g_dispatching pointed at it while it is dispatched, which is
 * how recorderProc tells posted from sent. recorderProc writes the log line first, then calls the
 * hook, and falls back to DefWindowProc unless the hook claims the message. The filter and the
 * hook are shared by the whole process, and creation already sends messages, so set them before
 * creating a window that needs them.
 */
#include "Recorder.h"

#include <algorithm>
#include <utility>
#include <cstdio>
#include <vector>

namespace testclient {

namespace {

// Non-null only during runLoop's DispatchMessage, so a message dispatched by a scenario's own loop
// is logged as sent.
const MSG* g_dispatching = nullptr;
// Both bounds are inclusive. With the first above the last, as in recordOnly(1, 0), the range
// matches nothing.
UINT g_first = WM_USER;
UINT g_last = 0xFFFF;
bool g_quiet = false;
std::vector<UINT> g_also;

// Besides the range, the messages the scenarios look at.
bool recorded(UINT message)
{
    // Quiet overrides the range, g_also and the fixed set, but recorderProc still calls the
    // reaction.
    if (g_quiet)
        return false;
    if (message >= g_first && message <= g_last)
        return true;
    if (std::find(g_also.begin(), g_also.end(), message) != g_also.end())
        return true;
    switch (message) {
    case WM_TIMER:
    case WM_ACTIVATE:
    case WM_COPYDATA:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_CLOSE:
    case WM_CAPTURECHANGED:
        return true;
    default:
        return false;
    }
}
Reaction g_reaction = nullptr;

// SWP_NOSIZE | SWP_NOACTIVATE gives "NOSIZE|NOACTIVATE". Bits outside the table leave no trace, so
// "0" means that none of the listed flags is set.
std::string swpFlags(UINT flags)
{
    static const std::pair<UINT, const char*> names[] = {
        {SWP_NOSIZE, "NOSIZE"},         {SWP_NOMOVE, "NOMOVE"},         {SWP_NOZORDER, "NOZORDER"},
        {SWP_NOACTIVATE, "NOACTIVATE"}, {SWP_SHOWWINDOW, "SHOW"},       {SWP_HIDEWINDOW, "HIDE"},
        {SWP_NOCLIENTSIZE, "NOCLIENTSIZE"}, {SWP_NOCLIENTMOVE, "NOCLIENTMOVE"},
    };
    std::string out;
    for (const auto& [bit, name] : names) {
        if (flags & bit)
            out += std::string(out.empty() ? "" : "|") + name;
    }
    return out.empty() ? "0" : out;
}

// "x,y cx*cy FLAGS" of a WINDOWPOS; a point or size message as "a,b".
std::string placement(UINT message, LPARAM lParam)
{
    // Each half is a signed 16-bit value: without the cast to short, an x of -10 would be logged
    // as 65526.
    if (message == WM_MOVE || message == WM_SIZE)
        return std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
               std::to_string(static_cast<short>(HIWORD(lParam)));
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (pos == nullptr)
        return "null";
    return std::to_string(pos->x) + "," + std::to_string(pos->y) + " " + std::to_string(pos->cx) + "*" +
           std::to_string(pos->cy) + " " + swpFlags(pos->flags);
}

std::string titleOf(HWND hwnd)
{
    char buf[256] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    // An empty text alone can't tell an untitled window from a destroyed one, hence IsWindow. An
    // untitled window is shown as "#" and its handle value.
    if (buf[0] == '\0' && !IsWindow(hwnd))
        return "gone";  // destroyed meanwhile
    return buf[0] ? buf : "#" + std::to_string(reinterpret_cast<std::uintptr_t>(hwnd));
}

LRESULT CALLBACK recorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // All four fields must match, because handling a posted message can send others to the same
    // window. A posted WM_CLOSE that leads to WM_DESTROY leaves the latter marked sent, as the
    // message differs.
    bool posted = g_dispatching && g_dispatching->hwnd == hwnd && g_dispatching->message == message &&
                  g_dispatching->wParam == wParam && g_dispatching->lParam == lParam;
    if (recorded(message)) {
        // Window handles are shown by title.
        std::string w = std::to_string(static_cast<long long>(wParam));
        std::string l = std::to_string(static_cast<long long>(lParam));
        if (message == WM_ACTIVATE || message == WM_CAPTURECHANGED)
            l = lParam ? titleOf(reinterpret_cast<HWND>(lParam)) : "0";
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
            w = wParam ? titleOf(reinterpret_cast<HWND>(wParam)) : "0";
        // lParam is an address here, which says nothing useful in a table of expected lines.
        if (message == WM_COPYDATA)
            l = "cds";
        if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED || message == WM_MOVE ||
            message == WM_SIZE)
            l = placement(message, lParam);
        log("rec " + titleOf(hwnd) + " " + messageName(message) + " " + (posted ? "posted " : "sent ") + w + " " + l);
    }
    // Unrecorded messages get here too. The reaction's result counts only if it sets handled.
    if (g_reaction) {
        bool handled = false;
        LRESULT r = g_reaction(hwnd, message, wParam, lParam, handled);
        if (handled)
            return r;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void log(const std::string& text) { OutputDebugString(text.c_str()); }

void recordOnly(UINT first, UINT last)
{
    g_first = first;
    g_last = last;
}

void recordAlso(UINT message) { g_also.push_back(message); }

void setReaction(Reaction reaction) { g_reaction = reaction; }

void setQuiet(bool quiet) { g_quiet = quiet; }

std::string titleOrNone(HWND hwnd)
{
    char buf[64] = {};
    if (hwnd == nullptr)
        return "none";
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

std::string messageName(UINT message)
{
    switch (message) {
    case WM_TIMER: return "WM_TIMER";
    case WM_QUIT: return "WM_QUIT";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_COPYDATA: return "WM_COPYDATA";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_CREATE: return "WM_CREATE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    default: return std::to_string(message);
    }
}

HWND createRecorder(const char* title, DWORD style, HWND parent, DWORD exStyle)
{
    // Registering the same class name twice fails, so only the first call does it.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = recorderProc;
        wc.lpszClassName = "Recorder";
        RegisterClass(&wc);
        registered = true;
    }
    return CreateWindowEx(exStyle, "Recorder", title, style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
}

int runLoop()
{
    MSG msg{};
    // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        g_dispatching = &msg;
        DispatchMessage(&msg);
        // Cleared so that messages sent while GetMessage waits aren't compared with one already
        // finished.
        g_dispatching = nullptr;
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace testclient
