// The window manager's operations: creation and destruction, visibility, placement, z-order,
// activation, focus and capture. Operations a thread calls produce the notifications (WM_ACTIVATE,
// WM_SHOWWINDOW, WM_DESTROY ...) as steps of a send chain run on the caller's behalf, so they
// arrive in order and same-thread ones are dispatched before the call returns.
#pragma once

#include "SendChain.h"
#include "WindowRecord.h"

#include <protocol/Messages.h>

#include <ce/winuser.h>

#include <cstdint>
#include <vector>

namespace unitkernel {

class KernelState;
struct ProcessRecord;
struct ThreadRecord;

class WindowManager {
public:
    static constexpr WindowHandle kDesktop = 0x10;

    explicit WindowManager(KernelState& k) : m_k(k) {}
    void registerHandlers();

    WindowHandle foreground() const { return m_foreground; }
    WindowHandle capture() const { return m_capture; }

    // Windows of an ended process or thread vanish at once, without messages.
    void destroyProcessWindows(ProcessRecord& p);
    void destroyThreadWindows(ThreadRecord& t);

    // Operations (also used by the host API); the notifications are appended to `steps`.
    bool show(WindowRecord& w, int command, std::vector<ChainStep>& steps);
    // `raise`: also bring it to the top of its band (not when the caller placed it itself).
    void activate(WindowHandle top, std::vector<ChainStep>& steps, bool raise = true);
    bool enable(WindowRecord& w, bool enable, std::vector<ChainStep>& steps);

private:
    void create(ThreadRecord& t, const protocol::CreateWindowRequest& r);
    void destroy(ThreadRecord& t, WindowHandle h);
    void setPos(ThreadRecord& t, const protocol::SetWindowPosRequest& r);
    // A placement (SetWindowPos, a ShowWindow that shows or hides): WM_WINDOWPOSCHANGING, whose
    // WINDOWPOS the receiver may change, then that WINDOWPOS applied, then WM_WINDOWPOSCHANGED.
    void placementSteps(WindowHandle h, const WINDOWPOS& pos, std::vector<ChainStep>& steps);
    void applyPlacement(WindowRecord& w, WINDOWPOS& pos, std::vector<ChainStep>& first, std::vector<ChainStep>& after);
    void moveAndSize(WindowRecord& w, WINDOWPOS& pos);
    void reorder(WindowHandle h, WindowHandle insertAfter);
    bool validInsertAfter(WindowHandle after) const;
    // The window's place (relative to its parent) and size, flags 0.
    WINDOWPOS placementOf(const WindowRecord& w) const;
    void setFocus(ThreadRecord& t, WindowHandle h);
    void setCapture(ThreadRecord& t, WindowHandle h, bool release);
    void activateRequest(ThreadRecord& t, WindowHandle h, bool activeOnly);

    // The window that takes over activation when `leaving` (and `excluded`) go away.
    WindowHandle nextActivatable(const std::vector<WindowHandle>& excluded) const;
    void setVisible(WindowRecord& w, bool visible);
    // The windows DestroyWindow(h) takes, a group per window with its children (parents first):
    // the windows owned by any of them come before their owner. Another thread's owned
    // windows are not destroyed; they lose their owner.
    void collectDestroyed(WindowHandle h, ThreadId thread, std::vector<std::vector<WindowHandle>>& groups);
    // The windows in `gone` are hidden or destroyed (`root` at their top): a focus among them
    // moves to root's parent, or to none; the activation, when it moves, takes care of its own.
    void moveFocusOut(const std::vector<WindowHandle>& gone, WindowHandle root, std::vector<ChainStep>& steps);
    // Removes windows silently (pre-order list), moving activation if needed.
    void removeWindows(const std::vector<WindowHandle>& list, bool moveActivation);
    void runSteps(ThreadRecord& t, std::vector<ChainStep> steps, std::int64_t result, std::uint32_t error = 0);
    static ChainStep systemStep(WindowHandle h, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
    // An activation or focus message: queued for another thread, nobody waits for it.
    static ChainStep activationStep(WindowHandle h, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
    // The thread's focus moves to `next` (0: none); its old focus window is told.
    void dropFocus(ThreadId thread, WindowHandle next, std::vector<ChainStep>& steps);

    KernelState& m_k;
    WindowHandle m_foreground = 0;
    WindowHandle m_capture = 0;
};

}  // namespace unitkernel
