// The requests on kernel objects: mutexes, events, handles, waits and Sleep.
#pragma once

namespace unitkernel {

class KernelState;

class ObjectRequests {
public:
    static void registerAll(KernelState& k);
};

}  // namespace unitkernel
