/*
 * Compares two surfaces by colour and paints the outcome. compare counts the differing pixels and
 * grows a box around them, while paint shows matching pixels as dim grey and marks the others with
 * kDifferent. Both ignore whatever rgbOf strips from a pixel.
 */
#include "unitgraphics/PictureDiff.h"

namespace gfx {

PictureDiff::Result PictureDiff::compare(const Surface& actual, const Surface& expected)
{
    Result result;
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        // Surfaces of unequal size differ as a whole, without a look at the pixels: 10 x 10
        // against 10 x 12 reports 120.
        const Surface& larger = actual.bounds().area() >= expected.bounds().area() ? actual : expected;
        result.differing = larger.bounds().area();
        result.box = larger.bounds();
        return result;
    }
    for (int y = 0; y < actual.height(); ++y) {
        const Pixel* a = actual.row(y);
        const Pixel* e = expected.row(y);
        for (int x = 0; x < actual.width(); ++x) {
            if (rgbOf(a[x]) != rgbOf(e[x])) {
                ++result.differing;
                result.box = result.box.united(Rect::fromSize(x, y, 1, 1));
            }
        }
    }
    return result;
}

// Grey at a quarter of the brightness plus an offset: dark enough that magenta stands out,
// light enough that black and white parts of the screen still differ.
Pixel PictureDiff::dimmed(Pixel p)
{
    const int r = static_cast<int>((p >> 16) & 0xFF);
    const int g = static_cast<int>((p >> 8) & 0xFF);
    const int b = static_cast<int>(p & 0xFF);
    // The weights add up to 1000, so luma stays within 0 to 255 and the grey runs from 48 for
    // black to 133 for white.
    const int luma = (r * 299 + g * 587 + b * 114) / 1000;
    const int grey = 48 + luma / 3;
    return makePixel(grey, grey, grey);
}

Surface PictureDiff::paint(const Surface& actual, const Surface& expected)
{
    Surface out(actual.width(), actual.height());
    if (out.empty()) {
        return out;
    }
    const bool sameSize = actual.width() == expected.width() && actual.height() == expected.height();
    for (int y = 0; y < actual.height(); ++y) {
        const Pixel* a = actual.row(y);
        // With unequal sizes there is no row to compare, so the entire picture is marked.
        const Pixel* e = sameSize ? expected.row(y) : nullptr;
        Pixel* o = out.row(y);
        for (int x = 0; x < actual.width(); ++x) {
            o[x] = e != nullptr && rgbOf(a[x]) == rgbOf(e[x]) ? dimmed(a[x]) : kDifferent;
        }
    }
    return out;
}

}  // namespace gfx
