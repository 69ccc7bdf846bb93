// The windows of the unit: their records, the z-order of top-level windows (a topmost band in
// front of the normal windows) and of each window's children, and the lookups on them.
#pragma once

#include "WindowRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace unitkernel {

class KernelState;

class WindowTable {
public:
    static constexpr WindowHandle kBroadcast = 0xFFFF;
    static constexpr WindowHandle kTop = 0;
    static constexpr WindowHandle kBottom = 1;
    static constexpr WindowHandle kTopmost = ~0ull;
    static constexpr WindowHandle kNoTopmost = ~0ull - 1;

    explicit WindowTable(KernelState& k) : m_k(k) {}

    WindowRecord* get(WindowHandle h);
    const WindowRecord* get(WindowHandle h) const;
    // A new window at the top of its band (or of its siblings); the caller fills in the rest.
    WindowRecord& create(WindowHandle parent, std::uint32_t exStyle);
    // Forgets the record (no messages, no trace).
    void remove(WindowHandle h);

    const std::vector<WindowHandle>& topLevel() const { return m_top; }
    // Windows of a process, children included.
    std::size_t countOf(ProcessId process) const;
    // The window and all its descendants, parents before children.
    std::vector<WindowHandle> subtree(WindowHandle h) const;
    std::vector<WindowHandle> siblingsOf(const WindowRecord& w) const;
    // Top-level windows whose owner is h, in z-order.
    std::vector<WindowHandle> ownedBy(WindowHandle h) const;

    // z-order
    void bringToTop(WindowHandle h);
    void sendToBottom(WindowHandle h);
    void placeAfter(WindowHandle h, WindowHandle after);
    void setTopmost(WindowHandle h, bool topmost);

    // First top-level window in z-order with the title (any case) and class (exact, if given).
    WindowHandle find(const std::string* className, const std::string* title) const;
    // Visible with all its ancestors.
    bool isVisible(const WindowRecord& w) const;
    WindowHandle topLevelOf(WindowHandle h) const;
    bool isDescendant(WindowHandle child, WindowHandle ancestor) const;
    WindowHandle fromPoint(std::int32_t x, std::int32_t y) const;
    // Moves a window and its descendants by (dx, dy).
    void offset(WindowHandle h, std::int32_t dx, std::int32_t dy);

    // Counts every change of what the screen's layout depends on (windows, their rectangles,
    // visibility, parents and z-order), so the layout is computed again only after one.
    std::uint64_t shapeGeneration() const { return m_shapeGeneration; }
    void shapeChanged() { ++m_shapeGeneration; }

    // "\"title\"" or "#<handle>" for the trace.
    std::string label(WindowHandle h) const;
    static bool equalNoCase(const std::string& a, const std::string& b);

private:
    std::vector<WindowHandle>& listOf(const WindowRecord& w);
    void unlink(WindowRecord& w);
    void insertAtTop(WindowRecord& w);
    std::size_t bandStart(const std::vector<WindowHandle>& list, bool topmost) const;
    WindowHandle childFromPoint(const WindowRecord& w, std::int32_t x, std::int32_t y) const;
    WindowHandle allocateHandle();

    KernelState& m_k;
    std::map<WindowHandle, std::unique_ptr<WindowRecord>> m_windows;
    std::vector<WindowHandle> m_top;  // front to back
    WindowHandle m_next = 0x100;
    std::uint64_t m_createSeq = 0;
    std::uint64_t m_shapeGeneration = 0;
};

}  // namespace unitkernel
