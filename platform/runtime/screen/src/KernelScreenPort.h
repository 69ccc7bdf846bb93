// The GDI's screen port on top of the unit kernel: window DCs draw straight into the shared
// screen, clipped to what the kernel says is visible of the window. Clips are fetched once per
// layout generation (a counter in the shared screen's header, read without a request) and
// shared by every DC of the process.
#pragma once

#include "ScreenMapping.h"

#include <gdi/ScreenPort.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace ceruntime {

class KernelScreenPort : public gdi::ScreenPort {
public:
    static KernelScreenPort& instance();

    gfx::Surface* screen() override;
    std::uint64_t layoutGeneration() override;
    bool isWindow(HWND hwnd) override;
    gfx::Region visibleRegion(HWND hwnd) override;
    gfx::Point windowOrigin(HWND hwnd) override;

    bool beginPaint(HWND hwnd, gfx::Region& update, bool& erase) override;
    void endPaint(HWND hwnd) override;
    bool eraseBackground(HWND hwnd, HDC hdc) override;
    bool invalidate(HWND hwnd, const RECT* rect, bool erase) override;
    bool validate(HWND hwnd, const RECT* rect) override;
    bool getUpdateRect(HWND hwnd, RECT* rect, bool erase) override;
    bool updateWindow(HWND hwnd) override;

private:
    struct WindowClip {
        bool exists = false;
        gfx::Point origin;
        gfx::Region visible;
    };

    // The window's clip as of the current layout generation (fetched when not known yet).
    WindowClip clipOf(HWND hwnd);
    // Keeps a clip the kernel sent, computed at `generation`.
    void remember(HWND hwnd, std::uint64_t generation, WindowClip clip);
    void noteDrawing();
    bool changeUpdate(HWND hwnd, std::uint32_t op, const RECT* rect, bool erase);

    ScreenMapping m_mapping;
    std::mutex m_mutex;
    std::uint64_t m_clipGeneration = 0;
    std::map<HWND, WindowClip> m_clips;
};

}  // namespace ceruntime
