// Where every window may draw: its visible region (screen coordinates) is its rectangle clipped
// by its ancestors, minus every shown window above it in z-order (the topmost band included),
// minus its own shown children. What no window covers is the desktop.
//
// A layout is worked out from the window table only when its shape changed: the shape is the
// list of windows in tree order with their parents, rectangles and whether they are shown, which
// is cheap to compare after every request.
#pragma once

#include "kernel/KernelTypes.h"

#include <unitgraphics/Point.h>
#include <unitgraphics/Region.h>

#include <map>
#include <vector>

namespace unitkernel {

class WindowTable;
struct WindowRecord;

class WindowLayout {
public:
    struct ShapeEntry {
        WindowHandle handle = 0;
        WindowHandle parent = 0;
        Rect rect;
        bool shown = false;
        bool operator==(const ShapeEntry& o) const
        {
            return handle == o.handle && parent == o.parent && shown == o.shown && rect.left == o.rect.left &&
                   rect.top == o.rect.top && rect.right == o.rect.right && rect.bottom == o.rect.bottom;
        }
    };
    using Shape = std::vector<ShapeEntry>;

    struct Area {
        gfx::Point origin;    // the client area's top-left on the screen
        gfx::Region visible;  // screen coordinates; empty for a hidden window
    };

    // No windows: the whole screen is desktop.
    explicit WindowLayout(const gfx::Rect& screen = {});

    // Fills `out` (its memory is reused: this runs after every request).
    static void shapeOf(const WindowTable& table, Shape& out);
    static WindowLayout compute(const WindowTable& table, const gfx::Rect& screen, Shape shape);

    const Shape& shape() const { return m_shape; }
    const Area* area(WindowHandle h) const;
    const std::map<WindowHandle, Area>& areas() const { return m_areas; }
    const gfx::Region& desktop() const { return m_desktop; }

    // Shown: visible style on the window and all its ancestors, and not being destroyed.
    static bool shown(const WindowTable& table, const WindowRecord& w);
    static gfx::Rect toGfx(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

private:
    static void appendShape(const WindowTable& table, WindowHandle h, Shape& out);
    // `available`: the part of the screen the window may use, already without everything above
    // it; the window takes what its shown children leave of it.
    void assign(const WindowTable& table, const WindowRecord& w, gfx::Region available);

    Shape m_shape;
    std::map<WindowHandle, Area> m_areas;
    gfx::Region m_desktop;
};

}  // namespace unitkernel
