/*
 * Keeps the window records and their stacking order, and answers lookups by handle, text or point.
 * The map owns the records, while the top-level list and the children lists hold only handles,
 * front to back, so a lookup goes through get and copes with a handle that has no record. Changes
 * of z-order follow one pattern: adjust the topmost flag if needed, unlink the handle, then insert
 * it at its new place. The mutating methods also advance the shape counter, which
 * ScreenModule::refresh compares to decide whether the layout needs another look.
 */
#include "WindowTable.h"

#include "TraceLog.h"

#include <ce/winuser.h>

#include <algorithm>
#include <cctype>

namespace unitkernel {

namespace {

bool isTopmost(const WindowRecord& w) { return (w.exStyle & WS_EX_TOPMOST) != 0; }

// Right and bottom are exclusive: a rectangle from 10 to 20 holds 10 to 19, so windows that touch
// share no point.
bool contains(const Rect& r, std::int32_t x, std::int32_t y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

// The pointer is good until remove erases the record. Code that writes layout fields such as rect
// or style through it must call shapeChanged itself, because the table does not see the write.
WindowRecord* WindowTable::get(WindowHandle h)
{
    auto it = m_windows.find(h);
    return it == m_windows.end() ? nullptr : it->second.get();
}

const WindowRecord* WindowTable::get(WindowHandle h) const
{
    auto it = m_windows.find(h);
    return it == m_windows.end() ? nullptr : it->second.get();
}

WindowHandle WindowTable::allocateHandle()
{
    // Handles never take the values of HWND_TOP/BOTTOM/BROADCAST/TOPMOST/NOTOPMOST.
    for (;;) {
        WindowHandle h = m_next++;
        // Counting restarts at 0x100, so the small values kTop and kBottom are never handed out.
        // After the restart a number may still be in use, which the count check below skips.
        if (m_next >= 0x7FFFFFFF)
            m_next = 0x100;
        // At 0xFFFF, for example, the loop goes round once more and gives 0x10000.
        if (h == kBroadcast || m_windows.count(h) != 0)
            continue;
        return h;
    }
}

WindowRecord& WindowTable::create(WindowHandle parent, std::uint32_t exStyle)
{
    shapeChanged();
    auto w = std::make_unique<WindowRecord>();
    w->handle = allocateHandle();
    w->parent = parent;
    w->exStyle = exStyle;
    w->createSeq = ++m_createSeq;
    // The reference is taken before the pointer moves into the map. It stays valid there, because
    // the map owns the record on the heap and later inserts do not move it.
    WindowRecord& ref = *w;
    m_windows.emplace(ref.handle, std::move(w));
    insertAtTop(ref);
    return ref;
}

// The list is chosen by the current parent, so unlink must run while parent still names the window
// whose children hold the handle.
std::vector<WindowHandle>& WindowTable::listOf(const WindowRecord& w)
{
    if (w.parent != 0) {
        if (WindowRecord* p = get(w.parent))
            return p->children;
    }
    return m_top;
}

// Index of the front of a band. With two topmost windows followed by normal ones, a topmost window
// goes to 0 and a normal one to 2. This relies on the topmost windows being contiguous at the
// front.
std::size_t WindowTable::bandStart(const std::vector<WindowHandle>& list, bool topmost) const
{
    if (topmost)
        return 0;
    std::size_t i = 0;
    while (i < list.size()) {
        const WindowRecord* o = get(list[i]);
        if (o == nullptr || !isTopmost(*o))
            break;
        ++i;
    }
    return i;
}

void WindowTable::unlink(WindowRecord& w)
{
    auto& list = listOf(w);
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

// The handle must not be in the list already, or it would appear twice; this is why movers call
// unlink first. Children have no bands and go to index 0.
void WindowTable::insertAtTop(WindowRecord& w)
{
    auto& list = listOf(w);
    std::size_t at = w.parent != 0 ? 0 : bandStart(list, isTopmost(w));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), w.handle);
}

void WindowTable::remove(WindowHandle h)
{
    shapeChanged();
    WindowRecord* w = get(h);
    if (w == nullptr)
        return;
    // Needs the record to find the right list, so it comes before the erase that destroys it.
    unlink(*w);
    for (WindowHandle c : w->children) {
        if (WindowRecord* child = get(c))
            child->parent = 0;
    }
    m_windows.erase(h);
}

std::size_t WindowTable::countOf(ProcessId process) const
{
    std::size_t n = 0;
    for (const auto& [h, w] : m_windows)
        n += w->process == process ? 1 : 0;
    return n;
}

// Depth first: a window is followed by the whole subtree of its first child, then of the next. A
// handle without a record adds nothing.
std::vector<WindowHandle> WindowTable::subtree(WindowHandle h) const
{
    std::vector<WindowHandle> out;
    const WindowRecord* w = get(h);
    if (w == nullptr)
        return out;
    out.push_back(h);
    for (WindowHandle c : w->children) {
        auto sub = subtree(c);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

std::vector<WindowHandle> WindowTable::ownedBy(WindowHandle h) const
{
    std::vector<WindowHandle> out;
    for (WindowHandle top : m_top) {
        const WindowRecord* w = get(top);
        if (w != nullptr && w->owner == h)
            out.push_back(top);
    }
    return out;
}

// Returns a copy that includes the window itself, so reordering windows does not disturb a caller
// that walks it.
std::vector<WindowHandle> WindowTable::siblingsOf(const WindowRecord& w) const
{
    if (w.parent != 0) {
        if (const WindowRecord* p = get(w.parent))
            return p->children;
    }
    return m_top;
}

void WindowTable::bringToTop(WindowHandle h)
{
    shapeChanged();
    if (WindowRecord* w = get(h)) {
        unlink(*w);
        insertAtTop(*w);
    }
}

void WindowTable::sendToBottom(WindowHandle h)
{
    shapeChanged();
    WindowRecord* w = get(h);
    if (w == nullptr)
        return;
    // The end of the list lies behind the normal windows; a window that kept the flag there would
    // break the contiguous band that bandStart counts.
    if (w->parent == 0 && isTopmost(*w))
        w->exStyle &= ~static_cast<std::uint32_t>(WS_EX_TOPMOST);  // HWND_BOTTOM leaves the topmost band
    unlink(*w);
    listOf(*w).push_back(h);
}

void WindowTable::placeAfter(WindowHandle h, WindowHandle after)
{
    shapeChanged();
    WindowRecord* w = get(h);
    WindowRecord* a = get(after);
    if (w == nullptr || a == nullptr || a == w || a->parent != w->parent)
        return;
    if (w->parent == 0) {
        // Taking a place in the other band moves the window into that band.
        if (isTopmost(*a))
            w->exStyle |= WS_EX_TOPMOST;
        else
            w->exStyle &= ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
    }
    unlink(*w);
    auto& list = listOf(*w);
    // The place is looked up after unlink, since the erase shifts entries: in A, B, C, placing A
    // after C first leaves B, C and then gives B, C, A.
    auto it = std::find(list.begin(), list.end(), after);
    list.insert(it == list.end() ? list.end() : it + 1, h);
}

// The window goes to the front of its band even when the flag does not change. Child windows are
// left alone.
void WindowTable::setTopmost(WindowHandle h, bool topmost)
{
    shapeChanged();
    WindowRecord* w = get(h);
    if (w == nullptr || w->parent != 0)
        return;
    if (topmost)
        w->exStyle |= WS_EX_TOPMOST;
    else
        w->exStyle &= ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
    unlink(*w);
    insertAtTop(*w);
}

bool WindowTable::equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A null pointer means that the criterion is not tested; with both null the frontmost window not
// being destroyed is returned.
WindowHandle WindowTable::find(const std::string* className, const std::string* title) const
{
    for (WindowHandle h : m_top) {
        const WindowRecord* w = get(h);
        if (w == nullptr || w->destroying)
            continue;
        if (className && !equalNoCase(*className, w->className))
            continue;
        if (title && !equalNoCase(*title, w->title))
            continue;
        return h;
    }
    return 0;
}

bool WindowTable::isVisible(const WindowRecord& w) const
{
    const WindowRecord* cur = &w;
    while (cur != nullptr) {
        if ((cur->style & WS_VISIBLE) == 0)
            return false;
        cur = cur->parent ? get(cur->parent) : nullptr;
    }
    return true;
}

WindowHandle WindowTable::topLevelOf(WindowHandle h) const
{
    const WindowRecord* w = get(h);
    while (w != nullptr && w->parent != 0) {
        const WindowRecord* p = get(w->parent);
        if (p == nullptr)
            break;
        w = p;
    }
    return w ? w->handle : 0;
}

// A window does not count as its own descendant.
bool WindowTable::isDescendant(WindowHandle child, WindowHandle ancestor) const
{
    const WindowRecord* w = get(child);
    while (w != nullptr && w->parent != 0) {
        if (w->parent == ancestor)
            return true;
        w = get(w->parent);
    }
    return false;
}

WindowHandle WindowTable::childFromPoint(const WindowRecord& w, std::int32_t x, std::int32_t y) const
{
    for (WindowHandle c : w.children) {
        const WindowRecord* child = get(c);
        if (child == nullptr || (child->style & WS_VISIBLE) == 0 || !contains(child->rect, x, y))
            continue;
        // A disabled child leaves the point to its parent, and siblings behind it are not tried.
        if (child->style & WS_DISABLED)
            return w.handle;
        return childFromPoint(*child, x, y);
    }
    return w.handle;
}

WindowHandle WindowTable::fromPoint(std::int32_t x, std::int32_t y) const
{
    for (WindowHandle h : m_top) {
        const WindowRecord* w = get(h);
        // A disabled top-level window is passed over, so the point can reach the window behind it.
        if (w == nullptr || (w->style & WS_VISIBLE) == 0 || (w->style & WS_DISABLED) || !contains(w->rect, x, y))
            continue;
        return childFromPoint(*w, x, y);
    }
    return 0;
}

void WindowTable::offset(WindowHandle h, std::int32_t dx, std::int32_t dy)
{
    shapeChanged();
    for (WindowHandle s : subtree(h)) {
        // No null check is needed: subtree lists only handles that have a record.
        WindowRecord* w = get(s);
        w->rect.left += dx;
        w->rect.right += dx;
        w->rect.top += dy;
        w->rect.bottom += dy;
    }
}

std::string WindowTable::label(WindowHandle h) const
{
    const WindowRecord* w = get(h);
    if (w == nullptr || w->title.empty())
        return "#" + std::to_string(h);
    return TraceLog::quote(w->title);
}

}  // namespace unitkernel
