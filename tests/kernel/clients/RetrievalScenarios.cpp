/*
 * Fills the calling thread's queue by hand and logs what GetMessage and PeekMessage take from it
 * under different filters. The retrieval checks run one after another on one thread, and each
 * destroys its windows so that leftovers don't reach the next. threadTimers adds a second thread
 * that sets timers on the first one's window, and smtoSend sends with a timeout while owning a
 * window itself.
 */
#include "Recorder.h"
#include "Scenarios.h"

#include <ce/windows.h>

#include <string>

namespace testclient {

namespace {

// Must not be null: a null filter accepts messages for any window, and GetMessage would then wait
// on an empty queue.
HWND bogus() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5555)); }

// As a filter, -1 selects only messages without a window, such as those from PostThreadMessage.
HWND threadOnly() { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)); }

void badFilters()
{
    MSG msg{};
    SetLastError(0);
    Say() << "get bogus " << GetMessage(&msg, bogus(), 0, 0) << " error " << GetLastError();
    SetLastError(0);
    Say() << "peek bogus " << PeekMessage(&msg, bogus(), 0, 0, PM_REMOVE) << " error " << GetLastError();
    HWND gone = createRecorder("Gone", 0);
    // Posted before the window goes, so the filter on the dead handle is tried after a message was
    // queued for it.
    PostMessage(gone, 1080, 0, 0);
    DestroyWindow(gone);
    SetLastError(0);
    Say() << "get destroyed " << GetMessage(&msg, gone, 0, 0) << " error " << GetLastError();
}

void threadMessagesOnly()
{
    MSG msg{};
    HWND w = createRecorder("R1", 0);
    // Queued ahead of the two thread messages, so the -1 filter has to pass over 1071 to reach
    // 1072 and then 1073.
    PostMessage(w, 1071, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), 1072, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), 1073, 0, 0);
    BOOL peeked = PeekMessage(&msg, threadOnly(), 0, 0, PM_REMOVE);
    Say() << "peek thread only " << peeked << " " << msg.message << " hwnd " << (msg.hwnd == nullptr);
    BOOL got = GetMessage(&msg, threadOnly(), 0, 0);
    Say() << "get thread only " << got << " " << msg.message << " hwnd " << (msg.hwnd == nullptr);
    Say() << "window message left " << PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) << " " << msg.message;
    Say() << "thread only empty " << PeekMessage(&msg, threadOnly(), 0, 0, PM_REMOVE);
    DestroyWindow(w);
}

void peekedTimerComesFirst()
{
    MSG msg{};
    HWND a = createRecorder("TA1", 0);
    HWND b = createRecorder("TB1", 0);
    SetTimer(a, 1, 50, nullptr);
    SetTimer(b, 2, 100, nullptr);
    Sleep(120);  // both are due, a's first
    PeekMessage(&msg, b, WM_TIMER, WM_TIMER, PM_NOREMOVE);
    DWORD shown = msg.time;
    Say() << "peeked " << msg.wParam;
    // Moves the clock on from about 120 to 150 ms, so a time stamped afresh by GetMessage would
    // differ from the one peeked.
    Sleep(30);
    GetMessage(&msg, nullptr, 0, 0);
    Say() << "got " << msg.wParam << " same time " << (msg.time == shown);
    GetMessage(&msg, nullptr, 0, 0);
    Say() << "then " << msg.wParam;
    DestroyWindow(a);
    DestroyWindow(b);
}

void quitSurvivesItsWindow()
{
    MSG msg{};
    HWND w = createRecorder("Q1", 0);
    // Goes through PostMessage, so the quit is addressed to a window that is gone before
    // GetMessage looks for it.
    PostMessage(w, WM_QUIT, 9, 0);
    DestroyWindow(w);
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    Say() << "quit " << got << " " << messageName(msg.message) << " code " << msg.wParam;
}

}  // namespace

// retrieval: GetMessage/PeekMessage filters, a peeked timer, and WM_QUIT posted to a window.
int retrieval(const Args&)
{
    setQuiet(true);
    badFilters();
    threadMessagesOnly();
    peekedTimerComesFirst();
    quitSurvivesItsWindow();
    return 0;
}

namespace {

HWND g_timerWindow = nullptr;

void CALLBACK timerProc(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    Say() << "proc " << id << " on the window's thread " << (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId());
    // A timer repeats until killed, so this keeps it to one call and lets the final loop in
    // threadTimers run dry.
    KillTimer(hwnd, id);
}

DWORD WINAPI timerSetter(LPVOID)
{
    UINT_PTR five = SetTimer(g_timerWindow, 5, 50, nullptr);
    UINT_PTR six = SetTimer(g_timerWindow, 6, 60, nullptr);
    UINT_PTR seven = SetTimer(g_timerWindow, 7, 70, timerProc);
    // Timer 6 is killed before the main thread, still waiting for this one, can dispatch it.
    Say() << "other thread set " << five << " " << six << " " << seven << " kill " << KillTimer(g_timerWindow, 6);
    return 0;
}

LRESULT endOnTimerFive(HWND hwnd, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    handled = false;
    if (message == WM_TIMER && wParam == 5) {
        KillTimer(hwnd, 5);
        Sleep(100);  // timer 7 comes due meanwhile
        PostQuitMessage(0);
        handled = true;
    }
    return 0;
}

}  // namespace

// threadtimers: a second thread sets and kills timers of the main thread's window.
int threadTimers(const Args&)
{
    setReaction(endOnTimerFive);
    g_timerWindow = createRecorder("TT", 0);
    HANDLE t = CreateThread(nullptr, 0, timerSetter, nullptr, 0, nullptr);
    // The main thread dispatches nothing until the setter has finished, so all three timers exist
    // and 6 is killed before the first is handled.
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    runLoop();
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    return 0;
}

// smtosend <flags> <timeout> <target>: a window "S", then SendMessageTimeout 1031 to the target.
int smtoSend(const Args& args)
{
    createRecorder("S", 0);
    // A starting value that shows whether a failed send wrote to the result.
    DWORD_PTR result = 77;
    SetLastError(0);
    // The numbers are read as decimal, so "0x2" would give 0; a missing argument throws from at().
    LRESULT ok = SendMessageTimeout(FindWindow(nullptr, args.at(2).c_str()), 1031, 0, 0,
                                    static_cast<UINT>(std::stoul(args.at(0))), static_cast<UINT>(std::stoul(args.at(1))),
                                    &result);
    Say() << "smto " << ok << " error " << GetLastError() << " result " << result;
    return runLoop();
}

}  // namespace testclient
