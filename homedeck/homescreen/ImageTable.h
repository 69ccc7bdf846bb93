// Homedeck's image table: every picture of the home screen and its popups, by a small integer
// key. The table gives each key its bitmap file in the image folder and its default place and
// size on the 800 x 480 screen; the loaded bitmap handle is kept in the row. Keys equal row
// indexes; a row with a negative key ends the table.
#pragma once

#include <ce/windows.h>

#include <cstdint>

struct ImageRow {
    std::int32_t key;     // equals the row's index; negative on the terminating row
    std::int32_t x;       // default position of the top-left corner on the screen
    std::int32_t y;
    std::int32_t width;   // default size on the screen (the home screen's button rectangle)
    std::int32_t height;
    char fileName[50];    // file name inside the image folder (the unit's strings are UTF-8)
    HBITMAP bitmap;       // null until loaded, and when the file was not found
};

inline constexpr int IMAGE_KEY_COUNT = 66;
inline constexpr char IMAGE_FOLDER_PATTERN[] = "\\ResidentFlash\\System\\Images\\Homedeck\\%s";

// Names of the keys, in key order.
enum ImageKey : int {
    IMG_BACKGROUND = 0,
    IMG_SPEEDOMETER_NOR, IMG_SPEEDOMETER_PRESS,
    IMG_PHOTO_NOR, IMG_PHOTO_PRESS,
    IMG_AVIN_NOR, IMG_AVIN_PRESS,
    IMG_NAVI_NOR, IMG_NAVI_PRESS,
    IMG_HOME_NOR, IMG_HOME_PRESS,
    IMG_OFFICE_NOR, IMG_OFFICE_PRESS,
    IMG_DMB_NOR, IMG_DMB_PRESS,
    IMG_VIDEO_NOR, IMG_VIDEO_PRESS,
    IMG_MUSIC_NOR, IMG_MUSIC_PRESS,
    IMG_MANUAL_NOR, IMG_MANUAL_PRESS,
    IMG_MAP_MANUAL_NOR, IMG_MAP_MANUAL_PRESS,
    IMG_TEXT_NOR, IMG_TEXT_PRESS,
    IMG_SETTING_NOR, IMG_SETTING_PRESS,
    IMG_SMART_NOR, IMG_SMART_PRESS,
    IMG_VOICE_NOR, IMG_VOICE_ON, IMG_VOICE_DIS, IMG_VOICE_SEL,
    IMG_SOUND_NOR, IMG_SOUND_PRESS,
    IMG_MUTE_NOR, IMG_MUTE_SEL,
    IMG_AVC_NOR, IMG_AVC_SEL,
    IMG_FMT_NOR, IMG_FMT_PRESS,
    IMG_FMT_OFF_NOR, IMG_FMT_OFF_PRESS,
    IMG_TRIP_NOR, IMG_TRIP_PRESS,
    IMG_GPS,            // 2 frames: no fix, fix
    IMG_DMB_ANTENNA,    // 5 frames: levels 0..4
    IMG_USB,            // 2 frames
    IMG_SD,             // 2 frames
    IMG_CLOCK_DIGITS,   // 10 frames: digits 0..9
    IMG_CLOCK_COLON,
    IMG_AMPM,           // 2 frames: AM, PM
    IMG_POPUP_BG,
    IMG_WARNING_ICON,
    IMG_POPUP_OK_NOR, IMG_POPUP_OK_SEL,
    IMG_POPUP_YES_NOR, IMG_POPUP_YES_SEL,
    IMG_POPUP_NO_NOR, IMG_POPUP_NO_SEL,
    IMG_POWER_OFF,
    IMG_LCD_NOR, IMG_LCD_PRESS,
    IMG_LOGO,
    IMG_LOWER_BAR,
    IMG_RIGHT_BAR,
};

// Writable static data: only the `bitmap` fields change at run time.
extern ImageRow ImageTable[IMAGE_KEY_COUNT + 1];
