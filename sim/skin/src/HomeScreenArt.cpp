/*
 * Draws the parts of the 800 x 480 home screen that are not buttons: the backdrop, the status
 * indicators, the clock, the logo and the two bars. The methods keep nothing between calls and
 * paint straight onto the canvas they are given. An indicator with several states is a strip of
 * equal frames, so its method takes a frame number, which picks the look, and the left edge of
 * that frame, to which its x positions are added. The strip must already hold the screen
 * background, because the shapes cover only part of a frame.
 */
#include "skin/HomeScreenArt.h"

#include "skin/SkinPalette.h"

#include <string>

namespace sim {

namespace {

gfx::Pixel stateColour(bool on)
{
    return on ? palette::green : palette::grey;
}

}  // namespace

// Painted from back to front, since later fills blend over earlier ones. The widths follow the
// canvas, but the disc, the panel and the dock sit at fixed screen positions, so the canvas has to
// be the full 800 x 480.
void HomeScreenArt::background(SkinCanvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fillRect(0, 0, w, h, SkinCanvas::vertical(0, h, palette::backgroundTop, palette::backgroundBottom));
    // The status band with a glowing accent line under it.
    canvas.fillRect(0, 0, w, statusBandBottom, SkinCanvas::vertical(0, statusBandBottom, palette::statusTop, palette::statusBottom));
    canvas.fill(SkinCanvas::segment({0, statusBandBottom + 0.5}, {static_cast<double>(w), statusBandBottom + 0.5}, 0.5),
                palette::accent, 0.8);
    canvas.fill(SkinCanvas::segment({0, statusBandBottom + 2.5}, {static_cast<double>(w), statusBandBottom + 2.5}, 1.5),
                palette::accent, 0.12);
    // A glow and two thin orbits around the navigation disc (centre 251, 240).
    canvas.fill(SkinCanvas::circle(251.5, 240.5, 150), palette::accentDeep, 0.10);
    // The smaller circle lies on top of the larger one, so the glow deepens towards the disc: 0.10
    // between radius 122 and 150, and about 0.19 (1 - 0.9 x 0.9) inside 122.
    canvas.fill(SkinCanvas::circle(251.5, 240.5, 122), palette::accentDeep, 0.10);
    canvas.fill(SkinCanvas::outline(SkinCanvas::circle(251.5, 240.5, 116), 0.6), palette::accent, 0.35);
    // The centre is that of the navigation button, 151 + 201 / 2 = 251.5 and 140 + 201 / 2 =
    // 240.5; if the button moves, these circles and arcs must move too. The two arcs span 140
    // degrees each and leave gaps of 40 between them.
    canvas.fill(SkinCanvas::arc(251.5, 240.5, 134, 0.7, 200, 340), palette::accent, 0.25);
    canvas.fill(SkinCanvas::arc(251.5, 240.5, 134, 0.7, 20, 160), palette::accent, 0.25);
    // The panel behind the application buttons on the right and the dock along the bottom.
    const auto panel = SkinCanvas::roundRect(448, 86, 797, 412, 16);
    // The panel has to enclose the wide buttons, which run from x 459 to 788 and from y 96 to 398.
    canvas.fill(panel, palette::panel, 0.85);
    canvas.fill(SkinCanvas::outline(panel, 0.6), palette::panelEdge, 0.9);
    // The dock is 52 pixels high on a 480 pixel screen and holds the small buttons, which run from
    // y 436 to 470.
    canvas.fillRect(0, 428, w, h, SkinCanvas::vertical(428, h, 0x0B1424, 0x03060B));
    canvas.fill(SkinCanvas::segment({0, 428.5}, {static_cast<double>(w), 428.5}, 0.5), palette::panelEdge, 0.9);
}

void HomeScreenArt::gps(SkinCanvas& canvas, int frame, double left)
{
    const gfx::Pixel colour = stateColour(frame == 1);
    const double cx = left + 10;
    // Head and point are joined before the hole is cut, so the pin is filled once as a single
    // shape and the background shows through the hole.
    canvas.fill(SkinCanvas::subtract(SkinCanvas::unite(SkinCanvas::circle(cx, 8, 6.5),
                                                       SkinCanvas::polygon({{cx - 5.6, 11.2}, {cx + 5.6, 11.2}, {cx, 20}})),
                                     SkinCanvas::circle(cx, 8, 2.6)),
                colour);
}

// The level is also the frame number, 0 to 4. Level 0 greys the mast as well as the bars.
void HomeScreenArt::antenna(SkinCanvas& canvas, int level, double left)
{
    const gfx::Pixel on = palette::text;
    canvas.fill(SkinCanvas::unite(SkinCanvas::segment({left + 5, 3}, {left + 5, 14}, 0.9),
                                  SkinCanvas::polygon({{left + 1, 2}, {left + 9, 2}, {left + 5, 7}})),
                level > 0 ? on : palette::grey);
    // Bars stand on y 14 and grow by 3 pixels: their tops are 11, 8, 5 and 2. At level 2, bars 0
    // and 1 are lit and bars 2 and 3 stay faint.
    for (int bar = 0; bar < 4; ++bar) {
        const double x = left + 12 + bar * 5;
        const double top = 11 - bar * 3;
        canvas.fill(SkinCanvas::roundRect(x, top, x + 3.5, 14, 0.8), bar < level ? on : palette::grey,
                    bar < level ? 1.0 : 0.6);
    }
}

void HomeScreenArt::usb(SkinCanvas& canvas, int frame, double left)
{
    const gfx::Pixel colour = frame == 1 ? palette::accent : palette::grey;
    const double cx = left + 10;
    canvas.fill(SkinCanvas::unite(SkinCanvas::segment({cx, 4}, {cx, 18}, 1.0),
                                  SkinCanvas::polygon({{cx - 3, 5}, {cx + 3, 5}, {cx, 1}})),
                colour);
    canvas.fill(SkinCanvas::unite(SkinCanvas::segment({cx, 14}, {cx - 5, 10}, 0.9),
                                  SkinCanvas::segment({cx - 5, 10}, {cx - 5, 8}, 0.9)),
                colour);
    canvas.fill(SkinCanvas::unite(SkinCanvas::segment({cx, 12}, {cx + 5, 8}, 0.9), SkinCanvas::roundRect(cx + 3.5, 5, cx + 6.5, 8, 0.3)),
                colour);
    canvas.fill(SkinCanvas::circle(cx - 5, 7.5, 1.6), colour);
    canvas.fill(SkinCanvas::circle(cx, 18.5, 2.2), colour);
}

void HomeScreenArt::sdCard(SkinCanvas& canvas, int frame, double left)
{
    const bool on = frame == 1;
    // The card ends at left + 30, inside a frame of 64 / 2 = 32 pixels, so it cannot run into its
    // neighbour.
    const auto card = SkinCanvas::polygon({{left + 2, 1}, {left + 26, 1}, {left + 30, 5}, {left + 30, 14}, {left + 2, 14}});
    if (on) {
        canvas.fill(card, palette::accent);
        canvas.text("SD", left + 16, 7.5, 11, true, palette::backgroundTop);
    } else {
        canvas.fill(SkinCanvas::outline(card, 0.6), palette::grey);
        canvas.text("SD", left + 16, 7.5, 11, true, palette::grey);
    }
}

void HomeScreenArt::digit(SkinCanvas& canvas, int value, double left, double width)
{
    // Text is placed by its centre. With 27 pixel frames, digit 3 starts at 81 and is centred on
    // 94.5.
    canvas.text(std::to_string(value), left + width / 2, canvas.height() / 2.0, 40, true, palette::text);
}

void HomeScreenArt::colon(SkinCanvas& canvas)
{
    // A single picture without frames, so the canvas width serves as the frame width.
    const double cx = canvas.width() / 2.0;
    canvas.fill(SkinCanvas::circle(cx, 13, 2.4), palette::accent);
    canvas.fill(SkinCanvas::circle(cx, 26, 2.4), palette::accent);
}

void HomeScreenArt::amPm(SkinCanvas& canvas, int frame, double left, double width)
{
    canvas.text(frame == 0 ? "AM" : "PM", left + width / 2, canvas.height() / 2.0, 17, true, palette::accent);
}

void HomeScreenArt::logo(SkinCanvas& canvas)
{
    const double w = canvas.width();
    const double h = canvas.height();
    // Raised by 3 pixels to leave room for the accent line near the bottom edge.
    canvas.text("HOMEDECK", w / 2, h / 2 - 3, 22, true, palette::text);
    canvas.fill(SkinCanvas::segment({w * 0.22, h - 5.5}, {w * 0.78, h - 5.5}, 1.0), palette::accent);
}

void HomeScreenArt::bar(SkinCanvas& canvas, bool vertical)
{
    const double w = canvas.width();
    const double h = canvas.height();
    const auto shape = SkinCanvas::roundRect(2, 2, w - 2, h - 2, 14);
    canvas.fill(shape, palette::panel, 0.8);
    canvas.fill(SkinCanvas::outline(shape, 0.6), palette::panelEdge);
    if (vertical) {
        // The flag changes only how far the accent line is inset from the sides; the shape itself
        // follows the canvas size.
        canvas.fill(SkinCanvas::segment({12, 2.5}, {w - 12, 2.5}, 0.8), palette::accent, 0.8);
    } else {
        canvas.fill(SkinCanvas::segment({16, 2.5}, {w - 16, 2.5}, 0.8), palette::accent, 0.8);
    }
}

}  // namespace sim
