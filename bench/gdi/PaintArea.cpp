#include "PaintArea.h"

#include "homescreen/CHomeScreenDesc.h"
#include "homescreen/ImageTable.h"

#include <memory>

namespace bench {

std::size_t homeScreenPaintPixels()
{
    auto desc = std::make_unique<ScreenDesc>();
    *desc = ScreenDesc{};
    CHomeScreenDesc::Fill(*desc, false, nullptr, nullptr);
    std::size_t pixels = 2 * std::size_t{800} * 480;  // background in, back buffer out
    for (const ButtonDesc& b : desc->buttons)
        if (b.used)
            pixels += static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
    for (const IndicatorDesc& i : desc->indicators) {
        if (!i.shown || i.key < 0 || i.key >= IMAGE_KEY_COUNT)
            continue;
        const ImageRow& row = ImageTable[i.key];
        const int frames = i.frameCount > 0 ? i.frameCount : 1;
        pixels += static_cast<std::size_t>(row.width / frames) * static_cast<std::size_t>(row.height);
    }
    // The refresh after the paint: each clock digit is drawn and the buffer copied out again.
    constexpr int kClockDigits = 4;
    const ImageRow& digits = ImageTable[IMG_CLOCK_DIGITS];
    pixels += kClockDigits * (std::size_t{800} * 480 + static_cast<std::size_t>(digits.width / 10 * digits.height));
    return pixels;
}

}  // namespace bench
