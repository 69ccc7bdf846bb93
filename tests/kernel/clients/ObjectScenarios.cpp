/*
 * Exercises mutexes, events, threads, processes and CPU use, reporting wait results and error
 * codes as text. Roles in separate processes meet through object names: waiter with setter on EV1
 * and EV2, multiWaiter with multiSetter on M0 to M2. The waiting side has to start first, because
 * the setting side opens events it does not create, and short sleeps then fix the order of the
 * steps. Other scenarios start their own threads, or run this same executable again as a child
 * through /proc/self/exe.
 */
#include "Recorder.h"
#include "Scenarios.h"

#include <ce/windows.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <time.h>
#include <unistd.h>

namespace testclient {

int mutexHolder(const Args& args)
{
    // Initial ownership is granted only to the call that creates the mutex. A second holder gets a
    // handle without ownership, so it must close it and leave without ReleaseMutex.
    HANDLE h = CreateMutex(nullptr, TRUE, args.at(0).c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        log("already");
        CloseHandle(h);
        return 3;
    }
    log("owner");
    // Without a second argument the mutex is held until the process is ended from outside.
    Sleep(args.size() > 1 ? static_cast<DWORD>(std::stoul(args[1])) : INFINITE);
    ReleaseMutex(h);
    return 0;
}

int waiter(const Args&)
{
    HANDLE autoEvent = CreateEvent(nullptr, FALSE, FALSE, "EV1");
    HANDLE manualEvent = CreateEvent(nullptr, TRUE, FALSE, "EV2");
    DWORD t0 = GetTickCount();
    // setter sleeps 150 ms before it signals, so this 100 ms wait is meant to run out (258) and
    // the next one to succeed (0).
    DWORD r = WaitForSingleObject(autoEvent, 100);
    Say() << "wait1 " << r << " after " << (GetTickCount() - t0);
    t0 = GetTickCount();
    r = WaitForSingleObject(autoEvent, 1000);
    Say() << "wait2 " << r << " after " << (GetTickCount() - t0);
    // The successful wait has reset the auto-reset event, so with no further SetEvent this gives
    // 258.
    Say() << "wait3 " << WaitForSingleObject(autoEvent, 0);
    // A wait does not reset a manual-reset event: once EV2 is set both polls give 0, and only
    // ResetEvent brings back 258.
    Say() << "manual " << WaitForSingleObject(manualEvent, 0) << " " << WaitForSingleObject(manualEvent, 0);
    ResetEvent(manualEvent);
    Say() << "reset " << WaitForSingleObject(manualEvent, 0);
    return 0;
}

int setter(const Args&)
{
    // Opens the waiter's event if the name is already there, which the "exists" line shows; the
    // last error must be read before any other call.
    HANDLE autoEvent = CreateEvent(nullptr, FALSE, FALSE, "EV1");
    Say() << "exists " << (GetLastError() == ERROR_ALREADY_EXISTS);
    HANDLE manualEvent = OpenEvent(EVENT_ALL_ACCESS, FALSE, "EV2");
    Sleep(150);
    SetEvent(autoEvent);
    SetEvent(manualEvent);
    log("set");
    return 0;
}

int multiWaiter(const Args&)
{
    HANDLE e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = CreateEvent(nullptr, TRUE, FALSE, ("M" + std::to_string(i)).c_str());
    DWORD t0 = GetTickCount();
    DWORD r = WaitForMultipleObjects(3, e, FALSE, 500);
    Say() << "any " << r << " at " << (GetTickCount() - t0);
    // An any-wait returns the lowest signalled index: with M1 and M2 set and M0 not, this gives 1,
    // while the wait for all three below still gives 258.
    Say() << "lowest " << WaitForMultipleObjects(3, e, FALSE, 0);
    Say() << "all now " << WaitForMultipleObjects(3, e, TRUE, 0);
    r = WaitForMultipleObjects(3, e, TRUE, 1000);
    Say() << "all " << r << " at " << (GetTickCount() - t0);
    // e[0] is signalled by now, so the result tells whether one invalid handle fails the whole
    // call or is passed over.
    HANDLE bad[2] = {e[0], reinterpret_cast<HANDLE>(0x7777)};
    r = WaitForMultipleObjects(2, bad, FALSE, 0);
    Say() << "bad " << r << " error " << GetLastError();
    Say() << "timeout " << (WaitForSingleObject(CreateEvent(nullptr, FALSE, FALSE, nullptr), 10));
    return 0;
}

int multiSetter(const Args&)
{
    HANDLE m0 = OpenEvent(EVENT_ALL_ACCESS, FALSE, "M0");
    HANDLE m1 = OpenEvent(EVENT_ALL_ACCESS, FALSE, "M1");
    HANDLE m2 = OpenEvent(EVENT_ALL_ACCESS, FALSE, "M2");
    Sleep(100);
    // M2 goes before M1, so the order of signalling differs from the index order, and M0 comes
    // last to complete the wait for all.
    SetEvent(m2);
    SetEvent(m1);
    Sleep(100);
    SetEvent(m0);
    return 0;
}

int sleeper(const Args& args)
{
    DWORD ms = args.empty() ? 60000 : static_cast<DWORD>(std::stoul(args[0]));
    DWORD t0 = GetTickCount();
    Sleep(ms);
    Say() << "slept " << (GetTickCount() - t0);
    return 0;
}

namespace {

// Shared with firstThread, so it must be set before that thread is created.
HANDLE g_go = nullptr;

DWORD WINAPI firstThread(LPVOID)
{
    log("t1");
    WaitForSingleObject(g_go, INFINITE);
    log("t1 done");
    return 42;
}

DWORD WINAPI secondThread(LPVOID)
{
    log("t2");
    return 7;
}

}  // namespace

int threads(const Args&)
{
    // Manual-reset, so a SetEvent that comes before t1 reaches its wait is not lost.
    g_go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD id1 = 0;
    HANDLE t1 = CreateThread(nullptr, 0, firstThread, nullptr, 0, &id1);
    HANDLE t2 = CreateThread(nullptr, 0, secondThread, nullptr, 0, nullptr);
    Say() << "created " << (id1 != 0 && id1 != GetCurrentThreadId());
    // t2 is raised above this thread: it runs as soon as this request completes.
    CeSetThreadPriority(t2, 100);
    // In CE a lower number means a higher priority and threads start at 251, so 100 puts t2 ahead
    // of this thread.
    Say() << "after raise " << CeGetThreadPriority(t2);
    Sleep(10);  // now t1 runs up to its wait
    SetEvent(g_go);
    DWORD r = WaitForSingleObject(t1, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(t1, &code);
    Say() << "joined " << r << " code " << code;
    DWORD code2 = 0;
    // t2 is never waited for; its code is 7 only because the raised priority let it finish
    // earlier, and a thread still running would give 259.
    GetExitCodeThread(t2, &code2);
    Say() << "t2 code " << code2;
    return 0;
}

int spawner(const Args& args)
{
    char self[PATH_MAX] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back provide it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    std::string line = "receiver " + args.at(0);
    PROCESS_INFORMATION pi{};
    // CreateProcess takes a writable command line, hence line.data() and not a literal.
    BOOL ok = CreateProcess(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi);
    // Looked up before and after the sleep, to show whether the child ran before this thread gave
    // up its turn.
    Say() << "window at once " << (FindWindow(nullptr, args.at(0).c_str()) != nullptr);
    Sleep(100);  // the child runs after this thread gives up the turn
    Say() << "spawned " << ok << " found " << (FindWindow(nullptr, args.at(0).c_str()) != nullptr);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    Say() << "running " << (code == STILL_ACTIVE);
    // The receiver does not handle WM_CLOSE itself; default handling destroys the window, and its
    // WM_DESTROY reaction then posts the quit that ends the child.
    SendMessage(FindWindow(nullptr, args.at(0).c_str()), WM_CLOSE, 0, 0);
    DWORD r = WaitForSingleObject(pi.hProcess, 5000);
    GetExitCodeProcess(pi.hProcess, &code);
    Say() << "child ended " << r << " code " << code;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    line = "receiver Victim";
    CreateProcess(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi);
    // The zero timeout shows whether the process handle is signalled as soon as TerminateProcess
    // returns.
    Say() << "terminate " << TerminateProcess(pi.hProcess, 9) << " wait " << WaitForSingleObject(pi.hProcess, 0);
    GetExitCodeProcess(pi.hProcess, &code);
    Say() << "terminated code " << code << " again " << TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // This program never talks to the kernel as a client, so the line shows how its end is noticed
    // and whether it has a thread handle.
    ok = CreateProcess("/bin/true", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi);
    Say() << "foreign program " << ok << " ended " << WaitForSingleObject(pi.hProcess, 1000) << " thread "
          << (pi.hThread == nullptr);
    CloseHandle(pi.hProcess);
    ok = CreateProcess("/nonexistent/program", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi);
    Say() << "missing " << ok << " error " << GetLastError();
    return 0;
}

int outlive(const Args&)
{
    // `outlive`: a child ends while this process holds a handle to it; the handle still
    // answers after the kernel has let go of the child's records, until it is closed.
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    std::string line = "exitcode return 7";
    PROCESS_INFORMATION pi{};
    if (!CreateProcess(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi))
        return 1;
    Say() << "ended " << WaitForSingleObject(pi.hProcess, 5000) << " thread " << WaitForSingleObject(pi.hThread, 0);
    Sleep(500);  // the host looks at the kernel's tables meanwhile
    DWORD code = 0;
    DWORD threadCode = 0;
    Say() << "code " << GetExitCodeProcess(pi.hProcess, &code) << " " << code << " thread "
          << GetExitCodeThread(pi.hThread, &threadCode) << " " << threadCode;
    Say() << "wait again " << WaitForSingleObject(pi.hProcess, 0);
    // Kept in a variable so that GetLastError is read straight after the call on the already ended
    // child.
    BOOL terminated = TerminateProcess(pi.hProcess, 1);
    Say() << "terminate " << terminated << " error " << GetLastError();
    HANDLE again = OpenProcess(0, FALSE, pi.dwProcessId);
    Say() << "open while held " << (again != nullptr);
    // This handle must go too, or it would itself keep the child's record alive for the last
    // OpenProcess.
    CloseHandle(again);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    again = OpenProcess(0, FALSE, pi.dwProcessId);
    Say() << "open when closed " << (again != nullptr) << " error " << GetLastError();
    Sleep(500);
    return 0;
}

int printer(const Args&)
{
    std::printf("printf one\n");
    OutputDebugString("debug two\r\n");
    // One line written in two calls, to show whether the pieces arrive joined.
    std::printf("printf ");
    std::printf("three\n");
    NKDbgPrintf("\x1b[%dm [QRM] %s \x1b[0m\r\n", 31, "colour");
    std::fprintf(stderr, "stderr four\n");
    // The inner parentheses make the whole printf argument list a single macro argument.
    RETAILMSG(1, ("retail %d\r\n", 5));
    // Without a newline the text may stay in the stdio buffer until the flush at exit.
    std::printf("unterminated");
    return 0;
}

int exitCode(const Args& args)
{
    int code = std::stoi(args.at(1));
    // ExitProcess ends the process from inside the scenario; any other first argument returns the
    // code through runScenario.
    if (args.at(0) == "exitprocess")
        ExitProcess(static_cast<UINT>(code));
    return code;
}

}  // namespace testclient

namespace testclient {

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Joins both parts in milliseconds: 1 s and 500000000 ns give 1500. The clock counts CPU time
    // of the whole process, so time spent blocked adds nothing.
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

}  // namespace

int sleeps(const Args& args)
{
    // `sleeps MS TIMES`: sleeps that often, then tells how much CPU the sleeps used.
    const DWORD ms = static_cast<DWORD>(std::stoul(args.at(0)));
    const int times = std::stoi(args.at(1));
    const double before = cpuMs();
    for (int i = 0; i < times; ++i)
        Sleep(ms);
    Say() << "sleeps done, cpu " << std::to_string(static_cast<int>(cpuMs() - before));
    return 0;
}

int worker(const Args& args)
{
    // `worker MS TIMES`: works MS on the wall clock between two requests, that often.
    const int ms = std::stoi(args.at(0));
    const int times = std::stoi(args.at(1));
    for (int i = 0; i < times; ++i) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
        }
        // Called only for the request it makes between two busy stretches; the result does not
        // matter.
        FindWindow(nullptr, "nobody");
    }
    Say() << "worked";
    return 0;
}

