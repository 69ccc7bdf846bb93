// The volume bar's 14 bitmaps (`BarImageList`), resources 130..143 of Wardkeep's executable,
// loaded once at start and kept for the whole run. An entry that could not be loaded stays
// empty, and drawing it does nothing.
#pragma once

#include "wardkeep/device/VolumeBarLayout.h"

#include <ce/windows.h>

class CBarImageList {
public:
    struct Entry {
        unsigned key = 0;
        HBITMAP hBitmap = nullptr;
        int width = 0;
        int height = 0;
    };

    // Loads every entry that is still empty; logs "Image not found: %d" for a missing one.
    void Load();
    // Deletes the bitmaps (at exit).
    void Release();

    // The entry of a key (a linear search over the 14), or null for a key out of the table.
    const Entry* Find(unsigned key) const;

    // Copies the part (srcX, srcY, width, height) of an image to (x, y) of `dest`. Nothing for
    // an empty entry; the part is cut to the image so nothing is read outside it.
    void Draw(HDC dest, unsigned key, int x, int y, int srcX, int srcY, int width, int height) const;
    // The whole image at (x, y).
    void DrawWhole(HDC dest, unsigned key, int x, int y) const;

private:
    Entry m_entries[BAR_IMAGE_COUNT] = {};
};

extern CBarImageList BarImageList;
