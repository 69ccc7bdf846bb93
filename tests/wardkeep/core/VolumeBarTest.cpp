// The volume bar: showing and hiding, the bar actions, its drawing and its touch control.
#include "support/DeviceFixture.h"
#include "wardkeep/device/AudioTables.h"
#include "wardkeep/device/CBarImageList.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/SharedInfoStore.h"

namespace {

using Trace = std::vector<std::string>;

// The strip is 680 by 83 pixels with its corner at (60, 199). Blit and touch coordinates in these
// tests count from that corner, not from the screen's.
const std::string SHOW_POS = "pos HX_Wardkeep TOPMOST 60 199 680 83 64";  // SWP_SHOWWINDOW
const std::string HIDE = "show HX_Wardkeep 0";
// The old timer is stopped before a new one is set, so the bar hides two seconds after the latest
// action, not after the first.
const Trace RESTART_HIDE = {"killtimer 10", "settimer 10 2000"};

// The whole strip through its buffer: background, mute (unmuted), minus and plus.
const Trace STRIP = {
    "buf680x83 0 0 680 83 <- key0 0 0",   "buf680x83 28 22 68 39 <- key7 0 0", "buf680x83 101 22 68 39 <- key1 0 0",
    "buf680x83 585 22 68 39 <- key3 0 0", "window 0 0 680 83 <- buf680x83 0 0",
};

// The level bar and number on the window for `steps` filled levels.
Trace Level(int steps)
{
    // Gives the blits in the order they must appear. One step is 33 pixels of bar and 59 pixels in
    // the strip of numbers, both capped at 10 steps: Level(4) fills 132 pixels and takes the
    // number at offset 236.
    Trace blits = {"buf330x39 0 0 330 39 <- key11 0 0"};
    const int width = std::min(steps, 10) * 33;
    // At level 0 no fill is drawn at all, not even one of zero width.
    if (width > 0) {
        blits.push_back("buf330x39 0 0 " + std::to_string(width) + " 39 <- key12 0 0");
    }
    // The bar is put together in its own buffer and reaches the window in one blit, while the
    // number is drawn straight onto the window.
    blits.push_back("window 182 22 330 39 <- buf330x39 0 0");
    blits.push_back("window 517 22 59 39 <- key13 " + std::to_string(std::min(steps, 10) * 59) + " 0");
    return blits;
}

class VolumeBar : public DeviceFixture {
protected:
    // Messages and Timers each empty the whole trace and keep just their own kinds of line, so
    // calling one after the other loses what the second was meant to find.
    Trace Messages() { return Only(TakeTrace(), {"post", "send", "copydata", "pos", "show", "foreground"}); }
    Trace Timers() { return Only(TakeTrace(), {"settimer", "killtimer"}); }
};

TEST_F(VolumeBar, ShowPlacesTheStripTopmostDrawsItAndHidesTwoSecondsLater)
{
    unit.AddWindow("TRIP_MAIN");
    bar->ShowVolumeBar(TRUE);
    // The trip program is told before the strip is placed, and the hide timer starts last. Without
    // a TRIP_MAIN window the first line does not appear, as the later tests show.
    EXPECT_EQ(TakeTrace(), (Trace{"sendnotify TRIP_MAIN 1527 10 0", SHOW_POS, "foreground HX_Wardkeep"} + RESTART_HIDE));
    EXPECT_EQ(TakeBlits(), STRIP + Level(8));
    EXPECT_EQ(Global.nShowPopup, 1);
    EXPECT_TRUE(LogContains("[ Global.SetShowPopup(TRUE) ] [CMainFrame::ShowVolumeBar] ------------- "));

    server->OnTimer(10);
    // Hiding stops timer 10 itself, as the next test shows; the other killtimer comes from the
    // timer's own handling.
    EXPECT_EQ(TakeTrace(), (Trace{"killtimer 10", "killtimer 10", HIDE}));
    EXPECT_EQ(Global.nShowPopup, 0);
    EXPECT_TRUE(LogContains("[ Global.SetShowPopup(FALSE) ] [CMainFrame::ShowVolumeBar] ------------- "));
}

TEST_F(VolumeBar, HidingTellsTheNavigationAndTheManualViewer)
{
    unit.AddWindow("NAVI_MAIN");
    unit.AddWindow("MANUAL_VIEWER");
    ShowBar();
    bar->ShowVolumeBar(FALSE);
    EXPECT_EQ(TakeTrace(), (Trace{"killtimer 10", HIDE, CopyData(1326, "-"), "sendnotify MANUAL_VIEWER 1184 0 0"}));
}

TEST_F(VolumeBar, NeitherShownNorHiddenWhileTheCameraIsUp)
{
    unit.rearCamStatus = 1;
    bar->ShowVolumeBar(TRUE);
    bar->ShowVolumeBar(FALSE);
    EXPECT_TRUE(unit.trace.empty());
    EXPECT_TRUE(devices.blits.empty());
    EXPECT_EQ(Global.nShowPopup, 0);
}

TEST_F(VolumeBar, VolumeBarMessageShowsThenHidesAndOtherRequestsOnlyStopTheTimer)
{
    // With request 100 the second value decides: 7 shows the bar, 0 hides it.
    EXPECT_EQ(bar->OnVolumeBarMessage(100, 7), 0);
    EXPECT_EQ(Global.nShowPopup, 1);
    EXPECT_TRUE(LogContains("[Wardkeep] CMainFrame::OnVolumeBar ========= >>> 100, 7\r\n"));
    bar->OnVolumeBarMessage(100, 0);
    EXPECT_EQ(Global.nShowPopup, 0);
    EXPECT_EQ(Messages(), (Trace{SHOW_POS, "foreground HX_Wardkeep", HIDE}));

    ShowBar();
    // Request 55 stops the hide timer and starts no new one, which is why the bar is still up
    // until request 101 hides it.
    bar->OnVolumeBarMessage(55, 0);
    EXPECT_EQ(TakeTrace(), Trace{"killtimer 10"});
    EXPECT_EQ(Global.nShowPopup, 1);  // stays until something hides it
    bar->OnVolumeBarMessage(101, 0);
    EXPECT_EQ(Global.nShowPopup, 0);
    bar->OnVolumeBarMessage(101, 0);  // hiding a hidden bar is harmless
    EXPECT_EQ(Messages(), (Trace{HIDE, HIDE}));
}

TEST_F(VolumeBar, UpFromHiddenShowsStepsDrawsAndRestartsBothTimers)
{
    bar->SetVolumeUp();
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);
    // The hide timer is restarted twice, once by showing the bar and once by the step. The level
    // is likewise drawn twice, first the old 8 and then the new 9.
    EXPECT_EQ(TakeTrace(), (Trace{SHOW_POS, "foreground HX_Wardkeep"} + RESTART_HIDE + Trace{Word(9)} +
                            RESTART_HIDE + SaveTimer()));
    EXPECT_EQ(TakeBlits(), STRIP + Level(8) + Level(9) + Trace{"window 28 22 68 39 <- key7 0 0"});

