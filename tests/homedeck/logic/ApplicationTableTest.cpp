/*
 * Pins the table that maps an application type to its executable, command text and window name.
 * One parameterized test compares each expected row with a freshly built table. The other two
 * cover types outside the table and the setters that change the navigation rows.
 */
#include "core/CApplicationTable.h"

#include "common/AppTypes.h"

#include <gtest/gtest.h>

namespace {

struct RowCase {
    unsigned type;
    const char* exePath;
    const char* cmd;
    const char* windowName;
};

// The expected text is spelled out here instead of using the shared constants, so an accidental
// change of a constant makes a test fail. Several types share an executable: 9 and 10 differ just
// in the manual passed as command, and 24 to 27 just in the popup's code.
const RowCase kRows[] = {
    {0, "\\ResidentFlash\\Apps\\Speedometer.exe", "", "SPEEDOMETER"},
    {1, "\\ResidentFlash\\Apps\\PhotoViewer.exe", "", "PHOTO_VIEWER"},
    {2, "\\ResidentFlash\\Apps\\AvIn.exe", "", "AVIN_VIEWER"},
    {3, "\\SDMMC DISK\\Navi\\NaviA.exe", "", "NAVI_MAIN"},
    {4, "\\SDMMC DISK\\Navi\\NaviA.exe", "", "NAVI_MAIN"},
    {5, "\\SDMMC DISK\\Navi\\NaviA.exe", "", "NAVI_MAIN"},
    {6, "\\ResidentFlash\\Apps\\Dmb.exe", "", "DMB_MAIN"},
    {7, "\\ResidentFlash\\Apps\\MoviePlayer.exe", "", "MOVIE_PLAYER"},
    {8, "\\ResidentFlash\\Apps\\AudioPlayer.exe", "", "AUDIO_PLAYER"},
    {9, "\\ResidentFlash\\Apps\\ManualViewer.exe", "\\SDMMC Disk\\Manual\\사용자매뉴얼.csd", "MANUAL_VIEWER"},
    {10, "\\ResidentFlash\\Apps\\ManualViewer.exe", "\\SDMMC Disk\\Manual\\NaviManual2D.csd", "MANUAL_VIEWER"},
    {11, "\\ResidentFlash\\Apps\\TextViewer.exe", "", "TEXT_VIEWER"},
    {12, "\\ResidentFlash\\Apps\\Settings.exe", "", "SETTINGS"},
    {13, "\\ResidentFlash\\Apps\\PhoneLink.exe", "", "PHONE_LINK"},
    {14, "\\ResidentFlash\\Apps\\Settings.exe", "", "SETTINGS"},
    {15, "\\SDMMC DISK\\Voice\\VoiceLauncher.exe", "", "VOICE_LAUNCHER"},
    {16, "\\ResidentFlash\\Wardkeep.exe", "", "HX_Wardkeep"},
    {17, "\\SDMMC DISK\\TRIP\\Trip.exe", "", "TRIP_MAIN"},
    {18, "\\ResidentFlash\\Apps\\MapMiniMenu.exe", "", "MAP_MINI_MENU"},
    {19, "\\ResidentFlash\\Apps\\TpegShell.exe", "", "TPEG_SHELL"},
    {20, "\\ResidentFlash\\Apps\\TpegParser.exe", "K", "TPEG_PARSER"},
    {21, "\\ResidentFlash\\Apps\\WaveSound.exe", "", "WAVE_SOUND"},
    {22, "\\ResidentFlash\\Apps\\PhoneLinkManager.exe", "", "PHONE_LINK_MANAGER"},
    {23, "\\ResidentFlash\\Apps\\Logo.exe", "", "LOGO"},
    {24, "\\ResidentFlash\\Apps\\MsgPopup.exe", "MOVIE", "MSG_POPUP"},
    {25, "\\ResidentFlash\\Apps\\MsgPopup.exe", "NAVI0", "MSG_POPUP"},
    {26, "\\ResidentFlash\\Apps\\MsgPopup.exe", "OFF", "MSG_POPUP"},
    {27, "\\ResidentFlash\\Apps\\MsgPopup.exe", "XLK", "MSG_POPUP"},
};

class ApplicationRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ApplicationRowTest, RowOfTheDeployment)
{
    const CApplicationTable table;
    const AppRow& row = table.GetExcutionInfo(GetParam().type);
    // nType is signed, as the terminating row holds -1, while the lookup takes an unsigned type.
    // Hence the cast.
    EXPECT_EQ(row.nType, static_cast<int>(GetParam().type));
    EXPECT_EQ(row.exePath, GetParam().exePath);
    EXPECT_EQ(row.Cmd, GetParam().cmd);
    EXPECT_EQ(row.windowName, GetParam().windowName);
    EXPECT_EQ(row.nReserved, 0);
    EXPECT_EQ(row.spare, "");
}

// The names run from "type0" to "type27". GoogleTest needs them to be unique, so a type may appear
// once in kRows.
INSTANTIATE_TEST_SUITE_P(Rows, ApplicationRowTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "type" + std::to_string(info.param.type); });

TEST(ApplicationTable, TypesOutsideTheTableGetTheTerminatingRow)
{
    const CApplicationTable table;
    // 28 is the first value past the last row, and 0xFFFFFFFF is what -1 becomes as an unsigned
    // type. The lookup returns a reference, so it needs a real row to hand out for these, with
    // empty strings that callers can test.
    for (unsigned type : {28u, 29u, 30u, 1000u, 0xFFFFFFFFu}) {
        const AppRow& row = table.GetExcutionInfo(type);
        EXPECT_EQ(row.nType, -1);
        EXPECT_EQ(row.exePath, "");
        EXPECT_EQ(row.windowName, "");
    }
}

TEST(ApplicationTable, ModelProfileRewritesOnlyTheNavigationAndItsManual)
{
    CApplicationTable table;
    table.SetNaviExecutable(APP_NAVI_EXE_BUILD_C);
    table.SetNaviManual(APP_NAVI_MANUAL_3D_FILE);
    // Types 3, 4 and 5 start with the same path, yet the setter must change the APP_NAVI row and
    // leave APP_NAVI_HOME on build A. In the same way, the two manual rows share a viewer and just
    // the navigation manual's command changes.
    EXPECT_EQ(table.GetExcutionInfo(APP_NAVI).exePath, APP_NAVI_EXE_BUILD_C);
    EXPECT_EQ(table.GetExcutionInfo(APP_NAVI_HOME).exePath, APP_NAVI_EXE_BUILD_A);
    EXPECT_EQ(table.GetExcutionInfo(APP_NAVI_MANUAL).Cmd, APP_NAVI_MANUAL_3D_FILE);
    EXPECT_EQ(table.GetExcutionInfo(APP_MANUAL).Cmd, APP_USER_MANUAL_FILE);
}

}  // namespace
