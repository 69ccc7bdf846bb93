// Retrieving, dispatching, posting and sending messages; registered messages; timers.
#include "LocalWindows.h"
#include "MessageLoop.h"
#include "MessageMarshal.h"
#include "ThreadConnection.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <protocol/PointerMessages.h>

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace p = protocol;
using ceruntime::LocalWindows;

namespace {

// Turns the message calls of a program into kernel requests, and the kernel's answers into return
// values and last errors. While a retrieval or a send through the kernel is in progress, messages
// sent to this thread are dispatched and answered inside the call, until its final delivery
// arrives. Sends to a window of the calling thread skip the kernel and run the procedure directly.
// A retrieved message leaves its time and position in per-thread state for later queries. Timer
// procedures are kept in one table for the process, filled when a timer is set and checked when
// its message is dispatched.
HWND toHwnd(std::uint64_t h) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(h)); }

std::uint64_t fromHwnd(HWND h) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)); }

// Timer procedures given to SetTimer: WM_TIMER calls one only when it was set by this process
// for that window and id, so a forged lParam from elsewhere can never be called.
struct TimerProcs {
    std::mutex mutex;
    std::map<std::pair<HWND, UINT_PTR>, TIMERPROC> procs;
};

// The table is allocated once and never deleted, so a thread that still dispatches while the
// process exits cannot find it destroyed.
TimerProcs& timerProcs()
{
    static auto* t = new TimerProcs;
    return *t;
}

// Also stores time and position for the calling thread, where GetMessageTime and GetMessagePos
// read them. A PeekMessage that leaves the message in the queue updates them as well.
void fillMsg(const p::Delivery& d, LPMSG msg)
{
    msg->hwnd = toHwnd(d.hwnd);
    msg->message = d.message;
    msg->wParam = static_cast<WPARAM>(d.wParam);
    msg->lParam = static_cast<LPARAM>(d.lParam);
    msg->time = d.time;
    msg->pt = POINT{d.ptX, d.ptY};
    ceruntime::ThreadMessageState& state = ceruntime::messageState();
    state.lastTime = d.time;
    state.lastPos = msg->pt;
}

// Runs one GetMessage / PeekMessage / WaitMessage request to its end.
bool pump(p::PumpMode mode, HWND hwnd, UINT min, UINT max, UINT remove, p::Delivery& d)
{
    p::PumpRequest request;
    request.mode = static_cast<std::uint32_t>(mode);
    request.hwnd = fromHwnd(hwnd);
    request.filterMin = min;
    request.filterMax = max;
    request.remove = remove;
    // False, here or from runDeliveries, means the exchange with the kernel failed. A refusal by
    // the kernel still gives true, so callers must look at d.kind and d.error.
    if (!ceruntime::callDelivery(request, d))
        return false;
    // The same request goes out again with the answer to each sent message, so the mode and the
    // filter stay in force for the whole call.
    return ceruntime::runDeliveries(d, request);
}

// A send through the kernel: to another thread, or a broadcast. `ok` is false on failure.
LRESULT kernelSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::uint32_t mode, UINT timeout, bool& ok,
                   UINT smto = 0)
{
    ok = false;
    p::SendMessageRequest request;
    request.smto = smto;
    request.hwnd = fromHwnd(hwnd);
    request.message = message;
    request.wParam = wParam;
    request.lParam = lParam;
    request.mode = mode;
    request.timeout = timeout;
    // Must come after the fields are filled: for WM_COPYDATA it replaces the lParam set above with
    // 0.
    if (!ceruntime::MessageMarshal::pack(message, wParam, lParam, request))
        return 0;
    p::Delivery d = ceruntime::completeCall(request, ok);
    // Text is copied back only after a send that succeeded. A buffer that cannot be written turns
    // ok false, so ok covers both the send and the copy.
    if (ok && !ceruntime::MessageMarshal::unpackAnswer(d, message, wParam, lParam)) {
        ok = false;
        return 0;
    }
    return static_cast<LRESULT>(d.result);
}

}  // namespace

