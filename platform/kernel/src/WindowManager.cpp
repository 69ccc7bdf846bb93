/*
 * Carries out window requests: it checks them, changes the window table, the foreground, the focus
 * and the capture, and collects the messages owed to windows as chain steps, which the router
 * delivers before the request gets its result. Window procedures run between the steps and may
 * change anything, so activation and enabling take effect before their messages go out, while
 * placement and focus changes are worked out only when their step comes up. Code that runs in a
 * step therefore looks windows and threads up again by handle or id. Windows of an ending thread
 * or process are removed without the destroy messages.
 */
#include "WindowManager.h"

#include "KernelState.h"
#include "MessageRouter.h"
#include "TimerTable.h"
#include "WindowTable.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace unitkernel {

namespace p = protocol;

namespace {

constexpr std::uint32_t kErrorTopLevelWithChild = 1406;  // ERROR_TLW_WITH_WSCHILD
constexpr std::size_t kWindowsPerProcess = 10000;

// The show commands that also activate; others, such as SW_SHOWNA, make the window visible and
// leave the foreground alone.
bool activatingShow(int command)
{
    return command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED || command == SW_SHOW || command == SW_RESTORE ||
           command == 10 /* SW_SHOWDEFAULT */;
}

HWND toHwnd(WindowHandle h) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(h)); }
WindowHandle toHandle(HWND h) { return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(h)); }

// The bytes are copied into a shared buffer because the step is delivered after the caller's `pos`
// is gone.
std::shared_ptr<const std::vector<std::uint8_t>> windowPosBytes(const WINDOWPOS& pos)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&pos);
    return std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + sizeof pos);
}

bool contains(const std::vector<WindowHandle>& list, WindowHandle h)
{
    return std::find(list.begin(), list.end(), h) != list.end();
}

}  // namespace

// A message from the window manager whose answer the chain waits for. activationStep builds on it
// for messages nobody should wait for.
ChainStep WindowManager::systemStep(WindowHandle h, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    ChainStep s;
    s.hwnd = h;
    s.message = message;
    s.wParam = wParam;
    s.lParam = lParam;
    s.wait = true;
    s.system = true;
    return s;
}

// Delivers the steps and then answers with a result fixed beforehand. With no steps it just
// answers, which is how the requests here report an error. destroy and setFocus build their own
// chain, as their last work or their result has to wait until the messages have been handled.
void WindowManager::runSteps(ThreadRecord& t, std::vector<ChainStep> steps, std::int64_t result, std::uint32_t error)
{
    SendChain chain;
    chain.steps = std::move(steps);
    chain.timeoutMs = MessageRouter::kSystemTimeoutMs;
    chain.finish = [result, error](SendChain& c) {
        c.error = error;
        return result;
    };
    m_k.router().runChain(t, std::move(chain));
}

// ---- placement ----

WINDOWPOS WindowManager::placementOf(const WindowRecord& w) const
{
    // Window rectangles are in screen coordinates, a WINDOWPOS in those of the parent: a child
    // whose left edge is at 110 in a parent at 100 gets x 10. A top-level window has no parent, so
    // its screen position is used as it is.
    const WindowRecord* parent = w.parent ? m_k.windows().get(w.parent) : nullptr;
    WINDOWPOS pos{};
    pos.hwnd = toHwnd(w.handle);
    pos.x = w.rect.left - (parent ? parent->rect.left : 0);
    pos.y = w.rect.top - (parent ? parent->rect.top : 0);
    pos.cx = w.rect.width();
    pos.cy = w.rect.height();
    return pos;
}

