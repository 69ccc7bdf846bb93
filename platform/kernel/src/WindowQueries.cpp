/*
 * Answers lookups about windows and applies the record edits that need no notification.
 * registerHandlers ties each protocol request to a lambda. The info and related queries encode
 * their answer straight into the calling thread's pendingReply, while setText and setLong fill a
 * reply that their lambda then sends through the RequestContext. Window data comes from the
 * kernel's window table, foreground and capture from the WindowManager, and focus from the calling
 * thread's record. The edits write to the record and the trace but build no chain steps.
 */
#include "WindowQueries.h"

#include "KernelState.h"
#include "WindowManager.h"
#include "WindowTable.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <algorithm>

namespace unitkernel {

namespace p = protocol;

void WindowQueries::info(ThreadRecord& t, WindowHandle h) const
{
    p::WindowInfoReply reply;
    // The desktop is answered from the configured screen size before the table is consulted; only
    // right and bottom are set, so left and top keep the reply's defaults.
    if (h == WindowManager::kDesktop) {
        reply.exists = true;
        reply.visible = true;
        reply.style = WS_VISIBLE;
        reply.right = m_k.config().screenWidth;
        reply.bottom = m_k.config().screenHeight;
        reply.className = "#32769";
    } else if (const WindowRecord* w = m_k.windows().get(h)) {
        reply.exists = true;
        // A top-level window reports its owner here, and 0 if it has none either.
        reply.parent = w->parent ? w->parent : w->owner;
        reply.processId = w->process;
        reply.threadId = w->thread;
        reply.style = w->style;
        reply.exStyle = w->exStyle;
        reply.id = w->id;
        reply.left = w->rect.left;
        reply.top = w->rect.top;
        reply.right = w->rect.right;
        reply.bottom = w->rect.bottom;
        reply.visible = m_k.windows().isVisible(*w);
        reply.className = w->className;
        reply.title = w->title;
    } else {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
    }
    t.pendingReply = p::encodeFrame(reply);
}

void WindowQueries::related(ThreadRecord& t, WindowHandle h, std::uint32_t relation) const
{
    p::RelatedWindowReply reply;
    const WindowTable& table = m_k.windows();
    const WindowRecord* w = table.get(h);
    // Relations 0 to 5 (GW_HWNDFIRST to GW_CHILD) start from a window, so past this check w is
    // non-null in their branches. Higher values ignore h, and w may be null there.
    if (relation <= GW_CHILD && w == nullptr) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
    } else if (relation <= GW_HWNDPREV) {
        std::vector<WindowHandle> list = table.siblingsOf(*w);
        // With siblings A, B, C, next of B gives C and previous gives A; next of C and previous of
        // A give 0, as does a handle absent from the list.
        auto it = std::find(list.begin(), list.end(), h);
        if (relation == GW_HWNDFIRST)
            reply.hwnd = list.empty() ? 0 : list.front();
        else if (relation == GW_HWNDLAST)
            reply.hwnd = list.empty() ? 0 : list.back();
        else if (relation == GW_HWNDNEXT)
            reply.hwnd = (it != list.end() && it + 1 != list.end()) ? *(it + 1) : 0;
        else
            reply.hwnd = (it != list.end() && it != list.begin()) ? *(it - 1) : 0;
    } else if (relation == GW_OWNER) {
        reply.hwnd = w->owner;
    } else if (relation == GW_CHILD) {
        // Children are kept front to back, so the first is the topmost.
        reply.hwnd = w->children.empty() ? 0 : w->children.front();
    } else if (relation == 6) {
        reply.hwnd = m_k.windowManager().foreground();
    } else if (relation == 7) {
        WindowHandle foreground = m_k.windowManager().foreground();
        const WindowRecord* fg = table.get(foreground);
        // The foreground window counts only if the calling thread owns it; otherwise the answer is
        // 0.
        reply.hwnd = fg && fg->thread == t.id ? foreground : 0;
    } else if (relation == 8) {
        reply.hwnd = t.focus;
    } else if (relation == 9) {
        reply.hwnd = m_k.windowManager().capture();
    } else {
        // Any other relation value yields the desktop, not an error.
        reply.hwnd = WindowManager::kDesktop;
    }
    t.pendingReply = p::encodeFrame(reply);
}

void WindowQueries::setText(WindowHandle h, const std::string& text, p::SetWindowTextReply& reply) const
{
    WindowRecord* w = m_k.windows().get(h);
    if (w == nullptr) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
        return;
    }
    reply.ok = true;
    // Setting the same text succeeds but leaves no trace line.
    if (w->title == text)
        return;
    std::string old = w->title;
    w->title = text;
    m_k.trace("title " + TraceLog::quote(old) + " -> " + TraceLog::quote(text));
}

