/*
 * Turns two constant tables into the screen description that the home screen window works from.
 * Fill sets the background, messages and callbacks itself and leaves buttons, indicators and the
 * label to one helper each. Positions and sizes of buttons and indicators come from the image
 * table, looked up by image key, so the tables here name images and hold hardly any coordinates.
 * The record must arrive zeroed, because entries that are skipped and fields that are not written
 * keep what they held.
 */
#include "homescreen/CHomeScreenDesc.h"

#include "common/MessageNumbers.h"
#include "homescreen/HomeScreenIds.h"
#include "homescreen/ImageDrawer.h"
#include "homescreen/ImageTable.h"
#include "homescreen/MyImgList.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// SetButton copies this 0 into the key arrays unchanged, so a key of 0 there means that the
// sub-state has no image.
constexpr int kNone = 0;  // a sub-state the button does not have

struct ButtonRow {
    int index;
    int normal[3];   // normal image of sub-states 0, 1, 2
    int pressed[3];  // pressed image of sub-states 0, 1, 2
};

// Row order carries no meaning, since each row names its own slot in the description. The first
// normal image must be real in every row: SetButton takes the button's rectangle from it.
constexpr ButtonRow kButtons[] = {
    {HS_BUTTON_SPEEDOMETER, {IMG_SPEEDOMETER_NOR, kNone, kNone}, {IMG_SPEEDOMETER_PRESS, kNone, kNone}},
    {HS_BUTTON_PHOTO, {IMG_PHOTO_NOR, kNone, kNone}, {IMG_PHOTO_PRESS, kNone, kNone}},
    {HS_BUTTON_AVIN, {IMG_AVIN_NOR, kNone, kNone}, {IMG_AVIN_PRESS, kNone, kNone}},
    {HS_BUTTON_NAVI, {IMG_NAVI_NOR, kNone, kNone}, {IMG_NAVI_PRESS, kNone, kNone}},
    {HS_BUTTON_ROUTE_HOME, {IMG_HOME_NOR, kNone, kNone}, {IMG_HOME_PRESS, kNone, kNone}},
    {HS_BUTTON_ROUTE_OFFICE, {IMG_OFFICE_NOR, kNone, kNone}, {IMG_OFFICE_PRESS, kNone, kNone}},
    {HS_BUTTON_DMB, {IMG_DMB_NOR, kNone, kNone}, {IMG_DMB_PRESS, kNone, kNone}},
    {HS_BUTTON_MOVIE, {IMG_VIDEO_NOR, kNone, kNone}, {IMG_VIDEO_PRESS, kNone, kNone}},
    {HS_BUTTON_AUDIO, {IMG_MUSIC_NOR, kNone, kNone}, {IMG_MUSIC_PRESS, kNone, kNone}},
    {HS_BUTTON_SETTING, {IMG_SETTING_NOR, kNone, kNone}, {IMG_SETTING_PRESS, kNone, kNone}},
    {HS_BUTTON_PHONELINK, {IMG_SMART_NOR, kNone, kNone}, {IMG_SMART_PRESS, kNone, kNone}},
    {HS_BUTTON_FMT, {IMG_FMT_NOR, IMG_FMT_OFF_NOR, kNone}, {IMG_FMT_PRESS, IMG_FMT_OFF_PRESS, kNone}},
    {HS_BUTTON_SOUND, {IMG_SOUND_NOR, IMG_MUTE_NOR, IMG_AVC_NOR}, {IMG_SOUND_PRESS, IMG_MUTE_SEL, IMG_AVC_SEL}},
    {HS_BUTTON_TRIP, {IMG_TRIP_NOR, kNone, kNone}, {IMG_TRIP_PRESS, kNone, kNone}},
    {HS_BUTTON_SCREEN_OFF, {IMG_LCD_NOR, IMG_MUTE_NOR, IMG_AVC_NOR}, {IMG_LCD_PRESS, IMG_MUTE_SEL, IMG_AVC_SEL}},
};

// One indicator: its slot, whether it starts out shown, the key of its image strip and the number
// of frames in that strip.
struct IndicatorRow {
    int index;
    BYTE shown;
    int key;
    int frames;
};

// The frame count has to match the bitmap, because a strip's width is divided by it to find one
// frame. The four clock digits share one ten-frame strip, so they also get the same position at
// first and are moved apart in FillIndicators.
constexpr IndicatorRow kIndicators[] = {
    {HS_IND_GPS, 1, IMG_GPS, 2},
    {HS_IND_DMB_ANTENNA, 0, IMG_DMB_ANTENNA, 5},
    {HS_IND_SD, 1, IMG_SD, 2},
    {HS_IND_USB, 1, IMG_USB, 2},
    {HS_IND_HOUR_TENS, 1, IMG_CLOCK_DIGITS, 10},
    {HS_IND_HOUR_UNITS, 1, IMG_CLOCK_DIGITS, 10},
    {HS_IND_MINUTE_TENS, 1, IMG_CLOCK_DIGITS, 10},
    {HS_IND_MINUTE_UNITS, 1, IMG_CLOCK_DIGITS, 10},
    {HS_IND_COLON, 1, IMG_CLOCK_COLON, 1},
    {HS_IND_AMPM, 1, IMG_AMPM, 2},
    {HS_IND_LOGO, 1, IMG_LOGO, 1},
    {HS_IND_LOWER_BAR, 0, IMG_LOWER_BAR, 1},
    {HS_IND_RIGHT_BAR, 0, IMG_RIGHT_BAR, 1},
};

