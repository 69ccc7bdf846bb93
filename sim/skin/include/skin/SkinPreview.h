// A picture of the skin at work, for the people who design and review it: the home screen as
// Homedeck composes it (top half) and the same screen with a button pressed, the volume bar and
// a popup over it (bottom half).
#pragma once

#include "skin/SkinFonts.h"
#include "unitgraphics/Surface.h"

namespace sim {

class SkinPreview {
public:
    static gfx::Surface compose(SkinFonts& fonts);
};

}  // namespace sim
