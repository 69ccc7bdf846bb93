/*
 * Plays the client roles of the window message tests; runScenario looks a name up in its table and
 * runs the matching function with the remaining arguments. Receiving roles install a reaction,
 * create recorder windows and then enter runLoop, while sending roles look their target up by
 * title and report what came back. Both sides share message numbers and fixed answers, such as 31
 * for 1031, so a changed answer changes the text the senders print. A sender looks its target up
 * once and does not wait for it, so the receiver's window has to exist first.
 */
#include "Recorder.h"
#include "Scenarios.h"

#include <ce/windows.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace testclient {

namespace {

std::string hex(const void* data, DWORD size)
{
    // A null pointer gives "null", which keeps it apart from a valid pointer with size 0, which
    // gives an empty string.
    if (data == nullptr)
        return "null";
    std::string out;
    char buf[4];
    for (DWORD i = 0; i < size; ++i) {
        // The unsigned cast keeps bytes from 0x80 up from being sign-extended: 0x80 prints as 80,
        // not as the start of ffffff80. Two digits and the terminator fit in buf.
        std::snprintf(buf, sizeof buf, "%02x", static_cast<const unsigned char*>(data)[i]);
        out += buf;
    }
    return out;
}

// The null class name matches on the title alone, so titles must be unique among the running
// clients.
HWND find(const std::string& title) { return FindWindow(nullptr, title.c_str()); }

// What a receiver window does beyond recording.
LRESULT receiverReaction(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // Assumes a known message; the default case takes this back, so a new case needs no flag of
    // its own.
    handled = true;
    switch (message) {
    case 1030: {  // re-entrant: ask the sender's window back
        // When 1032 started the chain, "A" is itself still blocked in its send to "B" and must
        // answer 1031 from inside that wait. The nested answer is 31, so this returns 61 and "A"
        // reports "result 61".
        LRESULT back = SendMessage(find("A"), 1031, 0, 0);
        return 30 + back;
    }
    case 1031:
        return 31;
    case 1032: {  // start the A -> B -> A chain
        LRESULT r = SendMessage(find("B"), 1030, 0, 0);
        Say() << "result " << (std::to_string(r));
        return 0;
    }
    case 1033:  // a slow answer
        Sleep(500);
        return 33;
    case 1090:  // stops taking messages for wParam ms (0: for good), blocked in the kernel
        Sleep(wParam != 0 ? static_cast<DWORD>(wParam) : INFINITE);
        return 90;
    case 1099:
        // Crash on purpose, past any handler a sanitizer may have installed.
        std::signal(SIGSEGV, SIG_DFL);
        // With the default action restored, the signal ends the process here, so the sender of
        // 1099 gets no answer from this handler.
        std::raise(SIGSEGV);
        return 0;
    case WM_COPYDATA: {
        auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        Say() << "copydata dw=" << (std::to_string(cds->dwData)) << " len=" << (std::to_string(cds->cbData)) << " data=" << hex(cds->lpData, cds->cbData);
        // An empty block has no first byte to overwrite, hence the size check.
        if (cds->cbData > 0)
            static_cast<char*>(cds->lpData)[0] = 'X';  // the sender's buffer must not change
        return static_cast<LRESULT>(cds->cbData);
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        handled = false;
        return 0;
    }
    (void)hwnd;
    (void)wParam;
}

}  // namespace

// receiver <title> [visible] [quiet] [mutex=<name>]
int receiver(const Args& args)
{
    // The title is always args[0], so options count from index 1; with no arguments the title is
    // "A" and the window stays hidden.
    DWORD style = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "visible")
            style = WS_VISIBLE;
        else if (args[i] == "focus")
            recordOnly(WM_SETFOCUS, WM_KILLFOCUS);
        else if (args[i] == "quiet")
            setQuiet(true);
        else if (args[i].rfind("mutex=", 0) == 0)
            CreateMutex(nullptr, TRUE, args[i].substr(6).c_str());
    }
    // Installed before the window exists, so no message can reach the window ahead of its
    // reaction.
    setReaction(receiverReaction);
    createRecorder(args.empty() ? "A" : args[0].c_str(), style);
    return runLoop();
}

