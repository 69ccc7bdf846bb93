/*
 * Answers the GDI's questions about windows by asking the kernel, and hands out the shared screen
 * as the target for drawing. Position, existence and visibility go through clipOf, which uses its
 * cached clip while the layout generation in the shared header matches the cache and otherwise
 * sends a request. beginPaint fills the same cache from its own reply. The generation reads as 0
 * until screen() has mapped the shared memory, because reading it does not map anything. One mutex
 * guards the cache and is not held during a request.
 */
#include "KernelScreenPort.h"

#include <runtime/KernelLink.h>

#include <ce/winbase.h>
#include <ce/winuser.h>

namespace ceruntime {

namespace p = protocol;

namespace {

std::uint64_t fromHwnd(HWND h) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)); }

// Bytes that do not unpack give an empty region, the same as a window with nothing visible.
gfx::Region unpack(const std::vector<std::uint8_t>& bytes)
{
    std::vector<p::ScreenWireRect> rects;
    gfx::Region region;
    if (!p::unpackRects(bytes, rects))
        return region;
    for (const p::ScreenWireRect& r : rects)
        region.unite(gfx::Rect{r.left, r.top, r.right, r.bottom});
    return region;
}

}  // namespace

KernelScreenPort& KernelScreenPort::instance()
{
    static auto* port = new KernelScreenPort;  // never destroyed: DCs may be used until _exit
    return *port;
}

gfx::Surface* KernelScreenPort::screen()
{
    // This comes first because it maps the screen on first use; before that noteDrawing finds no
    // header and counts nothing.
    gfx::Surface* surface = m_mapping.surface();
    if (surface != nullptr)
        noteDrawing();
    return surface;
}

void KernelScreenPort::noteDrawing()
{
    // Every drawing call on a window DC resolves its target through screen() first, so counting
    // here tells the kernel (and the console behind it) that the pixels may be about to change.
    if (p::ScreenMemoryHeader* header = m_mapping.header())
        header->draws().fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t KernelScreenPort::layoutGeneration()
{
    p::ScreenMemoryHeader* header = m_mapping.header();
    // Acquire keeps the reads that follow from being moved ahead of this one. No mapping gives 0.
    return header ? header->generation().load(std::memory_order_acquire) : 0;
}

// The cache holds clips of one generation at a time. With the cache at 7, a clip of 6 is dropped,
// one of 7 is added or replaces the window's entry, and one of 8 empties the map first.
void KernelScreenPort::remember(HWND hwnd, std::uint64_t generation, WindowClip clip)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A slow reply can arrive after another thread has stored a newer layout; keeping it would mix
    // two layouts in one map.
    if (generation < m_clipGeneration)
        return;
    if (generation > m_clipGeneration) {
        m_clips.clear();
        m_clipGeneration = generation;
    }
    m_clips[hwnd] = std::move(clip);
}

KernelScreenPort::WindowClip KernelScreenPort::clipOf(HWND hwnd)
{
    std::uint64_t generation = layoutGeneration();
    {
        // The lock covers the lookup only, so other threads can use the cache while this one waits
        // for the kernel. Two threads may then ask about the same window, and remember() sorts out
        // their replies.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (generation == m_clipGeneration) {
            auto it = m_clips.find(hwnd);
            if (it != m_clips.end())
                return it->second;
        }
    }
    p::ScreenWindowRequest request;
    request.hwnd = fromHwnd(hwnd);
    p::ScreenWindowReply reply;
    WindowClip clip;
    if (!call(request, reply))
        return clip;
    clip.exists = reply.exists;
    clip.origin = gfx::Point{reply.originX, reply.originY};
    clip.visible = unpack(reply.visible);
    // Stored under the generation in the reply, not the one read above: if the layout moved from 7
    // to 8 in between, the clip belongs to 8.
    remember(hwnd, reply.generation, clip);
    return clip;
}

// Null stands for the whole screen here, so it counts as a window and needs no request;
// windowOrigin puts it at 0,0.
bool KernelScreenPort::isWindow(HWND hwnd) { return hwnd == nullptr || clipOf(hwnd).exists; }

