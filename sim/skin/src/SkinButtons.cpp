/*
 * Paints the buttons in their various shapes, each onto a canvas of exactly the button's size that
 * already holds the background. Most shapes hand their outline to one shared body painter, which
 * picks the colours for the state and adds shadow, gloss and edge; icon and labels then go on top.
 * The popup button paints its own body, because it is light when released. A pressed button moves
 * its icon down slightly, and in most shapes the labels too, while the body stays in place. Sizes
 * are derived from the canvas, so one method serves several button sizes.
 */
#include "skin/SkinButtons.h"

#include "skin/SkinPalette.h"

#include <algorithm>

namespace sim {

namespace {

// Keeps an English label inside `width` by stepping its size down.
int fittingSize(SkinCanvas& canvas, std::string_view text, int pixels, bool bold, double width)
{
    // Stops at 8 pixels even if the text is still too wide, so a very long label can overrun. A
    // starting size of 8 or less comes back unchanged.
    while (pixels > 8 && canvas.textWidth(text, pixels, bold) > width) {
        --pixels;
    }
    return pixels;
}

}  // namespace

gfx::Pixel SkinButtons::labelColour(ButtonState state)
{
    switch (state) {
    case ButtonState::Pressed:
        return palette::white;
    case ButtonState::Disabled:
        return palette::grey;
    // Released and Active share the normal text colour; Active stands out by its body.
    default:
        return palette::text;
    }
}

// The shape is a distance function, negative inside. `top` and `bottom` only set where the
// gradient starts and ends, so they should match the shape's own upper and lower edge.
void SkinButtons::body(SkinCanvas& canvas, const SkinCanvas::Distance& shape, double top, double bottom,
                       ButtonState state)
{
    // The released colours, kept unless one of the states below replaces them.
    gfx::Pixel from = palette::buttonTop;
    gfx::Pixel to = palette::buttonBottom;
    gfx::Pixel edge = palette::buttonEdge;
    if (state == ButtonState::Pressed) {
        from = palette::pressedTop;
        to = palette::pressedBottom;
        edge = palette::pressedEdge;
    } else if (state == ButtonState::Active) {
        from = 0x3BD48A;
        to = 0x168A55;
        edge = 0xB6F5D2;
    } else if (state == ButtonState::Disabled) {
        from = 0x2A3342;
        to = 0x1A2029;
        edge = 0x3A4456;
    }
    // A soft drop shadow, the body, a gloss on its upper half and a crisp edge.
    canvas.fill([&](double x, double y) { return shape(x, y - 1.5) - 1.0; }, palette::black, 0.35);
    // Goes over the shadow, which is the same shape moved down 1.5 and grown by 1, so only a rim
    // of the shadow stays visible.
    canvas.fill(shape, SkinCanvas::vertical(top, bottom, from, to));
    // Slightly above the true middle: a 43 pixel wide button runs from 1.5 to 40.5, so the gloss
    // ends at 1.5 + 39 x 0.48, about 20.2.
    const double middle = top + (bottom - top) * 0.48;
    // Cuts away the points where middle - y is negative, that is, those below the middle.
    canvas.fill(SkinCanvas::subtract(shape, [middle](double, double y) { return middle - y; }), palette::white,
                state == ButtonState::Pressed ? 0.16 : 0.07);
    canvas.fill(SkinCanvas::outline(shape, 0.6), edge, state == ButtonState::Pressed ? 0.95 : 0.7);
}

void SkinButtons::wide(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state)
{
    const double w = canvas.width();
    const double h = canvas.height();
    const double shift = state == ButtonState::Pressed ? 1.0 : 0.0;
    body(canvas, SkinCanvas::roundRect(1.5, 1.5, w - 1.5, h - 2.5, 9), 1.5, h - 2.5, state);
    // A 43 pixel high button gets an icon of 23.65; the cap of 24 matters only for taller ones.
    const double iconSize = std::min(h * 0.55, 24.0);
    SkinIcons::draw(canvas, label.icon, 8 + iconSize / 2 + 2, h / 2 - 0.5 + shift, iconSize,
                    state == ButtonState::Pressed ? palette::white : palette::accent);
    const double textLeft = 14 + iconSize;
    // Centres the labels in the space right of the icon, not on the button: at 156 x 43 that space
    // starts at 37.65 and the centre is about 93.8.
    const double centre = (textLeft + w - 6) / 2;
    const gfx::Pixel colour = labelColour(state);
    canvas.text(label.korean, centre, h * 0.36 + shift, 15, true, colour);
    const int size = fittingSize(canvas, label.english, 10, false, w - textLeft - 8);
    canvas.text(label.english, centre, h * 0.72 + shift, size, false,
                state == ButtonState::Pressed ? palette::white : palette::textDim);
}

void SkinButtons::tile(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state)
{
    const double w = canvas.width();
    const double h = canvas.height();
    const double shift = state == ButtonState::Pressed ? 1.0 : 0.0;
    body(canvas, SkinCanvas::roundRect(2, 2, w - 2, h - 3, 12), 2, h - 3, state);
    // The 77 pixel high tiles get an icon of about 29, while the 106 pixel one would get 40.28 and
    // is held at 40.
    const double iconSize = std::min(h * 0.38, 40.0);
    SkinIcons::draw(canvas, label.icon, w / 2, 6 + iconSize / 2 + shift, iconSize,
                    state == ButtonState::Pressed ? palette::white : palette::accent);
    const double labelTop = 9 + iconSize;
    const double space = h - 4 - labelTop;
    // The labels share what is left below the icon. A 77 pixel tile has 34.74 left, giving 16; the
    // 106 pixel tile has 53, which would give 25 and is cut to 20.
    const int koreanSize = std::clamp(static_cast<int>(space * 0.48), 11, 20);
    canvas.text(label.korean, w / 2, labelTop + space * 0.34 + shift, koreanSize, true, labelColour(state));
    // Starts 4 pixels below the Korean size but not under 8, then shrinks further if the word is
    // too wide.
    const int englishSize = fittingSize(canvas, label.english, std::max(8, koreanSize - 4), false, w - 10);
    canvas.text(label.english, w / 2, labelTop + space * 0.78 + shift, englishSize, false,
                state == ButtonState::Pressed ? palette::white : palette::textDim);
}

// Takes everything from the width, so the canvas must be square.
void SkinButtons::round(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state)
{
    const double w = canvas.width();
    const double c = w / 2;
    const double r = c - 4;
    // An outer ring of light around the disc.
    canvas.fill(SkinCanvas::outline(SkinCanvas::circle(c, c, r + 1.5), 1.2), palette::accent,
                state == ButtonState::Pressed ? 0.9 : 0.45);
    // The disc's radius is c - 8, so it reaches from 8 to w - 8, the same range as its gradient.
    // At 201 pixels that is radius 92.5 around 100.5.
    body(canvas, SkinCanvas::circle(c, c, r - 4), 8, w - 8, state);
    const double shift = state == ButtonState::Pressed ? 1.5 : 0.0;
    SkinIcons::draw(canvas, label.icon, c, c - 22 + shift, 76, state == ButtonState::Pressed ? palette::white : palette::accent);
    canvas.text(label.korean, c, c + 36 + shift, 20, true, labelColour(state));
    canvas.text(label.english, c, c + 58 + shift, 12, false, state == ButtonState::Pressed ? palette::white : palette::textDim);
}

void SkinButtons::small(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state)
{
    const double w = canvas.width();
    const double h = canvas.height();
    const double shift = state == ButtonState::Pressed ? 1.0 : 0.0;
    body(canvas, SkinCanvas::roundRect(1.5, 1.5, w - 1.5, h - 2.5, 8), 1.5, h - 2.5, state);
    const double iconSize = h * 0.55;
    // Zero means no colour of its own, so black cannot be chosen for an icon. A pressed button
    // ignores this colour and uses white.
    const gfx::Pixel iconColour = label.iconColour != 0 ? label.iconColour : palette::accent;
    SkinIcons::draw(canvas, label.icon, 5 + iconSize / 2, h / 2 - 0.5 + shift, iconSize,
                    state == ButtonState::Pressed ? palette::white : iconColour);
    const double textCentre = (8 + iconSize + w - 3) / 2;
    // The Korean label is fitted too, as a 59 x 34 button leaves only about 30 pixels beside the
    // icon.
    const int size = fittingSize(canvas, label.korean, 11, true, w - iconSize - 10);
    canvas.text(label.korean, textCentre, h * 0.34 + shift, size, true, labelColour(state));
    // Starts at the lower limit of fittingSize, so this label keeps 8 pixels whatever its width.
    const int englishSize = fittingSize(canvas, label.english, 8, false, w - iconSize - 10);
    canvas.text(label.english, textCentre, h * 0.68 + shift, englishSize, false,
                state == ButtonState::Pressed ? palette::white : palette::textDim);
}

void SkinButtons::voice(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state)
{
    const double w = canvas.width();
    const double h = canvas.height();
    const double c = w / 2;
    const double r = 25;
    if (state == ButtonState::Active) {
        // Drawn before the body, so only the ring outside the disc shows. Its radius of 30 around
        // y 30 just reaches the top of the canvas.
        canvas.fill(SkinCanvas::circle(c, 30, r + 5), palette::green, 0.25);
    }
    body(canvas, SkinCanvas::circle(c, 30, r), 30 - r, 30 + r, state);
    const gfx::Pixel iconColour = state == ButtonState::Disabled ? palette::grey : palette::white;
    SkinIcons::draw(canvas, label.icon, c, 30 + (state == ButtonState::Pressed ? 1 : 0), 30, iconColour);
    // Both labels share one line under the disc, placed left and right of the centre by fixed
    // offsets; they are not measured, so longer words could collide.
    canvas.text(label.korean, c - 14, h - 9, 11, true, labelColour(state));
    canvas.text(label.english, c + 15, h - 9, 9, false, state == ButtonState::Disabled ? palette::grey : palette::textDim);
}

void SkinButtons::popup(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state, bool leftEdge)
{
    const double w = canvas.width();
    const double h = canvas.height();
    const bool pressed = state == ButtonState::Pressed;
    const auto shape = SkinCanvas::roundRect(4, 4, w - 4, h - 5, 10);
    canvas.fill([&](double x, double y) { return shape(x, y - 1.5) - 1.0; }, palette::black, 0.12);
    canvas.fill(shape, pressed ? SkinCanvas::vertical(4, h - 5, palette::pressedTop, palette::pressedBottom)
                               : SkinCanvas::vertical(4, h - 5, 0xFFFFFF, 0xE3DDD2));
    canvas.fill(SkinCanvas::outline(shape, 0.6), pressed ? palette::accentDeep : palette::popupEdge, 0.9);
    if (leftEdge) {
        // The line that divides this button from its neighbour on the left.
        canvas.fill(SkinCanvas::segment({0.5, 6}, {0.5, h - 7}, 0.5), palette::popupEdge, 0.6);
    }
    const gfx::Pixel colour = pressed ? palette::white : palette::popupText;
    const int koreanWidth = canvas.textWidth(label.korean, 22, true);
    const int englishWidth = canvas.textWidth(label.english, 15, true);
    const double gap = 10;
    // Measures both words so that the pair is centred as one. With widths 50 and 40 on a 233 pixel
    // button, left is 66.5, the words are centred on 91.5 and 146.5, and 66.5 remains on the
    // right.
    const double left = (w - koreanWidth - gap - englishWidth) / 2;
    const double shift = pressed ? 1.0 : 0.0;
    canvas.text(label.korean, left + koreanWidth / 2.0, h / 2 - 0.5 + shift, 22, true, colour);
    canvas.text(label.english, left + koreanWidth + gap + englishWidth / 2.0, h / 2 + 0.5 + shift, 15, true,
                pressed ? palette::white : SkinCanvas::mix(palette::popupText, palette::white, 0.25));
}

// A button with an icon and no label; the caller's icon colour gives way to white while it is
// pressed.
void SkinButtons::bar(SkinCanvas& canvas, Icon icon, gfx::Pixel iconColour, ButtonState state)
{
    const double w = canvas.width();
    const double h = canvas.height();
    body(canvas, SkinCanvas::roundRect(2, 2, w - 2, h - 3, 10), 2, h - 3, state);
    SkinIcons::draw(canvas, icon, w / 2, h / 2 - 0.5 + (state == ButtonState::Pressed ? 1 : 0), h * 0.66,
                    state == ButtonState::Pressed ? palette::white : iconColour);
}

}  // namespace sim
