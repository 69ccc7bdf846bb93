/*
 * Answers what programs ask about the screen: where its pixels are, what a window may draw on, and
 * what waits to be painted. Every handler that deals with windows calls refresh() first, so the
 * regions it reads match the current window table. Visible regions leave here in screen
 * coordinates, update regions in client coordinates. A request that fails is still answered, with
 * `error` set and the success flag left false.
 */
#include "ScreenRequestHandlers.h"

#include "KernelState.h"
#include "ScreenModule.h"
#include "WindowTable.h"

#include <ce/winbase.h>

namespace unitkernel {

namespace p = protocol;

namespace {

std::vector<std::uint8_t> pack(const gfx::Region& region)
{
    std::vector<p::ScreenWireRect> rects;
    rects.reserve(region.rects().size());
    for (const gfx::Rect& r : region.rects())
        rects.push_back(p::ScreenWireRect{r.left, r.top, r.right, r.bottom});
    return p::packRects(rects);
}

// Shared by the window query and BeginPaint, whose replies have the same clip fields. An unknown
// window leaves `exists` false, which the window query turns into an error.
template <class Reply>
void fillWindow(ScreenModule& screen, WindowHandle hwnd, Reply& reply)
{
    // The generation goes out with the clip it belongs to, so a program can tell later that its
    // clip is stale.
    reply.generation = screen.buffer().layoutGeneration();
    // Handle 0 is the whole screen: the origin stays at 0,0 and no window is subtracted from the
    // region.
    if (hwnd == 0) {
        reply.exists = true;
        reply.visible = pack(gfx::Region(screen.buffer().bounds()));
        return;
    }
    const WindowRecord* w = screen.kernel().windows().get(hwnd);
    if (w == nullptr)
        return;
    reply.exists = true;
    reply.originX = w->rect.left;
    reply.originY = w->rect.top;
    if (const WindowLayout::Area* area = screen.layout().area(hwnd))
        reply.visible = pack(area->visible);
}

// The rectangle a program passed, in client coordinates; coordinates beyond any screen are
// clamped so that no arithmetic on them overflows.
gfx::Rect clientRect(const p::ScreenInvalidateRequest& r)
{
    return gfx::Rect{gfx::clampCoordinate(r.left), gfx::clampCoordinate(r.top), gfx::clampCoordinate(r.right),
                     gfx::clampCoordinate(r.bottom)};
}

void invalidate(ScreenModule& screen, const p::ScreenInvalidateRequest& r)
{
    // The handles are collected first, so the loop below does not depend on the layout's map
    // staying unchanged while windows are invalidated.
    std::vector<WindowHandle> targets;
    if (r.hwnd == 0) {
        for (const auto& [h, area] : screen.layout().areas())
            targets.push_back(h);
    } else {
        targets.push_back(r.hwnd);
    }
    for (WindowHandle h : targets) {
        // Starting from the visible part keeps covered pixels out of the update region; a hidden
        // window yields an empty area.
        gfx::Region area = screen.visibleInClient(h);
        if (r.hasRect) {
            gfx::Rect rect = clientRect(r);
            if (r.hwnd == 0) {
                // For the whole screen the rectangle is in screen coordinates.
                const WindowRecord* w = screen.kernel().windows().get(h);
                // A screen rectangle 100,50,200,150 becomes 20,10,120,110 for a window whose
                // top-left is at 80,40. Each target needs its own shift.
                rect = rect.translated(-w->rect.left, -w->rect.top);
            }
            area.intersect(rect);
        }
        screen.invalidate(h, std::move(area), r.erase);
    }
}

void validate(ScreenModule& screen, const p::ScreenInvalidateRequest& r)
{
    gfx::Rect rect = clientRect(r);
    // A null rectangle drops everything pending for the window; otherwise only the given part is
    // taken out.
    screen.updates().validate(r.hwnd, r.hasRect ? &rect : nullptr);
}

}  // namespace

// The handlers keep a reference to `screen`, so it must live as long as the kernel can dispatch to
// them.
void ScreenRequestHandlers::registerAll(Kernel& kernel, ScreenModule& screen)
{
    kernel.handle<p::ScreenOpenRequest>([&screen](RequestContext& c, const p::ScreenOpenRequest&) {
        p::ScreenOpenReply reply;
        const ScreenBuffer& b = screen.buffer();
        if (!b.ok()) {
            reply.error = ERROR_NOT_READY;
            c.reply(reply);
            return;
        }
        reply.ok = true;
        reply.path = b.path().string();
        reply.width = static_cast<std::uint32_t>(b.width());
        reply.height = static_cast<std::uint32_t>(b.height());
        reply.stride = b.stride();
        reply.pixelOffset = b.pixelOffset();
        reply.size = b.fileSize();
        c.reply(reply);
    });
    kernel.handle<p::ScreenWindowRequest>([&screen](RequestContext& c, const p::ScreenWindowRequest& r) {
        screen.refresh();
        p::ScreenWindowReply reply;
        fillWindow(screen, ScreenModule::screenOrWindow(r.hwnd), reply);
        if (!reply.exists)
            reply.error = ERROR_INVALID_WINDOW_HANDLE;
        c.reply(reply);
    });
    kernel.handle<p::ScreenBeginPaintRequest>([&screen](RequestContext& c, const p::ScreenBeginPaintRequest& r) {
        screen.refresh();
        p::ScreenBeginPaintReply reply;
        const WindowRecord* w = screen.kernel().windows().get(r.hwnd);
        // Checked before take(), because taking empties the update region: a request from another
        // thread must not use up the owner's pending paint.
        if (w == nullptr || w->thread != c.threadId()) {
            reply.error = ERROR_INVALID_WINDOW_HANDLE;
            c.reply(reply);
            return;
        }
        // From here on the window has nothing pending. A second BeginPaint without a new
        // invalidation gets an empty update region and no erase.
        UpdateRegions::Pending pending = screen.updates().take(r.hwnd);
        reply.ok = true;
        reply.erase = pending.erase;
        reply.update = pack(pending.area);
        fillWindow(screen, r.hwnd, reply);
        c.reply(reply);
    });
    kernel.handle<p::ScreenInvalidateRequest>([&screen](RequestContext& c, const p::ScreenInvalidateRequest& r) {
        screen.refresh();
        p::ScreenInvalidateReply reply;
        p::ScreenInvalidateRequest request = r;
        // The desktop's handle becomes 0 here, so the existence check below is skipped for it and
        // invalidate() spreads the request over all windows of the layout.
        request.hwnd = ScreenModule::screenOrWindow(r.hwnd);
        if (request.hwnd != 0 && screen.kernel().windows().get(request.hwnd) == nullptr) {
            reply.error = ERROR_INVALID_WINDOW_HANDLE;
            c.reply(reply);
            return;
        }
        // Op 0 adds to the update region, any other value removes from it.
        if (request.op == 0)
            invalidate(screen, request);
        else
            validate(screen, request);
        reply.ok = true;
        c.reply(reply);
    });
    kernel.handle<p::ScreenUpdateRectRequest>([&screen](RequestContext& c, const p::ScreenUpdateRectRequest& r) {
        screen.refresh();
        p::ScreenUpdateRectReply reply;
        if (screen.kernel().windows().get(r.hwnd) == nullptr) {
            reply.error = ERROR_INVALID_WINDOW_HANDLE;
            c.reply(reply);
            return;
        }
        reply.ok = true;
        // Only looks, unlike BeginPaint, so the region stays pending. The reply is the bounding
        // box: pieces 0,0,10,10 and 50,20,60,30 give 0,0,60,30. With nothing pending it succeeds
        // with an all-zero rectangle.
        if (const UpdateRegions::Pending* pending = screen.updates().find(r.hwnd)) {
            gfx::Rect b = pending->area.bounds();
            reply.erase = pending->erase;
            reply.left = b.left;
            reply.top = b.top;
            reply.right = b.right;
            reply.bottom = b.bottom;
        }
        c.reply(reply);
    });
}

}  // namespace unitkernel