gfx::Region KernelScreenPort::visibleRegion(HWND hwnd) { return clipOf(hwnd).visible; }

gfx::Point KernelScreenPort::windowOrigin(HWND hwnd) { return hwnd == nullptr ? gfx::Point{} : clipOf(hwnd).origin; }

// On failure update and erase are left as the caller set them.
bool KernelScreenPort::beginPaint(HWND hwnd, gfx::Region& update, bool& erase)
{
    p::ScreenBeginPaintRequest request;
    request.hwnd = fromHwnd(hwnd);
    p::ScreenBeginPaintReply reply;
    if (!call(request, reply))
        return false;
    if (!reply.ok) {
        // A refusal without an error code still has to leave one for GetLastError.
        SetLastError(reply.error ? reply.error : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    WindowClip clip;
    clip.exists = reply.exists;
    clip.origin = gfx::Point{reply.originX, reply.originY};
    clip.visible = unpack(reply.visible);
    // The reply already carries the clip, so drawing during this paint needs no second request
    // while the layout stays the same.
    remember(hwnd, reply.generation, std::move(clip));
    update = unpack(reply.update);
    erase = reply.erase;
    return true;
}

void KernelScreenPort::endPaint(HWND)
{
    // The paint's drawing is over: count it once more so that a reader who looked while it was
    // under way looks again.
    noteDrawing();
}

bool KernelScreenPort::eraseBackground(HWND hwnd, HDC hdc)
{
    return SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
}

// Shared by invalidate (op 0) and validate (op 1). Without a rectangle hasRect is not set here,
// which keeps "no rectangle" apart from an empty one.
bool KernelScreenPort::changeUpdate(HWND hwnd, std::uint32_t op, const RECT* rect, bool erase)
{
    p::ScreenInvalidateRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.op = op;
    request.erase = erase;
    if (rect != nullptr) {
        request.hasRect = true;
        request.left = rect->left;
        request.top = rect->top;
        request.right = rect->right;
        request.bottom = rect->bottom;
    }
    p::ScreenInvalidateReply reply;
    if (!call(request, reply))
        return false;
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok;
}

bool KernelScreenPort::invalidate(HWND hwnd, const RECT* rect, bool erase) { return changeUpdate(hwnd, 0, rect, erase); }

bool KernelScreenPort::validate(HWND hwnd, const RECT* rect) { return changeUpdate(hwnd, 1, rect, false); }

bool KernelScreenPort::getUpdateRect(HWND hwnd, RECT* rect, bool)
{
    // Erasing is left to BeginPaint, which erases exactly the update region; erasing here
    // could only go through a window DC, which would wipe the whole window.
    p::ScreenUpdateRectRequest request;
    request.hwnd = fromHwnd(hwnd);
    p::ScreenUpdateRectReply reply;
    bool ok = call(request, reply) && reply.ok;
    if (!ok && reply.error)
        SetLastError(reply.error);
    // The caller's rectangle is written on failure too, as all zeros.
    if (rect != nullptr)
        *rect = ok ? RECT{reply.left, reply.top, reply.right, reply.bottom} : RECT{0, 0, 0, 0};
    // An empty rectangle returns false although the request succeeded: false means "nothing to
    // paint" as well as "failed".
    return ok && reply.right > reply.left && reply.bottom > reply.top;
}

bool KernelScreenPort::updateWindow(HWND hwnd)
{
    p::ScreenUpdateRectRequest request;
    request.hwnd = fromHwnd(hwnd);
    p::ScreenUpdateRectReply reply;
    if (!call(request, reply))
        return false;
    if (!reply.ok) {
        SetLastError(reply.error);
        return false;
    }
    // WM_PAINT goes to the window procedure at once, past the queue.
    if (reply.right > reply.left && reply.bottom > reply.top)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    // Having nothing to paint is a success; the window just gets no message.
    return true;
}

}  // namespace ceruntime
