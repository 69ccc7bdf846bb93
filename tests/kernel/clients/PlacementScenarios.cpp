#include "Recorder.h"
#include "Scenarios.h"

#include <ce/windows.h>

#include <string>

namespace testclient {

namespace {

std::string g_case;

// What "W" does with its placement messages beyond recording.
LRESULT placementReaction(HWND hwnd, UINT message, WPARAM, LPARAM lParam, bool& handled)
{
    handled = false;
    if (hwnd != FindWindow(nullptr, "W"))
        return 0;
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (message == WM_WINDOWPOSCHANGING && (g_case == "changed" || g_case == "otherthread")) {
        pos->x = 33;  // somewhere else, and the size stays
        pos->y = 44;
        pos->flags |= SWP_NOSIZE;
    } else if (message == WM_WINDOWPOSCHANGING && g_case == "refused") {
        pos->flags |= SWP_NOMOVE | SWP_NOSIZE;
    } else if (message == WM_WINDOWPOSCHANGED && g_case == "ownchanged") {
        handled = true;  // without DefWindowProc there is no WM_MOVE or WM_SIZE
    }
    return 0;
}

HANDLE g_ready = nullptr;

DWORD WINAPI otherThreadsWindow(LPVOID)
{
    createRecorder("W", WS_VISIBLE);
    SetEvent(g_ready);
    return static_cast<DWORD>(runLoop());
}

void sayPlacement(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    Say() << "after: active " << titleOrNone(GetForegroundWindow()) << " front "
          << titleOrNone(GetWindow(w, GW_HWNDFIRST)) << " W " << static_cast<int>(r.left) << ","
          << static_cast<int>(r.top) << " " << static_cast<int>(r.right - r.left) << "*"
          << static_cast<int>(r.bottom - r.top) << " visible " << (IsWindowVisible(w) != FALSE);
}

// Places "W" the way the case names; "W" starts at 0,0 100*100.
BOOL place(HWND w)
{
    const UINT still = SWP_NOMOVE | SWP_NOSIZE;
    if (g_case == "move")
        return SetWindowPos(w, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (g_case == "size")
        return SetWindowPos(w, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (g_case == "hide")
        return SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | still | SWP_NOZORDER);
    if (g_case == "show")
        return SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | still);
    if (g_case == "shownoactivate")
        return SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | still | SWP_NOACTIVATE);
    if (g_case == "raise")
        return SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, still | SWP_NOACTIVATE);
    if (g_case == "nozorder")
        return SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, still | SWP_NOZORDER | SWP_NOACTIVATE);
    if (g_case == "movewindow" || g_case == "refused" || g_case == "ownchanged")
        return MoveWindow(w, 5, 6, 70, 80, TRUE);
    if (g_case == "showwindow")
        return ShowWindow(w, SW_SHOW);
    if (g_case == "hidewindow")
        return ShowWindow(w, SW_HIDE);
    return SetWindowPos(w, nullptr, 10, 20, 50, 40, SWP_NOZORDER | SWP_NOACTIVATE);  // changed, otherthread
}

}  // namespace

// placement <case>: "X" and "W" (the one placed), both top-level; the cases that show "W" start
// with it hidden and "X" active, "hide" and "hidewindow" with "W" active, the others with "W"
// behind the active "X". "otherthread" creates "W" on a second thread.
int placement(const Args& args)
{
    g_case = args.at(0);
    recordOnly(WM_SETFOCUS, WM_KILLFOCUS);
    for (UINT m : {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})
        recordAlso(m);
    setReaction(placementReaction);
    bool shows = g_case == "show" || g_case == "shownoactivate" || g_case == "showwindow";
    bool hides = g_case == "hide" || g_case == "hidewindow";
    HANDLE other = nullptr;
    DWORD otherId = 0;
    HWND w = nullptr;
    if (g_case == "otherthread") {
        g_ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        other = CreateThread(nullptr, 0, otherThreadsWindow, nullptr, 0, &otherId);
        WaitForSingleObject(g_ready, INFINITE);
        w = FindWindow(nullptr, "W");
    } else {
        w = createRecorder("W", shows ? 0 : WS_VISIBLE);
    }
    HWND x = createRecorder("X", WS_VISIBLE);
    SetForegroundWindow(hides ? w : x);
    SendMessage(w, WM_NULL, 0, 0);  // "W"'s thread has taken its part of the activation
    log("go");
    Say() << "placed " << (place(w) != FALSE);
    sayPlacement(w);
    if (other != nullptr) {
        PostThreadMessage(otherId, WM_QUIT, 0, 0);
        WaitForSingleObject(other, INFINITE);
    }
    return 0;
}

}  // namespace testclient
