#pragma once

#include "Rect.h"
#include "Surface.h"

#include <cstdint>

namespace gfx {

// Compares two pictures of one size pixel by pixel (the unused byte of a pixel never counts)
// and paints the picture that shows where they differ: the actual picture dimmed to grey, so
// that its shapes still tell where on the screen one is, with every differing pixel in pure
// magenta, a colour no grey comes near.
class PictureDiff {
public:
    static constexpr Pixel kDifferent = makePixel(0xFF, 0x00, 0xFF);

    struct Result {
        std::int64_t differing = 0;
        Rect box{};  // the smallest rectangle holding every differing pixel; empty when none
    };

    // Both pictures must have the same size; a size mismatch counts every pixel of the larger.
    static Result compare(const Surface& actual, const Surface& expected);
    // The difference picture, the size of `actual`.
    static Surface paint(const Surface& actual, const Surface& expected);

private:
    static Pixel dimmed(Pixel p);
};

}  // namespace gfx
