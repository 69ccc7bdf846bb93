// A device context: where drawing goes (a memory bitmap or a window's part of the screen), the
// objects selected into it and its text settings.
#pragma once

#include "GdiObject.h"

#include <unitgraphics/Region.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gdi {

class ScreenPort;

class DeviceContext {
public:
    enum class Kind { Memory, Window };

    // Where a drawing call writes: a surface, the DC's origin on it, and the clip in surface
    // coordinates. `surface` is null when there is nothing to draw on.
    struct Target {
        gfx::Surface* surface = nullptr;
        gfx::Point origin;
        std::span<const gfx::Rect> clip;

        gfx::Rect toSurface(const gfx::Rect& r) const { return r.translated(origin.x, origin.y); }
    };

    // `paintRegion` (client coordinates) limits a BeginPaint DC to the area being painted.
    DeviceContext(Kind kind, HWND hwnd, std::unique_ptr<gfx::Region> paintRegion = nullptr);

    Kind kind() const { return kind_; }
    HWND window() const { return hwnd_; }
    bool isPaintDc() const { return paintRegion_ != nullptr; }

    // Resolves the target now: a window DC refetches its visible region and origin when the
    // screen port reports a layout change.
    Target target();

    struct Selection {
        HGDIOBJ handle = nullptr;
        std::shared_ptr<GdiObject> object;
    };
    Selection bitmap;
    Selection brush;
    Selection pen;
    Selection font;

    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT penPosition{0, 0};

private:
    void refreshWindowClip();

    Kind kind_;
    HWND hwnd_;
    std::unique_ptr<gfx::Region> paintRegion_;
    gfx::Rect memoryClip_[1];
    gfx::Region windowClip_;
    gfx::Point windowOrigin_;
    std::uint64_t generation_ = 0;
    const ScreenPort* port_ = nullptr;
    bool clipValid_ = false;
};

}  // namespace gdi
