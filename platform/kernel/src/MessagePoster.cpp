/*
 * Puts posted messages into the receiving thread's queue and wakes that thread, without waiting
 * for it to read them. Posts to a window find the window's thread first, posts to a thread go
 * straight to it, and both end in queuePosted. The pointer check comes before the target is looked
 * up, and the queue limit is checked before anything is queued. The trace records a post only once
 * it is in the queue. Quitting takes another way: it sets a flag on the thread and uses no room in
 * the queue.
 */
#include "MessagePoster.h"

#include "HangWatch.h"
#include "KernelState.h"
#include "Scheduler.h"
#include "WindowTable.h"

#include <ce/winbase.h>

#include <protocol/PointerMessages.h>

#include <vector>

namespace unitkernel {

namespace {

constexpr std::uint32_t kErrorMessageSyncOnly = ERROR_MESSAGE_SYNC_ONLY;
constexpr std::uint32_t kErrorNotEnoughQuota = ERROR_NOT_ENOUGH_QUOTA;

}  // namespace

void MessagePoster::queuePosted(ThreadRecord& r, PostedMessage m)
{
    // The hang watch is told before the message joins the queue, so it sees the queue as it was
    // without it.
    m_k.hangWatch().arriving(r);
    m.queued = m_k.hangWatch().stamp();
    r.posted.push_back(m);
    m_k.scheduler().makeReady(r);
}

std::uint32_t MessagePoster::enqueuePost(const std::string& senderExe, WindowRecord& w, std::uint32_t message,
                                         std::uint64_t wParam, std::int64_t lParam)
{
    ThreadRecord* r = m_k.thread(w.thread);
    if (r == nullptr || r->state == ThreadState::Exited)
        return ERROR_INVALID_WINDOW_HANDLE;
    // With 9999 messages waiting one more is taken; with 10000 the post is refused and the queue
    // stays as it is.
    if (r->posted.size() >= kQueueLimit)
        return kErrorNotEnoughQuota;
    queuePosted(*r, PostedMessage{w.handle, message, wParam, lParam, m_k.tick()});
    m_trace.posted(senderExe, w.handle, message, wParam, lParam);
    return 0;
}

std::uint32_t MessagePoster::post(const std::string& senderExe, WindowHandle target, std::uint32_t message,
                                  std::uint64_t wParam, std::int64_t lParam)
{
    if (protocol::carriesPointer(message, wParam)) {
        m_trace.refused("post", senderExe, target, message, wParam, lParam, MessageTrace::kSyncOnly);
        return kErrorMessageSyncOnly;
    }
    if (target == WindowTable::kBroadcast) {
        std::vector<WindowHandle> targets = m_k.windows().topLevel();
        // Each handle is looked up again, and one that no longer has a window is passed over. The
        // results are ignored: a broadcast reports success even if some thread's queue is full.
        for (WindowHandle h : targets) {
            if (WindowRecord* w = m_k.windows().get(h))
                enqueuePost(senderExe, *w, message, wParam, lParam);
        }
        return 0;
    }
    WindowRecord* w = m_k.windows().get(target);
    if (w == nullptr)
        return ERROR_INVALID_WINDOW_HANDLE;
    return enqueuePost(senderExe, *w, message, wParam, lParam);
}

std::uint32_t MessagePoster::postThread(const std::string& senderExe, ThreadId target, std::uint32_t message,
                                        std::uint64_t wParam, std::int64_t lParam)
{
    if (protocol::carriesPointer(message, wParam)) {
        m_trace.refusedPostToThread(senderExe, target, message, wParam, lParam, MessageTrace::kSyncOnly);
        return kErrorMessageSyncOnly;
    }
    ThreadRecord* r = m_k.thread(target);
    if (r == nullptr || r->state == ThreadState::Exited)
        return ERROR_INVALID_PARAMETER;
    if (r->posted.size() >= kQueueLimit)
        return kErrorNotEnoughQuota;
    // Window 0 marks a thread message, which a filter for a particular window does not match.
    queuePosted(*r, PostedMessage{0, message, wParam, lParam, m_k.tick()});
    m_trace.postedToThread(senderExe, target, message, wParam, lParam);
    return 0;
}

void MessagePoster::postQuit(ThreadRecord& t, int code)
{
    // A second call before the quit is read replaces the code; there is still just one WM_QUIT to
    // read.
    t.quitPending = true;
    t.quitCode = code;
}

}  // namespace unitkernel
