// One touch end to end: the DMB button on the home screen.
#include "HomedeckUnit.h"

namespace {

TEST_F(HomedeckUnit, TappingDmbClicksClosesWhatCannotRunBesideItCautionsAndStartsIt)
{
    wardkeep = {{210, 1}, {500, 0}, {4, 0}};  // the caution setting asks for the popup
    Boot(3000);
    // Programs that do not run beside DMB (kept off the screen, so the home screen stays in front).
    StartPeer("AvIn.exe", "AVIN_VIEWER", {{"PEER_HIDDEN", "1"}});
    StartPeer("MoviePlayer.exe", "MOVIE_PLAYER", {{"PEER_HIDDEN", "1"}});
    // The navigation runs in the background and is told about the switch and the media program.
    StartPeer("NaviA.exe", "NAVI_MAIN", {{"PEER_HIDDEN", "1"}});
    Mark();
    Tap(30, 220);
    Run(600);  // closing the TPEG shell takes 500 ms
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"HX_HOMEDECK\" 1035 6 0"}));
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"WAVE_SOUND\" 1254 1 0"}));
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"HX_HOMEDECK\" 1034 6 0"}));
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" 1236 101 0"}));
    EXPECT_TRUE(Has({"disable \"BrowserWnd\""}));
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"AVIN_VIEWER\" WM_CLOSE"}));
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"MOVIE_PLAYER\" WM_CLOSE"}));
    EXPECT_TRUE(Has({"copydata Homedeck.exe -> \"NAVI_MAIN\" dw=1136"}));
    EXPECT_TRUE(Has({"send Homedeck.exe -> \"HX_Wardkeep\" GET_Wardkeep_INFO 500 0 = 0"}));
    ASSERT_TRUE(Exists("POPUP_DLG"));
    EXPECT_TRUE(Logged("m_nMode(1)"));
    Screenshot("popup_driving_caution");
    EXPECT_FALSE(Has({"start Dmb.exe"}));  // after the caution
    Run(3100);
    EXPECT_FALSE(Exists("POPUP_DLG"));
    EXPECT_TRUE(Has({"start Dmb.exe"}));
    Mark();
    Run(400);
    EXPECT_TRUE(Has({"Dmb.exe -> \"HX_HOMEDECK\" 4037 2 0"}));
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 220 2"}));
    EXPECT_TRUE(Has({"copydata Homedeck.exe -> \"NAVI_MAIN\" dw=1088"}));
}

}  // namespace
