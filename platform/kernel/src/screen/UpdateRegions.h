// The part of each window that waits to be painted (client coordinates), and whether erasing
// was asked for. A window with a non-empty update region gets WM_PAINT when its thread has no
// posted message left.
#pragma once

#include "kernel/KernelTypes.h"

#include <unitgraphics/Region.h>

#include <map>

namespace unitkernel {

class UpdateRegions {
public:
    struct Pending {
        gfx::Region area;
        bool erase = false;
        // WM_PAINT was retrieved and the window has neither painted nor validated since.
        bool handed = false;
    };

    void invalidate(WindowHandle h, const gfx::Region& area, bool erase);
    // Without a rectangle: everything.
    void validate(WindowHandle h, const gfx::Rect* rect = nullptr);
    // Hands out the update region and validates it (BeginPaint).
    Pending take(WindowHandle h);
    // Keeps only what lies inside `area` (the window's visible part, client coordinates).
    void clip(WindowHandle h, const gfx::Region& area);
    void forget(WindowHandle h) { m_pending.erase(h); }

    const Pending* find(WindowHandle h) const;
    Pending* find(WindowHandle h);
    const std::map<WindowHandle, Pending>& all() const { return m_pending; }
    bool empty() const { return m_pending.empty(); }

private:
    std::map<WindowHandle, Pending> m_pending;
};

}  // namespace unitkernel
