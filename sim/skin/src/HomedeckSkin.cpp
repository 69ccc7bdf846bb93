/*
 * Turns an image key into a finished picture and can write the whole set to a folder as BMP files.
 * The image table gives the size and place, the lists here give the look, state and label of each
 * button, and the drawing itself is left to the home screen, button and popup painters. Buttons
 * and indicators start from a copy of the screen or popup frame that lies beneath them, so their
 * edges blend into it. Those two backdrops are painted once for each skin object and then reused,
 * so they must stay free of any button or indicator.
 */
#include "skin/HomedeckSkin.h"

#include "skin/HomeScreenArt.h"
#include "skin/HomedeckImageTable.h"
#include "skin/PopupArt.h"
#include "skin/SkinButtons.h"
#include "skin/SkinPalette.h"
#include "unitgraphics/BmpWriter.h"

#include <array>
#include <system_error>

namespace sim {

namespace {

// Chooses the painter in SkinButtons; it says nothing about size, which comes from the image
// table.
enum class Look { Wide, Tile, Round, Small, Voice };

// The key must have a row in the image table, because renderButton uses that row without a null
// check.
struct ButtonArt {
    int key;
    Look look;
    ButtonState state;
    ButtonLabel label;
};

constexpr ButtonLabel speedometer{Icon::Speedometer, "속도계", "SPEEDOMETER"};
constexpr ButtonLabel photo{Icon::Photo, "사진", "PHOTO"};
constexpr ButtonLabel avIn{Icon::AvInput, "외부입력", "AV IN"};
constexpr ButtonLabel navigation{Icon::Navigation, "내비게이션", "NAVIGATION"};
constexpr ButtonLabel home{Icon::Home, "우리집", "HOME"};
constexpr ButtonLabel office{Icon::Office, "회사", "OFFICE"};
constexpr ButtonLabel dmb{Icon::Television, "DMB", "TV"};
constexpr ButtonLabel video{Icon::Video, "동영상", "VIDEO"};
constexpr ButtonLabel music{Icon::Music, "음악", "MUSIC"};
constexpr ButtonLabel manual{Icon::Manual, "매뉴얼", "MANUAL"};
constexpr ButtonLabel mapManual{Icon::Map, "지도 안내", "MAP GUIDE"};
constexpr ButtonLabel text{Icon::Text, "텍스트", "TEXT"};
constexpr ButtonLabel settings{Icon::Settings, "설정", "SETTINGS"};
constexpr ButtonLabel phone{Icon::Phone, "폰", "PHONE"};
constexpr ButtonLabel voice{Icon::Microphone, "음성", "VOICE"};
constexpr ButtonLabel sound{Icon::Speaker, "음량", "SOUND"};
// The fourth value is the icon's own colour. Only the small look reads it, so it would have no
// effect on a label drawn with another look.
constexpr ButtonLabel mute{Icon::SpeakerMuted, "무음", "MUTE", palette::red};
constexpr ButtonLabel autoVolume{Icon::SpeakerAuto, "자동", "AVC", palette::green};
constexpr ButtonLabel radioOn{Icon::Radio, "FM", "ON"};
// Shared by keys 40 and 42, which also share one file, so both must keep this same label.
constexpr ButtonLabel radioPressed{Icon::Radio, "FM", "TX"};
constexpr ButtonLabel radioOff{Icon::RadioOff, "FM", "OFF", palette::grey};
constexpr ButtonLabel trip{Icon::Trip, "트립", "TRIP"};
constexpr ButtonLabel screenOff{Icon::ScreenOff, "화면 끄기", "SCREEN OFF"};

constexpr ButtonState released = ButtonState::Released;
constexpr ButtonState pressed = ButtonState::Pressed;

// Searched by key, so the order of the rows does not matter. Two keys usually share a label and
// differ in state; the voice button has four states, keys 29 to 32.
constexpr std::array<ButtonArt, 48> buttons{{
    {1, Look::Wide, released, speedometer},  {2, Look::Wide, pressed, speedometer},
    {3, Look::Wide, released, photo},        {4, Look::Wide, pressed, photo},
    {5, Look::Wide, released, avIn},         {6, Look::Wide, pressed, avIn},
    {7, Look::Round, released, navigation},  {8, Look::Round, pressed, navigation},
    {9, Look::Tile, released, home},         {10, Look::Tile, pressed, home},
    {11, Look::Tile, released, office},      {12, Look::Tile, pressed, office},
    {13, Look::Tile, released, dmb},         {14, Look::Tile, pressed, dmb},
    {15, Look::Wide, released, video},       {16, Look::Wide, pressed, video},
    {17, Look::Wide, released, music},       {18, Look::Wide, pressed, music},
    {19, Look::Tile, released, manual},      {20, Look::Tile, pressed, manual},
    {21, Look::Tile, released, mapManual},   {22, Look::Tile, pressed, mapManual},
    {23, Look::Tile, released, text},        {24, Look::Tile, pressed, text},
    {25, Look::Wide, released, settings},    {26, Look::Wide, pressed, settings},
    {27, Look::Small, released, phone},      {28, Look::Small, pressed, phone},
    {29, Look::Voice, released, voice},      {30, Look::Voice, ButtonState::Active, voice},
    {31, Look::Voice, ButtonState::Disabled, voice}, {32, Look::Voice, pressed, voice},
    {33, Look::Small, released, sound},      {34, Look::Small, pressed, sound},
    {35, Look::Small, released, mute},       {36, Look::Small, pressed, mute},
    {37, Look::Small, released, autoVolume}, {38, Look::Small, pressed, autoVolume},
    {39, Look::Small, released, radioOn},    {40, Look::Small, pressed, radioPressed},
    {41, Look::Small, released, radioOff},   {42, Look::Small, pressed, radioPressed},
    {43, Look::Wide, released, trip},        {44, Look::Wide, pressed, trip},
    {61, Look::Wide, released, screenOff},   {62, Look::Wide, pressed, screenOff},
}};

// Has no look, since these buttons are all drawn by SkinButtons::popup.
struct PopupButtonArt {
    int key;
    ButtonState state;
    ButtonLabel label;
};

constexpr std::array<PopupButtonArt, 6> popupButtons{{
    {54, released, {Icon::None, "확인", "OK"}},
    {55, pressed, {Icon::None, "확인", "OK"}},
    {56, released, {Icon::None, "예", "YES"}},
    {57, pressed, {Icon::None, "예", "YES"}},
    {58, released, {Icon::None, "아니오", "NO"}},
    {59, pressed, {Icon::None, "아니오", "NO"}},
}};

}  // namespace

// Paints nothing yet; the backdrops are made when a picture first needs them.
HomedeckSkin::HomedeckSkin(SkinFonts& fonts) : fonts_(fonts)
{
}

// An empty surface means not painted yet. The reference points to the cached picture, so callers
// copy from it or clone it.
const gfx::Surface& HomedeckSkin::background()
{
    if (background_.empty()) {
        background_ = gfx::Surface(800, 480);
        SkinCanvas canvas(background_, fonts_);
        HomeScreenArt::background(canvas);
    }
    return background_;
}

const gfx::Surface& HomedeckSkin::popupFrame()
{
    if (popupFrame_.empty()) {
        // Key 52 is inside the table, so the result is not null.
        const SkinImageInfo* info = HomedeckImageTable::find(52);
        popupFrame_ = gfx::Surface(info->width, info->height);
        SkinCanvas canvas(popupFrame_, fonts_);
        PopupArt::frame(canvas);
    }
    return popupFrame_;
}

// Returns false and leaves `out` as it was when the key is in neither button list, which lets
// render try the indicators next.
bool HomedeckSkin::renderButton(int key, gfx::Surface& out)
{
    for (const ButtonArt& art : buttons) {
        if (art.key != key) {
            continue;
        }
        const SkinImageInfo* info = HomedeckImageTable::find(key);
        out = gfx::Surface(info->width, info->height);
        SkinCanvas canvas(out, fonts_);
        // The patch is taken at the button's own screen position, so the corners outside its
        // rounded shape match the screen around it.
        canvas.copyFrom(background(), info->x, info->y);
        switch (art.look) {
        case Look::Wide:
            SkinButtons::wide(canvas, art.label, art.state);
            break;
        case Look::Tile:
            SkinButtons::tile(canvas, art.label, art.state);
            break;
        case Look::Round:
            SkinButtons::round(canvas, art.label, art.state);
            break;
        case Look::Small:
            SkinButtons::small(canvas, art.label, art.state);
            break;
        case Look::Voice:
            SkinButtons::voice(canvas, art.label, art.state);
            break;
        }
        return true;
    }
    for (const PopupButtonArt& art : popupButtons) {
        if (art.key == key) {
            const SkinImageInfo* info = HomedeckImageTable::find(key);
            out = gfx::Surface(info->width, info->height);
            SkinCanvas canvas(out, fonts_);
            // Table positions are screen positions, while the popup frame starts at its own 0, 0.
            // With the frame at 165, 80, the YES button at 167, 331 is cut from 2, 251.
            canvas.copyFrom(popupFrame(), info->x - PopupArt::frameLeft, info->y - PopupArt::frameTop);
            // Only the NO buttons start at x 400, where YES ends (167 + 233), so only they get the
            // dividing line on their left edge. Moving them in the table means changing this
            // number too.
            SkinButtons::popup(canvas, art.label, art.state, info->x == 400);
            return true;
        }
    }
    return false;
}

// Strips: each frame over the background at the indicator's place.
bool HomedeckSkin::renderIndicator(int key, gfx::Surface& out)
{
    // The row is used unchecked; render has already turned away keys without one.
    const SkinImageInfo* info = HomedeckImageTable::find(key);
    out = gfx::Surface(info->width, info->height);
    SkinCanvas canvas(out, fonts_);
    const int frameWidth = info->frameWidth();
    for (int frame = 0; frame < info->frames; ++frame) {
        // Each frame gets the same patch of background, because the frames take turns at one place
        // on the screen.
        canvas.copyFrom(background(), info->x, info->y, gfx::Rect::fromSize(frame * frameWidth, 0, frameWidth, info->height));
    }
    for (int frame = 0; frame < info->frames; ++frame) {
        // For the hour digits, 270 pixels in 10 frames give 27 a frame, so frame 3 starts at 81.
        const double left = frame * frameWidth;
        switch (key) {
        case 45: HomeScreenArt::gps(canvas, frame, left); break;
        case 46: HomeScreenArt::antenna(canvas, frame, left); break;
        case 47: HomeScreenArt::usb(canvas, frame, left); break;
        case 48: HomeScreenArt::sdCard(canvas, frame, left); break;
        case 49: HomeScreenArt::digit(canvas, frame, left, frameWidth); break;
        case 50: HomeScreenArt::colon(canvas); break;
        case 51: HomeScreenArt::amPm(canvas, frame, left, frameWidth); break;
        case 63: HomeScreenArt::logo(canvas); break;
        case 64: HomeScreenArt::bar(canvas, false); break;
        case 65: HomeScreenArt::bar(canvas, true); break;
        // By now `out` already has its size and background, so a caller must ignore it when the
        // result is false.
        default: return false;
        }
    }
    return true;
}

// Gives an empty surface for a key outside the table or one that no painter handles.
gfx::Surface HomedeckSkin::render(int key)
{
    const SkinImageInfo* info = HomedeckImageTable::find(key);
    if (info == nullptr) {
        return {};
    }
    gfx::Surface out;
    if (key == 0) {
        // A clone, so that whatever the caller does to the picture leaves the cached backdrop
        // unchanged.
        return background().clone();
    }
    if (key == 52) {
        return popupFrame().clone();
    }
    if (key == 53 || key == 60) {
        out = gfx::Surface(info->width, info->height);
        SkinCanvas canvas(out, fonts_);
        if (key == 53) {
            // The icon lies over the popup, so it starts from the frame's pixels; the power-off
            // picture fills its whole canvas and needs no backdrop.
            canvas.copyFrom(popupFrame(), PopupArt::iconLeft, PopupArt::iconTop);
            PopupArt::warningIcon(canvas);
        } else {
            PopupArt::powerOff(canvas);
        }
        return out;
    }
    // The order matters: the indicator painter runs only when no button has this key.
    if (renderButton(key, out) || renderIndicator(key, out)) {
        return out;
    }
    // Not `out`, which may hold a bare background by now.
    return {};
}

// Stops at the first failure with `error` set; files written before it stay in the folder.
bool HomedeckSkin::writeAll(const std::filesystem::path& folder, std::string& error)
{
    SkinFonts fonts;
    if (!fonts.load(fontFolder, error)) {
        return false;
    }
    std::error_code ec;
    // The error code overload reports through `ec` instead of throwing. The result is not examined
    // here; without a folder, the first file fails to write and ends the run.
    std::filesystem::create_directories(folder, ec);
    HomedeckSkin skin(fonts);
    for (const SkinImageInfo& info : HomedeckImageTable::files()) {
        const gfx::Surface image = skin.render(info.key);
        const std::filesystem::path file = folder / std::string(info.file);
        // The size is compared with the table first, so an empty or wrongly sized picture is
        // reported as a failure and not written.
        if (image.width() != info.width || image.height() != info.height || !gfx::BmpWriter::writeFile(file, image)) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace sim
