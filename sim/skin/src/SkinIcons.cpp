/*
 * Draws single-colour icons from filled shapes, designed on a small square grid that is scaled to
 * the requested centre and size. draw() hands the icon to five group functions in turn; each draws
 * the icons it knows and ignores the rest, so an icon that no group lists leaves the canvas
 * untouched. Parts that touch are mostly united before filling, while holes are subtracted so that
 * the canvas beneath shows through.
 */
#include "skin/SkinIcons.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace sim {

namespace {

// Icons are designed on a 24 x 24 grid; Grid maps grid points onto the canvas.
struct Grid {
    double ox;
    double oy;
    double u;

    // The origin is the icon's top left corner and u the canvas pixels per grid unit. With centre
    // 50 and size 48, ox is 26 and u is 2, so grid 12 lands on 26 + 24 = 50.
    Grid(double cx, double cy, double size) : ox(cx - size / 2), oy(cy - size / 2), u(size / 24.0) {}
    PointF p(double x, double y) const { return {ox + x * u, oy + y * u}; }
    double x(double gx) const { return ox + gx * u; }
    double y(double gy) const { return oy + gy * u; }
    // Scales a length without adding the origin; radii and stroke widths go through here,
    // positions through x(), y() or p().
    double d(double length) const { return length * u; }
    SkinCanvas::Distance rect(double l, double t, double r, double b, double radius = 0) const
    {
        return SkinCanvas::roundRect(x(l), y(t), x(r), y(b), d(radius));
    }
    SkinCanvas::Distance circle(double cx, double cy, double r) const { return SkinCanvas::circle(x(cx), y(cy), d(r)); }
    SkinCanvas::Distance line(double x0, double y0, double x1, double y1, double halfWidth) const
    {
        return SkinCanvas::segment(p(x0, y0), p(x1, y1), d(halfWidth));
    }
    // The angles pass through unscaled, in the degrees that SkinCanvas::arc expects.
    SkinCanvas::Distance arc(double cx, double cy, double r, double halfWidth, double from, double to) const
    {
        return SkinCanvas::arc(x(cx), y(cy), d(r), d(halfWidth), from, to);
    }
    SkinCanvas::Distance polygon(std::initializer_list<std::pair<double, double>> points) const
    {
        std::vector<PointF> out;
        for (const auto& [px, py] : points) {
            out.push_back(p(px, py));
        }
        return SkinCanvas::polygon(std::move(out));
    }
};

using D = SkinCanvas::Distance;

// Needs at least one part, since the first is read unconditionally. Uniting keeps shared edges
// even: two separate fills that each cover a pixel by half would blend it to 0.75 instead of 0.5.
D unite(std::initializer_list<D> parts)
{
    D shape = *parts.begin();
    for (auto it = parts.begin() + 1; it != parts.end(); ++it) {
        shape = SkinCanvas::unite(shape, *it);
    }
    return shape;
}

}  // namespace

void SkinIcons::speaker(SkinCanvas& canvas, double cx, double cy, double s, gfx::Pixel colour)
{
    const Grid g(cx, cy, s);
    // The cone stays within x 3 to 12, which leaves the right half of the grid to the waves, cross
    // or letter that drawSound() adds.
    canvas.fill(g.polygon({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}}), colour);
}

void SkinIcons::gear(SkinCanvas& canvas, double cx, double cy, double s, gfx::Pixel colour)
{
    const Grid g(cx, cy, s);
    D shape = g.circle(12, 12, 7);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        const double c = std::cos(a);
        const double n = std::sin(a);
        // The eight teeth stand 45 degrees apart. Each starts at radius 6, inside the disc of
        // radius 7, so no gap opens, and ends at 10 plus a round cap of 1.7, which stays within
        // the grid's half width of 12.
        shape = SkinCanvas::unite(shape, g.line(12 + 6 * c, 12 + 6 * n, 12 + 10 * c, 12 + 10 * n, 1.7));
    }
    canvas.fill(SkinCanvas::subtract(shape, g.circle(12, 12, 3)), colour);
}

