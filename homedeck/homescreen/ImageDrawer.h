// The drawing interface through which the home screen window and the popups draw image keys.
// The operations are virtual, in this slot order; g_ImageDrawer is the one implementation.
// A null DC, a key outside the table or a key whose bitmap did not load draws nothing.
#pragma once

#include <ce/windows.h>

class CDC;

// The system's transparent colour: pixels of this colour are left out of keyed draws.
inline constexpr COLORREF IMAGE_KEY_COLOUR = 0xFF00FF;

class ImageDrawer {
public:
    // 0: the whole bitmap at the row's own position.
    virtual void DrawAtHome(CDC* dc, int key) = 0;
    // 1: the whole bitmap at (x, y), plain copy.
    virtual void DrawAt(CDC* dc, int key, int x, int y) = 0;
    // 2: the whole bitmap at (x, y) with a raster operation.
    virtual void DrawAtRop(CDC* dc, int key, int x, int y, DWORD rop) = 0;
    // 3: the w x h top-left part of the bitmap at (x, y), plain copy.
    virtual void DrawTopLeft(CDC* dc, int key, int x, int y, int w, int h) = 0;
    // 4: the w x h region at (sx, sy) of the bitmap to (x, y).
    virtual void DrawRegion(CDC* dc, int key, int x, int y, int w, int h, int sx, int sy, DWORD rop) = 0;
    // 5: a hook that does nothing.
    virtual void Hook() = 0;
    // 6: transparency (colour key) for every following draw until it is switched off again.
    virtual void SetTransparent(int flag, COLORREF keyColour) = 0;
    // 7: frame `index` of a strip of `count` equal frames; x or y of -1 means the row's position.
    virtual void DrawFrame(CDC* dc, int key, int count, int index, int x, int y, DWORD rop) = 0;
    // 8: called by the home screen window after it copied in a new screen description.
    virtual void OnDescriptionLoaded() = 0;
    // 9
    virtual ~ImageDrawer() = default;
};
