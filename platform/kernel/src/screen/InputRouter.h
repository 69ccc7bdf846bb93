// Touches and keys from the host: a touch goes to the window that has captured the mouse,
// otherwise to the deepest shown window under the point, as a posted mouse message in client
// coordinates; a disabled window, or one under a disabled ancestor, gets nothing (the touch is
// dropped). Keys go to the focus window of the foreground window's thread. Every event is
// traced ("input down 10 20 -> \"TITLE\"", "input up 10 20 dropped").
#pragma once

#include "kernel/KernelTypes.h"
#include "kernel/ScreenTypes.h"

#include <cstdint>
#include <string>

namespace unitkernel {

class KernelState;
struct WindowRecord;

class InputRouter {
public:
    explicit InputRouter(KernelState& k) : m_k(k) {}

    void touch(TouchKind kind, int x, int y);
    void key(bool down, std::uint32_t virtualKey);

    // The deepest shown window whose rectangle holds the point (0 if none), disabled or not.
    WindowHandle windowAt(int x, int y) const;
    // The window or one of its ancestors is disabled.
    bool disabled(WindowHandle h) const;

private:
    WindowHandle childAt(const WindowRecord& w, int x, int y) const;
    // Puts the message at the end of the window thread's posted queue (no "post" trace: the
    // "input" line stands for it). False when the thread is gone or its queue is full.
    bool enqueue(const WindowRecord& w, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
    void traceInput(const std::string& what, WindowHandle target, bool delivered);

    KernelState& m_k;
};

}  // namespace unitkernel