int spin(const Args& args)
{
    // Keeps the turn without calling the kernel, on the wall clock.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(args.at(0)));
    while (std::chrono::steady_clock::now() < until) {
    }
    log("spun");
    return 0;
}

namespace {

DWORD WINAPI windowThread(LPVOID)
{
    // The window belongs to this thread and goes when the thread ends, which threadWindows checks
    // after the join.
    createRecorder("TW", 0);
    log("thread window " + std::to_string(FindWindow(nullptr, "TW") != nullptr));
    return 0;
}

DWORD WINAPI mutexThread(LPVOID)
{
    CreateMutex(nullptr, TRUE, "ABANDONED");
    return 5;  // ends still owning it
}

}  // namespace

int threadWindows(const Args&)
{
    HANDLE t = CreateThread(nullptr, 0, windowThread, nullptr, 0, nullptr);
    WaitForSingleObject(t, INFINITE);
    Say() << "after thread " << (FindWindow(nullptr, "TW") != nullptr);
    t = CreateThread(nullptr, 0, mutexThread, nullptr, 0, nullptr);
    WaitForSingleObject(t, INFINITE);
    HANDLE m = CreateMutex(nullptr, FALSE, "ABANDONED");  // the handle the thread left open keeps it
    // The first wait reports the abandoned mutex (128) and makes this thread its owner, so the
    // second is a nested acquire and gives 0.
    Say() << "abandoned " << WaitForSingleObject(m, 0) << " then " << WaitForSingleObject(m, 0);
    return 0;
}

int foreign(const Args& args)
{
    HWND other = FindWindow(nullptr, args.at(0).c_str());
    // Operands of << are evaluated left to right, so here and below GetLastError runs after the
    // call it reports on.
    Say() << "destroy " << DestroyWindow(other) << " error " << GetLastError();
    Say() << "settext " << SetWindowText(other, "Renamed");
    Say() << "timer " << SetTimer(other, 1, 100, nullptr) << " error " << GetLastError();
    Say() << "kill timer " << KillTimer(other, 1) << " error " << GetLastError();
    Say() << "focus " << (SetFocus(other) == nullptr) << " error " << GetLastError();
    Say() << "active " << (SetActiveWindow(other) == nullptr) << " error " << GetLastError();
    DWORD pid = 0;
    // The same order matters here: pid is filled in by the first operand before the second
    // compares it.
    Say() << "owner " << (GetWindowThreadProcessId(other, &pid) != GetCurrentThreadId()) << " "
          << (pid != GetCurrentProcessId());
    return 0;
}

}  // namespace testclient