int sendPost(const Args& args)
{
    HWND target = find(args.at(0));
    // The post returns at once while the send waits for its answer, and sent messages do not queue
    // behind posted ones, so the receiver may record 1026 before 1025.
    PostMessage(target, 1025, 1, 0);
    LRESULT r = SendMessage(target, 1026, 2, 0);
    Say() << "sendpost done " << (std::to_string(r));
    return 0;
}

int poster(const Args& args)
{
    HWND target = find(args.at(0));
    // Arguments come in pairs of message and wParam; a last number without a partner is dropped,
    // so "B 1050 1 1051" posts only 1050.
    for (std::size_t i = 1; i + 1 < args.size(); i += 2)
        PostMessage(target, static_cast<UINT>(std::stoul(args[i])), std::stoul(args[i + 1]), 0);
    return 0;
}

namespace {

int g_timerCount = 0;

LRESULT timerReaction(HWND hwnd, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    handled = false;
    if (message == WM_TIMER) {
        // Each timer is killed at its first message, so the count of three stands for three
        // different timers and not for the fastest one firing repeatedly.
        KillTimer(hwnd, wParam);
        if (++g_timerCount == 3)
            PostQuitMessage(0);
        handled = true;
    }
    return 0;
}

}  // namespace

int timers(const Args&)
{
    setReaction(timerReaction);
    HWND hwnd = createRecorder("T", 0);
    SetTimer(hwnd, 7, 100, nullptr);
    SetTimer(hwnd, 8, 50, nullptr);
    SetTimer(hwnd, 9, 100, nullptr);
    Sleep(250);  // every timer comes due (7 and 9 twice) while posts arrive
    return runLoop();
}

int notifier(const Args& args)
{
    HWND own = createRecorder("N", 0);
    // For a window of the calling thread the procedure runs inside this call, so 1042 is handled
    // before the next log line. For another thread's window the call returns without waiting.
    SendNotifyMessage(own, 1042, 6, 0);
    log("after own notify");
    HWND target = find(args.at(0));
    BOOL ok = SendNotifyMessage(target, 1040, 4, 0);
    Say() << "after notify " << (std::to_string(ok));
    LRESULT r = SendMessage(target, 1041, 5, 0);
    Say() << "after send " << (std::to_string(r));
    return 0;
}

int broadcastWindows(const Args&)
{
    setReaction(receiverReaction);
    HWND a1 = createRecorder("A1", WS_VISIBLE);
    createRecorder("A2", 0);
    createRecorder("A3", WS_VISIBLE | WS_DISABLED);
    // A child of "A1" is not top-level, which sets it apart from the other three in a broadcast.
    createRecorder("A1c", WS_CHILD | WS_VISIBLE, a1);
    return runLoop();
}

int broadcaster(const Args&)
{
    UINT id = RegisterWindowMessage("TEST_BCAST");
    createRecorder("Bw", WS_VISIBLE);
    // The same registered name yields the same id in every process, and wParam 1, 2 and 3 tell the
    // sent, posted and notified copies apart.
    LRESULT r = SendMessage(HWND_BROADCAST, id, 1, 0);
    Say() << "send done " << (std::to_string(r));
    PostMessage(HWND_BROADCAST, id, 2, 0);
    SendNotifyMessage(HWND_BROADCAST, id, 3, 0);
    log("notify done");
    // WM_QUIT is handed out only after the posted messages, so the loop still delivers the
    // broadcast copy posted to "Bw" before it ends.
    PostQuitMessage(0);
    return runLoop();
}

namespace {

LRESULT purgeReaction(HWND, UINT message, WPARAM, LPARAM, bool& handled)
{
    handled = false;
    if (message == 1052)
        PostQuitMessage(0);
    return 0;
}

}  // namespace

int purger(const Args&)
{
    setReaction(purgeReaction);
    createRecorder("P", 0);
    Sleep(100);  // the poster fills the queue meanwhile
    MSG msg{};
    int purged = 0;
    // The filter removes mouse messages only; the rest stay queued, and the PM_NOREMOVE peeks
    // below leave them for runLoop.
    while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        ++purged;
    Say() << "purged " << (std::to_string(purged));
    if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        Say() << "peek " << (std::to_string(msg.message));
    if (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE))
        Say() << "peek key " << (std::to_string(msg.message));
    return runLoop();
}

