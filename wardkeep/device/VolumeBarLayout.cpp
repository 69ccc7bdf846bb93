#include "wardkeep/device/VolumeBarLayout.h"

#include "wardkeep/settings/SharedInfoCheck.h"

#include <algorithm>

namespace {

// Touches a little outside a part still count for it: fingers are wider than the art.
constexpr int HIT_MARGIN = 2;

struct HitRect {
    int button;
    int left, top, right, bottom;
};

constexpr HitRect HIT_RECTS[] = {
    {DO_BTN_MUTE, 28, 22, 96, 61},
    {DO_BTN_DOWN, 101, 22, 169, 61},
    {DO_BTN_UP, 585, 22, 653, 61},
    {DO_BTN_BAR, 182, 22, 513, 61},
};

bool Holds(const HitRect& r, int x, int y)
{
    return x >= r.left - HIT_MARGIN && x <= r.right + HIT_MARGIN && y >= r.top - HIT_MARGIN &&
           y <= r.bottom + HIT_MARGIN;
}

}  // namespace

int HitTestBarButton(int x, int y)
{
    for (const HitRect& r : HIT_RECTS) {
        if (Holds(r, x, y)) {
            return r.button;
        }
    }
    return DO_BTN_NONE;
}

std::optional<unsigned> DragIndexAt(int x)
{
    // The first pixel of the bar is its edge: a drag there does nothing.
    if (x < LEVEL_BAR_X + 1) {
        return std::nullopt;
    }
    return static_cast<unsigned>((x - LEVEL_BAR_X) / LEVEL_STEP_WIDTH);
}

unsigned LevelForDragIndex(unsigned index)
{
    return std::min<unsigned>(index + 1u, MAX_VOLUME_LEVEL);
}

int FullBarWidth(unsigned steps)
{
    const unsigned width = std::min<unsigned>(steps, LEVEL_GLYPH_LAST + 1u) * LEVEL_STEP_WIDTH;
    return std::min<int>(static_cast<int>(width), LEVEL_BAR_WIDTH);
}

unsigned NumberGlyphFor(unsigned steps)
{
    return std::min(steps, LEVEL_GLYPH_LAST);
}

int NumberGlyphOffset(unsigned glyph)
{
    return static_cast<int>(std::min(glyph, LEVEL_GLYPH_LAST)) * LEVEL_GLYPH_WIDTH;
}
