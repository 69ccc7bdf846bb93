// What other programs send to Homedeck's main frame: the antenna level, the media programs'
// notices, the power button, the activity question, the automatic-volume notice and label.
#include "HomedeckUnit.h"

#include "homescreen/ImageTable.h"

#include <algorithm>

namespace {

// Each test starts with a Homedeck that has run for three seconds and has item 210 = 1, so it did
// not start the navigation by itself. The final Mark keeps the boot's events out of the searches.
class FrameMessages : public HomedeckUnit {
protected:
    void SetUp() override
    {
        HomedeckUnit::SetUp();
        wardkeep = {{210, 1}, {4, 0}};
        Boot(3000);
        Mark();
    }
    void Antenna(int level) { PostToFrame(Registered("ANTENNA_LEVEL"), static_cast<std::uint64_t>(level), 0); }
    void Navi(int code) { PostToFrame(Registered("ZENTRAMAP_MSG_BROADCAST"), static_cast<std::uint64_t>(code), 0); }
    // Counts since the last Mark, so an expected count that stays at 1 after another message means
    // that nothing more was sent.
    std::size_t DmbNotices(int command) const
    {
        return Events({"copydata Homedeck.exe -> \"NAVI_MAIN\" dw=" + std::to_string(command)}).size();
    }
};

TEST_F(FrameMessages, TheAntennaLevelTellsTheRunningNavigationWhetherDmbReceives)
{
    PutFile("SDMMC DISK/Navi/NaviA.exe");
    // The window has to exist to receive the copydata messages; hidden, it does not cover the home
    // screen.
    StartPeer("NaviA.exe", "NAVI_MAIN", {{"PEER_HIDDEN", "1"}});
    Navi(1000);  // started
    Navi(1011);  // its warning screen closed: the navigation runs
    Mark();
    Antenna(3);
    EXPECT_EQ(DmbNotices(1127), 1u);
    Antenna(3);  // repeated: nothing
    Antenna(7);  // shown as 4; the navigation already knows
    EXPECT_EQ(DmbNotices(1127), 1u);
    Antenna(99);  // no reception
    EXPECT_EQ(DmbNotices(1128), 1u);
    Antenna(99);
    EXPECT_EQ(DmbNotices(1128), 1u);
    Navi(1016);  // the navigation has closed: the level is ignored from now on
    Mark();
    // The NAVI_MAIN peer is still running here, so the zero comes from the closing notice 1016 and
    // not from a vanished window.
    Antenna(2);
    EXPECT_EQ(DmbNotices(1127), 0u);
}

TEST_F(FrameMessages, ALevelBeforeTheNavigationIsUpChangesNothingForIt)
{
    Antenna(3);
    EXPECT_EQ(DmbNotices(1127), 0u);
}

TEST_F(FrameMessages, MediaNoticesKeepWardkeepsLastApplicationAndClearItASecondAfterTheEnd)
{
    // Message 4037 reports a media program's start and 4036 its end; wParam tells which one, 1 for
    // the audio player and 2 for DMB.
    PostToFrame(4037, 1, 0);  // the audio player started
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 220 1"}));
    Mark();
    PostToFrame(4036, 1, 0);
    const std::int64_t ended = static_cast<std::int64_t>(kernel->now());
    // The home screen stays disabled for the second after the end; the enable event below closes
    // that gap.
    EXPECT_FALSE(Enabled("BrowserWnd"));
    Run(1100);
    EXPECT_EQ(TimeOf({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 220 0"}), ended + 1000);
    EXPECT_EQ(TimeOf({"enable \"BrowserWnd\""}), ended + 1000);
}

TEST_F(FrameMessages, TheEndOfDmbStartsTheTpegShellSevenSecondsLaterUnlessDmbComesBack)
{
    PostToFrame(4037, 2, 0);
    PostToFrame(4036, 2, 1);
    const std::int64_t ended = static_cast<std::int64_t>(kernel->now());
    Run(7100);
    EXPECT_EQ(TimeOf({"start TpegShell.exe"}), ended + 7000);
    Mark();
    // The end comes again, but DMB is back after 3000 ms. The further 5000 ms bring the clock to
    // 8000 ms after the end, past the 7000 ms mark, so a start that was still pending would show.
    PostToFrame(4036, 2, 1);
    Run(3000);
    PostToFrame(4037, 2, 0);
    Run(5000);
    EXPECT_EQ(TimeOf({"start TpegShell.exe"}), -1);
}

TEST_F(FrameMessages, Message3044AnswersWhetherTheFrameIsActive)
{
    const auto frame = kernel->findWindow("HX_HOMEDECK");
    EXPECT_EQ(kernel->send("unit", frame, 3044, 0, 0), 1);
    // Started without PEER_HIDDEN, so it gets a window on the screen and the frame is no longer
    // the active one.
    StartPeer("Speedometer.exe", "SPEEDOMETER");  // takes the foreground
    EXPECT_EQ(kernel->send("unit", frame, 3044, 0, 0), 0);
}

TEST_F(FrameMessages, ThePowerButtonClosesEveryProgramAndWardkeep)
{
    StartPeer("PhotoViewer.exe", "PHOTO_VIEWER");
    // Hidden on purpose: closing must also reach programs that have no visible window.
    StartPeer("Dmb.exe", "DMB_MAIN", {{"PEER_HIDDEN", "1"}});
    Mark();
    PostToFrame(1140, 1, 0);  // not power-off
    EXPECT_FALSE(Has({"WM_CLOSE"}));
    PostToFrame(1140, 2, 0);
    Run(500);
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 7 0"}));  // remote control off
    EXPECT_TRUE(Has({"start MsgPopup.exe", "\"OFF\""}));
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"PHOTO_VIEWER\" WM_CLOSE"}));
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"DMB_MAIN\" WM_CLOSE"}));
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"HX_Wardkeep\" WM_CLOSE"}));
    // The posts above only show that WM_CLOSE was sent; this shows that the windows are really
    // gone.
    EXPECT_FALSE(Exists("PHOTO_VIEWER"));
    EXPECT_FALSE(Exists("HX_Wardkeep"));
}

