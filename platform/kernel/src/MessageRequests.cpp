/*
 * Takes the programs' message and timer requests, checks what can be judged from the request
 * itself, and passes them on to the router, the name table or the timer table. Posts, timers and
 * registrations are answered at once with a reply holding a result and an error. A send becomes a
 * chain of steps, one for each target window, and its answer comes from the router when the chain
 * is done. Sends that fail early also run as a chain, with no steps, so that they end the same
 * way.
 */
#include "MessageRequests.h"

#include "KernelState.h"
#include "MessageRouter.h"
#include "MessageTrace.h"
#include "TimerTable.h"
#include "WindowTable.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <protocol/PointerMessages.h>

namespace unitkernel {

namespace p = protocol;

namespace {

constexpr std::uint32_t kErrorMessageSyncOnly = ERROR_MESSAGE_SYNC_ONLY;

// Why a send request cannot be carried at all, whatever it is sent to (0: it can). A
// SendNotifyMessage of a pointer message would leave the receiver reading after the sender went
// on; a request marked as marshalled must carry what its message's pointer shows.
std::uint32_t unsendable(const p::SendMessageRequest& r, bool notify)
{
    // Whether a message carries a pointer can depend on wParam as well as on its number, so both
    // are passed.
    const p::PointerUse use = p::pointerUse(r.message, r.wParam);
    // Checked first, so a notify with a pointer gets this error even if its marshalling is wrong
    // too.
    if (notify && use != p::PointerUse::None)
        return kErrorMessageSyncOnly;
    if (!r.marshalled)
        return 0;
    // Text the receiver is to fill in has nothing to send along, so data in such a request is an
    // error. A marked request whose message has no pointer is refused as well.
    const bool carried = use == p::PointerUse::CopyData || use == p::PointerUse::TextIn ||
                         (use == p::PointerUse::TextOut && r.data.empty());
    return carried ? 0 : static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER);
}

void sendMessage(KernelState& k, RequestContext& ctx, const p::SendMessageRequest& r)
{
    ThreadRecord& t = ctx.thread();
    bool notify = r.mode == 1;
    SendChain chain;
    // A notify sender does not wait for the receiver, so the timeout and SMTO flags of its request
    // have no meaning and are replaced.
    chain.timeoutMs = notify ? MessageRouter::kNoTimeout : r.timeout;
    chain.smto = notify ? 0 : r.smto;
    if (const std::uint32_t error = unsendable(r, notify); error != 0) {
        if (error == kErrorMessageSyncOnly)
            MessageTrace(k).refused("notify", ctx.exe(), r.hwnd, r.message, r.wParam, r.lParam,
                                    MessageTrace::kSyncOnly);
        // The chain has no steps, so it is done as soon as it runs; finish then puts the error
        // into the delivery the sender gets.
        chain.finish = [error](SendChain& c) {
            c.error = error;
            return std::int64_t{0};
        };
        k.router().runChain(t, std::move(chain));
        return;
    }
    ChainStep model;
    model.message = r.message;
    model.wParam = r.wParam;
    model.lParam = r.lParam;
    model.wait = !notify;
    model.marshalled = r.marshalled;
    model.dwData = r.dwData;
    // The bytes are copied once and shared: in a broadcast the steps for all windows point to the
    // same unchanging buffer.
    if (r.marshalled)
        model.data = std::make_shared<const std::vector<std::uint8_t>>(r.data);
    chain.steps = k.router().stepsFor(r.hwnd, model);
    // A single target without steps is a window that does not exist. A broadcast without steps
    // just found no top-level windows, which is no error.
    if (chain.steps.empty() && r.hwnd != WindowTable::kBroadcast) {
        chain.finish = [](SendChain& c) {
            c.error = ERROR_INVALID_WINDOW_HANDLE;
            return std::int64_t{0};
        };
    } else if (notify) {
        // SendNotifyMessage returns nonzero for success; no receiver's result is available to
        // return instead.
        chain.finish = [](SendChain&) { return std::int64_t{1}; };
    }
    k.router().runChain(t, std::move(chain));
}

void postMessage(KernelState& k, RequestContext& ctx, const p::PostMessageRequest& r)
{
    p::PostMessageReply reply;
    std::uint32_t error = 0;
    // A thread id wins over a window handle. With neither given, the message goes to the calling
    // thread itself, as PostMessage does for a null window.
    if (r.threadId != 0)
        error = k.router().postThread(ctx.exe(), r.threadId, r.message, r.wParam, r.lParam);
    else if (r.hwnd == 0)
        error = k.router().postThread(ctx.exe(), ctx.threadId(), r.message, r.wParam, r.lParam);
    else
        error = k.router().post(ctx.exe(), r.hwnd, r.message, r.wParam, r.lParam);
    reply.ok = error == 0;
    reply.error = error;
    ctx.reply(reply);
}

// The thread whose queue a window timer belongs to: the window's, which any thread of the
// window's process may set and kill; 0 with the error for other windows.
ThreadRecord* timerThread(KernelState& k, RequestContext& ctx, WindowHandle hwnd, std::uint32_t& error)
{
    // A timer without a window belongs to the thread that asks.
    if (hwnd == 0)
        return &ctx.thread();
    const WindowRecord* w = k.windows().get(hwnd);
    ThreadRecord* owner = w ? k.thread(w->thread) : nullptr;
    // The missing window is tested before the process, so w is not null in the next test. A window
    // being destroyed already counts as gone.
    if (owner == nullptr || w->destroying)
        error = ERROR_INVALID_WINDOW_HANDLE;
    else if (w->process != ctx.processId())
        error = ERROR_ACCESS_DENIED;
    // Success leaves error untouched, so the caller has to pass it in as 0.
    return error == 0 ? owner : nullptr;
}

void setTimer(KernelState& k, RequestContext& ctx, const p::SetTimerRequest& r)
{
    p::SetTimerReply reply;
    if (ThreadRecord* owner = timerThread(k, ctx, r.hwnd, reply.error)) {
        // An id of 0 means the timer was not set, so it doubles as the failure result.
        if ((reply.id = k.timers().set(*owner, r.hwnd, r.id, r.elapse, r.proc)) == 0)
            reply.error = ERROR_NOT_ENOUGH_QUOTA;  // too many timers
    }
    ctx.reply(reply);
}

void killTimer(KernelState& k, RequestContext& ctx, const p::KillTimerRequest& r)
{
    p::KillTimerReply reply;
    if (ThreadRecord* owner = timerThread(k, ctx, r.hwnd, reply.error)) {
        reply.ok = k.timers().kill(*owner, r.hwnd, r.id);
        if (!reply.ok)
            reply.error = ERROR_INVALID_PARAMETER;
    }
    ctx.reply(reply);
}

}  // namespace

