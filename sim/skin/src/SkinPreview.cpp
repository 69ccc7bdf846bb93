/*
 * Composes one picture from two 800 x 480 screens: the plain home screen above, and below it the
 * home screen with a pressed button, a popup and the volume bar. Both are painted in turn on the
 * same screen surface, so the first has to be copied into the preview before the second is drawn.
 * Images are pasted back to front, opaquely except for the popup frame, whose key-coloured pixels
 * are left out.
 */
#include "skin/SkinPreview.h"

#include "skin/HomedeckImageTable.h"
#include "skin/HomedeckSkin.h"
#include "skin/SkinPalette.h"
#include "skin/VolumeBarSkin.h"
#include "unitgraphics/RasterOps.h"

#include <utility>

namespace sim {

namespace {

// A negative width means the whole image. Otherwise width and srcX select a vertical slice, which
// is how one frame is taken from an image that holds several side by side.
void put(gfx::Surface& screen, const gfx::Surface& image, int x, int y, int width = -1, int srcX = 0)
{
    const gfx::Rect clip = screen.bounds();
    const int w = width < 0 ? image.width() : width;
    gfx::bitBlt(screen, gfx::ClipRects(&clip, 1), gfx::Rect::fromSize(x, y, w, image.height()), &image, {srcX, 0},
                gfx::rop::SrcCopy);
}

// As Homedeck draws the popup frame: its colour-keyed corners leave the screen beneath.
void putKeyed(gfx::Surface& screen, const gfx::Surface& image, int x, int y)
{
    const gfx::Rect clip = screen.bounds();
    gfx::transparentBlt(screen, gfx::ClipRects(&clip, 1), {x, y, image.width(), image.height()}, image,
                        {0, 0, image.width(), image.height()}, palette::colourKey);
}

// The home screen's buttons (image key of the look shown) and the clock "10:25 AM".
void homeScreen(gfx::Surface& screen, HomedeckSkin& skin, int pressedButtonKey)
{
    put(screen, skin.render(0), 0, 0);
    for (const int key : {1, 3, 5, 7, 9, 11, 13, 15, 17, 25, 27, 39, 33, 43, 61}) {
        // The pressed look is the image after the released one, so 25 becomes 26; -1 matches no
        // key and leaves all buttons released. The position comes from the released image's entry,
        // which must exist, as info is used unchecked.
        const int shown = key == pressedButtonKey ? key + 1 : key;
        const SkinImageInfo* info = HomedeckImageTable::find(key);
        put(screen, skin.render(shown), info->x, info->y);
    }
    const gfx::Surface digits = skin.render(49);
    const int digitWidth = digits.width() / 10;
    // Pairs of screen x and digit. The strip is split into ten equal frames, so digit 5 is read
    // from 5 * digitWidth; the four digits give 1, 0, 2, 5.
    const std::pair<int, int> clock[] = {{63, 1}, {90, 0}, {129, 2}, {156, 5}};
    for (const auto& [x, value] : clock) {
        put(screen, digits, x, 16, digitWidth, value * digitWidth);
    }
    put(screen, skin.render(50), 117, 16);
    put(screen, skin.render(51), 24, 32, 36, 0);
    put(screen, skin.render(45), 675, 17, 20, 20);
    put(screen, skin.render(48), 711, 17, 32, 32);
    put(screen, skin.render(47), 746, 23, 20, 0);
    put(screen, skin.render(63), 269, 102);
}

}  // namespace

gfx::Surface SkinPreview::compose(SkinFonts& fonts)
{
    HomedeckSkin skin(fonts);
    VolumeBarSkin bar(fonts);
    gfx::Surface preview(800, 960);
    gfx::Surface screen(800, 480);
    homeScreen(screen, skin, -1);
    put(preview, screen, 0, 0);

    homeScreen(screen, skin, 25);
    putKeyed(screen, skin.render(52), 165, 80);
    put(screen, skin.render(53), 365, 120);
    put(screen, skin.render(55), 167, 331);
    // The strip's own coordinates apply until it is pasted at (60, 400), so the minus button at
    // 101 ends up at screen x 161.
    gfx::Surface strip = bar.render(130);
    put(strip, bar.render(137), 28, 22);
    put(strip, bar.render(131), 101, 22);
    put(strip, bar.render(134), 585, 22);
    put(strip, bar.render(141), 182, 22);
    // Level 6 of 10: the first 198 pixels of the full bar cover the empty one, which stays visible
    // to the right. This has to follow image 141. The number comes from the frame at 6 * 59 = 354.
    put(strip, bar.render(142), 182, 22, 6 * 33);
    put(strip, bar.render(143), 517, 22, 59, 6 * 59);
    put(screen, strip, 60, 400);
    put(preview, screen, 0, 480);
    return preview;
}

}  // namespace sim
