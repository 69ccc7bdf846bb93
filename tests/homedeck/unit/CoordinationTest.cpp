// The coordination of a running Homedeck on the unit kernel: the GPS poll on the unit's GPS
// driver, the navigation's notifications and commands, voice commands, remote-control keys and
// the phone-link session's registry values and events.
#include "HomedeckUnit.h"

#include "homescreen/ImageTable.h"

#include <ce/winreg.h>

namespace {

class Coordination : public HomedeckUnit {
protected:
    void SetUp() override
    {
        HomedeckUnit::SetUp();
        wardkeep = {{210, 1}, {500, 0}};  // the home screen first, no driving caution
    }

    void Navi(std::uint64_t code, std::int64_t value = 0)
    {
        PostToFrame(Registered("ZENTRAMAP_MSG_BROADCAST"), code, value);
    }
    void Voice(std::uint64_t group, std::uint32_t command)
    {
        PostToFrame(Registered("VANTOR_VOICECOMMAND"), group, command);
    }
    bool ShowsFix(bool fix) const
    {
        return Shows(IMG_GPS, ImageTable[IMG_GPS].x, ImageTable[IMG_GPS].y, fix ? 1 : 0, 2);
    }
};

TEST_F(Coordination, TheGpsPollBroadcastsTheSimulatedSpeedAndShowsTheFix)
{
    Boot(3000);
    EXPECT_TRUE(Logged("Failed open key,set to default 7"));
    EXPECT_TRUE(Logged("Createfile succeeded..."));
    EXPECT_TRUE(ShowsFix(false));
    devices->hardware().SetVehicleSpeedKmh(100, true);
    Mark();
    Run(900);
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" 2772 100 1"}));
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" GPS_INFO 100 1"}));
    Run(50);
    EXPECT_TRUE(ShowsFix(true));
    devices->hardware().SetVehicleSpeedKmh(30, false);
    Mark();
    Run(900);
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" GPS_INFO 30 0"}));
    Run(50);
    EXPECT_TRUE(ShowsFix(false));
}

TEST_F(Coordination, WithoutItsDriverTheGpsPollBroadcastsANegativeSpeed)
{
    devices->hardware().SetGpsPort(3);  // the driver answers to "COM3:", the registry says nothing
    Boot(3000);
    EXPECT_TRUE(Logged("Unable to open COM7 to establish buffer."));
    Mark();
    Run(900);
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" GPS_INFO -2 0"}));
}

TEST_F(Coordination, ThePortNumberAndTheDebugSwitchComeFromTheRegistry)
{
    const DWORD port = 3, quiet = 0;
    devices->setRegistryValue("Drivers\\BuiltIn\\GPS", "Index", REG_DWORD, &port, sizeof port);
    devices->setRegistryValue("Drivers\\BuiltIn\\GPS", "DbgMsgEnable", REG_DWORD, &quiet, sizeof quiet);
    devices->hardware().SetGpsPort(3);
    devices->hardware().SetVehicleSpeedKmh(54, true);
    Boot(3000);
    EXPECT_TRUE(Logged("RegQueryValueEx OK ! 3"));
    EXPECT_FALSE(Logged("COM3:"));  // silent from the switch on
    EXPECT_FALSE(Logged("Createfile succeeded"));
    Mark();
    Run(900);
    EXPECT_TRUE(Has({"GPS_INFO 54 1"}));
}

TEST_F(Coordination, TheNavigationsStartReleasesTheWaitingStepsTwoSecondsAfterItsWarningScreen)
{
    Boot(3000);
    StartPeer("NaviA.exe", "NAVI_MAIN");
    PostToFrame(1782, 0, 0);  // an auto-guide request waits for the navigation
    Mark();
    Navi(1000);
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 200 1"}));
    EXPECT_TRUE(Logged("BM_NOTIFY_START"));
    Navi(1400);  // a route search holds the steps back
    Navi(1011);
    Run(2500);
    EXPECT_FALSE(Has({"dw=1072"}));
    Mark();
    Navi(1011);
    const std::int64_t closed = TimeOf({"post unit -> \"HX_HOMEDECK\" ZENTRAMAP_MSG_BROADCAST 1011"});
    Run(2100);
    const std::int64_t guided = TimeOf({"copydata Homedeck.exe -> \"NAVI_MAIN\" dw=1072 len=8"});
    ASSERT_GE(guided, 0);
    EXPECT_GE(guided - closed, 2000);
    EXPECT_LT(guided - closed, 2100);
    Mark();
    Navi(1015);
    Navi(1016);
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 200 0"}));
}

TEST_F(Coordination, AMapCommandForAMissingNavigationStartsItAndRunsOnceItIsUp)
{
    PutFile("SDMMC DISK/Navi/NaviA.exe");
    Boot(3000);
    Mark();
    Voice(100, 12);
    Run(500);
    EXPECT_TRUE(Has({"start NaviA.exe"}));
    Navi(1000);
    Navi(1011);
    Run(2000 + 500 + 2100);  // TID_START_APP, TID_NAVI_COMMAND, then the bring-up's waits
    EXPECT_EQ(Events({"copydata Homedeck.exe -> \"NAVI_MAIN\" dw=1055 len=0"}).size(), 3u);
    EXPECT_TRUE(Has({"copydata Homedeck.exe -> \"NAVI_MAIN\" dw=1059 len=4 02000000"}));
}

TEST_F(Coordination, RemoteKeysWithinTheLimitAreSwallowed)
{
    Boot(3000);
    Mark();
    PostToFrame(1146, 123, 0);
    Run(300);
    PostToFrame(1146, 123, 0);  // 300 ms later: swallowed
    Run(300);
    EXPECT_EQ(Events({"start AudioPlayer.exe"}).size(), 1u);
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 7 0"}));
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 7 1"}));
}

TEST_F(Coordination, ThePhoneLinkSessionWritesItsStartValues)
{
    const char model[] = "TEST";
    devices->setRegistryValue("\\Platform\\OS", "ModelName", REG_SZ, model, sizeof model);
    const DWORD version = 1;  // any value: the key is what tells that the phone link is installed
    devices->setRegistryValue("SOFTWARE\\XLK", "Version", REG_DWORD, &version, sizeof version);
    Boot(3000);
    EXPECT_TRUE(Has({"reg Homedeck.exe", "EnableRendering = 1"}));
    EXPECT_TRUE(Has({"reg Homedeck.exe", "SafeDrivingMode = 0"}));
}

}  // namespace
