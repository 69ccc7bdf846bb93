#pragma once

#include <gdi/ScreenPort.h>

#include <functional>
#include <map>
#include <vector>

// A stand-in for the kernel's side of the GDI: top-level windows as screen rectangles stacked in
// creation order (the last one on top), each with an update region. It clips as the kernel
// does, without children; it does not repaint anything by itself.
class FakeScreenPort : public gdi::ScreenPort {
public:
    FakeScreenPort();
    ~FakeScreenPort() override;

    HWND addWindow(const gfx::Rect& screenRect);
    void setVisible(HWND hwnd, bool visible);
    void moveTo(HWND hwnd, const gfx::Rect& screenRect);

    // What WM_ERASEBKGND does; returns the window's answer.
    std::function<bool(HWND, HDC)> onErase = [](HWND, HDC) { return false; };
    int endPaints = 0;

    gfx::Surface& pixels() { return screen_; }

    gfx::Surface* screen() override { return &screen_; }
    std::uint64_t layoutGeneration() override { return generation_; }
    bool isWindow(HWND hwnd) override { return windows_.count(hwnd) != 0; }
    gfx::Region visibleRegion(HWND hwnd) override;
    gfx::Point windowOrigin(HWND hwnd) override;
    bool beginPaint(HWND hwnd, gfx::Region& update, bool& erase) override;
    void endPaint(HWND) override { ++endPaints; }
    bool eraseBackground(HWND hwnd, HDC hdc) override { return onErase(hwnd, hdc); }
    bool invalidate(HWND hwnd, const RECT* rect, bool erase) override;
    bool validate(HWND hwnd, const RECT* rect) override;
    bool getUpdateRect(HWND hwnd, RECT* rect, bool erase) override;
    bool updateWindow(HWND) override { return true; }

private:
    struct Window {
        gfx::Rect rect;
        bool visible = true;
        gfx::Region update;
        bool erase = false;
        int z = 0;
    };
    Window* find(HWND hwnd);

    gfx::Surface screen_{800, 480};
    std::uint64_t generation_ = 1;
    int nextZ_ = 0;
    std::map<HWND, Window> windows_;
};