void WindowQueries::setLong(const p::SetWindowLongRequest& r, p::SetWindowLongReply& reply) const
{
    WindowRecord* w = m_k.windows().get(r.hwnd);
    if (w == nullptr) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
        return;
    }
    auto value = static_cast<std::uint32_t>(r.value);
    reply.ok = true;
    if (r.index == GWL_STYLE) {
        // The cast keeps the sign of the 32-bit value: a style of 0x80000000 is reported as
        // -2147483648.
        reply.previous = static_cast<std::int32_t>(w->style);
        // The old bits must be read before the style is overwritten, since only a flipped bit is
        // traced.
        bool wasVisible = (w->style & WS_VISIBLE) != 0;
        bool wasDisabled = (w->style & WS_DISABLED) != 0;
        w->style = value;
        m_k.windows().shapeChanged();
        bool visible = (value & WS_VISIBLE) != 0;
        bool disabled = (value & WS_DISABLED) != 0;
        if (wasVisible != visible)
            m_k.trace(std::string(visible ? "show " : "hide ") + m_k.windows().label(w->handle));
        if (wasDisabled != disabled)
            m_k.trace(std::string(disabled ? "disable " : "enable ") + m_k.windows().label(w->handle));
    } else if (r.index == GWL_EXSTYLE) {
        reply.previous = static_cast<std::int32_t>(w->exStyle);
        bool topmost = (value & WS_EX_TOPMOST) != 0;
        bool wasTopmost = (w->exStyle & WS_EX_TOPMOST) != 0;
        // The topmost bit is held back here. If it changes, setTopmost takes over; if it was and
        // stays set, it is put back below. A child window returns early with the bit cleared,
        // still reporting success.
        w->exStyle = value & ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
        if (w->isChild())
            return;
        if (topmost != wasTopmost)
            m_k.windows().setTopmost(w->handle, topmost);
        else if (topmost)
            w->exStyle |= WS_EX_TOPMOST;
    } else if (r.index == GWL_ID) {
        reply.previous = static_cast<std::int64_t>(w->id);
        // Takes the full 64-bit value, not the copy narrowed to 32 bits above.
        w->id = static_cast<std::uint64_t>(r.value);
    } else {
        // Withdraws the success set before the index was examined.
        reply.ok = false;
        reply.error = ERROR_INVALID_PARAMETER;
    }
}

void WindowQueries::registerHandlers() const
{
    // Lambdas capturing k by reference refer to the kernel itself, not to this local, so they stay
    // valid after the return for as long as the kernel lives.
    KernelState& k = m_k;
    k.on<p::WindowInfoRequest>(
        [q = *this](RequestContext& c, const p::WindowInfoRequest& r) { q.info(c.thread(), r.hwnd); });
    k.on<p::RelatedWindowRequest>(
        [q = *this](RequestContext& c, const p::RelatedWindowRequest& r) { q.related(c.thread(), r.hwnd, r.relation); });
    k.on<p::FindWindowRequest>([&k](RequestContext& c, const p::FindWindowRequest& r) {
        p::FindWindowReply reply;
        // A null pointer marks a criterion the caller did not give, which keeps it distinct from
        // an empty string.
        reply.hwnd = k.windows().find(r.hasClass ? &r.className : nullptr, r.hasTitle ? &r.title : nullptr);
        if (reply.hwnd == 0)
            reply.error = ERROR_FILE_NOT_FOUND;
        c.reply(reply);
    });
    k.on<p::EnumWindowsRequest>([&k](RequestContext& c, const p::EnumWindowsRequest&) {
        p::EnumWindowsReply reply;
        for (WindowHandle h : k.windows().topLevel()) {
            // A window already being destroyed can still be listed by the table, so it is filtered
            // out here.
            if (!k.windows().get(h)->destroying)
                reply.hwnds.push_back(h);
        }
        c.reply(reply);
    });
    k.on<p::SetWindowTextRequest>([q = *this](RequestContext& c, const p::SetWindowTextRequest& r) {
        p::SetWindowTextReply reply;
        q.setText(r.hwnd, r.text, reply);
        c.reply(reply);
    });
    k.on<p::SetWindowLongRequest>([q = *this](RequestContext& c, const p::SetWindowLongRequest& r) {
        p::SetWindowLongReply reply;
        q.setLong(r, reply);
        c.reply(reply);
    });
    k.on<p::WindowFromPointRequest>([&k](RequestContext& c, const p::WindowFromPointRequest& r) {
        p::WindowFromPointReply reply;
        reply.hwnd = k.windows().fromPoint(r.x, r.y);
        c.reply(reply);
    });
}

}  // namespace unitkernel
