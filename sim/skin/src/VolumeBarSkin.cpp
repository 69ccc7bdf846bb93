/*
 * Renders the volume bar's images by resource number and can write the whole set as bitmap files.
 * The image table supplies each size and position; apart from the background itself, an image
 * starts as a cut-out of the shared background at its own place, so it blends in when pasted
 * there, and then gets its button, level bar or numbers on top. The background is painted once per
 * object and reused.
 */
#include "skin/VolumeBarSkin.h"

#include "skin/HomedeckSkin.h"
#include "skin/SkinButtons.h"
#include "skin/SkinPalette.h"
#include "skin/VolumeBarArt.h"
#include "skin/VolumeBarImageTable.h"
#include "unitgraphics/BmpWriter.h"

#include <system_error>

namespace sim {

namespace {

const SkinImageInfo* findImage(int resource)
{
    for (const SkinImageInfo& info : VolumeBarImageTable::rows()) {
        if (info.key == resource) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace

VolumeBarSkin::VolumeBarSkin(SkinFonts& fonts) : fonts_(fonts)
{
}

// Painted on first use and then kept. The reference points into this object, so anyone who wants
// to draw on the image needs a copy.
const gfx::Surface& VolumeBarSkin::background()
{
    if (background_.empty()) {
        // The size must match the table's entry for image 130, or writeAll() rejects the image.
        background_ = gfx::Surface(680, 83);
        SkinCanvas canvas(background_, fonts_);
        VolumeBarArt::background(canvas);
    }
    return background_;
}

gfx::Surface VolumeBarSkin::render(int resource)
{
    const SkinImageInfo* info = findImage(resource);
    if (info == nullptr) {
        // An unknown number gives an empty surface rather than an error.
        return {};
    }
    if (resource == 130) {
        // A clone, because callers may draw on the result, and that must not alter the background
        // later images are cut from.
        return background().clone();
    }
    gfx::Surface out(info->width, info->height);
    SkinCanvas canvas(out, fonts_);
    const int frameWidth = info->frameWidth();
    for (int frame = 0; frame < info->frames; ++frame) {
        // Each frame gets the same piece of background, since all frames are shown at the same
        // spot. Image 143 is 649 wide with 11 frames, so each is 59 wide and frame 3 starts at
        // 177.
        canvas.copyFrom(background(), info->x, info->y, gfx::Rect::fromSize(frame * frameWidth, 0, frameWidth, info->height));
    }
    // Among the buttons, 131 to 138, even numbers are the pressed look. The level bars and numbers
    // do not use the state.
    const ButtonState state = resource % 2 == 0 ? ButtonState::Pressed : ButtonState::Released;
    switch (resource) {
    case 131:
    case 132:
        SkinButtons::bar(canvas, Icon::Minus, palette::text, state);
        break;
    case 133:
    case 134:
        SkinButtons::bar(canvas, Icon::Plus, palette::text, state);
        break;
    case 135:
    case 136:
        SkinButtons::bar(canvas, Icon::SpeakerMuted, palette::red, state);
        break;
    case 137:
    case 138:
        SkinButtons::bar(canvas, Icon::Speaker, palette::accent, state);
        break;
    case 141:
    case 142:
        VolumeBarArt::levelBar(canvas, resource == 142);
        break;
    case 143:
        VolumeBarArt::numbers(canvas);
        break;
    default:
        break;  // 139 and 140 are never drawn: plain background
    }
    return out;
}

bool VolumeBarSkin::writeAll(const std::filesystem::path& folder, std::string& error)
{
    SkinFonts fonts;
    if (!fonts.load(HomedeckSkin::fontFolder, error)) {
        return false;
    }
    std::error_code ec;
    // The result in ec is not examined; if the folder cannot be created, writing the first file
    // fails and reports it.
    std::filesystem::create_directories(folder, ec);
    VolumeBarSkin skin(fonts);
    for (const SkinImageInfo& info : VolumeBarImageTable::rows()) {
        const gfx::Surface image = skin.render(info.key);
        const std::filesystem::path file = folder / std::string(info.file);
        // The size check keeps the files in step with the table. The first failure ends the run,
        // and files written before it stay in the folder.
        if (image.width() != info.width || image.height() != info.height || !gfx::BmpWriter::writeFile(file, image)) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace sim