// Has three results: TRUE for a message, FALSE for WM_QUIT and -1 for an error. Since -1 also
// counts as true, a loop that must stop on errors has to test for a value above 0. The WM_QUIT
// message is still copied to msg, so its wParam can be read.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    p::Delivery d;
    if (msg == nullptr || !pump(p::PumpMode::Get, hwnd, filterMin, filterMax, PM_REMOVE, d)) {
        SetLastError(msg == nullptr ? ERROR_INVALID_PARAMETER : GetLastError());
        return -1;
    }
    if (d.kind != static_cast<std::uint32_t>(p::DeliveryKind::Message)) {
        SetLastError(d.error);  // the filter window does not exist
        return -1;
    }
    fillMsg(d, msg);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    p::Delivery d;
    if (msg == nullptr || !pump(p::PumpMode::Peek, hwnd, filterMin, filterMax, removeFlags, d))
        return FALSE;
    if (d.kind != static_cast<std::uint32_t>(p::DeliveryKind::Message)) {
        // Without an error there was simply no matching message, and the last error keeps its
        // earlier value.
        if (d.error != 0)
            SetLastError(d.error);
        return FALSE;
    }
    fillMsg(d, msg);
    return TRUE;
}

// Messages sent to this thread are handled during the wait; a posted message is not handed out
// here and has to be fetched with GetMessage or PeekMessage.
BOOL WaitMessage()
{
    p::Delivery d;
    return pump(p::PumpMode::Wait, nullptr, 0, 0, 0, d) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        TIMERPROC proc = nullptr;
        {
            TimerProcs& t = timerProcs();
            std::lock_guard<std::mutex> lock(t.mutex);
            // Both the key and the address must match. A timer message that fails either test is
            // not dropped but goes on to the window procedure below, like one set without a
            // procedure.
            auto it = t.procs.find({msg->hwnd, msg->wParam});
            if (it != t.procs.end() && reinterpret_cast<LPARAM>(it->second) == msg->lParam)
                proc = it->second;
        }
        // Runs after the lock is released, because the procedure may call SetTimer or KillTimer,
        // which take the same mutex, and a std::mutex cannot be locked twice by one thread.
        if (proc) {
            proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
            return 0;
        }
    }
    if (msg->hwnd == nullptr)
        return 0;
    return ceruntime::callWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Posts a WM_CHAR for the few keys it knows and returns FALSE for others. Letters come out in
// lower case: key 65 ('A') gives 65 - 65 + 97 = 97 ('a'). Digits, space, backspace, tab and escape
// keep their key code as the character. The character is queued, so the program sees it on a later
// retrieval.
BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN)
        return FALSE;
    WPARAM key = msg->wParam;
    WPARAM ch = 0;
    if (key >= 'A' && key <= 'Z')
        ch = key - 'A' + 'a';
    else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE)
        ch = key;
    else if (key == VK_RETURN)
        ch = '\r';
    if (ch == 0)
        return FALSE;
    return PostMessage(msg->hwnd, WM_CHAR, ch, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    p::PostMessageRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.message = message;
    request.wParam = wParam;
    request.lParam = lParam;
    p::PostMessageReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok ? TRUE : FALSE;
}

// Uses the same request as PostMessage but fills in threadId instead of hwnd; the message then has
// no window, and DispatchMessage ignores it unless it is a timer message with a known procedure.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (threadId == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    p::PostMessageRequest request;
    request.threadId = threadId;
    request.message = message;
    request.wParam = wParam;
    request.lParam = lParam;
    p::PostMessageReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    p::PostQuitRequest request;
    request.code = exitCode;
    p::PostQuitReply reply;
    ceruntime::call(request, reply);
}

