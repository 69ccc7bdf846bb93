/*
 * Draws anti-aliased shapes, flat rectangles, copied pixels and text onto a surface. A shape is a
 * function giving the signed distance from a point to its edge, negative inside, and a paint is a
 * function giving a pixel's colour. Shapes are built and combined first, as closures that touch no
 * pixel; fill then samples shape and paint over the whole surface and blends each covered pixel
 * into what is already there. Order therefore matters: a later fill lies on top of an earlier one.
 */
#include "skin/SkinCanvas.h"

#include "unitgraphics/Utf8.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

double length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

int channel(gfx::Pixel p, int shift)
{
    return static_cast<int>((p >> shift) & 0xFF);
}

}  // namespace

SkinCanvas::SkinCanvas(gfx::Surface& surface, SkinFonts& fonts) : surface_(surface), fonts_(fonts)
{
}

gfx::Pixel SkinCanvas::mix(gfx::Pixel a, gfx::Pixel b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto one = [&](int shift) {
        return static_cast<int>(std::lround(channel(a, shift) + (channel(b, shift) - channel(a, shift)) * t));
    };
    return gfx::makePixel(one(16), one(8), one(0));
}

SkinCanvas::Paint SkinCanvas::solid(gfx::Pixel colour)
{
    return [colour](int, int) { return colour; };
}

SkinCanvas::Paint SkinCanvas::vertical(double y0, double y1, gfx::Pixel top, gfx::Pixel bottom)
{
    // The half samples the pixel's centre. From y0 = 1 to y1 = 82, row 0 gives -0.5 / 81, which
    // mix() clamps to the top colour. An empty or reversed range yields the top colour instead of
    // dividing by zero.
    return [=](int, int y) { return mix(top, bottom, y1 > y0 ? (y + 0.5 - y0) / (y1 - y0) : 0.0); };
}

SkinCanvas::Distance SkinCanvas::roundRect(double left, double top, double right, double bottom, double radius)
{
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    const double hx = (right - left) / 2;
    const double hy = (bottom - top) / 2;
    // A radius over half the shorter side would push the corner centres past each other, so it is
    // limited to that; a large radius gives a pill shape.
    radius = std::min({radius, hx, hy});
    return [=](double x, double y) {
        // qx and qy measure how far the point lies beyond the inner box of corner centres. The
        // length handles points outside that box, the min term those inside. In a 10 x 10 square
        // with radius 2, the centre has qx = qy = -3 and gets 0 - 3 - 2 = -5, its true depth.
        const double qx = std::abs(x - cx) - (hx - radius);
        const double qy = std::abs(y - cy) - (hy - radius);
        return length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
    };
}

SkinCanvas::Distance SkinCanvas::circle(double cx, double cy, double radius)
{
    return [=](double x, double y) { return length(x - cx, y - cy) - radius; };
}

SkinCanvas::Distance SkinCanvas::segment(PointF a, PointF b, double halfWidth)
{
    return [=](double x, double y) {
        const double bx = b.x - a.x;
        const double by = b.y - a.y;
        const double squared = bx * bx + by * by;
        // h is where the nearest point lies along the segment, 0 at a and 1 at b. The clamp gives
        // round ends; two equal points give h = 0 and so a disc around a.
        const double h = squared > 0 ? std::clamp(((x - a.x) * bx + (y - a.y) * by) / squared, 0.0, 1.0) : 0.0;
        return length(x - a.x - bx * h, y - a.y - by * h) - halfWidth;
    };
}

// Angles are in degrees, counter-clockwise from the right, because y grows downwards and the sine
// is subtracted. The sweep runs from `from` up to `to`, which may pass 360.
SkinCanvas::Distance SkinCanvas::arc(double cx, double cy, double radius, double halfWidth, double from, double to)
{
    const double rad = std::numbers::pi / 180.0;
    const PointF start{cx + radius * std::cos(from * rad), cy - radius * std::sin(from * rad)};
    const PointF end{cx + radius * std::cos(to * rad), cy - radius * std::sin(to * rad)};
    return [=](double x, double y) {
        double angle = std::atan2(cy - y, x - cx) / rad;
        // atan2 gives -180 to 180, and the angle is only ever raised, so `from` must not be below
        // -180. With a sweep of 125 to 415, a point at 0 degrees becomes 360 and falls inside it.
        while (angle < from) {
            angle += 360.0;
        }
        if (angle <= to) {
            return std::abs(length(x - cx, y - cy) - radius) - halfWidth;
        }
        // Outside the sweep the nearer end point counts, which rounds both ends of the stroke.
        return std::min(length(x - start.x, y - start.y), length(x - end.x, y - end.y)) - halfWidth;
    };
}

