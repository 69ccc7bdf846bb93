/*
 * Calls window, timer, messaging and system functions and logs what each returns. The scenarios
 * run straight through without runLoop, and timerApi alone fetches messages from the queue. Many
 * steps build on the state left by earlier ones, so their order matters. Say takes its values left
 * to right, which lets one line make a call and then log its error code or its effect.
 */
#include "Recorder.h"
#include "Scenarios.h"

#include <ce/windows.h>

#include <string>

namespace testclient {

namespace {

std::string num(long long v) { return std::to_string(v); }

std::string title(HWND hwnd)
{
    char buf[64] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

// Window rectangles are in screen coordinates, client ones start at 0,0. A 30 by 40 child at 10,20
// in a frameless parent at 100,50 gives "110,70,140,110", and "0,0,30,40" for its client area.
std::string rect(HWND hwnd, bool client = false)
{
    RECT r{};
    if (client)
        GetClientRect(hwnd, &r);
    else
        GetWindowRect(hwnd, &r);
    return num(r.left) + "," + num(r.top) + "," + num(r.right) + "," + num(r.bottom);
}

BOOL CALLBACK collect(HWND hwnd, LPARAM lParam)
{
    auto* out = reinterpret_cast<std::string*>(lParam);
    std::string t = title(hwnd);
    // A prefix test, which keeps windows of other programs out of the list unless their titles
    // start with Z too. EnumWindows goes from the top down, so the first title is the topmost
    // window.
    if (t.rfind("Z", 0) == 0)
        *out += (out->empty() ? "" : " ") + t;
    return TRUE;
}

std::string zorder()
{
    std::string out;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&out));
    return out;
}

LRESULT CALLBACK refuserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE || message == WM_DESTROY || message == WM_NCDESTROY)
        Say() << "refuser " << messageName(message);
    // Returning -1 from WM_CREATE makes CreateWindow fail and return null. The log shows which of
    // the other two messages the refused window still gets.
    if (message == WM_CREATE)
        return -1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The flags hold place, size and activation still, so only the stacking order changes. The window
// goes directly below the one given as after, unless that is one of the HWND_ constants.
void pos(HWND hwnd, HWND after) { SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

}  // namespace

