// The unit's screen: one XRGB32 picture in a file of the unit's private runtime folder that the
// kernel and every program map. Programs draw into it directly; the kernel only paints the
// desktop (black) where no window is, and reads it for screenshots and the console.
#pragma once

#include <protocol/ScreenRequests.h>

#include <unitgraphics/Region.h>
#include <unitgraphics/Surface.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace unitkernel {

class ScreenBuffer {
public:
    // Creates and maps the file; ok() is false (and `error` says why) when that failed.
    ScreenBuffer(const std::filesystem::path& file, int width, int height);
    ~ScreenBuffer();
    ScreenBuffer(const ScreenBuffer&) = delete;
    ScreenBuffer& operator=(const ScreenBuffer&) = delete;

    bool ok() const { return m_header != nullptr; }
    const std::string& error() const { return m_error; }
    const std::filesystem::path& path() const { return m_path; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint32_t stride() const { return m_stride; }
    std::uint64_t pixelOffset() const { return m_pixelOffset; }
    std::uint64_t fileSize() const { return m_size; }
    gfx::Rect bounds() const { return {0, 0, m_width, m_height}; }

    // Tells every program that window clips must be fetched again.
    void bumpLayoutGeneration();
    std::uint64_t layoutGeneration() const;
    // How many times programs announced drawing (they add one before each drawing call).
    std::uint64_t drawSerial() const;

    // Kernel-side painting and reading; safe from any thread (the host's console reads while
    // the loop thread paints). Programs draw without this lock, so a copy may catch a drawing
    // half done: the serial of the screen says when to look again.
    void fill(const gfx::Region& region, gfx::Pixel colour);
    // width * height words 0x00RRGGBB, top row first.
    void copyPixels(std::vector<std::uint32_t>& out) const;
    gfx::Surface snapshot() const;
    std::uint32_t pixel(int x, int y) const;

private:
    void create(const std::filesystem::path& file);
    protocol::ScreenMemoryHeader& header() const { return *m_header; }
    gfx::Pixel* row(int y) const;

    std::filesystem::path m_path;
    int m_width;
    int m_height;
    std::uint32_t m_stride = 0;
    std::uint64_t m_pixelOffset = 0;
    std::uint64_t m_size = 0;
    void* m_map = nullptr;
    protocol::ScreenMemoryHeader* m_header = nullptr;
    std::string m_error;
    mutable std::mutex m_mutex;
};

}  // namespace unitkernel