void SkinIcons::drawMedia(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour)
{
    const Grid g(cx, cy, s);
    switch (icon) {
    case Icon::Photo:
        // outline() works in canvas pixels, so its half width has to go through g.d(); the grid
        // helpers scale theirs themselves.
        canvas.fill(SkinCanvas::outline(g.rect(2.5, 4.5, 21.5, 19.5, 2), g.d(1.1)), colour);
        canvas.fill(g.polygon({{4.5, 17.5}, {10, 10}, {13.5, 14.5}, {16, 12}, {19.5, 17.5}}), colour);
        canvas.fill(g.circle(16.5, 8.2, 1.8), colour);
        break;
    case Icon::AvInput:
        canvas.fill(SkinCanvas::outline(g.rect(3, 4, 21, 16.5, 1.5), g.d(1.1)), colour);
        canvas.fill(unite({g.line(12, 16.5, 12, 20, 1.1), g.line(8, 20.5, 16, 20.5, 1.1)}), colour);
        canvas.fill(unite({g.line(6, 10.2, 11.5, 10.2, 1.2), g.polygon({{11, 7}, {16, 10.2}, {11, 13.4}})}), colour);
        break;
    case Icon::Television:
        canvas.fill(SkinCanvas::outline(g.rect(2.5, 6.5, 21.5, 19, 2), g.d(1.2)), colour);
        // The screen is tinted at 35 percent so that it stands apart from the solid frame in the
        // same colour.
        canvas.fill(g.rect(5, 9, 19, 16.5, 1), colour, 0.35);
        canvas.fill(unite({g.line(8.5, 2, 12, 6.2, 1), g.line(15.5, 2, 12, 6.2, 1), g.line(8, 21.5, 16, 21.5, 1.1)}),
                    colour);
        break;
    case Icon::Video:
        canvas.fill(SkinCanvas::subtract(g.rect(2, 5, 22, 19, 2.5), g.polygon({{9.5, 8.5}, {16.5, 12}, {9.5, 15.5}})),
                    colour);
        break;
    case Icon::Music:
        // Each stem runs up the right side of its note head. The beam spans x 8.6 to 20.6, exactly
        // the outer edges of the two stems, whose half width is 1.
        canvas.fill(unite({g.circle(7, 18, 3), g.circle(17, 16, 3), g.line(9.6, 18, 9.6, 6.5, 1),
                           g.line(19.6, 16, 19.6, 4.5, 1), g.polygon({{8.6, 5.2}, {20.6, 3}, {20.6, 6.6}, {8.6, 8.8}})}),
                    colour);
        break;
    default:
        break;
    }
}

void SkinIcons::drawPlaces(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour)
{
    const Grid g(cx, cy, s);
    switch (icon) {
    case Icon::Speedometer:
        // A sweep of 240 degrees, open at the bottom. The needle and its hub share the arc's
        // centre (12, 14), so all three must move together.
        canvas.fill(g.arc(12, 14, 9, 1.3, -30, 210), colour);
        canvas.fill(unite({g.line(12, 14, 17, 8.5, 1.2), g.circle(12, 14, 2)}), colour);
        break;
    case Icon::Navigation:
        canvas.fill(SkinCanvas::outline(g.circle(12, 12, 10), g.d(1)), colour);
        canvas.fill(g.polygon({{12, 3.5}, {17.5, 18.5}, {12, 15}, {6.5, 18.5}}), colour);
        break;
    case Icon::Home:
        // The door reaches y 21.5, past the wall's lower edge at 21, so no strip of wall is left
        // beneath it.
        canvas.fill(SkinCanvas::subtract(g.polygon({{12, 2.5}, {22.5, 12}, {19, 12}, {19, 21}, {5, 21}, {5, 12}, {1.5, 12}}),
                                         g.rect(10, 14, 14, 21.5, 0.8)),
                    colour);
        break;
    case Icon::Office: {
        D building = g.rect(5, 2.5, 19, 21.5, 1);
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The windows are 2 units wide and high. Columns start at 7.3, 10.9 and 14.5, rows
                // at 5, 8.4, 11.8 and 15.2; the last row ends at 17.2, above the door that starts
                // at 18.
                const double l = 7.3 + col * 3.6;
                const double t = 5 + row * 3.4;
                building = SkinCanvas::subtract(building, g.rect(l, t, l + 2, t + 2));
            }
        }
        canvas.fill(SkinCanvas::subtract(building, g.rect(10.5, 18, 13.5, 22)), colour);
        break;
    }
    case Icon::Trip:
        canvas.fill(unite({g.line(5, 19, 10, 11, 1.1), g.line(10, 11, 15, 15, 1.1), g.line(15, 15, 19, 6, 1.1)}), colour);
        canvas.fill(unite({g.circle(5, 19, 2.4), g.circle(19, 6, 2.4)}), colour);
        break;
    default:
        break;
    }
}

void SkinIcons::drawDocuments(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour)
{
    const Grid g(cx, cy, s);
    switch (icon) {
    case Icon::Manual:
        // Two pages mirrored about x = 12, with the gap from 11 to 13 as the spine.
        canvas.fill(unite({g.polygon({{2, 5}, {11, 7}, {11, 21}, {2, 19}}), g.polygon({{13, 7}, {22, 5}, {22, 19}, {13, 21}})}),
                    colour);
        break;
    case Icon::Map:
        // With their round ends of 0.6 the creases run from 3.9 to 18.1 and from 5.9 to 20.1, just
        // past the sheet's edges at x 8 and x 16, so they cut it right through.
        canvas.fill(SkinCanvas::subtract(
                        g.polygon({{2, 6}, {8, 4}, {16, 6}, {22, 4}, {22, 18}, {16, 20}, {8, 18}, {2, 20}}),
                        unite({g.line(8, 4.5, 8, 17.5, 0.6), g.line(16, 6.5, 16, 19.5, 0.6)})),
                    colour);
        break;
    case Icon::Text:
        canvas.fill(SkinCanvas::subtract(g.polygon({{5, 2}, {15, 2}, {19, 6}, {19, 22}, {5, 22}}),
                                         unite({g.line(8, 10, 16, 10, 0.8), g.line(8, 14, 16, 14, 0.8),
                                                g.line(8, 18, 13, 18, 0.8)})),
                    colour);
        break;
    case Icon::Phone:
        canvas.fill(SkinCanvas::subtract(g.rect(7, 2, 17, 22, 2.5),
                                         unite({g.rect(8.6, 4.6, 15.4, 17.2, 0.5), g.circle(12, 19.6, 1)})),
                    colour);
        break;
    default:
        break;
    }
}

