// Paints Wardkeep's 14 volume-bar bitmaps (resources 130 to 143) and writes them as 24-bit BMP
// files named volumebar_<id>.bmp. Each element is painted over the part of the bar background
// it covers, since Wardkeep copies them opaque.
#pragma once

#include "skin/SkinFonts.h"
#include "skin/SkinImageInfo.h"
#include "unitgraphics/Surface.h"

#include <filesystem>
#include <string>

namespace sim {

class VolumeBarSkin {
public:
    explicit VolumeBarSkin(SkinFonts& fonts);

    // The picture of one resource id (130..143); empty for any other id.
    gfx::Surface render(int resource);

    static bool writeAll(const std::filesystem::path& folder, std::string& error);

private:
    const gfx::Surface& background();

    SkinFonts& fonts_;
    gfx::Surface background_;
};

}  // namespace sim
