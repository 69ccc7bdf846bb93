// What a thread waiting in a pump call (GetMessage, PeekMessage, WaitMessage, or the end of its
// own send) is handed, taken from its queues in their order: sent messages first, then posted
// messages (FIFO), then the modules' slot (WM_PAINT), then timers, then WM_QUIT. The end of a
// send hands the thread its own steps and, meanwhile, the messages others send it.
#pragma once

#include "ThreadRecord.h"

#include <protocol/Messages.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace unitkernel {

class KernelState;
class WindowTable;

class MessageRetrieval {
public:
    explicit MessageRetrieval(KernelState& k) : m_k(k) {}

    // hwnd filter of GetMessage/PeekMessage: 0 any, -1 thread messages only, else the window
    // and its descendants.
    static bool hwndMatches(const WindowTable& windows, WindowHandle filter, WindowHandle hwnd);
    static bool rangeMatches(std::uint32_t min, std::uint32_t max, std::uint32_t message);

    // The delivery frame for the thread now, or nullopt while it has to wait.
    std::optional<std::vector<std::uint8_t>> evaluate(ThreadRecord& t);

private:
    // The thread's own send: its result once done, its own next step, or a message sent to it.
    std::optional<std::vector<std::uint8_t>> evaluateContinue(ThreadRecord& t);
    std::optional<std::vector<std::uint8_t>> evaluateQueue(ThreadRecord& t);
    // The first posted, slot, timer or quit message the thread's filter takes, if any.
    std::optional<PostedMessage> nextQueued(ThreadRecord& t, bool remove);
    // Hands the thread the first of its incoming sent messages; it is handling it from now on.
    std::vector<std::uint8_t> deliverIncoming(ThreadRecord& t);
    // GetMessage/PeekMessage filter for a window that does not exist (any more).
    bool filterWindowGone(const ThreadRecord& t) const;
    std::vector<std::uint8_t> frame(ThreadRecord& t, const protocol::Delivery& d) const;

    KernelState& m_k;
};

}  // namespace unitkernel
