/*
 * A grid of 32-bit pixels reached through a pointer to the top row and a signed byte stride, which
 * lets the same code serve top-down and bottom-up memory. The memory is either allocated and owned
 * here or wrapped from a caller. A surface that could not be made stays empty, and the methods
 * treat that as nothing to do.
 */
#include "unitgraphics/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gfx {

Surface::Surface(int width, int height, Order order)
{
    // The product is taken in 64 bits, so large sizes cannot wrap round and slip under the limit.
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > kMaxPixels)
        return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    storage_.reset(new (std::nothrow) Pixel[count]());
    if (!storage_)
        return;
    width_ = width;
    height_ = height;
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
    if (order == Order::TopDown) {
        origin_ = storage_.get();
        stride_ = rowBytes;
    } else {
        // Bottom-up memory starts with the last row. For 4 x 3 pixels the origin is pixel 8 and
        // the stride -16 bytes, so row 2 lands on pixel 0.
        origin_ = storage_.get() + static_cast<std::size_t>(width) * (height - 1);
        stride_ = -rowBytes;
    }
}

Surface Surface::wrap(Pixel* pixels, int width, int height, std::ptrdiff_t strideBytes)
{
    Surface s;
    if (pixels == nullptr || width <= 0 || height <= 0)
        return s;
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
    if (strideBytes < rowBytes && strideBytes > -rowBytes)
        return s;  // rows would overlap
    // storage_ stays unset: the caller keeps ownership and must keep the pixels alive as long as
    // this surface uses them.
    s.origin_ = pixels;
    s.width_ = width;
    s.height_ = height;
    s.stride_ = strideBytes;
    return s;
}

Surface Surface::clone() const
{
    Surface copy(width_, height_);
    if (copy.empty())
        return copy;
    // Rows are copied one by one because the two strides can differ in sign and padding.
    for (int y = 0; y < height_; ++y)
        std::memcpy(copy.row(y), row(y), static_cast<std::size_t>(width_) * 4);
    return copy;
}

void* Surface::memory()
{
    if (empty())
        return nullptr;
    // The lowest address of the pixels, which is the bottom row when the stride is negative.
    return stride_ >= 0 ? static_cast<void*>(row(0)) : static_cast<void*>(row(height_ - 1));
}

Pixel Surface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return row(y)[x];
}

void Surface::setPixel(int x, int y, Pixel p)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    row(y)[x] = p;
}

void Surface::fill(Pixel p)
{
    for (int y = 0; y < height_; ++y)
        std::fill_n(row(y), width_, p);
}

bool Surface::sharesMemoryWith(const Surface& other) const
{
    if (empty() || other.empty())
        return false;
    // The half-open address range from the lowest row to the end of the highest. Gaps between rows
    // count too, so views of the left and right halves of one bitmap are reported as sharing
    // memory.
    auto span = [](const Surface& s) {
        const auto a = reinterpret_cast<std::uintptr_t>(s.row(0));
        const auto b = reinterpret_cast<std::uintptr_t>(s.row(s.height_ - 1));
        return std::pair{std::min(a, b), std::max(a, b) + static_cast<std::uintptr_t>(s.width_) * 4};
    };
    const auto [aLo, aHi] = span(*this);
    const auto [bLo, bHi] = span(other);
    return aLo < bHi && bLo < aHi;
}

}  // namespace gfx
