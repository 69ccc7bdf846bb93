// The fonts the skin writes its labels with: NanumGothic regular and bold from Debian's
// fonts-nanum, in a font table of their own.
#pragma once

#include "unitgraphics/Font.h"
#include "unitgraphics/FontRegistry.h"

#include <filesystem>
#include <memory>
#include <string>

namespace sim {

class SkinFonts {
public:
    static constexpr const char* family = "NanumGothic";

    // Fails with the missing file named in `error`.
    bool load(const std::filesystem::path& fontFolder, std::string& error);
    // A font whose character cell is `pixels` high.
    std::shared_ptr<gfx::Font> font(int pixels, bool bold);

private:
    gfx::FontRegistry registry_{std::vector<std::filesystem::path>{}};
};

}  // namespace sim