int copier(const Args& args)
{
    HWND target = find(args.at(0));
    char buf[] = "hello\x01";
    // Six bytes cover "hello" and the 0x01 but not the terminator. An untouched buffer prints as
    // 68656c6c6f01 afterwards, although the receiver writes an 'X' into its data.
    COPYDATASTRUCT cds{77, 6, buf};
    LRESULT r = SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    Say() << "copy result " << (std::to_string(r)) << " buf " << hex(buf, 6);
    COPYDATASTRUCT empty{78, 0, buf};
    r = SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty));
    Say() << "empty result " << (std::to_string(r));
    // cds lives on this stack, so a posted pointer to it could outlast the function; the line
    // reports whether the post is accepted.
    BOOL posted = PostMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    Say() << "post copydata " << (std::to_string(posted)) << " error " << (std::to_string(GetLastError()));
    return 0;
}

int activator(const Args&)
{
    setReaction(receiverReaction);
    HWND own = createRecorder("B", 0);
    ShowWindow(own, SW_SHOWNA);  // visible, not yet active
    Say() << "before foreground " << (std::to_string(GetForegroundWindow() == own));
    SetForegroundWindow(own);
    Say() << "after foreground " << (std::to_string(GetForegroundWindow() == own));
    return runLoop();
}

int crashDriver(const Args& args)
{
    // The receiver dies while handling this message, so the lines below appear only if the sender
    // is released without an answer.
    LRESULT r = SendMessage(find(args.at(0)), 1099, 0, 0);
    Say() << "send returned " << (std::to_string(r));
    Say() << "find " << (std::to_string(find(args.at(0)) != nullptr));
    log("still here");
    return 0;
}

int pingPong(const Args& args)
{
    HWND target = find(args.at(0));
    int rounds = args.size() > 1 ? std::stoi(args[1]) : 1000;
    LRESULT sum = 0;
    for (int i = 0; i < rounds; ++i)
        sum += SendMessage(target, 1031, 0, 0);
    // Each answered round adds 31, so 1000 rounds give 31000 and a lost answer shows in the sum.
    Say() << "pingpong " << (std::to_string(sum));
    return 0;
}

int runScenario(const std::string& name, const Args& args)
{
    struct Entry {
        const char* name;
        int (*fn)(const Args&);
    };
    static const Entry entries[] = {
        {"receiver", receiver},       {"sendpost", sendPost},     {"post", poster},
        {"timers", timers},           {"notifier", notifier},     {"bcastwindows", broadcastWindows},
        {"broadcaster", broadcaster}, {"purger", purger},         {"copier", copier},
        {"activator", activator},     {"crashdriver", crashDriver}, {"pingpong", pingPong},
        {"mutex", mutexHolder},       {"waiter", waiter},         {"setter", setter},
        {"multiwaiter", multiWaiter}, {"multisetter", multiSetter}, {"sleeper", sleeper},
        {"threads", threads},         {"spawner", spawner},       {"printer", printer},
        {"exitcode", exitCode},       {"windowapi", windowApi},   {"zorder", zOrder},
        {"focus", focusCapture},      {"timerapi", timerApi},     {"misc", misc},
        {"slowsend", slowSend},       {"spin", spin},               {"threadwindows", threadWindows}, {"foreign", foreign},
        {"sleeps", sleeps},           {"worker", worker},         {"handover", handOver},
        {"retrieval", retrieval},     {"smtosend", smtoSend},
        {"threadtimers", threadTimers}, {"destruction", destruction},
        {"focusmoves", focusMoves},   {"outlive", outlive},         {"placement", placement},
        {"textwindow", textWindow},   {"texter", texter},           {"liarget", liarGet},
        {"samepointers", samePointers}, {"peeker", peeker},
    };
    // The first match wins and its return value is passed on unchanged; an unknown name gives 2.
    for (const Entry& e : entries) {
        if (name == e.name)
            return e.fn(args);
    }
    log("unknown scenario " + name);
    return 2;
}

}  // namespace testclient
