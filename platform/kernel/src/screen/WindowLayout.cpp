/*
 * Works out which pixels each window owns by handing the screen out from front to back. compute()
 * starts with the whole screen as desktop, cuts each shown top-level window out of it, and
 * assign() divides that window's share among its children. Both rely on the table listing windows
 * topmost first.
 */
#include "WindowLayout.h"

#include "WindowTable.h"

#include <ce/winuser.h>

namespace unitkernel {

WindowLayout::WindowLayout(const gfx::Rect& screen) : m_desktop(screen) {}

bool WindowLayout::shown(const WindowTable& table, const WindowRecord& w)
{
    // The walk ends at a window without a parent; one hidden or dying ancestor hides the whole
    // branch.
    for (const WindowRecord* cur = &w; cur != nullptr; cur = cur->parent ? table.get(cur->parent) : nullptr) {
        if ((cur->style & WS_VISIBLE) == 0 || cur->destroying)
            return false;
    }
    return true;
}

void WindowLayout::appendShape(const WindowTable& table, WindowHandle h, Shape& out)
{
    const WindowRecord* w = table.get(h);
    if (w == nullptr)
        return;
    // Records the window's own state only. Hiding a parent still changes the shape through the
    // parent's own entry.
    out.push_back(ShapeEntry{h, w->parent, w->rect, (w->style & WS_VISIBLE) != 0 && !w->destroying});
    for (WindowHandle c : w->children)
        appendShape(table, c, out);
}

void WindowLayout::shapeOf(const WindowTable& table, Shape& out)
{
    out.clear();
    for (WindowHandle h : table.topLevel())
        appendShape(table, h, out);
}

const WindowLayout::Area* WindowLayout::area(WindowHandle h) const
{
    auto it = m_areas.find(h);
    return it == m_areas.end() ? nullptr : &it->second;
}

WindowLayout WindowLayout::compute(const WindowTable& table, const gfx::Rect& screen, Shape shape)
{
    WindowLayout layout(screen);
    layout.m_shape = std::move(shape);
    // Hidden windows get an entry too, with an origin and an empty visible region.
    for (const ShapeEntry& e : layout.m_shape)
        layout.m_areas[e.handle] = Area{gfx::Point{e.rect.left, e.rect.top}, {}};
    // Front to back: each shown top-level window takes what the ones above left of its
    // rectangle, and hides that part from everything below.
    for (WindowHandle h : table.topLevel()) {
        const WindowRecord* w = table.get(h);
        if (w == nullptr || !shown(table, *w))
            continue;
        gfx::Region available = layout.m_desktop;
        available.intersect(toGfx(w->rect));
        layout.assign(table, *w, std::move(available));
        layout.m_desktop.subtract(toGfx(w->rect));
    }
    return layout;
}

void WindowLayout::assign(const WindowTable& table, const WindowRecord& w, gfx::Region available)
{
    for (WindowHandle c : w.children) {
        const WindowRecord* child = table.get(c);
        if (child == nullptr || (child->style & WS_VISIBLE) == 0 || child->destroying)
            continue;
        // With 0,0,100,100 available, a child at 0,0,50,100 takes the left half; a sibling below
        // it at 25,0,75,100 gets only 50,0,75,100, and the parent keeps 75,0,100,100.
        gfx::Region childPart = available;
        childPart.intersect(toGfx(child->rect));
        assign(table, *child, std::move(childPart));
        available.subtract(toGfx(child->rect));
    }
    // Set last, once all shown children have been cut out; the origin stored by compute() stays.
    m_areas[w.handle].visible = std::move(available);
}

}  // namespace unitkernel
