// Posted messages: PostMessage to a window or, for 0xFFFF, to every top-level window,
// PostThreadMessage, PostQuitMessage, and the input the screen queues. A posted message is read
// after its sender went on, so one that carries a pointer is never posted (traced `refused
// post ...`), and a full queue refuses more (ERROR_NOT_ENOUGH_QUOTA).
#pragma once

#include "MessageTrace.h"
#include "ThreadRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace unitkernel {

class KernelState;
struct WindowRecord;

class MessagePoster {
public:
    // The most messages a thread's posted queue (and its queue of sent messages) holds.
    static constexpr std::size_t kQueueLimit = 10000;

    explicit MessagePoster(KernelState& k) : m_k(k), m_trace(k) {}

    // 0 or a Windows error code.
    std::uint32_t post(const std::string& senderExe, WindowHandle target, std::uint32_t message, std::uint64_t wParam,
                       std::int64_t lParam);
    std::uint32_t postThread(const std::string& senderExe, ThreadId target, std::uint32_t message,
                             std::uint64_t wParam, std::int64_t lParam);
    // WM_QUIT comes after everything else the thread has queued, whenever it was posted.
    static void postQuit(ThreadRecord& t, int code);
    // Queues a posted or input message (the caller has checked the queue's limit) and wakes
    // the thread.
    void queuePosted(ThreadRecord& r, PostedMessage m);

private:
    std::uint32_t enqueuePost(const std::string& senderExe, WindowRecord& w, std::uint32_t message,
                              std::uint64_t wParam, std::int64_t lParam);

    KernelState& m_k;
    MessageTrace m_trace;
};

}  // namespace unitkernel
