/*
 * Carries sent messages from sender to receiver and the answers back, and runs the pump calls in
 * which threads take and answer them. A send is a chain of steps kept in a shared table under its
 * id; advance works through the steps until one has to wait, and answer, giveUpStep or
 * completeIncoming moves to the next step and calls advance again. A finished chain of a thread
 * stays in the table until that thread collects its result, while a chain without a sending thread
 * is finished and erased at once. Timeouts, hung receivers, ended threads and destroyed windows
 * each release the senders waiting on them.
 */
#include "MessageRouter.h"

#include "HangWatch.h"
#include "KernelState.h"
#include "PointerGuard.h"
#include "Scheduler.h"
#include "TimerTable.h"
#include "WindowTable.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <algorithm>

namespace unitkernel {

namespace p = protocol;

namespace {

constexpr std::uint32_t kErrorNotEnoughQuota = ERROR_NOT_ENOUGH_QUOTA;

}  // namespace

// ---- pump calls ----

void MessageRouter::pump(ThreadRecord& t, const p::PumpRequest& r)
{
    // The answer is dealt with before the new request is stored, because it can advance a chain
    // whose outcome the evaluation below then sees.
    if (r.replyId != 0 && !completeIncoming(t, r.replyId, r.replyResult, r.replyData)) {
        m_k.reject(t, "answer to a message the thread is not handling");
        return;
    }
    t.pumpMode = r.mode;
    t.filterHwnd = r.hwnd;
    t.filterMin = r.filterMin;
    t.filterMax = r.filterMax;
    t.filterRemove = (r.remove & PM_REMOVE) != 0;
    if (auto f = evaluate(t)) {
        t.pendingReply = std::move(*f);
        return;
    }
    // Nothing to hand over yet. The mode and filter stored above are kept for the evaluation after
    // the thread is woken.
    t.wait = WaitKind::Pump;
}

// ---- answering ----

bool MessageRouter::completeIncoming(ThreadRecord& t, std::uint64_t replyId, std::int64_t result,
                                     const std::vector<std::uint8_t>& replyData)
{
    // Only the innermost message can be answered. With 7 and then 9 in handling, an answer to 7 is
    // refused until 9 is done.
    if (t.handling.empty() || t.handling.back().id != replyId)
        return false;
    SentMessage m = std::move(t.handling.back());
    t.handling.pop_back();
    // A step the sender handled itself moves its chain on directly: there is no waiting id to
    // compare and no timeout to cancel.
    if (m.self) {
        auto it = m_k.chains().find(m.chain);
        if (it != m_k.chains().end() && it->second.state == ChainState::SelfDelivered) {
            // Has to come before next is raised, since it finds the answered step through next.
            tellAnswered(it->second, replyData);
            it->second.lastResult = result;
            ++it->second.next;
            it->second.state = ChainState::Advancing;
            advance(m.chain);
        }
        return true;
    }
    answer(m, result, replyData);
    return true;
}

void MessageRouter::tellAnswered(SendChain& c, const std::vector<std::uint8_t>& replyData)
{
    if (c.next < c.steps.size() && c.steps[c.next].answered)
        c.steps[c.next].answered(replyData);
}

void MessageRouter::answer(const SentMessage& m, std::int64_t result, const std::vector<std::uint8_t>& replyData)
{
    // A notify has no sender waiting, so the result is dropped.
    if (m.notify)
        return;
    // A marshalled WM_GETTEXT answers with the chars copied into the sender's buffer.
    std::optional<std::vector<std::uint8_t>> text;
    if (PointerGuard::returnsText(m)) {
        text = PointerGuard::returnedText(m, replyData);
        // The receiver's own result gives way to the size of the text actually returned, so length
        // and data agree.
        result = static_cast<std::int64_t>(text->size());
    }
    m_trace.answered(m, result, text ? &*text : nullptr);
    auto it = m_k.chains().find(m.chain);
    if (it == m_k.chains().end())
        return;  // the sender has gone, or gave up waiting
    SendChain& c = it->second;
    // A late answer must not complete the wrong step: if the chain gave up on message 7 and now
    // waits for 9, the answer to 7 ends here.
    if (c.state != ChainState::Waiting || c.waitingFor != m.id)
        return;
    // The step is over, so its timeout must not stay scheduled.
    if (c.timeoutEvent) {
        m_k.due().cancel(c.timeoutEvent);
        c.timeoutEvent = 0;
    }
    tellAnswered(c, replyData);
    c.lastResult = result;
    if (text)
        c.returnedText = std::move(text);
    ++c.next;
    // Leaves Waiting before advance runs, because advance sets a new state only when a step has to
    // wait or the chain is done.
    c.state = ChainState::Advancing;
    advance(c.id);
}

// ---- sending ----

std::vector<ChainStep> MessageRouter::stepsFor(WindowHandle target, const ChainStep& model) const
{
    std::vector<ChainStep> steps;
    // The windows are listed once, when the send begins. Those destroyed before their turn are
    // passed over in advance.
    if (target == WindowTable::kBroadcast) {
        for (WindowHandle h : m_k.windows().topLevel()) {
            ChainStep s = model;
            s.hwnd = h;
            steps.push_back(std::move(s));
        }
    } else if (m_k.windows().get(target) != nullptr) {
        ChainStep s = model;
        s.hwnd = target;
        steps.push_back(std::move(s));
    }
    return steps;
}

bool MessageRouter::enqueueSent(ThreadRecord& r, SentMessage m)
{
    // The same limit as for posted messages, counted for the sent queue by itself. The caller
    // decides what a full queue means.
    if (r.sent.size() >= kQueueLimit)
        return false;
    m_k.hangWatch().arriving(r);
    m.queued = m_k.hangWatch().stamp();
    r.sent.push_back(std::move(m));
    m_k.scheduler().makeReady(r);
    return true;
}

void MessageRouter::advance(std::uint64_t chainId)
{
    auto it = m_k.chains().find(chainId);
    if (it == m_k.chains().end())
        return;
    SendChain& c = it->second;
    // Steps that need no waiting are dealt with in one run of this loop; it is left early when a
    // step waits for another thread or for the sender itself.
    while (c.next < c.steps.size()) {
        // next stays where it is, so the first of the new steps is looked at next and may itself
        // expand.
        if (c.steps[c.next].expand) {
            expandStep(c);
            continue;
        }
        ChainStep& s = c.steps[c.next];
        // The hook gets the step itself just before delivery; by returning false it drops the
        // step, without an error.
        if (s.before && !s.before(s)) {
            ++c.next;
            continue;
        }
        // The window is looked up only now, as earlier steps may have destroyed it.
        WindowRecord* w = m_k.windows().get(s.hwnd);
        ThreadRecord* r = w ? m_k.thread(w->thread) : nullptr;
        if (r == nullptr || r->state == ThreadState::Exited) {
            ++c.next;  // the window is gone: nothing to deliver
            continue;
        }
        // A thread cannot wait for itself. It is woken to take the step in its own pump call,
        // where evaluateContinue delivers it.
        if (c.sender != 0 && r->id == c.sender) {
            c.state = ChainState::SelfPending;
            m_k.scheduler().makeReady(*r);
            return;
        }
        if (sendStep(c, s, *r))
            return;
    }
    finishChain(c);
}

void MessageRouter::expandStep(SendChain& c)
{
    // The new steps are fetched before the erase, which destroys the function that makes them.
    // With steps A, X, B and next at 1, an X that yields P and Q leaves A, P, Q, B; one that
    // yields nothing leaves A, B.
    std::vector<ChainStep> more = c.steps[c.next].expand();
    c.steps.erase(c.steps.begin() + static_cast<std::ptrdiff_t>(c.next));
    c.steps.insert(c.steps.begin() + static_cast<std::ptrdiff_t>(c.next), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
}

bool MessageRouter::sendStep(SendChain& c, const ChainStep& s, ThreadRecord& r)
{
    // A step marked as queued for others is sent like a notify, even if it asks to wait.
    bool waits = s.wait && !s.queuedForOthers;
    std::optional<SentMessage> outgoingMessage = outgoing(c, s, r);
    if (!outgoingMessage) {
        // A message whose pointer cannot be carried fails this step only; the chain goes on with
        // the next one.
        c.error = ERROR_INVALID_PARAMETER;
        c.lastResult = 0;
        ++c.next;
        return false;
    }
    SentMessage& m = *outgoingMessage;
    m.notify = !waits;
    if (!waits) {
        // A notify that finds the queue full is dropped without an error for the sender, and the
        // trace shows just those that were queued.
        if (enqueueSent(r, m) && !s.system)
            m_trace.notified(c.senderExe, m.targetLabel, s.message, s.wParam, s.lParam);
        ++c.next;
        return false;
    }
    m.chain = c.id;
    m.step = c.next;
    // Kept apart because the message is moved into the queue before the id is stored in the chain.
    std::uint64_t sentId = m.id;
    bool hungAbort = (c.smto & SMTO_ABORTIFHUNG) && r.hungReported;
    // A timeout of 0 expires before anyone could take the message: it is never queued.
    if (hungAbort || c.timeoutMs == 0) {
        c.error = ERROR_TIMEOUT;
        c.lastResult = 0;
        ++c.next;
        return false;
    }
    if (!enqueueSent(r, std::move(m))) {
        c.error = kErrorNotEnoughQuota;
        ++c.next;
        return false;
    }
    c.state = ChainState::Waiting;
    c.waitingFor = sentId;
    c.waitingThread = r.id;
    if (c.timeoutMs != kNoTimeout)
        armTimeout(c);
    return true;
}

void MessageRouter::finishChain(SendChain& c)
{
    c.state = ChainState::Done;
    if (c.sender == 0) {
        std::int64_t result = c.finish ? c.finish(c) : c.lastResult;
        // The callback is moved out and the id copied because erasing the chain destroys both. It
        // runs last, when the chain is no longer in the table.
        auto done = std::move(c.onDone);
        const std::uint64_t id = c.id;
        m_k.chains().erase(id);
        if (done)
            done(result);
        return;
    }
    // finish is not called here: the sender's own evaluation calls it when it collects the result.
    if (ThreadRecord* s = m_k.thread(c.sender))
        m_k.scheduler().makeReady(*s);
}

bool MessageRouter::sameProcess(const SendChain& c, const ThreadRecord& r) const
{
    // A chain without a sending thread counts as coming from another process.
    const ThreadRecord* sender = c.sender != 0 ? m_k.thread(c.sender) : nullptr;
    return sender != nullptr && sender->process == r.process;
}

std::optional<SentMessage> MessageRouter::outgoing(SendChain& c, const ChainStep& s, const ThreadRecord& r)
{
    SentMessage m = s.sentMessage();
    m.senderExe = c.senderExe;
    m.targetLabel = m_k.windows().label(s.hwnd);
    if (auto why = PointerGuard::prepare(m, sameProcess(c, r), r.process->exe)) {
        m_trace.refused("send", c.senderExe, s.hwnd, s.message, s.wParam, s.lParam, *why);
        return std::nullopt;
    }
    // The id is taken only once the message may go, so a refused one uses up no serial number.
    m.id = m_k.nextSerial();
    m.sentAt = m_k.now();
    return m;
}

void MessageRouter::armTimeout(SendChain& c)
{
    // The callback holds ids rather than a reference, because the chain may be gone by the time it
    // runs.
    std::uint64_t chainId = c.id;
    std::uint64_t sentId = c.waitingFor;
    c.timeoutEvent = m_k.due().schedule(m_k.now() + c.timeoutMs, [this, chainId, sentId] {
        auto ct = m_k.chains().find(chainId);
        // Checks that the chain still waits for the very message this timeout was set for; a later
        // step has its own.
        if (ct == m_k.chains().end() || ct->second.waitingFor != sentId || ct->second.state != ChainState::Waiting)
            return;
        SendChain& chain = ct->second;
        chain.timeoutEvent = 0;
        const ThreadRecord* r = m_k.thread(chain.waitingThread);
        if ((chain.smto & SMTO_NOTIMEOUTIFNOTHUNG) && r != nullptr && !r->hungReported) {
            // Starts a full new period: with a timeout of 500 ms the receiver is looked at after
            // 500, 1000, 1500 ms and so on until it answers or is reported hung.
            armTimeout(chain);  // the receiver still answers: go on waiting
            return;
        }
        giveUpStep(chain);
    });
}

void MessageRouter::giveUpStep(SendChain& c)
{
    if (c.timeoutEvent) {
        m_k.due().cancel(c.timeoutEvent);
        c.timeoutEvent = 0;
    }
    // A message the receiver has not taken yet is withdrawn: it is never delivered later. One
    // it is handling completes there, and its answer is dropped. The window manager's own
    // notifications are still delivered late.
    ThreadRecord* r = c.steps[c.next].system ? nullptr : m_k.thread(c.waitingThread);
    if (r != nullptr) {
        auto& queue = r->sent;
        std::uint64_t id = c.waitingFor;
        // If the receiver has already taken the message, its id is not in this queue and nothing
        // is removed.
        queue.erase(std::remove_if(queue.begin(), queue.end(), [id](const SentMessage& m) { return m.id == id; }),
                    queue.end());
    }
    c.error = ERROR_TIMEOUT;
    c.lastResult = 0;
    // Giving up ends one step, not the chain: a broadcast goes on to its next window.
    ++c.next;
    c.state = ChainState::Advancing;
    advance(c.id);
}

void MessageRouter::runChain(ThreadRecord& t, SendChain chain)
{
    chain.id = m_k.nextSerial();
    chain.sender = t.id;
    // A name already set by the caller is kept.
    if (chain.senderExe.empty())
        chain.senderExe = t.process->exe;
    std::uint64_t id = chain.id;
    m_k.chains().emplace(id, std::move(chain));
    // The chain must be the innermost one of the thread before the evaluation below, which looks
    // at the back of this list.
    t.chains.push_back(id);
    t.pumpMode = static_cast<std::uint32_t>(p::PumpMode::Continue);
    advance(id);
    // A send that is done already, or whose first step is the thread's own, is answered here
    // without the thread being put to wait.
    if (auto f = evaluate(t)) {
        t.pendingReply = std::move(*f);
        return;
    }
    t.wait = WaitKind::Pump;
}

std::uint64_t MessageRouter::runHostChain(SendChain chain)
{
    chain.id = m_k.nextSerial();
    chain.sender = 0;
    std::uint64_t id = chain.id;
    m_k.chains().emplace(id, std::move(chain));
    advance(id);
    // The chain may have finished within advance and be erased by now; its id then finds nothing
    // in the table.
    return id;
}

const ThreadRecord* MessageRouter::hungCulprit(std::uint64_t chainId) const
{
    // Only a waiting chain can be held up by someone else.
    auto it = m_k.chains().find(chainId);
    if (it == m_k.chains().end() || it->second.state != ChainState::Waiting)
        return nullptr;
    const SendChain& c = it->second;
    const WindowRecord* w = m_k.windows().get(c.steps[c.next].hwnd);
    const ThreadRecord* r = w ? m_k.thread(w->thread) : nullptr;
    if (r != nullptr && r->hungReported)
        return r;
    // The receiver may be fine but unable to run: a thread that keeps the turn holds up all.
    const ThreadRecord* keeper = m_k.thread(m_k.scheduler().running());
    return keeper != nullptr && keeper->hungReported ? keeper : nullptr;
}

void MessageRouter::giveUpHung(std::uint64_t chainId)
{
    const ThreadRecord* culprit = hungCulprit(chainId);
    if (culprit == nullptr)
        return;
    // The lookup cannot fail: hungCulprit has just found this chain, waiting.
    SendChain& c = m_k.chains().find(chainId)->second;
    const ChainStep& s = c.steps[c.next];
    const ProcessRecord* p = culprit->process;
    // Written before giving up, because giveUpStep moves the chain past this step and may erase
    // it.
    m_k.log("kernel", "the send of " + c.senderExe + " to " + m_k.windows().label(s.hwnd) + " " +
                          m_k.names().nameOf(s.message) + " gives up: " + p->exe + " pid=" + std::to_string(p->id) +
                          " is not answering");
    giveUpStep(c);
}

void MessageRouter::notifySystem(WindowHandle hwnd, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    WindowRecord* w = m_k.windows().get(hwnd);
    ThreadRecord* r = w ? m_k.thread(w->thread) : nullptr;
    if (r == nullptr || r->state == ThreadState::Exited)
        return;
    SentMessage m;
    m.id = m_k.nextSerial();
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // As a notify it belongs to no chain and its answer is dropped. The system mark tells the
    // receiver where it came from.
    m.notify = true;
    m.system = true;
    enqueueSent(*r, std::move(m));
}

// ---- clean-up ----

void MessageRouter::threadEnded(ThreadRecord& t)
{
    // The messages are gathered and the queues emptied before any sender is answered, because an
    // answer can advance a chain and send further messages.
    std::vector<SentMessage> pending;
    for (auto& m : t.handling)
        pending.push_back(std::move(m));
    for (auto& m : t.sent)
        pending.push_back(std::move(m));
    t.handling.clear();
    t.sent.clear();
    t.posted.clear();
    t.quitPending = false;
    // The thread's own sends end without finish being called: nobody is left to take their result.
    for (std::uint64_t id : t.chains) {
        auto it = m_k.chains().find(id);
        if (it != m_k.chains().end()) {
            if (it->second.timeoutEvent)
                m_k.due().cancel(it->second.timeoutEvent);
            m_k.chains().erase(it);
        }
    }
    t.chains.clear();
    for (const SentMessage& m : pending) {
        // A message from the thread to itself is skipped, as the chain it belonged to was erased
        // above.
        if (!m.self)
            answer(m, 0);  // senders waiting for this thread get 0
    }
    m_k.timers().threadEnded(t);
}

void MessageRouter::windowDestroyed(WindowHandle hwnd)
{
    // The timers go before the queues are cleared.
    m_k.timers().windowDestroyed(hwnd);
    for (auto& [id, t] : m_k.threads()) {
        auto& posted = t->posted;
        // A WM_QUIT posted to the window is meant for its thread: it stays, as a thread message.
        for (PostedMessage& m : posted) {
            // Has to run before the erase below, which would take this message away with the
            // others for the window.
            if (m.hwnd == hwnd && m.message == WM_QUIT)
                m.hwnd = 0;
        }
        posted.erase(std::remove_if(posted.begin(), posted.end(),
                                    [hwnd](const PostedMessage& m) { return m.hwnd == hwnd; }),
                     posted.end());
        if (t->state == ThreadState::Blocked && t->wait == WaitKind::Pump && t->filterHwnd == hwnd)
            m_k.scheduler().makeReady(*t);  // its filter can no longer match: the call fails
        // The messages are taken out first and answered after the loop: an answer may queue a new
        // message in this same queue, which would upset the iteration. Those being handled already
        // are left to be answered by their thread.
        std::vector<SentMessage> dropped;
        for (auto it = t->sent.begin(); it != t->sent.end();) {
            if (it->hwnd == hwnd) {
                dropped.push_back(std::move(*it));
                it = t->sent.erase(it);
            } else {
                ++it;
            }
        }
        for (const SentMessage& m : dropped)
            answer(m, 0);
    }
}

}  // namespace unitkernel
