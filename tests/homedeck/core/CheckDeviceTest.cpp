/*
 * Checks how global.CheckDevice reacts when the mask of inserted devices changes, with the new
 * mask as first argument and the previous one as second; value 1 stands for the card and 4 for the
 * USB device, so 5 is both. The tests open program windows first, because the reaction to a lost
 * card depends on what is running. They then compare the recorded events, often as a complete
 * ordered list. The mask kept in global.uiCurrentInput carries state from one call to the next.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"
#include "common/WindowNames.h"

using Strings = std::vector<std::string>;

namespace {

// Starts with the card already inserted, so a call with new mask 0 counts as a change.
class CheckDeviceTest : public CoreTest {
protected:
    CheckDeviceTest()
    {
        OpenTitle(WINDOW_NAME_WARDKEEP);
        global.uiCurrentInput = 1;
    }
};

// The folders go deepest first, since a folder can be removed only once it is empty: Selka3D, then
// User, Selka and the card folder itself.
TEST_F(CheckDeviceTest, CardRemovedUnderTheNavigationRestartsTheUnit)
{
    Open(APP_NAVI);
    unit.MakeFolder("\\SDMMC DISK\\Selka\\User\\Selka3D");
    unit.MakeFolder("\\SDMMC DISK\\ScreenSaver");
    global.CheckDevice(0, 1);
    EXPECT_EQ(Events(), (Strings{
                            "timer 19 2000",
                            "timer 13 1000",
                            "copydata NAVI_MAIN 1137",
                            "copydata NAVI_MAIN 1136",  // the home screen comes up
                            "rmdir \\SDMMC DISK\\ScreenSaver",
                            "rmdir \\SDMMC DISK\\Selka\\User\\Selka3D",
                            "rmdir \\SDMMC DISK\\Selka\\User",
                            "rmdir \\SDMMC DISK\\Selka",
                            "rmdir \\SDMMC DISK",
                            "copydata NAVI_MAIN 1139 02000000",
                            "killtimer 19",
                            "send HX_Wardkeep GET_Wardkeep_INFO 4 0",
                            "popup 4 1 0",
                            "post HX_Wardkeep SET_Wardkeep_INFO 0 0",
                        }));
    EXPECT_EQ(global.uiCurrentInput, 0u);
    EXPECT_TRUE(unit.DebugContains("CheckDevice =============================== 7 \r\n"));
    EXPECT_TRUE(unit.DebugContains("[2]========>>> uiBeforeInput = 1, uiCurrentInput = 0 \r\n"));
}

TEST_F(CheckDeviceTest, CardRemovedUnderTheTripProgramRestartsTheUnit)
{
    Open(APP_TRIP);
    Open(APP_MANUAL);
    global.CheckDevice(0, 1);
    EXPECT_EQ(Events(), (Strings{
                            "timer 19 2000",
                            "timer 13 1000",
                            "send HX_Wardkeep GET_Wardkeep_INFO 4 0",
                            "popup 2 1 0",
                            "post HX_Wardkeep SET_Wardkeep_INFO 0 0",
                            "notify HX_Wardkeep SET_Wardkeep_INFO 200 0",
                            "post TRIP_MAIN WM_CLOSE 0 0",
                            "post MANUAL_VIEWER WM_CLOSE 0 0",
                        }));
}

TEST_F(CheckDeviceTest, CardRemovedWithNeitherRunningAsksToCheckTheCardWithoutReset)
{
    global.CheckDevice(0, 1);
    EXPECT_TRUE(HasEvent("popup 0 1 0"));
    EXPECT_TRUE(HasEvent("notify HX_Wardkeep SET_Wardkeep_INFO 200 0"));
    EXPECT_FALSE(HasEvent("post HX_Wardkeep SET_Wardkeep_INFO 0 0"));
}

// The mask goes from 5 to 4: the card bit is lost while the USB bit stays. The running navigation
// still decides the popup, number 4.
TEST_F(CheckDeviceTest, CardRemovedBesideAUsbDeviceAlsoClosesTripAndManualAfterwards)
{
    global.uiCurrentInput = 5;
    Open(APP_NAVI);
    Open(APP_TRIP);
    global.CheckDevice(4, 5);
    const Strings closes = Closes();
    EXPECT_EQ(closes, (Strings{"TRIP_MAIN"}));
    EXPECT_TRUE(HasEvent("popup 4 1 0"));
}

TEST_F(CheckDeviceTest, UsbInsertedBesideTheCardOnlyTraces)
{
    global.CheckDevice(5, 1);
    EXPECT_EQ(Events(), Strings{"timer 19 2000"});
    EXPECT_TRUE(unit.DebugContains("[2]========>>> uiBeforeInput = 1, uiCurrentInput = 5 \r\n"));
}

TEST_F(CheckDeviceTest, UsbInsertedWithoutCardClosesTripAndManual)
{
    global.uiCurrentInput = 0;
    OpenAll({APP_TRIP, APP_MANUAL});
    global.CheckDevice(4, 0);
    EXPECT_EQ(Closes(), (Strings{"TRIP_MAIN", "MANUAL_VIEWER"}));
}

TEST_F(CheckDeviceTest, UsbRemovedShowsPopup3)
{
    global.uiCurrentInput = 5;
    global.CheckDevice(1, 5);
    EXPECT_EQ(Events(), (Strings{"timer 19 2000", "send HX_Wardkeep GET_Wardkeep_INFO 4 0", "popup 3 1 0"}));
}

// The repeat is recognised by the stored mask, not by the arguments: both calls pass 0 and 4, but
// after the first one uiCurrentInput is already 0.
TEST_F(CheckDeviceTest, TheSameMaskTwiceReactsOnce)
{
    global.CheckDevice(0, 4);
    ForgetEvents();
    global.CheckDevice(0, 4);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(unit.debug.empty());
}

// The same change from 1 to 5 sets timer 19 in the test without the rear camera; here the flag
// suppresses it.
TEST_F(CheckDeviceTest, RearCameraAtStartKeepsTheTripStartTimer)
{
    global.bRearCamAtStart = 1;
    global.CheckDevice(5, 1);
    EXPECT_TRUE(Events().empty());
}

}  // namespace
