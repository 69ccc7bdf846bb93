// Drawing on one skin image: shapes given by signed distance functions, so that every edge is
// antialiased the same way (a pixel is covered by the part of it that lies inside), gradients,
// and centred text lines.
#pragma once

#include "skin/SkinFonts.h"
#include "unitgraphics/Surface.h"

#include <functional>
#include <string_view>
#include <vector>

namespace sim {

struct PointF {
    double x = 0;
    double y = 0;
};

class SkinCanvas {
public:
    // Negative inside the shape, positive outside, in pixels.
    using Distance = std::function<double(double x, double y)>;
    // The colour at a pixel.
    using Paint = std::function<gfx::Pixel(int x, int y)>;

    SkinCanvas(gfx::Surface& surface, SkinFonts& fonts);

    gfx::Surface& surface() { return surface_; }
    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }

    static Paint solid(gfx::Pixel colour);
    // From `top` at y0 to `bottom` at y1 (clamped outside).
    static Paint vertical(double y0, double y1, gfx::Pixel top, gfx::Pixel bottom);
    static gfx::Pixel mix(gfx::Pixel a, gfx::Pixel b, double t);

    static Distance roundRect(double left, double top, double right, double bottom, double radius);
    static Distance circle(double cx, double cy, double radius);
    static Distance segment(PointF a, PointF b, double halfWidth);
    // A ring of radius `radius`, `halfWidth` thick, from angle `from` to `to` (degrees,
    // counter-clockwise from the +x axis, y up), with round ends.
    static Distance arc(double cx, double cy, double radius, double halfWidth, double from, double to);
    static Distance polygon(std::vector<PointF> points);
    static Distance unite(Distance a, Distance b);
    static Distance subtract(Distance a, Distance b);
    // The outline of a shape, `halfWidth` on either side of its edge.
    static Distance outline(Distance shape, double halfWidth);

    void fill(const Distance& shape, const Paint& paint, double opacity = 1.0);
    void fill(const Distance& shape, gfx::Pixel colour, double opacity = 1.0);
    void fillRect(int left, int top, int right, int bottom, const Paint& paint);
    // Every pixel whose centre lies outside the shape becomes exactly `key`, without
    // antialiasing: a colour key that is blended stops being the key and shows.
    void keyOutside(const Distance& shape, gfx::Pixel key);
    // Copies the block of `source` whose top-left is (sx, sy) over the whole canvas.
    void copyFrom(const gfx::Surface& source, int sx, int sy);
    // Copies the block of `source` at (sx, sy) into `to`.
    void copyFrom(const gfx::Surface& source, int sx, int sy, const gfx::Rect& to);

    // One line of UTF-8 text centred on (cx, cy); returns its width.
    int text(std::string_view utf8, double cx, double cy, int pixels, bool bold, gfx::Pixel colour);
    int textWidth(std::string_view utf8, int pixels, bool bold);

private:
    void blend(int x, int y, gfx::Pixel colour, double coverage);

    gfx::Surface& surface_;
    SkinFonts& fonts_;
};

}  // namespace sim
