// The unit's screen as this program sees it: the kernel's screen file mapped into memory.
// Mapped on first use (a program that never draws never maps it); a program without a unit
// has no screen.
#pragma once

#include <protocol/Messages.h>

#include <unitgraphics/Surface.h>

#include <cstdint>
#include <mutex>

namespace ceruntime {

class ScreenMapping {
public:
    ScreenMapping() = default;
    ~ScreenMapping();
    ScreenMapping(const ScreenMapping&) = delete;
    ScreenMapping& operator=(const ScreenMapping&) = delete;

    // The screen, or null when there is none (not connected, or the kernel has no screen).
    gfx::Surface* surface();
    // The shared header once mapped, else null.
    protocol::ScreenMemoryHeader* header();

private:
    bool map();
    bool mapFile(const protocol::ScreenOpenReply& reply);

    std::mutex m_mutex;
    bool m_failed = false;  // the kernel has no usable screen: do not ask again
    void* m_map = nullptr;
    std::size_t m_size = 0;
    protocol::ScreenMemoryHeader* m_header = nullptr;
    gfx::Surface m_surface;
};

}  // namespace ceruntime
