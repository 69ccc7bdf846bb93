// How later areas (registry, devices, screen, input, file-change watchers) add kernel-side state
// and requests without touching the event loop. A module is added with Kernel::addModule before
// the first process starts; attach() registers its request handlers with Kernel::handle.
#pragma once

#include "kernel/KernelTypes.h"

#include <cstdint>

namespace unitkernel {

class Kernel;

// A message a module hands a thread in the WM_PAINT slot of the retrieval order (after posted
// messages, before timers).
struct SlotMessage {
    WindowHandle hwnd = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

class KernelModule {
public:
    virtual ~KernelModule() = default;

    virtual void attach(Kernel&) {}
    // Called at every scheduling point (before the kernel picks the next thread and before unit
    // time moves on), so events from outside (inotify, hardware) enter the unit at a
    // deterministic place.
    virtual void collectEvents(Kernel&) {}
    virtual void processStarted(Kernel&, ProcessId) {}
    // The process has ended; its windows and handles are already gone.
    virtual void processEnded(Kernel&, ProcessId) {}
    virtual void windowDestroyed(Kernel&, WindowHandle) {}
    // Called after each client request has been handled, before its answer goes out, so a
    // module whose state follows the windows (visible regions) is up to date before the thread
    // runs on.
    virtual void requestHandled(Kernel&) {}
    // The WM_PAINT slot for a thread's GetMessage/PeekMessage: fill `out` and return true to
    // hand it a message (and forget it when `remove`). `filter` is the hwnd filter (0 any).
    virtual bool nextSlotMessage(Kernel&, ThreadId, WindowHandle /*filter*/, std::uint32_t /*min*/,
                                 std::uint32_t /*max*/, bool /*remove*/, SlotMessage& /*out*/)
    {
        return false;
    }
};

}  // namespace unitkernel