    // Shown already: no second show.
    bar->SetVolumeUp();
    // The first of these two steps goes from 9 to 10; this one meets the upper limit and the level
    // stays at 10.
    bar->SetVolumeUp();
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 10);
    EXPECT_EQ(Only(TakeTrace(), {"pos"}), Trace{});
}

TEST_F(VolumeBar, UpWhileTheCameraIsUpStepsWithoutShowing)
{
    unit.rearCamStatus = 1;
    bar->SetVolumeUp();
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);
    EXPECT_EQ(Global.nShowPopup, 0);
    EXPECT_EQ(Only(TakeTrace(), {"pos", "show"}), Trace{});
}

TEST_F(VolumeBar, MuteTogglesWithItsBeepAndDoesNotSave)
{
    ShowBar();
    bar->SetVolumeMute();
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
    // The beep and its 200 ms pause come before the word for level 0. Unmuting has no beep, and
    // neither trace holds the save timer.
    EXPECT_EQ(TakeTrace(), (Trace{Beep(), "sleep 200", Word(0)} + RESTART_HIDE));
    EXPECT_EQ(TakeBlits(), Level(0) + Trace{"window 28 22 68 39 <- key5 0 0"});
    EXPECT_TRUE(LogContains("---------------------------------------------------->>> WaveSound \r\n"));

    bar->SetVolumeMute();
    EXPECT_EQ(g_CSharedInfo.bMute, 0);
    // Muting left the stored level at 8, so unmuting can send and draw it again.
    EXPECT_EQ(TakeTrace(), (Trace{Word(8)} + RESTART_HIDE));
    EXPECT_EQ(TakeBlits(), Level(8) + Trace{"window 28 22 68 39 <- key7 0 0"});
}

TEST_F(VolumeBar, MuteAtLevelZeroOnlyShowsButStillCountsAsAnAction)
{
    // Muted at level 0 there is no level to go back to, so the flag stays set and no word is sent.
    // The two timer restarts are the show's and the action's own.
    SetLevel(0, true);
    bar->SetVolumeMute();
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
    EXPECT_EQ(TakeTrace(), (Trace{SHOW_POS, "foreground HX_Wardkeep"} + RESTART_HIDE + RESTART_HIDE));
    // Already shown (the touch's press stopped the timer): the tap alone restarts it.
    bar->SetVolumeMute();
    EXPECT_EQ(TakeTrace(), RESTART_HIDE);
}

