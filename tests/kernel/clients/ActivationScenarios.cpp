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
