// A waitable kernel object: mutex, event, process, thread, or a module's object.
#pragma once

#include "kernel/KernelTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace unitkernel {

enum class ObjectKind { Mutex, Event, Process, Thread, Module };

struct KernelObject {
    ObjectId id = 0;
    ObjectKind kind = ObjectKind::Event;
    std::string name;        // "" for unnamed objects
    std::string moduleKind;  // Module objects: the kind the module gave
    int handleCount = 0;
    int internalRefs = 0;  // processes and threads keep their own objects while they live

    // Mutex.
    ThreadId owner = 0;
    std::uint32_t recursion = 0;
    bool abandoned = false;
    // Event and module objects.
    bool manualReset = true;
    bool signalled = false;
    // Process and thread.
    ProcessId process = 0;
    ThreadId thread = 0;
    std::uint32_t exitCode = 259;  // STILL_ACTIVE
    int priority = 251;            // a thread's, kept when it ends

    std::vector<ThreadId> waiters;  // in the order they started waiting
};

}  // namespace unitkernel
