// An outgoing send in progress: the messages a call delivers one after the other (one for
// SendMessage, one per top-level window for a broadcast, the activation pair of a foreground
// change ...), on behalf of a thread or of the host.
#pragma once

#include "ThreadRecord.h"

#include "kernel/KernelTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace unitkernel {

struct ChainStep {
    WindowHandle hwnd = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    bool wait = true;     // false: queued for other threads without waiting (notify)
    bool system = false;  // from the window manager; not traced
    // Activation and focus: a thread other than the sender gets it queued, when it next takes
    // messages, and nobody waits for it (the sender's own windows still get it at once).
    bool queuedForOthers = false;
    bool marshalled = false;  // its pointer data travels in dwData and data (PointerMessages.h)
    std::uint64_t dwData = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    // Run just before this step is delivered; it may fill in the step from the state at that
    // moment (the focus change of SetFocus after an activation). Return false to skip it.
    std::function<bool(ChainStep&)> before;
    // Called with the bytes the receiver answered with (WM_WINDOWPOSCHANGING's WINDOWPOS).
    std::function<void(const std::vector<std::uint8_t>&)> answered;
    // A step that delivers nothing: when its turn comes it is replaced by the steps this returns,
    // worked out from the state at that moment (a placement applied after WM_WINDOWPOSCHANGING).
    std::function<std::vector<ChainStep>()> expand;

    // The message this step delivers, before the chain's own bookkeeping is added.
    SentMessage sentMessage() const
    {
        SentMessage m;
        m.hwnd = hwnd;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        m.notify = !wait;
        m.system = system;
        m.marshalled = marshalled;
        m.dwData = dwData;
        m.data = data;
        return m;
    }
};

enum class ChainState {
    Advancing,
    Waiting,        // for another thread's answer
    SelfPending,    // the next step is for the sender's own thread
    SelfDelivered,  // the sender handles its own step
    Done,
};

struct SendChain {
    std::uint64_t id = 0;
    ThreadId sender = 0;  // 0: the host
    std::string senderExe;
    std::vector<ChainStep> steps;
    std::size_t next = 0;
    ChainState state = ChainState::Advancing;
    std::int64_t lastResult = 0;
    std::uint32_t error = 0;
    std::uint32_t timeoutMs = 0xFFFFFFFFu;
    // SendMessageTimeout's flags: SMTO_BLOCK (the sender handles no sent message while it
    // waits), SMTO_ABORTIFHUNG (a receiver that does not answer fails the step at once),
    // SMTO_NOTIMEOUTIFNOTHUNG (the timeout counts only while the receiver does not answer).
    std::uint32_t smto = 0;
    std::uint64_t timeoutEvent = 0;
    // The text a marshalled WM_GETTEXT brought back from another process, for the sender's buffer.
    std::optional<std::vector<std::uint8_t>> returnedText;
    std::uint64_t waitingFor = 0;  // id of the sent message being waited for
    ThreadId waitingThread = 0;    // and the thread it was queued for
    // Computes the call's result when all steps are done (default: the last step's result).
    std::function<std::int64_t(SendChain&)> finish;
    // Host chains: called with the result.
    std::function<void(std::int64_t)> onDone;
};

}  // namespace unitkernel
