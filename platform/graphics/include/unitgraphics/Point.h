#pragma once

namespace gfx {

// A pixel position; y grows downwards.
struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace gfx
