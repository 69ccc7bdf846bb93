#include "skin/PopupArt.h"

#include "skin/SkinIcons.h"
#include "skin/SkinPalette.h"

namespace sim {

void PopupArt::frame(SkinCanvas& canvas)
{
    const double w = canvas.width();
    const double h = canvas.height();
    // A rounded frame with a thin rim; outside the rounding the colour key, so the corners show
    // what lies beneath. The rim's outer edge is hard against the key (a blended key pixel
    // would show as pink); the panel inside is antialiased against the rim.
    const auto outer = SkinCanvas::roundRect(0, 0, w, h, cornerRadius);
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), SkinCanvas::solid(palette::popupRim));
    canvas.keyOutside(outer, palette::colourKey);
    const auto panel = SkinCanvas::roundRect(2, 2, w - 2, h - 2, cornerRadius - 2);
    canvas.fill(panel, SkinCanvas::vertical(2, h - 2, palette::popupTop, palette::popupBottom));
    canvas.fill(SkinCanvas::outline(panel, 0.8), palette::popupEdge);
    // An accent stripe across the top and a rule above the buttons.
    canvas.fill(SkinCanvas::subtract(panel, [](double, double y) { return 8.0 - y; }), palette::accent);
    canvas.fill(SkinCanvas::segment({18, buttonTop - 1.5}, {w - 18, buttonTop - 1.5}, 0.5), palette::popupEdge, 0.7);
}

void PopupArt::warningIcon(SkinCanvas& canvas)
{
    const double w = canvas.width();
    const auto triangle = SkinCanvas::polygon({{w / 2, 7}, {w - 5, 62}, {5, 62}});
    const auto rounded = [triangle](double x, double y) { return triangle(x, y) - 2.5; };
    canvas.fill([rounded](double x, double y) { return rounded(x, y - 2) - 0.5; }, palette::black, 0.12);
    canvas.fill(rounded, SkinCanvas::vertical(5, 64, 0xFFD36B, palette::warm));
    canvas.fill(SkinCanvas::outline(rounded, 0.6), 0xC97A12);
    canvas.fill(SkinCanvas::segment({w / 2, 25}, {w / 2, 43}, 3.2), palette::popupText);
    canvas.fill(SkinCanvas::circle(w / 2, 53, 3.4), palette::popupText);
}

void PopupArt::powerOff(SkinCanvas& canvas)
{
    const double w = canvas.width();
    const double h = canvas.height();
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), SkinCanvas::vertical(0, h, 0x0B1322, palette::black));
    canvas.fill(SkinCanvas::circle(w / 2, h / 2 - 40, 110), palette::accentDeep, 0.12);
    canvas.fill(SkinCanvas::circle(w / 2, h / 2 - 40, 80), palette::accentDeep, 0.12);
    SkinIcons::draw(canvas, Icon::Power, w / 2, h / 2 - 40, 120, palette::accent);
    canvas.text("전원을 끕니다", w / 2, h / 2 + 70, 30, true, palette::text);
    canvas.text("POWER OFF", w / 2, h / 2 + 108, 17, false, palette::textDim);
}

}  // namespace sim
