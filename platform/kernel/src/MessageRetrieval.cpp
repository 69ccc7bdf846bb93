/*
 * Picks what a thread in a pump call gets next and encodes it as a delivery frame, or returns
 * nullopt when the thread has to go on waiting. The pump mode stored in the thread record decides
 * the path: Continue looks at the thread's innermost send, the other modes look at its queues
 * under the stored filter. Both paths hand over incoming sent messages through deliverIncoming,
 * which moves them from the sent queue to the handling list until they are answered. Evaluation
 * changes the queues it reads, so a frame it returns must reach the thread.
 */
#include "MessageRetrieval.h"

#include "HangWatch.h"
#include "KernelState.h"
#include "PointerGuard.h"
#include "TimerTable.h"
#include "WindowTable.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

namespace unitkernel {

namespace p = protocol;

bool MessageRetrieval::hwndMatches(const WindowTable& windows, WindowHandle filter, WindowHandle hwnd)
{
    if (filter == 0)
        return true;
    // All bits set is -1 as a handle: only messages without a window match.
    if (filter == ~0ull)
        return hwnd == 0;
    return hwnd == filter || windows.isDescendant(hwnd, filter);
}

bool MessageRetrieval::rangeMatches(std::uint32_t min, std::uint32_t max, std::uint32_t message)
{
    // 0 and 0 mean no filter. Otherwise both ends are included: 0x0100 to 0x0102 takes WM_KEYDOWN,
    // WM_KEYUP and WM_CHAR but not WM_DEADCHAR.
    if (min == 0 && max == 0)
        return true;
    return message >= min && message <= max;
}

std::vector<std::uint8_t> MessageRetrieval::frame(ThreadRecord& t, const p::Delivery& d) const
{
    // The frame carries the op of the request the thread is waiting in, since one delivery can
    // answer a send or a pump call.
    return p::encodeDeliveryFrame(static_cast<p::Op>(t.requestOp), d);
}

std::optional<std::vector<std::uint8_t>> MessageRetrieval::evaluate(ThreadRecord& t)
{
    if (t.pumpMode == static_cast<std::uint32_t>(p::PumpMode::Continue))
        return evaluateContinue(t);
    return evaluateQueue(t);
}

std::vector<std::uint8_t> MessageRetrieval::deliverIncoming(ThreadRecord& t)
{
    // The caller must have made sure the sent queue is not empty.
    SentMessage m = std::move(t.sent.front());
    t.sent.pop_front();
    m_k.hangWatch().took(t);
    p::Delivery d;
    d.kind = static_cast<std::uint32_t>(p::DeliveryKind::Sent);
    d.id = m.id;
    d.hwnd = m.hwnd;
    d.message = m.message;
    d.wParam = m.wParam;
    d.lParam = m.lParam;
    d.time = m_k.tick();
    d.flags = (m.notify ? p::kDeliveryNotify : 0) | (m.self ? 0 : p::kDeliveryFromOther) |
              (m.system ? p::kDeliverySystem : 0);
    d.marshalled = m.marshalled;
    d.dwData = m.dwData;
    // Copied, not moved, because other steps of a broadcast may share the buffer.
    if (m.data)
        d.data = *m.data;
    // The back of this list is the message being handled innermost. A window procedure that sends
    // can be handed another message meanwhile, and answers must come in the reverse order.
    t.handling.push_back(std::move(m));
    return frame(t, d);
}

std::optional<std::vector<std::uint8_t>> MessageRetrieval::evaluateContinue(ThreadRecord& t)
{
    if (t.chains.empty()) {
        p::Delivery d;  // nothing in progress: the call is simply over
        return frame(t, d);
    }
    // Sends nest, and the last one begun has to end first, so only the back of the list is looked
    // at.
    auto it = m_k.chains().find(t.chains.back());
    if (it == m_k.chains().end()) {
        t.chains.pop_back();
        return frame(t, p::Delivery{});
    }
    SendChain& c = it->second;
    if (c.state == ChainState::Done) {
        p::Delivery d;
        // finish may set the chain's error, so it has to run before the error is read on the next
        // line.
        d.result = c.finish ? c.finish(c) : c.lastResult;
        d.error = c.error;
        if (c.returnedText) {
            d.marshalled = true;
            // The text is moved out of the chain, so this must come before the chain is erased.
            d.data = std::move(*c.returnedText);
        }
        t.chains.pop_back();
        m_k.chains().erase(it);
        return frame(t, d);
    }
    if (c.state == ChainState::SelfPending) {
        SentMessage m = c.steps[c.next].sentMessage();
        PointerGuard::prepare(m, true, t.process->exe);  // its own thread: pointers stay valid
        m.id = m_k.nextSerial();
        m.chain = c.id;
        m.step = c.next;
        m.self = true;
        // Marks the step as handed over. Without this, the next evaluation would deliver it again
        // while the thread is still handling it.
        c.state = ChainState::SelfDelivered;
        // Goes to the front, ahead of messages from other threads, because deliverIncoming takes
        // the front one.
        t.sent.push_front(std::move(m));
        return deliverIncoming(t);
    }
    if (c.state == ChainState::Waiting && (c.smto & SMTO_BLOCK))
        return std::nullopt;  // SMTO_BLOCK: sent messages wait until this send is over
    if (!t.sent.empty())
        return deliverIncoming(t);
    return std::nullopt;
}

bool MessageRetrieval::filterWindowGone(const ThreadRecord& t) const
{
    // 0 and -1 are filters but not windows, so they cannot be gone.
    if (t.filterHwnd == 0 || t.filterHwnd == ~0ull)
        return false;
    const WindowRecord* w = m_k.windows().get(t.filterHwnd);
    return w == nullptr || w->destroying;
}

std::optional<PostedMessage> MessageRetrieval::nextQueued(ThreadRecord& t, bool remove)
{
    for (auto it = t.posted.begin(); it != t.posted.end(); ++it) {
        if (hwndMatches(m_k.windows(), t.filterHwnd, it->hwnd) &&
            rangeMatches(t.filterMin, t.filterMax, it->message)) {
            // Copied before the erase, which would leave the iterator invalid. A peek without
            // removal returns the same copy and leaves the queue alone.
            PostedMessage found = *it;
            if (remove)
                t.posted.erase(it);
            return found;
        }
    }
    // The first module with a matching message wins; remove is passed on because the module keeps
    // its own state.
    for (auto& module : m_k.modules()) {
        SlotMessage slot;
        if (module->nextSlotMessage(m_k.facade(), t.id, t.filterHwnd, t.filterMin, t.filterMax, remove, slot))
            return PostedMessage{slot.hwnd, slot.message, slot.wParam, slot.lParam, m_k.tick()};
    }
    if (auto timer = m_k.timers().next(t, t.filterHwnd, t.filterMin, t.filterMax, remove))
        return timer;
    // Only the message range is tested, so a filter for one window does not hold back WM_QUIT.
    if (t.quitPending && rangeMatches(t.filterMin, t.filterMax, WM_QUIT)) {
        if (remove)
            t.quitPending = false;
        // The code is widened with its sign: -1 becomes a wParam with all 64 bits set.
        return PostedMessage{0, WM_QUIT, static_cast<std::uint64_t>(static_cast<std::int64_t>(t.quitCode)), 0,
                             m_k.tick()};
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> MessageRetrieval::evaluateQueue(ThreadRecord& t)
{
    // Sent messages are not subject to the filter and come before it is even checked, in every
    // queue mode.
    if (!t.sent.empty())
        return deliverIncoming(t);
    if (filterWindowGone(t)) {
        // A filter for a window that is gone could never match: the call fails at once.
        p::Delivery d;
        d.kind = static_cast<std::uint32_t>(p::DeliveryKind::Empty);
        d.error = ERROR_INVALID_WINDOW_HANDLE;
        return frame(t, d);
    }
    const bool waitOnly = t.pumpMode == static_cast<std::uint32_t>(p::PumpMode::Wait);
    // WaitMessage only asks whether something is there, so it must not take the message out,
    // whatever the remove flag says.
    std::optional<PostedMessage> found = nextQueued(t, t.filterRemove && !waitOnly);
    if (waitOnly) {
        if (!found)
            return std::nullopt;
        m_k.hangWatch().took(t);
        return frame(t, p::Delivery{});  // WaitMessage: something is there
    }
    p::Delivery d;
    if (!found) {
        if (t.pumpMode == static_cast<std::uint32_t>(p::PumpMode::Peek)) {
            m_k.hangWatch().took(t);  // it looked: its loop is running
            d.kind = static_cast<std::uint32_t>(p::DeliveryKind::Empty);
            return frame(t, d);
        }
        // GetMessage with nothing to take: the thread waits and is evaluated again once it is
        // woken.
        return std::nullopt;
    }
    m_k.hangWatch().took(t);
    d.kind = static_cast<std::uint32_t>(p::DeliveryKind::Message);
    d.hwnd = found->hwnd;
    d.message = found->message;
    d.wParam = found->wParam;
    d.lParam = found->lParam;
    d.time = found->time;
    return frame(t, d);
}

}  // namespace unitkernel