TEST_F(VolumeBar, MuteWhileTheCameraIsUpLeavesTheFlagSet)
{
    unit.rearCamStatus = 1;
    bar->SetVolumeMute();
    EXPECT_EQ(Global.nShowPopup, 1);
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
}

TEST_F(VolumeBar, DownRedrawsTheMuteButtonWhenTheStateChanges)
{
    ShowBar();
    // Stepping from 1 down to 0 also sets the mute flag, so the button changes to its muted image.
    SetLevel(1);
    bar->SetVolumeDown();
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 0);
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
    EXPECT_EQ(TakeBlits(), Level(0) + Trace{"window 28 22 68 39 <- key5 0 0"});
    EXPECT_EQ(Timers(), RESTART_HIDE + SaveTimer());

    // A step down while muted lowers the stored level, 3 to 2, and clears the mute in the same
    // action.
    SetLevel(3, true);
    bar->SetVolumeDown();
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 2);
    EXPECT_EQ(g_CSharedInfo.bMute, 0);
    EXPECT_EQ(TakeBlits(), Level(2) + Trace{"window 28 22 68 39 <- key7 0 0"});

    bar->SetVolumeDown();
    EXPECT_EQ(TakeBlits(), Level(1));  // unmuted and still unmuted: the button stays
}

// ---- touch ----

TEST_F(VolumeBar, DraggingAlongTheBarSetsTheLevelUnderTheFinger)
{
    struct Case {
        int x;
        int level;  // -1: nothing
    };
    // The levels agree with (x - 182) / 33 + 1 in whole numbers, capped at 10: 183 gives 1, 215
    // gives 33 / 33 + 1 = 2, and 515 gives 11, cut to 10. At 182, the bar's left edge, nothing
    // happens.
    const Case cases[] = {{182, -1}, {183, 1}, {215, 2}, {515, 10}};
    for (const Case& c : cases) {
        // Level 5 is the result of none of the cases, so a level that was not changed cannot pass
        // for one that was.
        SetLevel(5);
        ShowBar();
        bar->OnLButtonDown(300, 40);  // on the bar: no button is pressed
        EXPECT_EQ(bar->IsPressed(), 0);
        TakeTrace();
        TakeBlits();
        bar->OnMouseMove(c.x, 40);
        if (c.level < 0) {
            EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 5) << "x = " << c.x;
            EXPECT_TRUE(unit.trace.empty()) << "x = " << c.x;
            EXPECT_TRUE(devices.blits.empty()) << "x = " << c.x;
        } else {
            const unsigned level = static_cast<unsigned>(c.level);
            EXPECT_EQ(g_CSharedInfo.usVolumeLevel, level) << "x = " << c.x;
            // Each move sends the word and the broadcast and sets the save timer, but leaves the
            // hide timer alone: the press stopped it and the release starts it again.
            EXPECT_EQ(TakeTrace(), (Trace{Word(level), Broadcast(100, level)} + SaveTimer()))
                << "x = " << c.x;
            // Dragging draws the slider's own step as filled.
            EXPECT_EQ(TakeBlits(), Level(c.level)) << "x = " << c.x;
        }
        bar->OnLButtonUp(c.x, 40);
    }
}

TEST_F(VolumeBar, APressOnPlusThatSlidesOntoTheBarChangesNothingUntilPutDownAgain)
{
    ShowBar();
    // x = 600 lies on the plus button, which spans 585 to 652. The press captures the pointer and
    // stops the hide timer, so the bar cannot vanish under the finger.
    bar->OnLButtonDown(600, 40);
    EXPECT_EQ(bar->IsPressed(), 1);
    EXPECT_EQ(TakeTrace(), (Trace{"capture HX_Wardkeep", "killtimer 10"}));
    EXPECT_EQ(TakeBlits(), Trace{"window 585 22 68 39 <- key4 0 0"});
    EXPECT_TRUE(LogContains("CPopupDlg::OnLButtonDown ===============================600, 40\r\n"));
    EXPECT_TRUE(LogContains("iBtnType ===============================2, 1\r\n"));

    bar->OnMouseMove(400, 40);
    bar->OnMouseMove(250, 40);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);
    bar->OnLButtonUp(250, 40);  // lifted over the bar: only the hide timer restarts
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);
    EXPECT_EQ(TakeTrace(), (Trace{"releasecapture"} + RESTART_HIDE));

    bar->OnLButtonDown(250, 40);
    // This press began on the bar, so the move counts even though x is unchanged: (250 - 182) / 33
    // + 1 = 3.
    bar->OnMouseMove(250, 40);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 3);
}