// The four clock digits stand at fixed offsets from the digit strip's table position.
constexpr int kDigitOffsets[] = {0, 27, 66, 93};

}  // namespace

void CHomeScreenDesc::Fill(ScreenDesc& desc, bool phoneLinkInstalled, ImageDrawer* drawer, RefreshCallback refresh)
{
    desc.background.key = IMG_BACKGROUND;
    desc.background.explicitPosition = 0;
    FillButtons(desc, phoneLinkInstalled);
    FillIndicators(desc);
    FillLabel(desc);
    desc.drawer = drawer;
    desc.pressMessage = WM_HOMESCREEN_PRESS;
    desc.clickMessage = WM_HOMESCREEN_CLICK;
    desc.touchDownMessage = WM_HOMESCREEN_TOUCHDOWN;
    desc.touchUpMessage = WM_HOMESCREEN_TOUCHUP;
    // Both list messages stay 0 here, and nothing in this class fills in the list part of the
    // record.
    desc.listItemMessage = 0;
    desc.listScrollMessage = 0;
    desc.focusTracking = 1;
    desc.refresh = refresh;
    desc.actionsOnRelease = 1;
}

void CHomeScreenDesc::FillButtons(ScreenDesc& desc, bool phoneLinkInstalled)
{
    for (const ButtonRow& row : kButtons) {
        // Skipping the row leaves the slot's used flag at 0, and CFocusTable::Build passes over
        // such a button, so it takes no focus entry either.
        if (row.index == HS_BUTTON_PHONELINK && !phoneLinkInstalled)
            continue;
        SetButton(desc.buttons[row.index], row.index, row.normal, row.pressed);
    }
}

// The other sub-states get no rectangle of their own: their images are expected to fit the place
// of the first one. The touch area is set equal to the drawn area.
void CHomeScreenDesc::SetButton(ButtonDesc& button, int index, const int (&normal)[3], const int (&pressed)[3])
{
    button.used = 1;
    button.x = MyImgList::GetImageX(normal[0]);
    button.y = MyImgList::GetImageY(normal[0]);
    button.width = MyImgList::GetImageWidth(normal[0]);
    button.height = MyImgList::GetImageHeight(normal[0]);
    for (int s = 0; s < 3; ++s) {
        button.normalKeys[s] = normal[s];
        button.pressedKeys[s] = pressed[s];
        // The focused image is the normal one, so focus alone does not change the picture these
        // keys select.
        button.focusedKeys[s] = normal[s];
    }
    button.hitX = button.x;
    button.hitY = button.y;
    button.hitWidth = button.width;
    button.hitHeight = button.height;
    // The slot number doubles as the focus order, so renumbering the button ids also changes the
    // order in which focus moves.
    button.order = index;
}

void CHomeScreenDesc::FillIndicators(ScreenDesc& desc)
{
    for (const IndicatorRow& row : kIndicators) {
        IndicatorDesc& indicator = desc.indicators[row.index];
        indicator.shown = row.shown;
        indicator.key = row.key;
        indicator.x = MyImgList::GetImageX(row.key);
        indicator.y = MyImgList::GetImageY(row.key);
        indicator.frameCount = row.frames;
        indicator.transparent = 0;
        // This comparison relies on the numbering of the indicator ids: a new id placed at or
        // below HS_IND_USB gets the key colour too.
        if (row.index <= HS_IND_USB)
            indicator.keyColour = IMAGE_KEY_COLOUR;  // stored, but these draw opaque
    }
    // Must run after the loop above, which gave every digit the strip's own x. The digit ids have
    // to be consecutive from HS_IND_HOUR_TENS. With a strip at x 600 the digits stand at 600, 627,
    // 666 and 693: 27 apart within a pair and 39 between the pairs. Their y stays as the loop set
    // it.
    for (int digit = 0; digit < 4; ++digit)
        desc.indicators[HS_IND_HOUR_TENS + digit].x = MyImgList::GetImageX(IMG_CLOCK_DIGITS) + kDigitOffsets[digit];
}

// The label starts hidden, with its place, font and colour ready, so showing it later needs no
// further layout. Unlike the images, its rectangle is fixed here.
void CHomeScreenDesc::FillLabel(ScreenDesc& desc)
{
    LabelDesc& label = desc.labels[HS_LABEL_AUTO_VOLUME];
    label.shown = 0;
    label.x = 200;
    label.y = 0;
    label.width = 138;
    label.height = 30;
    label.format = DT_CENTER | DT_VCENTER;
    label.colour = kWhite;
    label.fontHeight = 24;
    label.bold = 1;
}
