/*
 * Gives request handlers the calling thread's identity and notes the outcome, a reply or a wait,
 * in its record for the scheduler to act on.
 */
#include "kernel/RequestContext.h"

#include "KernelState.h"
#include "ProcessRecord.h"
#include "ThreadRecord.h"

namespace unitkernel {

ProcessId RequestContext::processId() const { return m_thread.process->id; }

ThreadId RequestContext::threadId() const { return m_thread.id; }

const std::string& RequestContext::exe() const { return m_thread.process->exe; }

void RequestContext::replyFrame(std::vector<std::uint8_t> frame) { m_thread.pendingReply = std::move(frame); }

BlockedCall RequestContext::block()
{
    // A kind the handler chose beforehand is kept.
    if (m_thread.wait == WaitKind::None)
        m_thread.wait = WaitKind::Module;
    // The raised serial tells this wait from earlier ones of the same thread.
    return BlockedCall{m_thread.id, ++m_thread.blockSerial};
}

void RequestContext::reject(const std::string& why) { m_kernel.reject(m_thread, why); }

}  // namespace unitkernel
