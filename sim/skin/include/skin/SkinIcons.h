// Pictograms drawn with simple shapes, centred on a point and scaled to a size (the side of the
// square they fill).
#pragma once

#include "skin/SkinCanvas.h"

namespace sim {

// None comes first and so has the value 0; ButtonLabel uses it as its default. The values follow
// the order of the list, so an insertion shifts those after it.
enum class Icon {
    None,
    Speedometer,
    Photo,
    AvInput,
    Navigation,
    Home,
    Office,
    Television,
    Video,
    Music,
    Manual,
    Map,
    Text,
    Settings,
    Phone,
    Microphone,
    Speaker,
    SpeakerMuted,
    SpeakerAuto,
    Radio,
    RadioOff,
    Trip,
    ScreenOff,
    Minus,
    Plus,
    Power,
};

// Holds no data: the functions are static, and the canvas passed in supplies the surface to draw
// on.
class SkinIcons {
public:
    // (cx, cy) is the middle, not a corner: with cx = 40 and size = 30 the icon's square spans x
    // from 25 to 55.
    static void draw(SkinCanvas& canvas, Icon icon, double cx, double cy, double size, gfx::Pixel colour);

private:
    static void drawMedia(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour);
    static void drawPlaces(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour);
    static void drawDocuments(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour);
    static void drawSound(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour);
    static void drawControls(SkinCanvas& canvas, Icon icon, double cx, double cy, double s, gfx::Pixel colour);
    static void speaker(SkinCanvas& canvas, double cx, double cy, double s, gfx::Pixel colour);
    static void gear(SkinCanvas& canvas, double cx, double cy, double s, gfx::Pixel colour);
};

}  // namespace sim
