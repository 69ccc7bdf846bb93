// Paints Homedeck's 66 images (65 files) and writes them as 24-bit BMP files. Buttons and
// indicators are painted over the part of the background they cover on the home screen, the
// popup's icon and buttons over the part of the popup frame they cover, so every image sits
// seamlessly where Homedeck draws it.
#pragma once

#include "skin/SkinFonts.h"
#include "skin/SkinImageInfo.h"
#include "unitgraphics/Surface.h"

#include <filesystem>
#include <string>

namespace sim {

class HomedeckSkin {
public:
    static constexpr const char* fontFolder = "/usr/share/fonts/truetype/nanum";

    explicit HomedeckSkin(SkinFonts& fonts);

    // The picture of one image key (0..65); empty for any other key.
    gfx::Surface render(int key);

    // Writes every file into `folder` (created when missing).
    static bool writeAll(const std::filesystem::path& folder, std::string& error);

private:
    const gfx::Surface& background();
    const gfx::Surface& popupFrame();
    gfx::Surface button(const SkinImageInfo& info, int x, int y);
    gfx::Surface strip(const SkinImageInfo& info, int x, int y);
    gfx::Surface popupButton(const SkinImageInfo& info);
    bool renderButton(int key, gfx::Surface& out);
    bool renderIndicator(int key, gfx::Surface& out);

    SkinFonts& fonts_;
    gfx::Surface background_;
    gfx::Surface popupFrame_;
};

}  // namespace sim