int windowApi(const Args&)
{
    recordOnly(1, 0);  // nothing but the recorder's fixed set
    HWND w1 = createRecorder("W1", 0);
    WNDCLASS again{};
    again.lpfnWndProc = DefWindowProc;
    // Differs only in case from the class that creating w1 has just registered, so this tests
    // whether class names ignore case.
    again.lpszClassName = "recorder";
    Say() << "register twice " << RegisterClass(&again) << " error " << GetLastError();
    Say() << "unknown class " << (CreateWindow("NoSuchClass", "x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr) != nullptr) << " error " << GetLastError();
    SetWindowText(w1, "W1b");
    // Title and class are looked up in a different case. The last lookup pairs a matching title
    // with a wrong class, since both have to match.
    Say() << "title " << title(w1) << " found " << (FindWindow(nullptr, "w1B") == w1) << " by class " << (FindWindow("RECORDER", "W1b") == w1) << " other class " << (FindWindow("Other", "W1b") != nullptr);
    // The child has WS_VISIBLE but its parent is still hidden, so IsWindowVisible should report 0
    // until w1 is shown. FindWindow searches top-level windows only, so it shouldn't find C1.
    HWND c1 = CreateWindow("Recorder", "C1", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, w1, nullptr, nullptr, nullptr);
    Say() << "child found " << (FindWindow(nullptr, "C1") != nullptr) << " parent " << (GetParent(c1) == w1) << " visible " << IsWindowVisible(c1);
    MoveWindow(w1, 100, 50, 200, 100, TRUE);
    Say() << "rects " << rect(w1) << " " << rect(c1) << " client " << rect(c1, true);
    // ShowWindow returns whether the window was visible before: zero for the first call, nonzero
    // for the second.
    Say() << "show " << ShowWindow(w1, SW_SHOW) << " " << ShowWindow(w1, SW_SHOW) << " child visible " << IsWindowVisible(c1);
    // EnableWindow returns whether the window was disabled before, so the first call gives zero
    // and the last nonzero.
    Say() << "disable " << EnableWindow(w1, FALSE) << " enabled " << IsWindowEnabled(w1) << " enable " << EnableWindow(w1, TRUE);
    DWORD pid = 0;
    Say() << "owner " << (GetWindowThreadProcessId(w1, &pid) == GetCurrentThreadId()) << " " << (pid == GetCurrentProcessId());
    SetWindowLongPtr(w1, GWLP_USERDATA, 1234);
    Say() << "userdata " << GetWindowLongPtr(w1, GWLP_USERDATA) << " style visible " << ((GetWindowLong(w1, GWL_STYLE) & WS_VISIBLE) != 0);

    WNDCLASS refuser{};
    refuser.lpfnWndProc = refuserProc;
    refuser.lpszClassName = "Refuser";
    RegisterClass(&refuser);
    Say() << "refused " << (CreateWindow("Refuser", "R", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr) != nullptr);

    // A range, not a pair: it runs from 0x0002 to 0x0082 and so also records the focus, size and
    // placement messages in between.
    recordOnly(WM_DESTROY, WM_NCDESTROY);
    // Destroying the parent takes its child along, so both handles are checked afterwards.
    Say() << "destroy " << DestroyWindow(w1) << " alive " << IsWindow(w1) << " " << IsWindow(c1);
    return 0;
}

int zOrder(const Args&)
{
    setQuiet(true);
    HWND z1 = createRecorder("Z1", WS_VISIBLE);
    HWND z2 = createRecorder("Z2", WS_VISIBLE);
    HWND z3 = createRecorder("Z3", WS_VISIBLE);
    HWND top = createRecorder("Ztop", WS_VISIBLE, nullptr, WS_EX_TOPMOST);
    Say() << "created " << zorder();
    // HWND_TOP lifts a window only within its own group, so "Ztop Z3 Z2 Z1" should become "Ztop Z1
    // Z3 Z2" with the topmost window still first.
    pos(z1, HWND_TOP);
    Say() << "z1 top " << zorder();
    createRecorder("Zn", WS_VISIBLE);
    Say() << "new window below topmost " << zorder();
    pos(z1, HWND_BOTTOM);
    Say() << "z1 bottom " << zorder();
    // Z1 is last by now, so Z3 goes below it and ends the list.
    pos(z3, z1);
    Say() << "z3 after z1 " << zorder();
    // Leaving the topmost group puts the window above the ordinary ones, so the list should read
    // the same as before.
    pos(top, HWND_NOTOPMOST);
    Say() << "ztop not topmost " << zorder();
    pos(z2, HWND_TOPMOST);
    Say() << "z2 topmost " << zorder();
    BringWindowToTop(z3);
    Say() << "z3 brought " << zorder() << " foreground " << (title(GetForegroundWindow()));
    ShowWindow(z3, SW_HIDE);
    Say() << "z3 hidden foreground " << title(GetForegroundWindow());
    Sleep(1000);  // the host looks at the windows meanwhile
    return 0;
}

int focusCapture(const Args&)
{
    recordOnly(WM_SETFOCUS, WM_KILLFOCUS);
    // Style 0 leaves the windows hidden, so creating them shouldn't move the focus, and the first
    // SetFocus should find no earlier holder.
    HWND a = createRecorder("F1", 0);
    HWND b = createRecorder("F2", 0);
    Say() << "focus " << (SetFocus(a) == nullptr) << " now " << (GetFocus() == a);
    Say() << "refocus " << (SetFocus(b) == a) << " now " << (GetFocus() == b);
    Say() << "capture " << (SetCapture(a) == nullptr) << " now " << (GetCapture() == a);
    Say() << "release " << ReleaseCapture() << " now " << (GetCapture() == nullptr);
    return 0;
}

int timerApi(const Args&)
{
    HWND w = createRecorder("TA", 0);
    MSG msg{};
    SetTimer(w, 1, 100, nullptr);
    Sleep(150);
    // PM_NOREMOVE leaves the timer message in place, so the peek after KillTimer shows whether it
    // outlives its timer.
    Say() << "pending " << PeekMessage(&msg, w, WM_TIMER, WM_TIMER, PM_NOREMOVE);
    KillTimer(w, 1);
    Say() << "after kill " << PeekMessage(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE) << " kill again " << KillTimer(w, 1);
    SetTimer(w, 2, 100, nullptr);
    Sleep(50);
    SetTimer(w, 2, 200, nullptr);  // replaces: now due 200 ms from here
    Sleep(150);
    // Counted from the first SetTimer, this is 200 ms: the old timer would have been due at 100,
    // the new one is due at 250. The next peek comes at 260.
    Say() << "replaced not due " << PeekMessage(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE);
    Sleep(60);
    Say() << "replaced due " << PeekMessage(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE) << " id " << (msg.wParam);
    KillTimer(w, 2);
    // Without a window the system chooses the id, so the returned value is the one to compare and
    // to kill.
    UINT_PTR threadTimer = SetTimer(nullptr, 0, 30, nullptr);
    Sleep(40);
    Say() << "thread timer " << (threadTimer != 0) << " " << (PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) << " " << messageName(msg.message) << " " << (msg.hwnd == nullptr) << " " << (msg.wParam == threadTimer);
    KillTimer(nullptr, threadTimer);

    PostThreadMessage(GetCurrentThreadId(), 1070, 7, 8);
    Say() << "thread message " << PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE) << " " << msg.message
          << " " << msg.wParam << " " << msg.lParam << " bad thread " << PostThreadMessage(99999, 1, 0, 0);
    DWORD t0 = GetTickCount();
    Say() << "msgwait empty " << MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT) << " after "
          << (GetTickCount() - t0);
    PostMessage(w, 1061, 0, 0);
    Say() << "msgwait posted " << MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    // Taken out so that it can't satisfy the next wait. With no handles, waiting input is reported
    // as 0; with one handle, 0 means the event and 1 would mean input.
    PeekMessage(&msg, w, 1061, 1061, PM_REMOVE);
    HANDLE e = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    Say() << "msgwait event " << MsgWaitForMultipleObjects(1, &e, FALSE, 50, QS_ALLINPUT);

    // A posted message, a quit and a due timer now wait together, and the three GetMessage calls
    // show in which order they come out. In the last line, wParam 4 would be the quit code and 3
    // the timer id.
    PostMessage(w, 1060, 0, 0);
    PostQuitMessage(4);
    SetTimer(w, 3, 10, nullptr);
    Sleep(20);
    BOOL first = GetMessage(&msg, nullptr, 0, 0);
    Say() << "first " << first << " " << messageName(msg.message);
    BOOL second = GetMessage(&msg, nullptr, 0, 0);
    Say() << "second " << second << " " << messageName(msg.message);
    BOOL third = GetMessage(&msg, nullptr, 0, 0);
    Say() << "third " << third << " " << messageName(msg.message) << " code " << (msg.wParam);
    return 0;
}

