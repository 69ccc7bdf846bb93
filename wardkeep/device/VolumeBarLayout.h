// Geometry of the on-screen volume bar: where the strip sits on the screen, where each part is
// drawn inside it, which button a touch lands on and which level a drag along the bar means.
// The strip's coordinates are the window's own (the window has no frame or caption).
#pragma once

#include <ce/wintypes.h>

#include <optional>

// The strip on the 800 x 480 screen.
inline constexpr int VOLUMEBAR_X = 60;
inline constexpr int VOLUMEBAR_Y = 199;
inline constexpr int VOLUMEBAR_WIDTH = 680;
inline constexpr int VOLUMEBAR_HEIGHT = 83;

// Top-left corners of the parts inside the strip (all on the same row).
inline constexpr int BAR_PART_TOP = 22;
inline constexpr int MUTE_BUTTON_X = 28;
inline constexpr int DOWN_BUTTON_X = 101;
inline constexpr int LEVEL_BAR_X = 182;
inline constexpr int LEVEL_NUMBER_X = 517;
inline constexpr int UP_BUTTON_X = 585;

// Sizes of the parts.
inline constexpr int BAR_BUTTON_WIDTH = 68;
inline constexpr int BAR_PART_HEIGHT = 39;
inline constexpr int LEVEL_BAR_WIDTH = 330;
inline constexpr int LEVEL_STEP_WIDTH = 33;  // one volume level of the bar
inline constexpr int LEVEL_GLYPH_WIDTH = 59;  // one number of the level-number strip
inline constexpr unsigned LEVEL_GLYPH_LAST = 10;

// Keys of the bar's image table: key k is bitmap resource 130 + k.
enum BarImageKey : unsigned {
    BAR_IMG_BACKGROUND = 0,
    BAR_IMG_DOWN = 1,
    BAR_IMG_DOWN_PRESSED = 2,
    BAR_IMG_UP = 3,
    BAR_IMG_UP_PRESSED = 4,
    BAR_IMG_MUTED = 5,
    BAR_IMG_MUTED_PRESSED = 6,
    BAR_IMG_UNMUTED = 7,
    BAR_IMG_UNMUTED_PRESSED = 8,
    BAR_IMG_LEVEL_EMPTY = 11,
    BAR_IMG_LEVEL_FULL = 12,
    BAR_IMG_NUMBERS = 13,
};
inline constexpr unsigned BAR_IMAGE_COUNT = 14;
inline constexpr unsigned BAR_IMAGE_FIRST_RESOURCE = 130;

// What a touch lands on (`iBtnType`); -1 is nothing.
enum BarButton : int {
    DO_BTN_NONE = -1,
    DO_BTN_MUTE = 0,
    DO_BTN_DOWN = 1,
    DO_BTN_UP = 2,
    DO_BTN_BAR = 3,
};

// The first part whose rectangle, widened by 2 pixels on every side, holds the point. The
// widened rectangle includes its right and bottom edges, so the bar still answers at x = 515.
int HitTestBarButton(int x, int y);

// A drag at x on the bar: the slider index (x - 182) / 33, or nothing left of x = 183.
std::optional<unsigned> DragIndexAt(int x);

// The level a drag index asks for (index + 1, at most 10).
unsigned LevelForDragIndex(unsigned index);

// How many pixels of the full bar show `steps` levels (never more than the bar is wide).
int FullBarWidth(unsigned steps);

// The number glyph drawn for `steps` levels (at most 10) and where it starts in the strip.
unsigned NumberGlyphFor(unsigned steps);
int NumberGlyphOffset(unsigned glyph);
