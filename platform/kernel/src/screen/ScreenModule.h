// The kernel's screen side: the shared screen, the visible region of every window, update
// regions and WM_PAINT, touch and key input, and what the host reads of the screen.
//
// Whenever the shape of the window tree changes (a window created, destroyed, shown, hidden,
// moved, resized or restacked) the layout is worked out again before the thread that caused it
// runs on: what became visible of a window is added to its update region (with erasing), what
// became desktop is painted black, and the layout generation in the shared screen's header
// moves on so that programs fetch their clips again. There is no compositor: whatever a window
// does not paint keeps what was on the screen before.
#pragma once

#include "InputRouter.h"
#include "ScreenBuffer.h"
#include "UpdateRegions.h"
#include "WindowLayout.h"

#include "kernel/KernelModule.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace unitkernel {

class KernelState;

class ScreenModule : public KernelModule {
public:
    explicit ScreenModule(Kernel& kernel);

    void attach(Kernel& kernel) override;
    void collectEvents(Kernel& kernel) override;
    void requestHandled(Kernel& kernel) override;
    void windowDestroyed(Kernel& kernel, WindowHandle hwnd) override;
    bool nextSlotMessage(Kernel& kernel, ThreadId thread, WindowHandle filter, std::uint32_t min,
                         std::uint32_t max, bool remove, SlotMessage& out) override;

    // Brings the layout up to date with the window table (cheap when nothing changed).
    void refresh();

    ScreenBuffer& buffer() { return *m_buffer; }
    const ScreenBuffer& buffer() const { return *m_buffer; }
    const WindowLayout& layout() const { return m_layout; }
    UpdateRegions& updates() { return m_updates; }
    InputRouter& input() { return m_input; }
    KernelState& kernel() { return m_k; }

    // Adds `area` (client coordinates) of the window's visible part to its update region and
    // wakes its thread.
    void invalidate(WindowHandle h, gfx::Region area, bool erase);
    // The window's visible region in client coordinates.
    gfx::Region visibleInClient(WindowHandle h) const;
    // The desktop window's handle stands for the whole screen, like no window at all.
    static WindowHandle screenOrWindow(WindowHandle h);

    // Grows whenever the pixels may have changed; safe from any thread.
    std::uint64_t serial() const { return m_serial.load(); }

private:
    void applyLayout(WindowLayout next);
    // Counts the drawing that programs announced once no program is running any more, so a
    // reader that looked in the middle of a drawing looks again.
    void noteDrawing();
    // Windows of the thread in painting order: top-level windows front to back, each followed
    // by its children.
    void paintOrder(WindowHandle h, std::vector<WindowHandle>& out) const;

    KernelState& m_k;
    std::unique_ptr<ScreenBuffer> m_buffer;
    WindowLayout m_layout;
    UpdateRegions m_updates;
    InputRouter m_input;
    std::atomic<std::uint64_t> m_serial{1};
    std::uint64_t m_seenDraws = 0;
    std::set<WindowHandle> m_warnedUnpainted;
    // The window table's count of layout changes when the layout was last looked at; none yet.
    std::uint64_t m_seenShapeGeneration = ~std::uint64_t{0};
    WindowLayout::Shape m_scratch;
};

}  // namespace unitkernel
