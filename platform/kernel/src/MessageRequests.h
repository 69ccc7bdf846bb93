// The requests on messages and timers: RegisterWindowMessage, posts, sends, the message pump,
// SetTimer/KillTimer.
#pragma once

namespace unitkernel {

class KernelState;

class MessageRequests {
public:
    static void registerAll(KernelState& k);
};

}  // namespace unitkernel