// Adds two steps: WM_WINDOWPOSCHANGING, whose receiver may change the placement, and one that
// applies what came of it and expands into the messages that follow. Both share `asked`, so the
// second sees the receiver's changes. Nothing about the window changes before the second step's
// turn.
void WindowManager::placementSteps(WindowHandle h, const WINDOWPOS& pos, std::vector<ChainStep>& steps)
{
    auto asked = std::make_shared<WINDOWPOS>(pos);
    ChainStep changing = systemStep(h, WM_WINDOWPOSCHANGING, 0, 0);
    changing.data = windowPosBytes(pos);
    changing.answered = [asked](const std::vector<std::uint8_t>& reply) {
        // An answer of another size is not a WINDOWPOS; the placement then stays as it was asked
        // for.
        if (reply.size() != sizeof(WINDOWPOS))
            return;
        HWND self = asked->hwnd;  // the window itself is not the receiver's to change
        std::memcpy(asked.get(), reply.data(), sizeof(WINDOWPOS));
        asked->hwnd = self;
    };
    steps.push_back(std::move(changing));
    ChainStep rest;
    rest.expand = [this, h, asked] {
        std::vector<ChainStep> first;
        std::vector<ChainStep> after;
        // The window may have been destroyed while it handled WM_WINDOWPOSCHANGING; then nothing
        // is applied and no message follows.
        WindowRecord* w = m_k.windows().get(h);
        if (w == nullptr || w->destroying)
            return first;
        // applyPlacement adjusts this copy, so WM_WINDOWPOSCHANGED reports what was really done.
        WINDOWPOS done = *asked;
        applyPlacement(*w, done, first, after);
        ChainStep changed = systemStep(h, WM_WINDOWPOSCHANGED, 0, 0);
        changed.data = windowPosBytes(done);
        first.push_back(std::move(changed));
        first.insert(first.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
        return first;
    };
    steps.push_back(std::move(rest));
}

// The activation a placement gives comes before its WM_WINDOWPOSCHANGED; the activation and focus
// that leave a window it hides come after.
void WindowManager::applyPlacement(WindowRecord& w, WINDOWPOS& pos, std::vector<ChainStep>& first,
                                   std::vector<ChainStep>& after)
{
    WindowTable& table = m_k.windows();
    WindowHandle h = w.handle;
    WindowHandle insertAfter = toHandle(pos.hwndInsertAfter);
    if (!(pos.flags & SWP_NOZORDER) && !validInsertAfter(insertAfter))
        pos.flags |= SWP_NOZORDER;  // a receiver's bogus choice leaves the z-order alone
    if (!(pos.flags & SWP_NOZORDER))
        reorder(h, insertAfter);
    moveAndSize(w, pos);
    if (pos.flags & SWP_SHOWWINDOW)
        setVisible(w, true);
    // Only a window that is visible now is hidden; for another one neither focus nor activation
    // moves.
    if ((pos.flags & SWP_HIDEWINDOW) && (w.style & WS_VISIBLE)) {
        setVisible(w, false);
        // This must come before activate: moveFocusOut compares with m_foreground and leaves focus
        // inside the active window to the activation.
        moveFocusOut(table.subtree(h), h, after);
        if (m_foreground == h)
            activate(nextActivatable({h}), after);
    }
    // The visibility is tested after the show and hide above, so a window shown by this placement
    // is activated and one just hidden is not. It is raised only if the placement asked for the
    // top; otherwise the activation would undo the order set by reorder.
    if (!(pos.flags & SWP_NOACTIVATE) && !w.isChild() && (w.style & WS_VISIBLE) &&
        (w.exStyle & WS_EX_NOACTIVATE) == 0)
        activate(h, first, (pos.flags & SWP_NOZORDER) != 0 ? false : insertAfter == WindowTable::kTop);
}

void WindowManager::reorder(WindowHandle h, WindowHandle insertAfter)
{
    // The four special values name places, not windows, so they are tested before the handle is
    // taken as a window to be placed behind.
    WindowTable& table = m_k.windows();
    if (insertAfter == WindowTable::kTop)
        table.bringToTop(h);
    else if (insertAfter == WindowTable::kBottom)
        table.sendToBottom(h);
    else if (insertAfter == WindowTable::kTopmost)
        table.setTopmost(h, true);
    else if (insertAfter == WindowTable::kNoTopmost)
        table.setTopmost(h, false);
    else
        table.placeAfter(h, insertAfter);
}

// Applies the place and size `pos` asks for; what did not change is marked SWP_NOCLIENTMOVE /
// SWP_NOCLIENTSIZE, so the default WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE only for changes.
void WindowManager::moveAndSize(WindowRecord& w, WINDOWPOS& pos)
{
    // Taken before anything moves; the tests below compare with it to find out what changed.
    WINDOWPOS now = placementOf(w);
    if (pos.flags & SWP_NOMOVE) {
        pos.x = now.x;
        pos.y = now.y;
    }
    if (pos.flags & SWP_NOSIZE) {
        pos.cx = now.cx;
        pos.cy = now.cy;
    }
    // A negative size counts as 0.
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
    // A difference is the same in screen and parent coordinates, so the parent's origin is not
    // needed: from x 10 to x 25 is an offset of 15.
    if (pos.x != now.x || pos.y != now.y)
        m_k.windows().offset(w.handle, pos.x - now.x, pos.y - now.y);
    else
        pos.flags |= SWP_NOCLIENTMOVE;
    // The size comes after the move because right and bottom are worked out from the window's left
    // and top edges.
    if (pos.cx != now.cx || pos.cy != now.cy) {
        w.rect.right = w.rect.left + pos.cx;
        w.rect.bottom = w.rect.top + pos.cy;
        m_k.windows().shapeChanged();
    } else {
        pos.flags |= SWP_NOCLIENTSIZE;
    }
}

// ---- activation ----

WindowHandle WindowManager::nextActivatable(const std::vector<WindowHandle>& excluded) const
{
    // Takes the first window in the table's top-level order that is visible, may be activated and
    // is not on its way out. 0 means that no window is left to take the foreground.
    for (WindowHandle h : m_k.windows().topLevel()) {
        const WindowRecord* w = m_k.windows().get(h);
        if (w == nullptr || w->destroying || contains(excluded, h))
            continue;
        if ((w->style & WS_VISIBLE) == 0 || (w->exStyle & WS_EX_NOACTIVATE))
            continue;
        return h;
    }
    return 0;
}

ChainStep WindowManager::activationStep(WindowHandle h, std::uint32_t message, std::uint64_t wParam,
                                        std::int64_t lParam)
{
    // Other threads get it queued, so a program that is busy cannot hold up the one that causes
    // the activation.
    ChainStep s = systemStep(h, message, wParam, lParam);
    s.queuedForOthers = true;
    return s;
}

// Moves the thread's focus to `next` (0 for none) at once and adds the WM_KILLFOCUS, if the old
// window still exists. The WM_SETFOCUS for `next` is the caller's to add. A thread without focus,
// or with its focus already there, is left alone.
void WindowManager::dropFocus(ThreadId thread, WindowHandle next, std::vector<ChainStep>& steps)
{
    ThreadRecord* t = m_k.thread(thread);
    if (t == nullptr || t->focus == 0 || t->focus == next)
        return;
    WindowHandle old = t->focus;
    t->focus = next;
    if (m_k.windows().get(old) != nullptr)
        steps.push_back(activationStep(old, WM_KILLFOCUS, next, 0));
}

void WindowManager::activate(WindowHandle top, std::vector<ChainStep>& steps, bool raise)
{
    WindowHandle old = m_foreground;
    // Raising comes before the test for a change, so activating the window that is already in
    // front still brings it to the top.
    if (top != 0 && raise)
        m_k.windows().bringToTop(top);
    if (old == top)
        return;
    // Set before any message goes out, so a window procedure that asks already finds the new
    // foreground window.
    m_foreground = top;
    if (top != 0)
        m_k.trace("foreground " + m_k.windows().label(top));
    const WindowRecord* losing = m_k.windows().get(old);
    const WindowRecord* gaining = m_k.windows().get(top);
    // Neither side waits for the other: a thread gets its part when it next takes messages.
    if (losing != nullptr) {
        steps.push_back(activationStep(old, WM_ACTIVATE, WA_INACTIVE, static_cast<std::int64_t>(top)));
        // A thread that no longer has the active window has no focus either.
        if (gaining == nullptr || gaining->thread != losing->thread)
            dropFocus(losing->thread, 0, steps);
    }
    // The winner gets no focus here; it may take it while handling WM_ACTIVATE. Each of the two
    // messages names the other window in lParam, 0 if there is none.
    if (gaining != nullptr)
        steps.push_back(activationStep(top, WM_ACTIVATE, WA_ACTIVE, static_cast<std::int64_t>(old)));
}

void WindowManager::activateRequest(ThreadRecord& t, WindowHandle h, bool activeOnly)
{
    // A child window stands for the top-level window it is in.
    WindowHandle top = m_k.windows().topLevelOf(h);
    WindowRecord* w = m_k.windows().get(top);
    // With `activeOnly` the caller may only activate windows of its own thread, and it gets the
    // previous foreground window as result; without it any thread's window will do and the result
    // is 1.
    if (w == nullptr || w->destroying || (activeOnly && w->thread != t.id)) {
        runSteps(t, {}, 0, w && !w->destroying ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    // Has to be read before activate replaces it.
    WindowHandle old = m_foreground;
    std::vector<ChainStep> steps;
    activate(top, steps);
    std::int64_t result = activeOnly ? static_cast<std::int64_t>(old) : 1;
    runSteps(t, std::move(steps), result);
}

// ---- visibility and state ----

void WindowManager::setVisible(WindowRecord& w, bool visible)
{
    // Changes the style bit only; the messages that go with it are the caller's to send. Without a
    // change nothing is traced and the shape stays valid.
    bool was = (w.style & WS_VISIBLE) != 0;
    if (was == visible)
        return;
    if (visible)
        w.style |= WS_VISIBLE;
    else
        w.style &= ~static_cast<std::uint32_t>(WS_VISIBLE);
    m_k.windows().shapeChanged();
    m_k.trace(std::string(visible ? "show " : "hide ") + m_k.windows().label(w.handle));
}

// Adds the steps for a show command and returns whether the window was visible before, which
// becomes the call's result.
bool WindowManager::show(WindowRecord& w, int command, std::vector<ChainStep>& steps)
{
    bool was = (w.style & WS_VISIBLE) != 0;
    bool visible = command != SW_HIDE;
    bool activates = visible && !w.isChild() && activatingShow(command) && (w.exStyle & WS_EX_NOACTIVATE) == 0;
    // When the visibility does not change there is no WM_SHOWWINDOW and no placement, but showing
    // a visible window can still activate it.
    if (was == visible) {
        if (activates)
            activate(w.handle, steps);
        return was;
    }
    // WM_SHOWWINDOW goes out while the window still has its old state; the style bit changes when
    // the placement is applied.
    steps.push_back(systemStep(w.handle, WM_SHOWWINDOW, visible ? 1 : 0, 0));
    WINDOWPOS pos = placementOf(w);
    pos.flags = SWP_NOMOVE | SWP_NOSIZE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    // A show without activation, and any hide, keeps the z-order and the foreground as they are.
    // An activating show leaves hwndInsertAfter null, which is HWND_TOP, so the window also comes
    // to the top.
    if (!activates)
        pos.flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    placementSteps(w.handle, pos, steps);
    return was;
}

bool WindowManager::enable(WindowRecord& w, bool on, std::vector<ChainStep>& steps)
{
    bool wasDisabled = (w.style & WS_DISABLED) != 0;
    // Nothing to do if the state is right already: enabling a window that is not disabled compares
    // false with false and sends no WM_ENABLE.
    if (wasDisabled == !on)
        return wasDisabled;
    if (on)
        w.style &= ~static_cast<std::uint32_t>(WS_DISABLED);
    else
        w.style |= WS_DISABLED;
    m_k.trace(std::string(on ? "enable " : "disable ") + m_k.windows().label(w.handle));
    steps.push_back(systemStep(w.handle, WM_ENABLE, on ? 1 : 0, 0));
    return wasDisabled;
}

// ---- creation and destruction ----

void WindowManager::create(ThreadRecord& t, const p::CreateWindowRequest& r)
{
    // Unlike the other requests, this one sends no messages: it registers the window, still
    // hidden, and leaves its answer in pendingReply.
    p::CreateWindowReply reply;
    // The desktop as parent is the same as no parent.
    WindowHandle parent = r.parent == kDesktop ? 0 : r.parent;
    bool child = (r.style & WS_CHILD) != 0;
    WindowRecord* parentRecord = parent ? m_k.windows().get(parent) : nullptr;
    std::size_t owned = m_k.windows().countOf(t.process->id);
    // The first check that fails picks the error, and nothing has been created by then. A child
    // without any parent gets another error than a child whose parent does not exist.
    if (r.className.empty()) {
        reply.error = ERROR_CANNOT_FIND_WND_CLASS;
    } else if (child && parentRecord == nullptr) {
        reply.error = parent ? ERROR_INVALID_WINDOW_HANDLE : kErrorTopLevelWithChild;
    } else if (!child && parent && parentRecord == nullptr) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
    } else if (owned >= kWindowsPerProcess) {
        reply.error = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (reply.error != 0) {
        t.pendingReply = p::encodeFrame(reply);
        return;
    }
    // Only top-level windows can be topmost, so a child loses the bit before the table sees it.
    std::uint32_t exStyle = child ? (r.exStyle & ~static_cast<std::uint32_t>(WS_EX_TOPMOST)) : r.exStyle;
    WindowRecord& w = m_k.windows().create(child ? parent : 0, exStyle);
    w.process = t.process->id;
    w.thread = t.id;
    w.className = r.className;
    w.title = r.title;
    w.style = r.style & ~static_cast<std::uint32_t>(WS_VISIBLE);  // shown after WM_CREATE
    // The request's one parent field means two things: for WS_CHILD it is the window this one lies
    // in, otherwise the owner, with which it is destroyed but whose coordinates it does not share.
    w.owner = child ? 0 : parent;
    // The menu field of a child carries its control id.
    w.id = child ? r.menu : 0;
    std::int32_t x = r.x, y = r.y, cx = r.width, cy = r.height;
    // CW_USEDEFAULT in x also discards y, and in the width it also discards the height. A
    // top-level window then gets the whole screen, a child an empty size.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (cx == CW_USEDEFAULT) {
        cx = child ? 0 : m_k.config().screenWidth;
        cy = child ? 0 : m_k.config().screenHeight;
    }
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    // The record holds screen coordinates, the reply those the program uses. A child at x 10 with
    // width 50, in a parent whose left edge is at 100, is stored from 110 to 160 and reported at
    // 10.
    std::int32_t ox = child ? parentRecord->rect.left : 0;
    std::int32_t oy = child ? parentRecord->rect.top : 0;
    w.rect = Rect{ox + x, oy + y, ox + x + cx, oy + y + cy};
    m_k.trace("window+ " + t.process->exe + " " + m_k.windows().label(w.handle) +
              " class=" + TraceLog::quote(w.className));
    reply.hwnd = w.handle;
    reply.x = x;
    reply.y = y;
    reply.width = cx;
    reply.height = cy;
    t.pendingReply = p::encodeFrame(reply);
}

// Appends one group per window tree, a window's owned windows before its own tree. If A owns B and
// B owns C, the groups come out as C, B, A, the order in which destroy sends the messages.
void WindowManager::collectDestroyed(WindowHandle h, ThreadId thread, std::vector<std::vector<WindowHandle>>& groups)
{
    std::vector<WindowHandle> tree = m_k.windows().subtree(h);
    for (WindowHandle x : tree) {
        for (WindowHandle o : m_k.windows().ownedBy(x)) {
            WindowRecord* owned = m_k.windows().get(o);
            // A window that is going already, or is in an earlier group, must not be listed again,
            // or it would get its destroy messages twice.
            bool taken = std::any_of(groups.begin(), groups.end(), [o](const auto& g) { return contains(g, o); });
            if (owned->destroying || taken)
                continue;
            if (owned->thread != thread)
                owned->owner = 0;  // another thread's window is not ours to destroy: it loses its owner
            else
                collectDestroyed(o, thread, groups);
        }
    }
    groups.push_back(std::move(tree));
}

// Takes the focus away from windows that are being hidden or destroyed. `root` is the topmost of
// them, and its parent inherits the focus if it stays. Hiding the edit control of a dialog so
// gives the focus to the dialog.
void WindowManager::moveFocusOut(const std::vector<WindowHandle>& gone, WindowHandle root, std::vector<ChainStep>& steps)
{
    const WindowRecord* r = m_k.windows().get(root);
    WindowHandle parent = r != nullptr && r->isChild() && !contains(gone, r->parent) ? r->parent : 0;
    // True only while m_foreground still names the old window, so callers run this before
    // activate.
    bool activationMoves = contains(gone, m_foreground);
    // All threads are checked, as a window tree may hold windows of more than one.
    for (auto& [id, t] : m_k.threads()) {
        WindowHandle old = t->focus;
        if (old == 0 || !contains(gone, old))
            continue;
        // Focus inside the active window goes with the activation; elsewhere to the parent of
        // what goes, or to none.
        if (parent == 0 && activationMoves && m_k.windows().topLevelOf(old) == m_foreground)
            continue;
        dropFocus(id, parent, steps);
        if (parent != 0)
            steps.push_back(activationStep(parent, WM_SETFOCUS, old, 0));
    }
}

void WindowManager::destroy(ThreadRecord& t, WindowHandle h)
{
    WindowRecord* w = m_k.windows().get(h);
    // A window whose destruction has begun counts as gone, so a second request from its own
    // WM_DESTROY handler does not start over.
    if (w == nullptr || w->destroying) {
        runSteps(t, {}, 0, ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    if (w->thread != t.id) {
        runSteps(t, {}, 0, ERROR_ACCESS_DENIED);
        return;
    }
    // Owned windows go first, each with its children; then the window with its children.
    std::vector<std::vector<WindowHandle>> groups;
    collectDestroyed(h, t.id, groups);
    std::vector<WindowHandle> list;
    for (const auto& g : groups)
        list.insert(list.end(), g.begin(), g.end());
    // All windows are marked before the first message goes out, so that neither the choice of the
    // next active window nor a request made meanwhile picks one of them. Their timers stop here
    // too.
    for (WindowHandle x : list) {
        WindowRecord* r = m_k.windows().get(x);
        r->destroying = true;
        if (!r->isChild())
            r->style &= ~static_cast<std::uint32_t>(WS_VISIBLE);
        m_k.timers().windowDestroyed(x);
    }
    m_k.windows().shapeChanged();
    std::vector<ChainStep> steps;
    // Focus first, then activation: moveFocusOut needs the old m_foreground.
    moveFocusOut(list, h, steps);
    if (contains(list, m_foreground))
        activate(nextActivatable(list), steps);
    // The message to the window losing the capture is added before m_capture is cleared, since it
    // takes its target from there.
    if (contains(list, m_capture)) {
        steps.push_back(systemStep(m_capture, WM_CAPTURECHANGED, 0, 0));
        m_capture = 0;
    }
    // Each window's WM_DESTROY before its children's, its WM_NCDESTROY after theirs.
    for (const auto& g : groups) {
        // Forwards for WM_DESTROY, backwards for WM_NCDESTROY: A with child B gets WM_DESTROY to
        // A, then B, then WM_NCDESTROY to B, then A.
        for (WindowHandle x : g)
            steps.push_back(systemStep(x, WM_DESTROY, 0, 0));
        for (auto it = g.rbegin(); it != g.rend(); ++it)
            steps.push_back(systemStep(*it, WM_NCDESTROY, 0, 0));
    }
    SendChain chain;
    chain.steps = std::move(steps);
    chain.timeoutMs = MessageRouter::kSystemTimeoutMs;
    // The records stay until the chain is done, because the messages above still need the windows.
    // The activation has moved already, hence false.
    chain.finish = [this, list](SendChain&) {
        removeWindows(list, false);
        return std::int64_t{1};
    };
    m_k.router().runChain(t, std::move(chain));
}

// The last stage for windows that go: it clears what still refers to them and then drops the
// records. destroy calls it after the messages; the two functions for ending threads and processes
// call it directly and let it move the activation.
void WindowManager::removeWindows(const std::vector<WindowHandle>& list, bool moveActivation)
{
    for (WindowHandle h : list) {
        // A handle in the list may have no record any more, as window procedures ran since the
        // list was made.
        if (WindowRecord* w = m_k.windows().get(h))
            w->destroying = true;
    }
    m_k.windows().shapeChanged();
    if (moveActivation && contains(list, m_foreground)) {
        WindowHandle next = nextActivatable(list);
        // No chain runs here, so the foreground is set directly and the new window is only
        // notified. The old one is going and gets no WM_ACTIVATE.
        m_foreground = next;
        if (next != 0) {
            m_k.windows().bringToTop(next);
            m_k.trace("foreground " + m_k.windows().label(next));
            m_k.router().notifySystem(next, WM_ACTIVATE, WA_ACTIVE, 0);
        }
    } else if (contains(list, m_foreground)) {
        m_foreground = 0;
    }
    if (contains(list, m_capture))
        m_capture = 0;
    // A remaining window owned by one of these stays and just loses its owner.
    for (WindowHandle top : m_k.windows().topLevel()) {
        WindowRecord* w = m_k.windows().get(top);
        if (w != nullptr && contains(list, w->owner))
            w->owner = 0;
    }
    // The focus is cleared without a message, so that no thread keeps a handle to a removed
    // window.
    for (auto& [id, t] : m_k.threads()) {
        if (contains(list, t->focus))
            t->focus = 0;
    }
    for (WindowHandle h : list) {
        if (m_k.windows().get(h) == nullptr)
            continue;
        // The order matters: the label needs the record, the router hears of the window while it
        // is still in the table, and the modules only once it is out.
        m_k.trace("window- " + m_k.windows().label(h));
        m_k.router().windowDestroyed(h);
        m_k.windows().remove(h);
        for (auto& module : m_k.modules())
            module->windowDestroyed(m_k.facade(), h);
    }
}

void WindowManager::destroyProcessWindows(ProcessRecord& proc)
{
    std::vector<WindowHandle> list;
    // Top-level windows of the process with everything in them, and the process's child
    // windows inside other processes' windows.
    std::vector<WindowHandle> all;
    // Handles are collected first and removed afterwards, so the table does not change while it is
    // being walked.
    for (WindowHandle h : m_k.windows().topLevel()) {
        auto sub = m_k.windows().subtree(h);
        all.insert(all.end(), sub.begin(), sub.end());
    }
    for (WindowHandle h : all) {
        WindowRecord* w = m_k.windows().get(h);
        if (w && w->process == proc.id && !contains(list, h)) {
            // A window takes everything inside it along, including child windows of other
            // processes. The contains tests keep each handle in the list once.
            for (WindowHandle s : m_k.windows().subtree(h)) {
                if (!contains(list, s))
                    list.push_back(s);
            }
        }
    }
    removeWindows(list, true);
}

void WindowManager::destroyThreadWindows(ThreadRecord& t)
{
    // The same walk as for a process, with the thread as the test: what lies inside this thread's
    // windows goes too, whichever thread made it.
    std::vector<WindowHandle> list;
    std::vector<WindowHandle> all;
    for (WindowHandle h : m_k.windows().topLevel()) {
        auto sub = m_k.windows().subtree(h);
        all.insert(all.end(), sub.begin(), sub.end());
    }
    for (WindowHandle h : all) {
        WindowRecord* w = m_k.windows().get(h);
        if (w && w->thread == t.id && !contains(list, h)) {
            for (WindowHandle s : m_k.windows().subtree(h)) {
                if (!contains(list, s))
                    list.push_back(s);
            }
        }
    }
    removeWindows(list, true);
}

bool WindowManager::validInsertAfter(WindowHandle after) const
{
    // Either one of the special places or an existing window. setPos refuses the request
    // otherwise; applyPlacement, where the value may come from a receiver, only drops the z-order
    // change.
    return after == WindowTable::kTop || after == WindowTable::kBottom || after == WindowTable::kTopmost ||
           after == WindowTable::kNoTopmost || m_k.windows().get(after) != nullptr;
}

void WindowManager::setPos(ThreadRecord& t, const p::SetWindowPosRequest& r)
{
    WindowRecord* w = m_k.windows().get(r.hwnd);
    // The insert position matters only if the z-order is to change; with SWP_NOZORDER any value
    // passes.
    if (w == nullptr || (!(r.flags & SWP_NOZORDER) && !validInsertAfter(r.insertAfter))) {
        runSteps(t, {}, 0, ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    // The values from the request go in unresolved. With SWP_NOMOVE or SWP_NOSIZE, moveAndSize
    // puts in the place or size the window has when the step is applied, which may differ from the
    // one now.
    WINDOWPOS pos = placementOf(*w);
    pos.hwndInsertAfter = toHwnd(r.insertAfter);
    pos.x = r.x;
    pos.y = r.y;
    pos.cx = r.cx;
    pos.cy = r.cy;
    pos.flags = r.flags;
    std::vector<ChainStep> steps;
    placementSteps(w->handle, pos, steps);
    runSteps(t, std::move(steps), 1);
}

void WindowManager::setFocus(ThreadRecord& t, WindowHandle h)
{
    WindowRecord* w = h ? m_k.windows().get(h) : nullptr;
    // A handle of 0 is allowed and takes the focus away. Otherwise a thread can give the focus
    // only to its own windows.
    if (h != 0 && (w == nullptr || w->destroying || w->thread != t.id)) {
        runSteps(t, {}, 0, w && !w->destroying ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    std::vector<ChainStep> steps;
    // A window of an inactive top-level window: that one is activated first. Its WM_ACTIVATE
    // may set the focus itself, so the focus change is worked out when its turn comes.
    WindowHandle top = h ? m_k.windows().topLevelOf(h) : 0;
    if (top != 0 && top != m_foreground)
        activate(top, steps);
    // What the WM_KILLFOCUS step finds out, for the WM_SETFOCUS step and the result. It is shared
    // because all three run after this function has returned.
    struct Change {
        WindowHandle old = 0;
        bool changed = false;
    };
    auto change = std::make_shared<Change>();
    ThreadId id = t.id;
    // The target is not known yet; `before` fills it in.
    ChainStep kill = systemStep(0, WM_KILLFOCUS, h, 0);
    kill.before = [this, id, h, change](ChainStep& s) {
        ThreadRecord* r = m_k.thread(id);
        change->old = r ? r->focus : 0;
        change->changed = r != nullptr && change->old != h;
        // The window has the focus already, perhaps from handling its WM_ACTIVATE: this step is
        // skipped, and WM_SETFOCUS with it.
        if (!change->changed)
            return false;
        // The focus changes before WM_KILLFOCUS is delivered. If there was no old window, or it no
        // longer exists, only that message is left out: `changed` stays true and WM_SETFOCUS still
        // goes.
        r->focus = h;
        s.hwnd = change->old;
        return change->old != 0 && m_k.windows().get(change->old) != nullptr;
    };
    ChainStep set = systemStep(h, WM_SETFOCUS, 0, 0);
    set.before = [h, change](ChainStep& s) {
        s.wParam = change->old;
        return change->changed && h != 0;
    };
    steps.push_back(std::move(kill));
    steps.push_back(std::move(set));
    SendChain chain;
    chain.steps = std::move(steps);
    chain.timeoutMs = MessageRouter::kSystemTimeoutMs;
    // The window that had the focus when the step ran, so after any activation and not when the
    // call was made.
    chain.finish = [change](SendChain&) { return static_cast<std::int64_t>(change->old); };
    m_k.router().runChain(t, std::move(chain));
}

void WindowManager::setCapture(ThreadRecord& t, WindowHandle h, bool release)
{
    // A release ignores the handle, so it is not looked up.
    WindowRecord* w = release ? nullptr : m_k.windows().get(h);
    if (!release && (w == nullptr || w->thread != t.id)) {
        runSteps(t, {}, 0, ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    WindowHandle old = m_capture;
    WindowHandle next = release ? 0 : h;
    std::vector<ChainStep> steps;
    // Capturing the window that has the capture already sends nothing. Otherwise the old window,
    // if it still exists, is told the new one in lParam, 0 for a release.
    if (old != next) {
        m_capture = next;
        if (old != 0 && m_k.windows().get(old))
            steps.push_back(systemStep(old, WM_CAPTURECHANGED, 0, static_cast<std::int64_t>(next)));
    }
    runSteps(t, std::move(steps), release ? 1 : static_cast<std::int64_t>(old));
}

// ---- requests ----

void WindowManager::registerHandlers()
{
    // A name for the kernel object itself, so the handlers that capture it by reference can use it
    // after this function has returned.
    KernelState& k = m_k;
    k.on<p::CreateWindowRequest>([this](RequestContext& c, const p::CreateWindowRequest& r) { create(c.thread(), r); });
    k.on<p::DestroyWindowRequest>(
        [this](RequestContext& c, const p::DestroyWindowRequest& r) { destroy(c.thread(), r.hwnd); });
    k.on<p::SetWindowPosRequest>([this](RequestContext& c, const p::SetWindowPosRequest& r) { setPos(c.thread(), r); });
    k.on<p::ShowWindowRequest>([this, &k](RequestContext& c, const p::ShowWindowRequest& r) {
        WindowRecord* w = k.windows().get(r.hwnd);
        if (w == nullptr) {
            runSteps(c.thread(), {}, 0, ERROR_INVALID_WINDOW_HANDLE);
            return;
        }
        std::vector<ChainStep> steps;
        // show has to run first, as it fills the steps that are then handed to the chain.
        bool was = show(*w, r.command, steps);
        runSteps(c.thread(), std::move(steps), was ? 1 : 0);
    });
    k.on<p::EnableWindowRequest>([this, &k](RequestContext& c, const p::EnableWindowRequest& r) {
        WindowRecord* w = k.windows().get(r.hwnd);
        if (w == nullptr) {
            runSteps(c.thread(), {}, 0, ERROR_INVALID_WINDOW_HANDLE);
            return;
        }
        std::vector<ChainStep> steps;
        bool wasDisabled = enable(*w, r.enable, steps);
        runSteps(c.thread(), std::move(steps), wasDisabled ? 1 : 0);
    });
    // Kind 1 is the variant limited to the caller's own windows.
    k.on<p::ActivateRequest>(
        [this](RequestContext& c, const p::ActivateRequest& r) { activateRequest(c.thread(), r.hwnd, r.kind == 1); });
    k.on<p::SetFocusRequest>([this](RequestContext& c, const p::SetFocusRequest& r) { setFocus(c.thread(), r.hwnd); });
    k.on<p::CaptureRequest>(
        [this](RequestContext& c, const p::CaptureRequest& r) { setCapture(c.thread(), r.hwnd, r.op == 1); });
}

}  // namespace unitkernel
