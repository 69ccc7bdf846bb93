/*
 * Runs a process full of plain windows that count pings and posted messages and report to the
 * driver. All windows are created on one thread, so sinkProc runs there and the shared counters
 * need no lock.
 */
#include "Sink.h"

#include "BenchMessages.h"

#include <string>

namespace bench {

namespace {

int g_windows = 0;
int g_pings = 0;
int g_posted = 0;

HWND driver()
{
    static HWND cached = nullptr;
    // Looked up on first use, because a sink can start before the driver exists, and again once
    // the cached window is gone.
    if (cached == nullptr || !IsWindow(cached))
        cached = FindWindow(nullptr, kDriverTitle);
    return cached;
}

LRESULT CALLBACK sinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kPing:
        // One round is over for this process when every one of its windows has been reached.
        if (++g_pings == g_windows) {
            g_pings = 0;
            PostMessage(driver(), kRoundDone, 0, 0);
        }
        return 1;
    case kPosted:
        // The total is never reset: messages 256, 512 and so on each trigger an ack.
        if (++g_posted % kPostBatch == 0)
            PostMessage(driver(), kPostAck, static_cast<WPARAM>(g_posted), 0);
        return 0;
    case kQuit:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int runSink(int index, int windows)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = sinkProc;
    wc.lpszClassName = kSinkClass;
    if (RegisterClass(&wc) == 0)
        return 3;
    g_windows = windows;
    for (int n = 0; n < windows; ++n) {
        const std::string title = "bench.sink." + std::to_string(index) + "." + std::to_string(n);
        if (CreateWindow(kSinkClass, title.c_str(), 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr) == nullptr)
            return 4;
    }
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0)
        DispatchMessage(&msg);
    return 0;
}

}  // namespace bench