void SkinIcons::drawSound(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour)
{
    const Grid g(cx, cy, s);
    switch (icon) {
    case Icon::Speaker:
        speaker(canvas, cx, cy, s, colour);
        // Both waves are centred on the grid's middle and span 45 degrees above and below the
        // horizontal, opening to the right.
        canvas.fill(unite({g.arc(12, 12, 4, 1, -45, 45), g.arc(12, 12, 8, 1, -45, 45)}), colour);
        break;
    case Icon::SpeakerMuted:
        speaker(canvas, cx, cy, s, colour);
        canvas.fill(unite({g.line(15, 9, 21, 15, 1.2), g.line(21, 9, 15, 15, 1.2)}), colour);
        break;
    case Icon::SpeakerAuto:
        speaker(canvas, cx, cy, s, colour);
        // The letter is half the icon's size, cut to whole pixels: size 45 gives 22.5 and so 22.
        // If no font is available, only the cone appears.
        canvas.text("A", g.x(18.5), g.y(12), static_cast<int>(g.d(12)), true, colour);
        break;
    case Icon::Microphone:
        // The first line is so thick that it forms the capsule, from y 2.1 to 13.9. The arc from
        // 180 to 360 is the lower half of a circle, and its lowest point, 11 + 6.5 = 17.5, is
        // where the stand begins.
        canvas.fill(unite({g.line(12, 5.5, 12, 10.5, 3.4), g.arc(12, 11, 6.5, 1, 180, 360), g.line(12, 17.5, 12, 21, 1),
                           g.line(8, 21.2, 16, 21.2, 1)}),
                    colour);
        break;
    case Icon::Radio:
    // Both looks share the mast and waves; the off look adds a diagonal stroke on top.
    case Icon::RadioOff:
        canvas.fill(unite({g.circle(12, 15, 2.2), g.arc(12, 15, 5.5, 1, 45, 135), g.arc(12, 15, 9.5, 1, 45, 135),
                           g.line(12, 15, 12, 22, 1)}),
                    colour);
        if (icon == Icon::RadioOff) {
            canvas.fill(g.line(4, 4, 20, 20, 1.3), colour);
        }
        break;
    default:
        break;
    }
}

void SkinIcons::drawControls(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour)
{
    const Grid g(cx, cy, s);
    switch (icon) {
    case Icon::Settings:
        gear(canvas, cx, cy, s, colour);
        break;
    case Icon::ScreenOff:
        canvas.fill(SkinCanvas::outline(g.rect(2.5, 4, 21.5, 17, 1.5), g.d(1.1)), colour);
        canvas.fill(unite({g.line(12, 17, 12, 20.5, 1.1), g.line(8, 20.8, 16, 20.8, 1.1)}), colour);
        // Cutting a shifted, slightly smaller disc out of the first leaves a crescent.
        canvas.fill(SkinCanvas::subtract(g.circle(12, 10.5, 4), g.circle(14.2, 8.8, 3.5)), colour);
        break;
    case Icon::Minus:
        canvas.fill(g.line(5, 12, 19, 12, 1.8), colour);
        break;
    case Icon::Plus:
        canvas.fill(unite({g.line(5, 12, 19, 12, 1.8), g.line(12, 5, 12, 19, 1.8)}), colour);
        break;
    case Icon::Power:
        // 415 is 55 plus a full turn, so the ring leaves a gap from 55 to 125 degrees, centred on
        // the top, where the upright stroke stands.
        canvas.fill(unite({g.arc(12, 13, 8, 1.6, 125, 415), g.line(12, 3, 12, 11.5, 1.6)}), colour);
        break;
    default:
        break;
    }
}

void SkinIcons::draw(SkinCanvas& canvas, Icon icon, double cx, double cy, double size, gfx::Pixel colour)
{
    drawMedia(canvas, icon, cx, cy, size, colour);
    drawPlaces(canvas, icon, cx, cy, size, colour);
    drawDocuments(canvas, icon, cx, cy, size, colour);
    drawSound(canvas, icon, cx, cy, size, colour);
    drawControls(canvas, icon, cx, cy, size, colour);
}

}  // namespace sim