TEST_F(VolumeBar, PlusPressedWhileHiddenShowsStepsBeepsAfterTheReleaseAndSaves)
{
    // A press on the hidden bar is accepted but does not show it; showing and stepping both wait
    // for the release.
    bar->OnLButtonDown(600, 40);
    EXPECT_EQ(Global.nShowPopup, 0);
    TakeTrace();
    bar->OnLButtonUp(600, 40);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);
    const Trace trace = TakeTrace();
    // The new level is sent before the beep, and the broadcast comes last.
    EXPECT_EQ(Only(trace, {"post", "send", "copydata", "pos", "io"}),
              (Trace{SHOW_POS, Word(9), Beep(), Broadcast(100, 9)}));
    EXPECT_EQ(unit.activeTimers[10], 2000u);
    EXPECT_EQ(unit.activeTimers[40], 500u);

    server->OnTimer(40);  // 500 ms after the release
    // The volume level is the record's first field, so its low byte is byte 0 of the file.
    EXPECT_EQ(unit.ReadFile(SHARED_INFO_MAIN_PATH).at(0), 9);
    server->OnTimer(10);  // 2 s after it
    EXPECT_EQ(Global.nShowPopup, 0);
    EXPECT_EQ(Only(TakeTrace(), {"show"}), Trace{HIDE});
}

TEST_F(VolumeBar, ButtonsStepTheVolumeOnRelease)
{
    struct Case {
        int x;
        unsigned level;
        unsigned mute;
    };
    // The points fall on mute, minus and plus. The minus image ends at column 168, yet 170 still
    // counts as minus, so the touch area reaches beyond the image.
    const Case cases[] = {{30, 8, 1}, {170, 7, 0}, {650, 9, 0}};
    for (const Case& c : cases) {
        SetLevel(8);
        ShowBar();
        bar->OnLButtonDown(c.x, 40);
        bar->OnLButtonUp(c.x, 40);
        EXPECT_EQ(g_CSharedInfo.usVolumeLevel, c.level) << c.x;
        EXPECT_EQ(g_CSharedInfo.bMute, c.mute) << c.x;
        const Trace posts = Only(TakeTrace(), {"post", "sendnotify"});
        // The broadcast packs the level into the low 16 bits and the mute flag into bit 16: muting
        // at level 8 gives 8 | 65536 = 65544.
        EXPECT_EQ(posts.back(), Broadcast(100, c.level | (c.mute << 16))) << c.x;
        // One beep each: the button's after a step, the mute's own when muting.
        EXPECT_EQ(std::count(posts.begin(), posts.end(), Beep()), 1) << c.x;
        EXPECT_EQ(unit.activeTimers.count(40), 1u) << c.x;
    }
}

TEST_F(VolumeBar, MovesWithoutAFingerDownAreNoDrag)
{
    ShowBar();
    bar->OnMouseMove(300, 40);
    // A press and release on the bar without a move between them leaves the level alone as well;
    // it takes a move while the finger is down to set it.
    bar->OnLButtonDown(300, 40);
    bar->OnLButtonUp(300, 40);
    bar->OnMouseMove(400, 40);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);
}

// ---- drawing ----

TEST_F(VolumeBar, PaintWhileMutedShowsAnEmptyBarAndZeroThenUnmutingRedrawsTheLevel)
{
    SetLevel(6, true);
    HDC paint = devices.MakePaintDC();
    bar->OnPaint(paint);
    // The stored level is 6, but a muted bar is drawn as 0. The strip is built up in the buffer
    // and reaches the paint context with the last blit, after the level has also been drawn on the
    // window.
    EXPECT_EQ(TakeBlits(), (Trace{"buf680x83 0 0 680 83 <- key0 0 0", "buf680x83 517 22 59 39 <- key13 0 0",
                                  "buf680x83 182 22 330 39 <- key11 0 0", "buf680x83 28 22 68 39 <- key5 0 0",
                                  "buf680x83 101 22 68 39 <- key1 0 0", "buf680x83 585 22 68 39 <- key3 0 0"} +
                            Level(0) + Trace{"paint 0 0 680 83 <- buf680x83 0 0"}));

    ShowBar();
    bar->SetVolumeMute();
    EXPECT_EQ(TakeBlits(), Level(6) + Trace{"window 28 22 68 39 <- key7 0 0"});
}

