/*
 * Holds the catalogue of the home screen and popup bitmaps: for each key the file name, the place
 * on the screen, the size and the number of frames side by side. The table is constant and is read
 * in three ways: as a whole, by key, or as a list with one row for each file name. Lookup by key
 * is plain indexing, so a row's key must equal its position in the table. Painting code takes both
 * the picture size and the patch of background beneath it from these rows, so changing a position
 * also changes the pixels that are painted.
 */
#include "skin/HomedeckImageTable.h"

#include <array>

namespace sim {

namespace {

// Positions are the image table's; the popup images (which the table leaves at 0, 0) are placed
// where the popups draw them.
constexpr std::array<SkinImageInfo, HomedeckImageTable::imageCount> table{{
    {0, "navi_main_bg.bmp", 0, 0, 800, 480, 1},
    {1, "speedmeter_nor.bmp", 459, 355, 156, 43, 1},
    {2, "speedmeter_press.bmp", 459, 355, 156, 43, 1},
    {3, "photo_nor.bmp", 459, 271, 156, 43, 1},
    {4, "photo_press.bmp", 459, 271, 156, 43, 1},
    {5, "avin_nor.bmp", 632, 96, 156, 43, 1},
    {6, "avin_press.bmp", 632, 96, 156, 43, 1},
    {7, "navi_nor.bmp", 151, 140, 201, 201, 1},
    {8, "navi_press.bmp", 151, 140, 201, 201, 1},
    {9, "home_nor.bmp", 255, 12, 110, 77, 1},
    {10, "home_press.bmp", 255, 12, 110, 77, 1},
    {11, "office_nor.bmp", 255, 391, 110, 77, 1},
    {12, "office_press.bmp", 255, 391, 110, 77, 1},
    {13, "dmb_nor.bmp", 10, 204, 110, 77, 1},
    {14, "dmb_press.bmp", 10, 204, 110, 77, 1},
    {15, "video_nor.bmp", 632, 180, 156, 43, 1},
    {16, "video_press.bmp", 632, 180, 156, 43, 1},
    {17, "music_nor.bmp", 459, 180, 156, 43, 1},
    {18, "music_press.bmp", 459, 180, 156, 43, 1},
    {19, "manual_nor.bmp", 684, 192, 103, 65, 1},
    {20, "manual_press.bmp", 684, 192, 103, 65, 1},
    {21, "map_manual_nor.bmp", 579, 192, 102, 66, 1},
    {22, "map_manual_press.bmp", 579, 192, 102, 66, 1},
    {23, "text_nor.bmp", 243, 361, 182, 106, 1},
    {24, "text_press.bmp", 243, 361, 182, 106, 1},
    {25, "setting_nor.bmp", 632, 355, 156, 43, 1},
    {26, "setting_press.bmp", 632, 355, 156, 43, 1},
    {27, "smart_nor.bmp", 651, 436, 59, 34, 1},
    {28, "smart_press.bmp", 651, 436, 59, 34, 1},
    {29, "voice_nor.bmp", 565, 24, 72, 75, 1},
    {30, "voice_on.bmp", 565, 24, 72, 75, 1},
    {31, "voice_dis.bmp", 565, 24, 72, 75, 1},
    {32, "voice_sel.bmp", 565, 24, 72, 75, 1},
    {33, "com_main_sound_nor.bmp", 734, 436, 59, 34, 1},
    {34, "com_sound_pre.bmp", 734, 436, 59, 34, 1},
    {35, "indi_vol_mute_btn_nor.bmp", 734, 436, 59, 34, 1},
    {36, "indi_vol_mute_btn_sel.bmp", 734, 436, 59, 34, 1},
    {37, "main_indi_avc_btn_nor.bmp", 734, 436, 59, 34, 1},
    {38, "main_indi_avc_btn_sel.bmp", 734, 436, 59, 34, 1},
    {39, "com_fmt_nor.bmp", 568, 436, 59, 34, 1},
    {40, "com_fmt_pre.bmp", 568, 436, 59, 34, 1},
    {41, "com_fmt_off_nor.bmp", 568, 436, 59, 34, 1},
    {42, "com_fmt_pre.bmp", 568, 436, 59, 34, 1},
    {43, "trip_nor.bmp", 632, 271, 156, 43, 1},
    {44, "trip_press.bmp", 632, 271, 156, 43, 1},
    {45, "main_GPS.bmp", 675, 17, 40, 21, 2},
    {46, "dmb_ant_nor.bmp", 625, 23, 160, 15, 5},
    {47, "usb_connection.bmp", 746, 23, 40, 21, 2},
    {48, "sd_connection.bmp", 711, 17, 64, 15, 2},
    {49, "main_firsthour_nor.bmp", 63, 16, 270, 38, 10},
    {50, "clock_dot.bmp", 117, 16, 12, 38, 1},
    {51, "AMPM.bmp", 24, 32, 72, 22, 2},
    {52, "popup_bg.bmp", 165, 80, 470, 320, 1},
    {53, "warning_icon.bmp", 365, 120, 70, 70, 1},
    {54, "popup_1btn_ok_nor.bmp", 167, 331, 466, 65, 1},
    {55, "popup_1btn_ok_sel.bmp", 167, 331, 466, 65, 1},
    {56, "popup_1btn_yes_nor.bmp", 167, 331, 233, 65, 1},
    {57, "popup_1btn_yes_sel.bmp", 167, 331, 233, 65, 1},
    {58, "popup_1btn_no_nor.bmp", 400, 331, 233, 65, 1},
    {59, "popup_1btn_no_sel.bmp", 400, 331, 233, 65, 1},
    {60, "power_off.bmp", 0, 0, 800, 480, 1},
    {61, "lcd_nor.bmp", 459, 96, 156, 43, 1},
    {62, "lcd_press.bmp", 459, 96, 156, 43, 1},
    {63, "main_logo.bmp", 269, 102, 161, 35, 1},
    {64, "main_bar.bmp", 0, 330, 682, 150, 1},
    {65, "main_bar2.bmp", 682, 36, 118, 444, 1},
}};

}  // namespace

// A view of the constant table, not a copy; it stays valid for the whole run of the program.
std::span<const SkinImageInfo> HomedeckImageTable::rows()
{
    return table;
}

// Returns a pointer into the table, which the caller must not free, or null for a key outside 0 to
// imageCount - 1. Key 52 gives the popup frame because that row stands at index 52; inserting a
// row in the middle without renumbering would return wrong pictures.
const SkinImageInfo* HomedeckImageTable::find(int key)
{
    if (key < 0 || key >= imageCount) {
        return nullptr;
    }
    // The range check has to come first: a negative key would become a huge index in this cast.
    return &table[static_cast<std::size_t>(key)];
}

// Keeps the first row of each file name, in table order. Keys 40 and 42 both name com_fmt_pre.bmp,
// so the list holds key 40 and leaves out 42; this works because both keys are painted alike. Rows
// that share a name must therefore also share size, place and look.
std::vector<SkinImageInfo> HomedeckImageTable::files()
{
    std::vector<SkinImageInfo> files;
    for (const SkinImageInfo& row : table) {
        bool seen = false;
        for (const SkinImageInfo& file : files) {
            // A linear search through the rows kept so far, which is enough for a table this
            // short.
            seen = seen || file.file == row.file;
        }
        if (!seen) {
            files.push_back(row);
        }
    }
    return files;
}

}  // namespace sim
