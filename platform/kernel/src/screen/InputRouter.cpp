/*
 * Turns touches and keys from the host into posted window messages. An event first gets a target:
 * the capturing window or the one under the point for a touch, the focus or foreground window for
 * a key. It is then dropped if the target has no record or is disabled, and otherwise queued for
 * the thread of the target window. Either way one trace line tells the outcome. The router keeps
 * no state of its own; windows, capture and threads are read from the kernel state for each event.
 */
#include "InputRouter.h"

#include "KernelState.h"
#include "MessageRouter.h"
#include "Scheduler.h"
#include "WindowManager.h"
#include "WindowTable.h"

#include <ce/winuser.h>

namespace unitkernel {

namespace {

bool holds(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Tests only the window's own flag. That is enough here, because the search starts at the top
// level and enters a child only after its parent has passed.
bool shownItself(const WindowRecord& w) { return (w.style & WS_VISIBLE) != 0 && !w.destroying; }

// MAKELPARAM of two signed 16-bit client coordinates.
std::int64_t pointParam(int x, int y)
{
    // The masks keep negative coordinates within their 16 bits: x = -5 and y = 10 give 0xFFFB and
    // 0x000A, packed as 0x000AFFFB.
    auto lo = static_cast<std::uint32_t>(x) & 0xFFFFu;
    auto hi = static_cast<std::uint32_t>(y) & 0xFFFFu;
    return static_cast<std::int64_t>(lo | (hi << 16));
}

const char* touchName(TouchKind kind)
{
    switch (kind) {
    case TouchKind::Down:
        return "down";
    case TouchKind::Move:
        return "move";
    case TouchKind::Up:
        return "up";
    }
    return "?";
}

}  // namespace

// Takes the first child in z-order that holds the point and never goes back to siblings behind it.
// A part of a child outside its parent's rectangle is not reached, since the parent must hold the
// point first.
WindowHandle InputRouter::childAt(const WindowRecord& w, int x, int y) const
{
    for (WindowHandle c : w.children) {
        const WindowRecord* child = m_k.windows().get(c);
        if (child != nullptr && shownItself(*child) && holds(child->rect, x, y))
            return childAt(*child, x, y);
    }
    return w.handle;
}

WindowHandle InputRouter::windowAt(int x, int y) const
{
    for (WindowHandle h : m_k.windows().topLevel()) {
        const WindowRecord* w = m_k.windows().get(h);
        if (w != nullptr && shownItself(*w) && holds(w->rect, x, y))
            return childAt(*w, x, y);
    }
    return 0;
}

// An unknown handle gives false, so callers check separately that the record exists.
bool InputRouter::disabled(WindowHandle h) const
{
    for (const WindowRecord* w = m_k.windows().get(h); w != nullptr; w = w->parent ? m_k.windows().get(w->parent) : nullptr) {
        if (w->style & WS_DISABLED)
            return true;
    }
    return false;
}

bool InputRouter::enqueue(const WindowRecord& w, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    ThreadRecord* t = m_k.thread(w.thread);
    // A full queue refuses the new message and leaves the waiting ones untouched; the caller then
    // traces the event as dropped.
    if (t == nullptr || t->state == ThreadState::Exited || t->posted.size() >= MessageRouter::kQueueLimit)
        return false;
    m_k.router().queuePosted(*t, PostedMessage{w.handle, message, wParam, lParam, m_k.tick()});
    return true;
}

// The target is read only for a delivered event, so a drop may pass 0.
void InputRouter::traceInput(const std::string& what, WindowHandle target, bool delivered)
{
    if (delivered)
        m_k.trace("input " + what + " -> " + m_k.windows().label(target));
    else
        m_k.trace("input " + what + " dropped");
}

void InputRouter::touch(TouchKind kind, int x, int y)
{
    std::string what = std::string(touchName(kind)) + " " + std::to_string(x) + " " + std::to_string(y);
    WindowHandle target = m_k.windowManager().capture();
    const WindowRecord* captured = target ? m_k.windows().get(target) : nullptr;
    // A capture whose window is gone or being destroyed counts as no capture, and the point
    // decides instead.
    if (captured == nullptr || captured->destroying)
        target = windowAt(x, y);
    const WindowRecord* w = target ? m_k.windows().get(target) : nullptr;
    if (w == nullptr || disabled(target)) {
        traceInput(what, 0, false);
        return;
    }
    std::uint32_t message = kind == TouchKind::Down ? WM_LBUTTONDOWN : kind == TouchKind::Move ? WM_MOUSEMOVE : WM_LBUTTONUP;
    // The button state is the one after the event, so a release carries no button while a move
    // carries the left one.
    std::uint64_t buttons = kind == TouchKind::Up ? 0 : MK_LBUTTON;
    // With capture the point may lie outside the window: a touch at x = 90 on a window whose left
    // is 100 is sent as -10.
    bool delivered = enqueue(*w, message, buttons, pointParam(x - w->rect.left, y - w->rect.top));
    traceInput(what, target, delivered);
}

void InputRouter::key(bool down, std::uint32_t virtualKey)
{
    std::string what = std::string(down ? "keydown " : "keyup ") + std::to_string(virtualKey);
    WindowHandle foreground = m_k.windowManager().foreground();
    const WindowRecord* fg = foreground ? m_k.windows().get(foreground) : nullptr;
    WindowHandle target = 0;
    if (fg != nullptr && !fg->destroying) {
        target = foreground;
        const ThreadRecord* t = m_k.thread(fg->thread);
        const WindowRecord* focus = t && t->focus ? m_k.windows().get(t->focus) : nullptr;
        // Without a usable focus window the key stays with the foreground window.
        if (focus != nullptr && !focus->destroying)
            target = focus->handle;
    }
    const WindowRecord* w = target ? m_k.windows().get(target) : nullptr;
    if (w == nullptr || disabled(target)) {
        traceInput(what, 0, false);
        return;
    }
    // lParam: a repeat count of one; a release also has the previous-state and transition bits.
    std::int64_t lParam = down ? 1 : 0xC0000001LL;
    bool delivered = enqueue(*w, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, lParam);
    traceInput(what, target, delivered);
}

}  // namespace unitkernel
