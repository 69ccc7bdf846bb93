// Kernel-side state of one window. Rectangles are in screen coordinates; the client area is the
// whole window (there is no non-client area).
#pragma once

#include "kernel/KernelTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace unitkernel {

struct WindowRecord {
    WindowHandle handle = 0;
    ProcessId process = 0;
    ThreadId thread = 0;
    std::string className;
    std::string title;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint64_t id = 0;  // the control id of a child window (hMenu at creation)
    Rect rect;
    WindowHandle parent = 0;
    WindowHandle owner = 0;  // a top-level window created with a parent but without WS_CHILD
    std::vector<WindowHandle> children;  // front to back
    std::uint64_t createSeq = 0;
    bool destroying = false;

    bool isChild() const { return parent != 0; }
};

}  // namespace unitkernel
