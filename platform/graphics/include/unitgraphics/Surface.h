#pragma once

#include "Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace gfx {

// Pixels are 32-bit words 0x00RRGGBB (in memory: blue, green, red, unused). The unused byte is
// ignored by every reader, so a copy may carry any value there.
using Pixel = std::uint32_t;

constexpr Pixel makePixel(int r, int g, int b)
{
    return (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) | static_cast<Pixel>(b & 0xFF);
}
constexpr Pixel rgbOf(Pixel p) { return p & 0x00FFFFFFu; }

// A rectangle of XRGB32 pixels. A surface either owns its memory or wraps memory that belongs to
// someone else (the screen is a shared-memory buffer wrapped this way). The stride is in bytes
// and may be negative: a bottom-up bitmap keeps its last row first in memory.
class Surface {
public:
    enum class Order { TopDown, BottomUp };

    // The largest surface we agree to allocate; a bigger request comes from a damaged file.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

    Surface() = default;
    // An owning surface filled with black; empty when the size is invalid or memory runs out.
    Surface(int width, int height, Order order = Order::TopDown);
    // Wraps memory owned elsewhere; `pixels` is row 0.
    static Surface wrap(Pixel* pixels, int width, int height, std::ptrdiff_t strideBytes);

    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // A deep copy (owning, top-down).
    Surface clone() const;

    bool empty() const { return width_ <= 0 || height_ <= 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::ptrdiff_t stride() const { return stride_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    bool ownsMemory() const { return static_cast<bool>(storage_); }

    Pixel* row(int y) { return reinterpret_cast<Pixel*>(reinterpret_cast<std::byte*>(origin_) + y * stride_); }
    const Pixel* row(int y) const
    {
        return reinterpret_cast<const Pixel*>(reinterpret_cast<const std::byte*>(origin_) + y * stride_);
    }
    // The lowest address of the pixel memory (row 0 of a top-down surface, the last row of a
    // bottom-up one): what a DIB section hands out as its bits.
    void* memory();

    // Out-of-range positions read as 0 and ignore writes.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel p);
    void fill(Pixel p);

    // True when both surfaces use the same pixel memory (a copy onto itself).
    bool sharesMemoryWith(const Surface& other) const;

private:
    std::unique_ptr<Pixel[]> storage_;
    Pixel* origin_ = nullptr;  // row 0
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
};

}  // namespace gfx