// A window of this thread is called directly, as a plain nested call. Otherwise the call blocks
// with no time limit while still handling messages sent to this thread. The ok flag goes no
// further, so a caller that must detect failure needs SendMessageTimeout.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    if (LocalWindows::get().ownedByCurrentThread(hwnd, &proc))
        return proc ? proc(hwnd, message, wParam, lParam) : 0;
    bool ok = false;
    return kernelSend(hwnd, message, wParam, lParam, 0, INFINITE, ok);
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    if (LocalWindows::get().ownedByCurrentThread(hwnd, &proc)) {
        if (proc)
            proc(hwnd, message, wParam, lParam);
        return TRUE;
    }
    // Checked only for windows of other threads; the direct call above has finished with the
    // pointer before it returns.
    if (p::carriesPointer(message, wParam)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);  // what the pointer shows must outlast the call
        return FALSE;
    }
    bool ok = false;
    kernelSend(hwnd, message, wParam, lParam, 1, INFINITE, ok);
    return ok ? TRUE : FALSE;
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           PDWORD_PTR result)
{
    WNDPROC proc = nullptr;
    // For a window of this thread the flags and the timeout have no effect: the procedure runs to
    // its end and the call reports success.
    if (LocalWindows::get().ownedByCurrentThread(hwnd, &proc)) {
        LRESULT r = proc ? proc(hwnd, message, wParam, lParam) : 0;
        if (result)
            *result = static_cast<DWORD_PTR>(r);
        return 1;
    }
    bool ok = false;
    LRESULT r = kernelSend(hwnd, message, wParam, lParam, 0, timeout, ok, flags);
    if (result)
        *result = ok ? static_cast<DWORD_PTR>(r) : 0;
    return ok ? 1 : 0;
}

BOOL ReplyMessage(LRESULT)
{
    // Early answers are not supported (see the kernel's README): the answer travels with the
    // thread's next message request, so the sender gets the procedure's result when it returns.
    return FALSE;
}

BOOL InSendMessage() { return ceruntime::messageState().inSendFromOther > 0 ? TRUE : FALSE; }

// Packs x into the low word and y into the high word, 16 bits each: x = 10 and y = 20 give
// 0x0014000A. Callers must read the halves as signed to get negative coordinates back.
DWORD GetMessagePos()
{
    const POINT& pt = ceruntime::messageState().lastPos;
    return static_cast<DWORD>(MAKELONG(pt.x, pt.y));
}

LONG GetMessageTime() { return static_cast<LONG>(ceruntime::messageState().lastTime); }

UINT RegisterWindowMessage(LPCSTR name)
{
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > p::kMaxName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Ids never change once registered, so each name is asked for once per process.
    static std::mutex mutex;
    static auto* cache = new std::map<std::string, UINT>;
    // The lower-case key makes "MyMsg" and "mymsg" share one cache entry, while the request
    // carries the name as the caller wrote it.
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = cache->find(key); it != cache->end())
            return it->second;
    }
    p::RegisterMessageRequest request;
    request.name = name;
    p::RegisterMessageReply reply;
    if (!ceruntime::call(request, reply))
        return 0;
    if (reply.id == 0) {
        SetLastError(reply.error);
        return 0;
    }
    // The lock was not held during the kernel call, so two threads may ask for the same name at
    // once; both then store the same id.
    std::lock_guard<std::mutex> lock(mutex);
    (*cache)[key] = reply.id;
    return reply.id;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    p::SetTimerRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.id = id;
    request.elapse = elapse;
    request.proc = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(proc));
    p::SetTimerReply reply;
    if (!ceruntime::call(request, reply))
        return 0;
    if (reply.id == 0) {
        SetLastError(reply.error);
        return 0;
    }
    // The table is keyed by the id from the reply, not the one passed in. Setting a timer again
    // without a procedure removes the old entry, so its messages go to the window procedure from
    // then on.
    TimerProcs& t = timerProcs();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (proc)
        t.procs[{hwnd, static_cast<UINT_PTR>(reply.id)}] = proc;
    else
        t.procs.erase({hwnd, static_cast<UINT_PTR>(reply.id)});
    return static_cast<UINT_PTR>(reply.id);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    p::KillTimerRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.id = id;
    p::KillTimerReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    {
        // The entry goes even when the kernel reports that it could not kill the timer. A WM_TIMER
        // already queued then no longer matches and is sent to the window procedure.
        TimerProcs& t = timerProcs();
        std::lock_guard<std::mutex> lock(t.mutex);
        t.procs.erase({hwnd, id});
    }
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok ? TRUE : FALSE;
}
