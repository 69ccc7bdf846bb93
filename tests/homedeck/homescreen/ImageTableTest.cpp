// The image table as the home screen and the popups use it: every key's file, position and
// size, keys equal to row indexes, and the terminator.
#include "homescreen/ImageTable.h"
#include "homescreen/MyImgList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected row of the table; the position and size are in screen pixels.
struct Row {
    int key, x, y, width, height;
    const char* file;
};

// The normal and pressed images of a button share one rectangle, so one replaces the other
// exactly. For a strip the width is that of a single frame: key 49 has 27, while its bitmap holds
// ten digits in 270 pixels. The popup images, 52 to 60, have neither position nor size here, so a
// caller cannot take their place from this table.
const Row kExpected[] = {
    {0, 0, 0, 800, 480, "navi_main_bg.bmp"},          {1, 459, 355, 156, 43, "speedmeter_nor.bmp"},
    {2, 459, 355, 156, 43, "speedmeter_press.bmp"},   {3, 459, 271, 156, 43, "photo_nor.bmp"},
    {4, 459, 271, 156, 43, "photo_press.bmp"},        {5, 632, 96, 156, 43, "avin_nor.bmp"},
    {6, 632, 96, 156, 43, "avin_press.bmp"},          {7, 151, 140, 201, 201, "navi_nor.bmp"},
    {8, 151, 140, 201, 201, "navi_press.bmp"},        {9, 255, 12, 110, 77, "home_nor.bmp"},
    {10, 255, 12, 110, 77, "home_press.bmp"},         {11, 255, 391, 110, 77, "office_nor.bmp"},
    {12, 255, 391, 110, 77, "office_press.bmp"},      {13, 10, 204, 110, 77, "dmb_nor.bmp"},
    {14, 10, 204, 110, 77, "dmb_press.bmp"},          {15, 632, 180, 156, 43, "video_nor.bmp"},
    {16, 632, 180, 156, 43, "video_press.bmp"},       {17, 459, 180, 156, 43, "music_nor.bmp"},
    {18, 459, 180, 156, 43, "music_press.bmp"},       {19, 684, 192, 103, 65, "manual_nor.bmp"},
    {20, 684, 192, 103, 65, "manual_press.bmp"},      {21, 579, 192, 102, 66, "map_manual_nor.bmp"},
    {22, 579, 192, 102, 66, "map_manual_press.bmp"},  {23, 243, 361, 182, 106, "text_nor.bmp"},
    {24, 243, 361, 182, 106, "text_press.bmp"},       {25, 632, 355, 156, 43, "setting_nor.bmp"},
    {26, 632, 355, 156, 43, "setting_press.bmp"},     {27, 651, 436, 59, 34, "smart_nor.bmp"},
    {28, 651, 436, 59, 34, "smart_press.bmp"},        {29, 565, 24, 72, 75, "voice_nor.bmp"},
    {30, 565, 24, 72, 75, "voice_on.bmp"},            {31, 565, 24, 72, 75, "voice_dis.bmp"},
    {32, 565, 24, 72, 75, "voice_sel.bmp"},           {33, 734, 436, 59, 34, "com_main_sound_nor.bmp"},
    {34, 734, 436, 59, 34, "com_sound_pre.bmp"},      {35, 734, 436, 59, 34, "indi_vol_mute_btn_nor.bmp"},
    {36, 734, 436, 59, 34, "indi_vol_mute_btn_sel.bmp"}, {37, 734, 436, 59, 34, "main_indi_avc_btn_nor.bmp"},
    {38, 734, 436, 59, 34, "main_indi_avc_btn_sel.bmp"}, {39, 568, 436, 59, 34, "com_fmt_nor.bmp"},
    {40, 568, 436, 59, 34, "com_fmt_pre.bmp"},        {41, 568, 436, 59, 34, "com_fmt_off_nor.bmp"},
    {42, 568, 436, 59, 34, "com_fmt_pre.bmp"},        {43, 632, 271, 156, 43, "trip_nor.bmp"},
    {44, 632, 271, 156, 43, "trip_press.bmp"},        {45, 675, 17, 20, 21, "main_GPS.bmp"},
    {46, 625, 23, 32, 15, "dmb_ant_nor.bmp"},         {47, 746, 23, 20, 21, "usb_connection.bmp"},
    {48, 711, 17, 32, 15, "sd_connection.bmp"},       {49, 63, 16, 27, 38, "main_firsthour_nor.bmp"},
    {50, 117, 16, 12, 38, "clock_dot.bmp"},           {51, 24, 32, 36, 22, "AMPM.bmp"},
    {52, 0, 0, 0, 0, "popup_bg.bmp"},                 {53, 0, 0, 0, 0, "warning_icon.bmp"},
    {54, 0, 0, 0, 0, "popup_1btn_ok_nor.bmp"},        {55, 0, 0, 0, 0, "popup_1btn_ok_sel.bmp"},
    {56, 0, 0, 0, 0, "popup_1btn_yes_nor.bmp"},       {57, 0, 0, 0, 0, "popup_1btn_yes_sel.bmp"},
    {58, 0, 0, 0, 0, "popup_1btn_no_nor.bmp"},        {59, 0, 0, 0, 0, "popup_1btn_no_sel.bmp"},
    {60, 0, 0, 0, 0, "power_off.bmp"},                {61, 459, 96, 156, 43, "lcd_nor.bmp"},
    {62, 459, 96, 156, 43, "lcd_press.bmp"},          {63, 269, 102, 161, 35, "main_logo.bmp"},
    {64, 0, 330, 682, 150, "main_bar.bmp"},           {65, 682, 36, 118, 444, "main_bar2.bmp"},
};

