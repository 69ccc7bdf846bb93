/*
 * Checks how global closes, starts and finds programs by their type number. Closing posts WM_CLOSE
 * to the window found for the type, and for some types it then sleeps or watches the process list.
 * The simulated unit records posts, sleeps and starts as events, moves its tick on during a sleep,
 * and counts open snapshots and process handles so that leaks show up.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"

using Strings = std::vector<std::string>;

namespace {

const std::string kDmbClose = "post DMB_MAIN WM_CLOSE 1 0";

TEST_F(CoreTest, CloseAppOfAProgramThatDoesNotRunDoesNothing)
{
    EXPECT_EQ(global.CloseApp(APP_DMB, 1), 1);
    EXPECT_EQ(global.CloseApp(APP_TPEGSHELL, 0), 1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(CoreTest, CloseAppOfTheTpegShellGivesItHalfASecond)
{
    Open(APP_TPEGSHELL);
    global.CloseApp(APP_TPEGSHELL, 0);
    EXPECT_EQ(Events(), (Strings{"post TPEG_SHELL WM_CLOSE 0 0", "sleep 500"}));
}

// Each round sleeps 1000 ms and posts the close again while the process is listed. One close plus
// five rounds makes six closes and 5000 ms, after which CloseApp gives up and still returns 1.
TEST_F(CoreTest, DmbThatNeverEndsGetsSixClosesOverFiveSecondsOnModelClassTwo)
{
    global.nModelClass = 2;
    Open(APP_DMB);
    unit.processes = {"Homedeck.exe", "DMB.EXE"};
    const DWORD start = unit.tick;
    EXPECT_EQ(global.CloseApp(APP_DMB, 1), 1);
    Strings expected = {kDmbClose};
    for (int i = 0; i < 5; ++i)
        expected = expected + Strings{"sleep 1000", kDmbClose};
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(unit.tick - start, 5000u);
    EXPECT_EQ(unit.openSnapshots, 0);
}

TEST_F(CoreTest, DmbWaitEndsAsSoonAsTheProcessIsGone)
{
    global.nModelClass = 3;
    Open(APP_DMB);
    unit.processes = {"Dmb.exe"};
    // The process disappears during the second sleep, so the loop ends without a third close.
    unit.onSleep = [this](DWORD) {
        if (unit.tick >= 2000)
            unit.processes.clear();
    };
    global.CloseApp(APP_DMB, 1);
    EXPECT_EQ(Events(), (Strings{kDmbClose, "sleep 1000", kDmbClose, "sleep 1000"}));
}

// The wait needs both a model class of 2 or 3 and wParam 1; if either is missing, one close is
// posted and the call returns at once.
TEST_F(CoreTest, DmbIsNotWaitedForOnOtherModelClassesOrWithWParamZero)
{
    Open(APP_DMB);
    unit.processes = {"Dmb.exe"};
    for (short modelClass : {0, 1}) {
        global.nModelClass = modelClass;
        ForgetEvents();
        global.CloseApp(APP_DMB, 1);
        EXPECT_EQ(Events(), Strings{kDmbClose});
    }
    global.nModelClass = 2;
    ForgetEvents();
    global.CloseApp(APP_DMB, 0);
    EXPECT_EQ(Events(), Strings{"post DMB_MAIN WM_CLOSE 0 0"});
}

// The whole name must match: neither a shorter stem nor a cut extension counts. A failed snapshot
// reads as not running, even for a listed program.
TEST_F(CoreTest, IsProcessRunningComparesExecutableNamesWithoutCase)
{
    unit.processes = {"nk.exe", "Homedeck.exe", "moviePLAYER.exe"};
    EXPECT_EQ(global.IsProcessRunning("MoviePlayer.exe"), 1);
    EXPECT_EQ(global.IsProcessRunning("Movie.exe"), 0);
    EXPECT_EQ(global.IsProcessRunning("MoviePlayer.ex"), 0);
    EXPECT_EQ(global.IsProcessRunning(""), 0);
    EXPECT_EQ(unit.openSnapshots, 0);
    unit.snapshotFails = true;
    EXPECT_EQ(global.IsProcessRunning("Homedeck.exe"), 0);
}

// The argument K comes with the type, while SS applies to that one start: the next plain start of
// the photo viewer has no argument.
TEST_F(CoreTest, RunAppPassesItsCommandLineAndKeepsNoHandles)
{
    EXPECT_TRUE(global.RunApp(APP_TPEGPARSER));
    EXPECT_TRUE(global.RunAppWithArgs(APP_PHOTO, "SS"));
    EXPECT_TRUE(global.RunApp(APP_PHOTO));
    EXPECT_EQ(Events(), (Strings{"start TpegParser.exe K", "start PhotoViewer.exe SS", "start PhotoViewer.exe"}));
    EXPECT_EQ(unit.openProcessHandles, 0);
    unit.failingStarts.insert("Logo.exe");
    EXPECT_FALSE(global.RunApp(APP_LOGO));
}

TEST_F(CoreTest, TypesWithoutARowStartAndFindNothing)
{
    OpenTitle("");
    EXPECT_FALSE(global.RunApp(28));
    EXPECT_FALSE(global.RunApp(APP_HOME));
    EXPECT_EQ(global.FindAppWindow(APP_HOME), nullptr);
    EXPECT_EQ(global.IsAppInstalled(APP_HOME), 0);
    EXPECT_TRUE(Events().empty());
}

// The lookup goes by window name, so closing one type also closes a program that was opened as the
// other.
TEST_F(CoreTest, RowsSharingAWindowAnswerEachOthersQueries)
{
    Open(APP_MANUAL);
    EXPECT_NE(global.FindAppWindow(APP_NAVI_MANUAL), nullptr);
    global.CloseApp(APP_NAVI_MANUAL, 0);
    EXPECT_EQ(Closes(), Strings{"MANUAL_VIEWER"});
}

}  // namespace
