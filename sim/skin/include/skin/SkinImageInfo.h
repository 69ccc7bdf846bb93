// One bitmap of the skin: its file and its size in pixels. A frame strip holds `frames` equal
// frames side by side, so its width is the frame width times the frame count.
#pragma once

#include <string_view>

namespace sim {

struct SkinImageInfo {
    int key = 0;              // Homedeck's image key, or the volume bar's resource id
    std::string_view file;    // the file name in the image folder
    int x = 0;                // where it is drawn: on the screen (Homedeck), in the strip (volume bar)
    int y = 0;
    int width = 0;            // of the whole file
    int height = 0;
    int frames = 1;

    int frameWidth() const { return width / frames; }
};

}  // namespace sim