TEST_F(FrameMessages, ClosingTheFrameClosesTheProgramsAndReleasesTheHomeScreensBuffers)
{
    StartPeer("PhotoViewer.exe", "PHOTO_VIEWER");
    ASSERT_TRUE(kernel->post("unit", "HX_HOMEDECK", 0x0010, 0, 0));  // WM_CLOSE
    Run(1000);
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"PHOTO_VIEWER\" WM_CLOSE"}));
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"HX_Wardkeep\" WM_CLOSE"}));
    EXPECT_TRUE(Has({"exit Homedeck.exe"}));
    const std::vector<std::string> lines = Log();
    // Index of the first log line containing the text, or lines.size() when there is none.
    const auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }) -
               lines.begin();
    };
    const auto main = at("m_MainMemDC  Deinit() !!");
    const auto cover0 = at("m_CoverMemDC  Deinit(0) !!");
    const auto cover1 = at("m_CoverMemDC  Deinit(1) !!");
    // A missing line would give lines.size(). Checking the last of the three is enough, since the
    // order checks below put the other two before it.
    ASSERT_LT(cover1, static_cast<long>(lines.size()));
    EXPECT_LT(main, cover0);
    EXPECT_LT(cover0, cover1);
    EXPECT_EQ(LogCount("m_SubMemDC"), 0);  // never allocated on this screen
}

TEST_F(FrameMessages, TheAutomaticVolumeNoticeExplainsItselfAndShowsItsButton)
{
    PostToFrame(2773, 1, 0);
    EXPECT_TRUE(Logged("m_nMode(6)"));
    Run(3100);
    EXPECT_FALSE(Exists("POPUP_DLG"));
    // The notice has closed itself by now; the extra time lets the uncovered home screen paint its
    // button.
    Run(50);
    EXPECT_TRUE(Shows(IMG_AVC_NOR, 734, 436));
    Mark();
    PostToFrame(2773, 0, 0);
    // Switching the automatic volume off makes Homedeck ask for item 100 again, the item that
    // carries the volume and the mute bit.
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" GET_Wardkeep_INFO 100 1"}));
}

TEST_F(FrameMessages, TheAutomaticVolumeValueAppearsInTheLabel)
{
    // The label (200, 0)-(338, 30) lies over the top of the home button.
    std::vector<std::uint32_t> before;
    // Takes in a margin around the label, 10 pixels to its left, 12 to its right and 10 below, so
    // that drawing outside it is noticed.
    for (int y = 0; y < 40; ++y)
        for (int x = 190; x < 350; ++x)
            before.push_back(kernel->screenPixel(x, y));
    PostToFrame(1603, 3, 0);
    Screenshot("label_avc");
    int inside = 0, outside = 0;
    std::size_t i = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 190; x < 350; ++x) {
            // The index moves on for every pixel, so this loop must visit them in the same order
            // as the one that filled the vector.
            const bool changed = kernel->screenPixel(x, y) != before[i++];
            const bool inLabel = x >= 200 && x < 338 && y < 30;
            (inLabel ? inside : outside) += changed ? 1 : 0;
        }
    // A floor and not an exact number, as the count of changed pixels depends on the glyphs drawn.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

}  // namespace