void MessageRequests::registerAll(KernelState& k)
{
    k.on<p::RegisterMessageRequest>([&k](RequestContext& c, const p::RegisterMessageRequest& r) {
        p::RegisterMessageReply reply;
        // An empty name does not reach the table. The id is 0 in both failures, so the error below
        // is chosen by looking at the name again.
        reply.id = r.name.empty() ? 0 : k.names().registerName(r.name);
        if (reply.id == 0)
            reply.error = r.name.empty() ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY;
        c.reply(reply);
    });
    k.on<p::PostMessageRequest>([&k](RequestContext& c, const p::PostMessageRequest& r) { postMessage(k, c, r); });
    k.on<p::PostQuitRequest>([&k](RequestContext& c, const p::PostQuitRequest& r) {
        k.router().postQuit(c.thread(), r.code);
        c.reply(p::PostQuitReply{});
    });
    k.on<p::SendMessageRequest>([&k](RequestContext& c, const p::SendMessageRequest& r) { sendMessage(k, c, r); });
    // No reply is sent from here: the router either leaves one for the thread or puts it into a
    // wait.
    k.on<p::PumpRequest>([&k](RequestContext& c, const p::PumpRequest& r) { k.router().pump(c.thread(), r); });
    k.on<p::SetTimerRequest>([&k](RequestContext& c, const p::SetTimerRequest& r) { setTimer(k, c, r); });
    k.on<p::KillTimerRequest>([&k](RequestContext& c, const p::KillTimerRequest& r) { killTimer(k, c, r); });
}

}  // namespace unitkernel
