// The looks of the skin's buttons, drawn over what lies beneath them (the caller copies the
// background in first, so the rounded corners blend into the screen). Every button has a
// released and a distinctly brighter pressed look and carries a Korean and an English label.
#pragma once

#include "skin/SkinCanvas.h"
#include "skin/SkinIcons.h"

#include <string_view>

namespace sim {

struct ButtonLabel {
    Icon icon = Icon::None;
    std::string_view korean;
    std::string_view english;
    gfx::Pixel iconColour = 0;  // 0: the accent colour
};

enum class ButtonState {
    Released,
    Pressed,
    Active,    // switched on (the voice button while listening)
    Disabled,
};

class SkinButtons {
public:
    // 156 x 43 and the like: icon on the left, the two labels stacked beside it.
    static void wide(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state);
    // 110 x 77 and larger tiles: icon on top, the labels below.
    static void tile(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state);
    // The round navigation button.
    static void round(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state);
    // 59 x 34 and the like: icon and one short label.
    static void small(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state);
    // The round voice button with its label below.
    static void voice(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state);
    // The popup's bottom buttons (light theme); `leftEdge` draws the separator of a right button.
    static void popup(SkinCanvas& canvas, const ButtonLabel& label, ButtonState state, bool leftEdge);
    // The volume bar's buttons.
    static void bar(SkinCanvas& canvas, Icon icon, gfx::Pixel iconColour, ButtonState state);

private:
    // The body of a rounded button filling the canvas with an inset.
    static void body(SkinCanvas& canvas, const SkinCanvas::Distance& shape, double top, double bottom, ButtonState state);
    static gfx::Pixel labelColour(ButtonState state);
};

}  // namespace sim
