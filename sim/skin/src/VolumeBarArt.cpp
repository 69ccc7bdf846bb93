/*
 * Paints the volume bar's artwork: the rounded background strip, the ten rising level segments and
 * the row of numbers. Each function layers its fills directly on the canvas it is given, later
 * ones on top; the level bar and numbers leave the pixels around them as they were, so a
 * background must already be there.
 */
#include "skin/VolumeBarArt.h"

#include "skin/SkinPalette.h"

#include <string>

namespace sim {

void VolumeBarArt::background(SkinCanvas& canvas)
{
    const double w = canvas.width();
    const double h = canvas.height();
    // Covers the whole canvas first, so the corners outside the rounded strip have a defined
    // colour.
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), SkinCanvas::solid(palette::backgroundBottom));
    const auto strip = SkinCanvas::roundRect(1, 1, w - 1, h - 1, 18);
    canvas.fill(strip, SkinCanvas::vertical(1, h - 1, 0x1E2E4B, 0x0C1526));
    // The lambda is a half-plane that is negative below 45 percent of the height. Subtracting it
    // keeps only the strip's upper part, which gets a faint white sheen; at height 83 it ends at y
    // 37.35.
    canvas.fill(SkinCanvas::subtract(strip, [h](double, double y) { return h * 0.45 - y; }), palette::white, 0.05);
    canvas.fill(SkinCanvas::outline(strip, 0.8), palette::buttonEdge);
    // The slot the level bar and the number sit in.
    canvas.fill(SkinCanvas::roundRect(barLeft - 4, rowTop - 3, numberLeft + numberWidth + 2, rowTop + 42, 9), palette::black,
                0.25);
}

void VolumeBarArt::levelBar(SkinCanvas& canvas, bool full)
{
    for (int level = 0; level < 10; ++level) {
        const double left = level * step + 3;
        // All segments end at y 34 and grow upwards: the first is 8 pixels high, the last, with
        // top at 6.2, is 27.8. Both looks share this geometry, so a slice of the full bar fits
        // exactly over the empty one.
        const double top = 26 - level * 2.2;
        const auto segment = SkinCanvas::roundRect(left, top, left + step - 6, 34, 3);
        if (full) {
            // Dividing by 9 makes the tenth segment, level 9, reach the end colour exactly.
            const gfx::Pixel top_colour = SkinCanvas::mix(0x6FE3FF, palette::accent, level / 9.0);
            const gfx::Pixel bottom_colour = SkinCanvas::mix(palette::accent, palette::accentDeep, level / 9.0);
            canvas.fill(segment, SkinCanvas::vertical(top, 34, top_colour, bottom_colour));
            canvas.fill(SkinCanvas::outline(segment, 0.5), palette::pressedEdge, 0.7);
        } else {
            canvas.fill(segment, 0x1C2A44);
            canvas.fill(SkinCanvas::outline(segment, 0.5), 0x34496B);
        }
    }
}

void VolumeBarArt::numbers(SkinCanvas& canvas)
{
    for (int value = 0; value <= 10; ++value) {
        canvas.text(std::to_string(value), value * numberWidth + numberWidth / 2.0, canvas.height() / 2.0, 26, true,
                    palette::text);
    }
}

}  // namespace sim
