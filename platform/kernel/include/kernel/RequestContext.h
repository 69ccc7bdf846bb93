// What a request handler (the kernel's own, or a module's) gets for one request of one client
// thread: who is asking, and the means to answer now or to block the thread.
#pragma once

#include "kernel/KernelTypes.h"

#include <protocol/Messages.h>

#include <cstdint>
#include <string>
#include <vector>

namespace unitkernel {

class KernelState;
struct ThreadRecord;

// Identifies a blocked thread so that a module can complete its request later.
struct BlockedCall {
    ThreadId thread = 0;
    std::uint64_t serial = 0;  // guards against completing a later block of the same thread
};

class RequestContext {
public:
    RequestContext(KernelState& kernel, ThreadRecord& thread) : m_kernel(kernel), m_thread(thread) {}

    ProcessId processId() const;
    ThreadId threadId() const;
    const std::string& exe() const;

    // Answers now; the thread keeps the turn unless a thread of higher priority is ready.
    template <class Reply>
    void reply(const Reply& r)
    {
        replyFrame(protocol::encodeFrame(r));
    }
    void replyFrame(std::vector<std::uint8_t> frame);

    // The thread waits; Kernel::complete(call, reply) answers it later.
    BlockedCall block();

    // The request is not acceptable (e.g. a handle of another process where the kernel must
    // not guess): the connection is cut off and the process treated as crashed.
    void reject(const std::string& why);

    KernelState& kernel() { return m_kernel; }
    ThreadRecord& thread() { return m_thread; }

private:
    KernelState& m_kernel;
    ThreadRecord& m_thread;
};

}  // namespace unitkernel