// The same target is given 100 ms for one message and 1000 ms for another. The unsigned tick
// difference stays right even if the counter wraps in between.
int slowSend(const Args& args)
{
    HWND target = FindWindow(nullptr, args.at(0).c_str());
    DWORD_PTR result = 0;
    DWORD t0 = GetTickCount();
    LRESULT ok = SendMessageTimeout(target, 1033, 0, 0, SMTO_NORMAL, 100, &result);
    Say() << "timeout " << ok << " error " << GetLastError() << " after " << (GetTickCount() - t0);
    t0 = GetTickCount();
    ok = SendMessageTimeout(target, 1031, 0, 0, SMTO_NORMAL, 1000, &result);
    Say() << "in time " << ok << " result " << result << " after " << (GetTickCount() - t0);
    return 0;
}

int misc(const Args&)
{
    UINT a = RegisterWindowMessage("abc_Message");
    // Registered messages have ids from 0xC000 up, and a name that differs only in case should
    // give the same id.
    Say() << "registered " << (a >= 0xC000) << " same " << (RegisterWindowMessage("ABC_MESSAGE") == a);
    Say() << "in send " << InSendMessage();
    // The third field is the day of the week, which SetLocalTime ignores, so this is 6 May 2030,
    // 07:08:09. Reading it back should give day 1, a Monday.
    SYSTEMTIME t{2030, 5, 0, 6, 7, 8, 9, 0};
    Say() << "set time " << SetLocalTime(&t);
    // 30 February has to be refused and leave the clock as set above; after the sleep it should
    // read about 07:08:10.5.
    SYSTEMTIME bad{2030, 2, 0, 30, 0, 0, 0, 0};
    Say() << "bad time " << SetLocalTime(&bad) << " error " << GetLastError();
    Sleep(1500);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    Say() << "local " << (now.wYear) << "-" << (now.wMonth) << "-" << (now.wDay) << " " << (now.wHour) << ":" << (now.wMinute) << ":" << (now.wSecond) << "." << (now.wMilliseconds) << " dow " << (now.wDayOfWeek);
    GetSystemTime(&now);
    Say() << "utc " << (now.wDay) << " " << (now.wHour);
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 e{};
    // Process32First fails unless the size is filled in first.
    e.dwSize = sizeof e;
    std::string names;
    for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e))
        names += std::string(names.empty() ? "" : " ") + e.szExeFile + "/" + num(e.th32ProcessID == GetCurrentProcessId());
    // The second close uses a handle that the first has already released.
    Say() << "processes " << names << " close " << CloseToolhelp32Snapshot(snap) << " again " << CloseHandle(snap);
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, MAX_PATH);
    Say() << "module " << (std::string(path)) << " handle " << (GetModuleHandle(nullptr) != nullptr);
    // CeSetThreadPriority takes 0 to 255, so 256 is just out of range. SetThreadPriority uses the
    // smaller relative scale, so the level read back need not be 1.
    Say() << "priority " << (CeGetThreadPriority(GetCurrentThread())) << " set " << (SetThreadPriority(GetCurrentThread(), 1)) << " now " << (CeGetThreadPriority(GetCurrentThread())) << " bad " << (CeSetThreadPriority(GetCurrentThread(), 256));
    // Created already owned, and the wait adds a second level. Two releases therefore succeed, and
    // the third fails because the thread no longer owns the mutex.
    HANDLE m = CreateMutex(nullptr, TRUE, nullptr);
    Say() << "recursive " << WaitForSingleObject(m, 0) << " release " << ReleaseMutex(m) << " " << ReleaseMutex(m) << " third " << ReleaseMutex(m) << " error " << GetLastError();
    Say() << "close bad " << (CloseHandle(reinterpret_cast<HANDLE>(0x5555))) << " error " << GetLastError();
    return 0;
}

}  // namespace testclient