SkinCanvas::Distance SkinCanvas::polygon(std::vector<PointF> points)
{
    return [points = std::move(points)](double x, double y) {
        double best = 1e9;
        bool inside = false;
        // j starts at the last point, so the closing edge is included and callers need not repeat
        // the first point. With no points the loop never runs and everything counts as far
        // outside.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const PointF& a = points[j];
            const PointF& b = points[i];
            const double ex = b.x - a.x;
            const double ey = b.y - a.y;
            const double squared = ex * ex + ey * ey;
            const double h = squared > 0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / squared, 0.0, 1.0) : 0.0;
            best = std::min(best, length(x - a.x - ex * h, y - a.y - ey * h));
            // Even-odd test: each edge crossed to the right of the point flips the state. The
            // first condition also rules out horizontal edges, so it must come before the division
            // by ey.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

SkinCanvas::Distance SkinCanvas::unite(Distance a, Distance b)
{
    return [a = std::move(a), b = std::move(b)](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

SkinCanvas::Distance SkinCanvas::subtract(Distance a, Distance b)
{
    // Negating b swaps its inside and outside, so the max keeps only what is in a and not in b.
    return [a = std::move(a), b = std::move(b)](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

SkinCanvas::Distance SkinCanvas::outline(Distance shape, double halfWidth)
{
    // The absolute value turns the edge into the middle of a band that reaches halfWidth to either
    // side, so the stroke is twice halfWidth wide.
    return [shape = std::move(shape), halfWidth](double x, double y) { return std::abs(shape(x, y)) - halfWidth; };
}

void SkinCanvas::blend(int x, int y, gfx::Pixel colour, double coverage)
{
    if (coverage >= 1.0) {
        surface_.setPixel(x, y, colour);
    } else if (coverage > 0.0) {
        surface_.setPixel(x, y, mix(surface_.pixel(x, y), colour, coverage));
    }
}

void SkinCanvas::fill(const Distance& shape, const Paint& paint, double opacity)
{
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            // Coverage falls from 1 to 0 over one pixel across the edge: distance -0.5 gives 1, 0
            // gives 0.5 and 0.5 gives 0. Opacity is applied after the clamp, so it also thins the
            // interior.
            const double coverage = std::clamp(0.5 - shape(x + 0.5, y + 0.5), 0.0, 1.0) * opacity;
            if (coverage > 0.0) {
                blend(x, y, paint(x, y), coverage);
            }
        }
    }
}

void SkinCanvas::fill(const Distance& shape, gfx::Pixel colour, double opacity)
{
    fill(shape, solid(colour), opacity);
}

// Right and bottom are exclusive, and the rectangle is clipped to the canvas. Pixels are replaced
// without blending.
void SkinCanvas::fillRect(int left, int top, int right, int bottom, const Paint& paint)
{
    for (int y = std::max(top, 0); y < std::min(bottom, height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, width()); ++x) {
            surface_.setPixel(x, y, paint(x, y));
        }
    }
}

void SkinCanvas::keyOutside(const Distance& shape, gfx::Pixel key)
{
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            // A hard test without blending: a pixel mixed with the key would no longer equal it
            // and would show as a coloured fringe in a keyed blit.
            if (shape(x + 0.5, y + 0.5) > 0.0) {
                surface_.setPixel(x, y, key);
            }
        }
    }
}

void SkinCanvas::copyFrom(const gfx::Surface& source, int sx, int sy)
{
    copyFrom(source, sx, sy, surface_.bounds());
}

// (sx, sy) is the source pixel that lands on the top left corner of `to`. Nothing is clipped here,
// neither against the source nor against the canvas.
void SkinCanvas::copyFrom(const gfx::Surface& source, int sx, int sy, const gfx::Rect& to)
{
    for (int y = to.top; y < to.bottom; ++y) {
        for (int x = to.left; x < to.right; ++x) {
            surface_.setPixel(x, y, source.pixel(sx + x - to.left, sy + y - to.top));
        }
    }
}

int SkinCanvas::textWidth(std::string_view utf8, int pixels, bool bold)
{
    const auto font = fonts_.font(pixels, bold);
    return font ? font->measure(gfx::Utf8::decode(utf8)) : 0;
}

// Centres the text's measured width and the font's height on (cx, cy) and returns that width.
// Without a font nothing is drawn and the result is 0, as in textWidth().
int SkinCanvas::text(std::string_view utf8, double cx, double cy, int pixels, bool bold, gfx::Pixel colour)
{
    const auto font = fonts_.font(pixels, bold);
    if (!font) {
        return 0;
    }
    const std::u32string text = gfx::Utf8::decode(utf8);
    const int width = font->measure(text);
    const gfx::Rect clip = surface_.bounds();
    const gfx::Point cellTop{static_cast<int>(std::lround(cx - width / 2.0)),
                             static_cast<int>(std::lround(cy - font->metrics().height / 2.0))};
    font->draw(surface_, gfx::ClipRects(&clip, 1), cellTop, text, colour);
    return width;
}

}  // namespace sim
