/*
 * Registers two font files and then creates fonts of a requested pixel height from that registry,
 * so load() has to come before font().
 */
#include "skin/SkinFonts.h"

namespace sim {

bool SkinFonts::load(const std::filesystem::path& fontFolder, std::string& error)
{
    for (const char* name : {"NanumGothic.ttf", "NanumGothicBold.ttf"}) {
        const std::filesystem::path file = fontFolder / name;
        // Zero means that nothing was added from the file; loading stops at the first such file
        // and names it in the error.
        if (registry_.addFontFile(file) == 0) {
            error = "missing dependency: the font " + file.string() +
                    " (Debian package fonts-nanum; install it with `apt-get install fonts-nanum`)";
            return false;
        }
    }
    return true;
}

std::shared_ptr<gfx::Font> SkinFonts::font(int pixels, bool bold)
{
    gfx::FontRequest request;
    request.faceName = family;
    request.height = pixels;
    request.weight = bold ? 700 : 400;
    return registry_.createFont(request);
}

}  // namespace sim
