// Message queues and sends. Each thread has its incoming sent messages (handled first), its
// posted messages (FIFO), then the WM_PAINT slot of the modules, its timers, and WM_QUIT; what
// a waiting thread takes from them is MessageRetrieval's, posting is MessagePoster's, the trace
// lines are MessageTrace's.
// A send is a chain of steps delivered one after the other on behalf of a thread or the host:
// a step for another thread waits for that thread's answer (the sender still handles messages
// sent to it meanwhile); a step for the sender's own thread is handed back to it to dispatch.
#pragma once

#include "MessagePoster.h"
#include "MessageRetrieval.h"
#include "MessageTrace.h"
#include "SendChain.h"
#include "ThreadRecord.h"

#include <protocol/Messages.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace unitkernel {

class KernelState;
class MessageRouter {
public:
    static constexpr std::uint32_t kNoTimeout = 0xFFFFFFFFu;
    static constexpr std::uint32_t kSystemTimeoutMs = 5000;
    static constexpr std::size_t kQueueLimit = MessagePoster::kQueueLimit;

    explicit MessageRouter(KernelState& k) : m_k(k), m_retrieval(k), m_poster(k), m_trace(k) {}

    // What a thread waiting in a pump call gets now, if anything.
    std::optional<std::vector<std::uint8_t>> evaluate(ThreadRecord& t) { return m_retrieval.evaluate(t); }
    void pump(ThreadRecord& t, const protocol::PumpRequest& r);

    // 0 or a Windows error code. Broadcast (0xFFFF) posts to every top-level window.
    std::uint32_t post(const std::string& senderExe, WindowHandle target, std::uint32_t message, std::uint64_t wParam,
                       std::int64_t lParam)
    {
        return m_poster.post(senderExe, target, message, wParam, lParam);
    }
    std::uint32_t postThread(const std::string& senderExe, ThreadId target, std::uint32_t message,
                             std::uint64_t wParam, std::int64_t lParam)
    {
        return m_poster.postThread(senderExe, target, message, wParam, lParam);
    }
    void postQuit(ThreadRecord& t, int code) { MessagePoster::postQuit(t, code); }

    // The steps of a send to one window or, for 0xFFFF, to every top-level window in z-order.
    // Empty when the window does not exist.
    std::vector<ChainStep> stepsFor(WindowHandle target, const ChainStep& model) const;
    // Runs a chain for the running thread; the answer comes now or through evaluate().
    void runChain(ThreadRecord& t, SendChain chain);
    // Returns the chain's id (gone from chains() once it is done).
    std::uint64_t runHostChain(SendChain chain);
    // A chain of the host waits for a thread that the watchdog lists as not answering, or for
    // one that cannot run because such a thread keeps the turn.
    bool waitsOnHung(std::uint64_t chainId) const { return hungCulprit(chainId) != nullptr; }
    // Gives that step up (ERROR_TIMEOUT, result 0; its answer, if it ever comes, is dropped) and
    // goes on with the next window: the host's sends abort when the receiver hangs.
    void giveUpHung(std::uint64_t chainId);
    // A window-manager message nobody waits for (e.g. activation after a process died).
    void notifySystem(WindowHandle hwnd, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

    // Queues a posted or input message (the caller has checked the queue's limit) and wakes
    // the thread.
    void queuePosted(ThreadRecord& r, PostedMessage m) { m_poster.queuePosted(r, std::move(m)); }

    void threadEnded(ThreadRecord& t);
    // The not-answering thread that a waiting host chain is held up by, if any.
    const ThreadRecord* hungCulprit(std::uint64_t chainId) const;
    void windowDestroyed(WindowHandle hwnd);

private:
    // Delivers the chain's steps from the next one on until one waits for an answer or is the
    // sender's own; a chain with no step left is done.
    void advance(std::uint64_t chainId);
    // The next step delivers nothing itself: it becomes the steps it expands to.
    static void expandStep(SendChain& c);
    // Queues the next step for `r`, another thread. True when the chain now waits for the
    // answer; else the step is over (notified, refused, timed out or the queue was full).
    bool sendStep(SendChain& c, const ChainStep& s, ThreadRecord& r);
    // All steps are done: the host hears the result, a thread's call may end.
    void finishChain(SendChain& c);
    // The step the chain waits for gives up after its timeout (SendMessageTimeout).
    void armTimeout(SendChain& c);
    // The step being waited for fails with ERROR_TIMEOUT; the chain goes on with the next.
    void giveUpStep(SendChain& c);
    bool completeIncoming(ThreadRecord& t, std::uint64_t replyId, std::int64_t result,
                          const std::vector<std::uint8_t>& replyData = {});
    void answer(const SentMessage& m, std::int64_t result, const std::vector<std::uint8_t>& replyData = {});
    // The step being answered hears what the receiver gave back.
    static void tellAnswered(SendChain& c, const std::vector<std::uint8_t>& replyData);
    bool enqueueSent(ThreadRecord& r, SentMessage m);
    // The receiver's process is the sender's (the host is no process).
    bool sameProcess(const SendChain& c, const ThreadRecord& r) const;
    // The message as step `s` of chain `c` delivers it to `r`, or nullopt when its pointer may
    // not reach `r` (the step then fails with ERROR_INVALID_PARAMETER and a trace line).
    std::optional<SentMessage> outgoing(SendChain& c, const ChainStep& s, const ThreadRecord& r);
    KernelState& m_k;
    MessageRetrieval m_retrieval;
    MessagePoster m_poster;
    MessageTrace m_trace;
};

}  // namespace unitkernel
