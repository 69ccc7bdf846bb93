/*
 * Keeps the screen in step with the windows: it works out which part of the screen belongs to
 * which window, collects the areas that need painting and hands them out as WM_PAINT. A changed
 * window table leads through refresh to applyLayout, which invalidates newly exposed areas and
 * wakes their threads; nextSlotMessage then offers the paint messages. Update regions are in
 * client coordinates, the layout in screen coordinates, so regions are shifted by the window's
 * origin between the two. The module's serial moves on when programs have drawn or the desktop was
 * repainted, which tells readers of the screen to copy it again.
 */
#include "ScreenModule.h"

#include "KernelState.h"
#include "MessageRetrieval.h"
#include "ScreenRequestHandlers.h"
#include "Scheduler.h"
#include "WindowManager.h"
#include "WindowTable.h"

#include <ce/winuser.h>

namespace unitkernel {

namespace {

constexpr gfx::Pixel kDesktopColour = 0x000000;

}  // namespace

// The layout is initialised from the buffer's bounds, so m_buffer must be declared before m_layout
// in the class. A buffer that failed still has bounds, and the module carries on without pixels.
ScreenModule::ScreenModule(Kernel& kernel)
    : m_k(kernel.state()),
      m_buffer(std::make_unique<ScreenBuffer>(kernel.socketPath().parent_path() / "screen",
                                              kernel.config().screenWidth, kernel.config().screenHeight)),
      m_layout(m_buffer->bounds()),
      m_input(kernel.state())
{
    if (!m_buffer->ok())
        m_k.report("kernel: the unit runs without a screen: " + m_buffer->error());
}

void ScreenModule::attach(Kernel& kernel) { ScreenRequestHandlers::registerAll(kernel, *this); }

void ScreenModule::collectEvents(Kernel&)
{
    refresh();
    noteDrawing();
}

void ScreenModule::requestHandled(Kernel&) { refresh(); }

// Handles can come round again, so a later window with the same number must not inherit the update
// region or the warning mark.
void ScreenModule::windowDestroyed(Kernel&, WindowHandle hwnd)
{
    m_updates.forget(hwnd);
    m_warnedUnpainted.erase(hwnd);
}

void ScreenModule::noteDrawing()
{
    // Nothing is lost by returning here: the draw count is compared again on a later call.
    if (m_k.scheduler().turnHeld())
        return;
    std::uint64_t draws = m_buffer->drawSerial();
    // Several drawings between two calls count as one step: a move from 5 to 9 adds 1 to the
    // serial.
    if (draws != m_seenDraws) {
        m_seenDraws = draws;
        m_serial.fetch_add(1);
    }
}

void ScreenModule::refresh()
{
    // Most requests change no window: the layout is looked at again only after one did.
    const std::uint64_t generation = m_k.windows().shapeGeneration();
    if (generation == m_seenShapeGeneration)
        return;
    // Noted before the work, so a change made while the layout is applied leads to another pass.
    m_seenShapeGeneration = generation;
    WindowLayout::shapeOf(m_k.windows(), m_scratch);
    // The counter also moves for calls that changed nothing, so the shapes themselves are compared
    // before the costlier computation.
    if (m_scratch == m_layout.shape())
        return;
    applyLayout(WindowLayout::compute(m_k.windows(), m_buffer->bounds(), std::move(m_scratch)));
    // The scratch shape was moved from; a fresh one puts it back into a known state.
    m_scratch = WindowLayout::Shape{};
}

void ScreenModule::applyLayout(WindowLayout next)
{
    WindowLayout old = std::move(m_layout);
    // The new layout must be in place before the loop, because invalidate cuts areas to what
    // m_layout shows.
    m_layout = std::move(next);
    m_buffer->bumpLayoutGeneration();
    for (const auto& [h, area] : m_layout.areas()) {
        const WindowLayout::Area* before = old.area(h);
        gfx::Region exposed = area.visible;
        // A window that moved shows nothing of its own at its new place yet.
        if (before != nullptr && before->origin == area.origin)
            exposed.subtract(before->visible);
        gfx::Region inClient = area.visible;
        // With the origin at (30, 40), screen point (35, 50) becomes client point (5, 10).
        inClient.offset(-area.origin.x, -area.origin.y);
        m_updates.clip(h, inClient);
        if (!exposed.empty()) {
            exposed.offset(-area.origin.x, -area.origin.y);
            invalidate(h, std::move(exposed), true);
        }
    }
    // Only desktop that was not desktop before is painted; the rest already has its colour.
    gfx::Region uncovered = m_layout.desktop();
    uncovered.subtract(old.desktop());
    if (!uncovered.empty()) {
        m_buffer->fill(uncovered, kDesktopColour);
        m_serial.fetch_add(1);
    }
}

WindowHandle ScreenModule::screenOrWindow(WindowHandle h) { return h == WindowManager::kDesktop ? 0 : h; }

gfx::Region ScreenModule::visibleInClient(WindowHandle h) const
{
    const WindowLayout::Area* area = m_layout.area(h);
    if (area == nullptr)
        return {};
    gfx::Region r = area->visible;
    r.offset(-area->origin.x, -area->origin.y);
    return r;
}

void ScreenModule::invalidate(WindowHandle h, gfx::Region area, bool erase)
{
    // Hidden parts are dropped here without loss, as applyLayout invalidates them when they become
    // visible.
    area.intersect(visibleInClient(h));
    if (area.empty())
        return;
    m_updates.invalidate(h, area, erase);
    if (const WindowRecord* w = m_k.windows().get(h))
        m_k.facade().wakeForMessages(w->thread);
}

// Lists a window before its children, front to back. A window that is not shown cuts off its whole
// subtree.
void ScreenModule::paintOrder(WindowHandle h, std::vector<WindowHandle>& out) const
{
    const WindowRecord* w = m_k.windows().get(h);
    if (w == nullptr || !WindowLayout::shown(m_k.windows(), *w))
        return;
    out.push_back(h);
    for (WindowHandle c : w->children)
        paintOrder(c, out);
}

bool ScreenModule::nextSlotMessage(Kernel&, ThreadId thread, WindowHandle filter, std::uint32_t min,
                                   std::uint32_t max, bool remove, SlotMessage& out)
{
    if (m_updates.empty() || !MessageRetrieval::rangeMatches(min, max, WM_PAINT))
        return false;
    // A cheap test first: the paint order is built only if some window of this thread has an
    // update pending.
    bool any = false;
    for (const auto& [h, pending] : m_updates.all()) {
        const WindowRecord* w = m_k.windows().get(h);
        any = any || (w != nullptr && w->thread == thread);
    }
    if (!any)
        return false;
    std::vector<WindowHandle> order;
    for (WindowHandle h : m_k.windows().topLevel())
        paintOrder(h, order);
    for (WindowHandle h : order) {
        UpdateRegions::Pending* pending = m_updates.find(h);
        const WindowRecord* w = m_k.windows().get(h);
        // The record needs no null check, since paintOrder lists only windows that have one.
        if (pending == nullptr || w->thread != thread || !MessageRetrieval::hwndMatches(m_k.windows(), filter, h))
            continue;
        // The first removing call hands out WM_PAINT and marks the region; if the mark is still
        // there at the next removing call, the region is dropped and the search goes on. The
        // warning is logged once per window.
        if (pending->handed && remove) {
            // The window took WM_PAINT and neither painted nor validated: handing it out again
            // would keep the thread busy for ever.
            if (m_warnedUnpainted.insert(h).second)
                m_k.log("kernel", m_k.windows().label(h) +
                           " did not validate its update region on WM_PAINT; the region is dropped");
            m_updates.validate(h);
            continue;
        }
        // A call that only peeks leaves no mark, so it can see the same message repeatedly without
        // the region being dropped.
        if (remove)
            pending->handed = true;
        out = SlotMessage{h, WM_PAINT, 0, 0};
        return true;
    }
    return false;
}

}  // namespace unitkernel
