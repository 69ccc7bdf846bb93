#include "Recorder.h"
#include "Scenarios.h"

#include <ce/windows.h>

#include <string>

namespace testclient {

namespace {

constexpr UINT kHandOver = 1095;  // posted by the test: give the activation away now

std::string g_handOver;

LRESULT handOverReaction(HWND hwnd, UINT message, WPARAM, LPARAM, bool& handled)
{
    handled = false;
    if (message != kHandOver)
        return 0;
    handled = true;
    HWND other = FindWindow(nullptr, "A");
    BOOL ok = FALSE;
    if (g_handOver == "hide")
        ok = ShowWindow(hwnd, SW_HIDE);
    else if (g_handOver == "destroy")
        ok = DestroyWindow(hwnd);
    else if (g_handOver == "foreground")
        ok = SetForegroundWindow(other);
    else if (g_handOver == "swphide")
        ok = SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    Say() << "handed over " << ok << " foreground " << (GetForegroundWindow() == other);
    return 0;
}

}  // namespace

// handover <hide|destroy|foreground|swphide>: a visible window "B" that takes the activation
// from "A" when it is created and gives it back, in the way named, when it gets 1095.
int handOver(const Args& args)
{
    g_handOver = args.at(0);
    recordOnly(WM_SETFOCUS, WM_KILLFOCUS);
    setReaction(handOverReaction);
    createRecorder("B", WS_VISIBLE);
    return runLoop();
}

}  // namespace testclient

namespace testclient {

namespace {

HWND g_owner = nullptr;
HANDLE g_done = nullptr;

DWORD WINAPI otherThreadsOwned(LPVOID)
{
    createRecorder("T", WS_POPUP, g_owner);
    WaitForSingleObject(g_done, INFINITE);
    return 0;
}

std::string alive(std::initializer_list<const char*> titles)
{
    std::string out;
    for (const char* t : titles)
        out += std::string(out.empty() ? "" : " ") + t + "=" + (FindWindow(nullptr, t) ? "1" : "0");
    return out;
}

}  // namespace

// destruction: DestroyWindow of a window that owns windows (one of them another thread's), has
// children, holds the focus in a child and the capture in an owned window's child.
int destruction(const Args&)
{
    recordOnly(WM_NCDESTROY, WM_NCDESTROY);
    recordAlso(WM_DESTROY);
    recordAlso(WM_KILLFOCUS);
    g_owner = createRecorder("O", WS_VISIBLE);
    HWND c1 = createRecorder("C1", WS_CHILD | WS_VISIBLE, g_owner);
    createRecorder("C2", WS_CHILD | WS_VISIBLE, g_owner);
    HWND q = createRecorder("Q", WS_VISIBLE, g_owner);  // owned top-level window
    HWND q1 = createRecorder("Q1", WS_CHILD | WS_VISIBLE, q);
    createRecorder("P", WS_POPUP | WS_VISIBLE, g_owner);  // owned popup, in front of Q
    g_done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE other = CreateThread(nullptr, 0, otherThreadsOwned, nullptr, 0, nullptr);
    while (FindWindow(nullptr, "T") == nullptr)
        Sleep(10);
    SetForegroundWindow(g_owner);
    SetFocus(c1);
    SetCapture(q1);
    log("destroying");
    Say() << "destroyed " << DestroyWindow(g_owner) << " capture " << (GetCapture() == nullptr) << " focus "
          << (GetFocus() == nullptr) << " " << alive({"O", "C1", "C2", "Q", "Q1", "P", "T"}) << " T's owner "
          << (GetWindow(FindWindow(nullptr, "T"), GW_OWNER) == nullptr);
    SetEvent(g_done);
    WaitForSingleObject(other, INFINITE);
    return 0;
}

}  // namespace testclient

namespace testclient {

namespace {

void sayState(const char* step)
{
    Say() << step << ": active " << titleOrNone(GetActiveWindow()) << " focus " << titleOrNone(GetFocus());
}

}  // namespace

// focusmoves: SetFocus into an inactive window, hiding the focus and the active window, and
// the calls that must fail.
int focusMoves(const Args&)
{
    recordOnly(WM_SETFOCUS, WM_KILLFOCUS);
    recordAlso(WM_SHOWWINDOW);
    HWND f = createRecorder("F", WS_VISIBLE);
    HWND g = createRecorder("G", WS_VISIBLE);
    HWND g1 = createRecorder("G1", WS_CHILD | WS_VISIBLE, g);
    SetForegroundWindow(f);
    sayState("start");
    SetFocus(g1);
    sayState("focus into inactive");
    ShowWindow(g1, SW_HIDE);
    sayState("focus child hidden");
    ShowWindow(g, SW_HIDE);
    sayState("active hidden");
    ShowWindow(f, SW_HIDE);
    sayState("last hidden");
    HWND bogus = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5555));
    SetLastError(0);
    Say() << "focus bogus " << (SetFocus(bogus) == nullptr) << " error " << GetLastError();
    SetLastError(0);
    Say() << "active bogus " << (SetActiveWindow(bogus) == nullptr) << " error " << GetLastError();
    return 0;
}

}  // namespace testclient