TEST(ImageTableTest, EveryKeyHasItsFilePositionAndSize)
{
    // The count is asserted first because a key missing from the expected rows would otherwise go
    // unnoticed by the loop.
    ASSERT_EQ(std::size(kExpected), static_cast<std::size_t>(IMAGE_KEY_COUNT));
    for (const Row& row : kExpected) {
        SCOPED_TRACE("key " + std::to_string(row.key));
        // The table is indexed by the key and the row's own key is compared next, so a row that
        // was inserted, removed or moved shows up at once. Drawing by key depends on this match.
        const ImageRow& actual = ImageTable[row.key];
        EXPECT_EQ(actual.key, row.key);
        EXPECT_EQ(actual.x, row.x);
        EXPECT_EQ(actual.y, row.y);
        EXPECT_EQ(actual.width, row.width);
        EXPECT_EQ(actual.height, row.height);
        // Compares the characters of the two names, not the pointers.
        EXPECT_STREQ(actual.fileName, row.file);
        // The lookup functions are static and need no loaded bitmaps. They have to give the same
        // numbers as the row read directly.
        EXPECT_EQ(MyImgList::GetImageX(row.key), row.x);
        EXPECT_EQ(MyImgList::GetImageY(row.key), row.y);
        EXPECT_EQ(MyImgList::GetImageWidth(row.key), row.width);
        EXPECT_EQ(MyImgList::GetImageHeight(row.key), row.height);
    }
}

TEST(ImageTableTest, TheTableEndsWithANegativeKeyAndTheScanStopsThere)
{
    // The terminator sits just behind the last key, at index 66, so the array has one row more
    // than IMAGE_KEY_COUNT. A new image has to go in before it, with the count raised to match.
    EXPECT_LT(ImageTable[IMAGE_KEY_COUNT].key, 0);
    EXPECT_EQ(MyImgList::FindRow(0), &ImageTable[0]);
    // 65 is the last real key, so the scan must not stop one row early.
    EXPECT_EQ(MyImgList::FindRow(65), &ImageTable[65]);
    EXPECT_EQ(MyImgList::FindRow(66), nullptr);
    // The terminator's key is negative too. The scan has to end there without comparing, or a
    // search for a negative key could return the terminator as if it were an image.
    EXPECT_EQ(MyImgList::FindRow(-1), nullptr);
}

TEST(ImageTableTest, KeysOutsideTheTableAnswerZeroInsteadOfReadingPastIt)
{
    // FindRow gives null for these keys, so the lookups need an answer that does not come from a
    // row. A width of 0 also leaves nothing to draw.
    EXPECT_EQ(MyImgList::GetImageX(66), 0);
    EXPECT_EQ(MyImgList::GetImageWidth(-1), 0);
}

TEST(ImageTableTest, BothFmTransmitterPressedKeysNameTheSameFile)
{
    // Keys 40 and 42 are separate rows with the same file, so the button looks the same when
    // pressed whether the transmitter is on or off.
    EXPECT_STREQ(ImageTable[IMG_FMT_PRESS].fileName, ImageTable[IMG_FMT_OFF_PRESS].fileName);
}

}  // namespace
