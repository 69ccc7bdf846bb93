// unit-skin homedeck DIR | unit-skin volumebar DIR | unit-skin preview OUT.png
// Writes the skin's bitmaps into DIR, or a preview of the skin at work. The build runs it for
// Wardkeep's volume-bar resources; `unit init` paints Homedeck's images itself.
#include "skin/HomedeckSkin.h"
#include "skin/SkinPreview.h"
#include "skin/VolumeBarSkin.h"
#include "unitgraphics/PngCodec.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "homedeck" && mode != "volumebar" && mode != "preview") {
        std::fprintf(stderr, "usage: unit-skin homedeck DIR | unit-skin volumebar DIR | unit-skin preview OUT.png\n");
        return 2;
    }
    std::string error;
    if (mode == "preview") {
        sim::SkinFonts fonts;
        if (!fonts.load(sim::HomedeckSkin::fontFolder, error)) {
            std::fprintf(stderr, "unit-skin: %s\n", error.c_str());
            return 1;
        }
        if (!gfx::PngCodec::writeFile(argv[2], sim::SkinPreview::compose(fonts))) {
            std::fprintf(stderr, "unit-skin: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const bool ok = mode == "homedeck" ? sim::HomedeckSkin::writeAll(argv[2], error)
                                                       : sim::VolumeBarSkin::writeAll(argv[2], error);
    if (!ok) {
        std::fprintf(stderr, "unit-skin: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
