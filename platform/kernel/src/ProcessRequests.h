// The requests on processes and threads, time and debug output.
#pragma once

namespace unitkernel {

class KernelState;

class ProcessRequests {
public:
    static void registerAll(KernelState& k);
};

}  // namespace unitkernel
