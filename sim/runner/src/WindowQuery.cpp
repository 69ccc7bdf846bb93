/*
 * Finds windows by title and tells whether a window is really shown, by walking the kernel's
 * window tree. all flattens the tree into one list, which find then searches; isShown goes the
 * other way, from a window up through its parents. Both directions stop at maxDepth.
 */
#include "runner/WindowQuery.h"

#include "devices/NameCase.h"

namespace sim {

namespace {

// Deeper trees than this are not searched (a loop in the parent links must not hang a check).
constexpr int maxDepth = 32;

}  // namespace

bool WindowQuery::sameTitle(const std::string& a, const std::string& b) { return unit::EqualsNoCase(a, b); }

// Adds a window before its children, so the list keeps z-order with each subtree behind its own
// top window.
void WindowQuery::addTree(unitkernel::WindowHandle handle, std::vector<unitkernel::WindowInfo>& out, int depth) const
{
    const std::optional<unitkernel::WindowInfo> info = kernel_.window(handle);
    if (!info) {
        return;
    }
    out.push_back(*info);
    if (depth >= maxDepth) {
        return;
    }
    for (const unitkernel::WindowHandle child : kernel_.children(handle)) {
        addTree(child, out, depth + 1);
    }
}

std::vector<unitkernel::WindowInfo> WindowQuery::all() const
{
    std::vector<unitkernel::WindowInfo> out;
    for (const unitkernel::WindowHandle top : kernel_.zOrder()) {
        addTree(top, out, 0);
    }
    return out;
}

std::optional<unitkernel::WindowInfo> WindowQuery::find(const std::string& title) const
{
    // Both passes search the same snapshot. A top window wins over a child with the same title,
    // even if the child comes earlier in the list; among equals the first one wins.
    const std::vector<unitkernel::WindowInfo> windows = all();
    for (const unitkernel::WindowInfo& w : windows) {
        if (w.parent == 0 && sameTitle(w.title, title)) {
            return w;
        }
    }
    for (const unitkernel::WindowInfo& w : windows) {
        if (sameTitle(w.title, title)) {
            return w;
        }
    }
    return std::nullopt;
}

bool WindowQuery::isShown(const unitkernel::WindowInfo& window) const
{
    // The window itself is judged by the copy passed in, while its parents are looked up afresh.
    // One hidden parent is enough to hide it.
    std::optional<unitkernel::WindowInfo> current = window;
    for (int depth = 0; current && depth <= maxDepth; ++depth) {
        if (!current->visible) {
            return false;
        }
        if (current->parent == 0) {
            return true;
        }
        current = kernel_.window(current->parent);
    }
    // A parent that no longer exists gives false; a chain still visible after 33 levels gives
    // true.
    return current.has_value();
}

}  // namespace sim