TEST_F(VolumeBar, PaintUnmutedFillsTheLevel)
{
    SetLevel(10);
    bar->OnPaint(devices.MakePaintDC());
    const Trace blits = TakeBlits();
    // Number 10 starts at 10 * 59 = 590. Entry 6 follows the background, number, empty bar and
    // three buttons, and fills the full 10 * 33 = 330 pixels; the muted paint above has no such
    // blit.
    EXPECT_EQ(blits[1], "buf680x83 517 22 59 39 <- key13 590 0");
    EXPECT_EQ(blits[6], "buf680x83 182 22 330 39 <- key12 0 0");
}

TEST_F(VolumeBar, ButtonDrawingPerHit)
{
    struct Case {
        int hit;
        bool muted;
        unsigned level;
        Trace blits;
    };
    // A press draws just the button that was hit, in its pressed image, which for mute depends on
    // the current state. A press on the bar draws all three buttons released.
    const Case cases[] = {
        {DO_BTN_MUTE, false, 8, {"window 28 22 68 39 <- key8 0 0"}},
        {DO_BTN_MUTE, true, 8, {"window 28 22 68 39 <- key6 0 0"}},
        {DO_BTN_MUTE, true, 0, {}},  // nothing to unmute to
        {DO_BTN_DOWN, false, 8, {"window 101 22 68 39 <- key2 0 0"}},
        {DO_BTN_UP, false, 8, {"window 585 22 68 39 <- key4 0 0"}},
        {DO_BTN_BAR, true, 8,
         {"window 28 22 68 39 <- key5 0 0", "window 101 22 68 39 <- key1 0 0", "window 585 22 68 39 <- key3 0 0"}},
    };
    for (const Case& c : cases) {
        SetLevel(c.level, c.muted);
        // Turns the hit into a point inside that button or the bar, since the press takes
        // coordinates.
        const int x = c.hit == DO_BTN_MUTE ? 30 : c.hit == DO_BTN_DOWN ? 110 : c.hit == DO_BTN_UP ? 600 : 300;
        bar->OnLButtonDown(x, 40);
        EXPECT_EQ(TakeBlits(), c.blits) << "hit " << c.hit;
        bar->OnLButtonUp(-10, -10);  // lifted outside: all three drawn released, nothing acts
        EXPECT_EQ(TakeBlits(), (Trace{c.muted ? "window 28 22 68 39 <- key5 0 0" : "window 28 22 68 39 <- key7 0 0",
                                      "window 101 22 68 39 <- key1 0 0", "window 585 22 68 39 <- key3 0 0"}))
            << "hit " << c.hit;
    }
}

TEST_F(VolumeBar, EveryDrawingContextIsGivenBack)
{
    // The calls go through showing, stepping, muting, painting and dragging, so a context kept by
    // one of these drawing paths shows up in the counts below.
    bar->ShowVolumeBar(TRUE);
    bar->SetVolumeUp();
    bar->SetVolumeMute();
    bar->OnPaint(devices.MakePaintDC());
    bar->OnLButtonDown(300, 40);
    bar->OnMouseMove(400, 40);
    bar->OnLButtonUp(400, 40);
    EXPECT_EQ(devices.LiveWindowDCs(), 0);
    EXPECT_EQ(devices.LiveMemoryDCs(), 4);  // the two buffers and the two level bars
    // GDI allows a bitmap to be selected into one device context at a time.
    EXPECT_FALSE(devices.doubleSelection);
    bar->ReleaseBuffers();
    EXPECT_EQ(devices.LiveMemoryDCs(), 0);
    EXPECT_EQ(devices.LiveBitmaps(), 14);  // the images stay for the run
    BarImageList.Release();
    EXPECT_EQ(devices.LiveBitmaps(), 0);
}

TEST_F(VolumeBar, AMissingBitmapIsLoggedAndDrawsNothing)
{
    // The images are released first so that Load has to fetch them again, now with resource 143
    // absent.
    BarImageList.Release();
    devices.missingResources = {143};
    TakeLog();
    BarImageList.Load();
    EXPECT_EQ(TakeLog(), Trace{"Image not found: 143\r\n"});
    bar->CreateBuffers();
    bar->DrawVolumeLevel(4);
    // This is Level(4) without its last blit: the bar is still filled to 4 * 33 = 132 pixels, and
    // just the number is left out.
    EXPECT_EQ(TakeBlits(), (Trace{"buf330x39 0 0 330 39 <- key11 0 0", "buf330x39 0 0 132 39 <- key12 0 0",
                                  "window 182 22 330 39 <- buf330x39 0 0"}));
}

}  // namespace
