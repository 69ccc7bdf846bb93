// WM_PAINT: its place among the messages, erasing, and programs that do not paint.
#include "ScreenFixture.h"
#include "clients/ControlMessages.h"

using namespace screenclient;

using Paint = ScreenFixture;

TEST_F(Paint, ComesAfterPostedMessagesAndBeforeTimers)
{
    start("App.exe", "W 0 0 800 480 FFFFFF");
    // The timer is due first, then the window is invalidated, then a message is posted.
    control("W", kOrder);
    kernel->advance(100);  // the client sleeps past its timer's due time
    EXPECT_EQ(logOf("App.exe", "order"), (Rows{"order W marker", "order W paint", "order W timer"}));
}

TEST_F(Paint, ErasingUsesTheClassBrushAndWithoutOneLeavesTheScreenAlone)
{
    start("Brush.exe", "B 0 0 200 200 FF0000 nopaint brush=00FF00");
    start("Bare.exe", "N 300 0 200 200 FF0000 nopaint");
    EXPECT_EQ(logOf("Brush.exe"), (Rows{"ready", "erase B", "paint B erase=0 0 0 200 200"}));
    EXPECT_TRUE(filled(0, 0, 200, 200, 0x00FF00));
    EXPECT_EQ(logOf("Bare.exe"), (Rows{"ready", "erase N", "paint N erase=1 0 0 200 200"}));
    EXPECT_TRUE(filled(300, 0, 500, 200, 0x000000));
}

TEST_F(Paint, AnInvalidationWithoutErasingPaintsWithoutWmEraseBkgnd)
{
    start("App.exe", "W 0 0 200 200 FF0000 brush=00FF00");
    clearLog();
    control("W", kInvalidate, 0);
    EXPECT_EQ(logOf("App.exe"), (Rows{"paint W erase=0 0 0 200 200"}));
    clearLog();
    control("W", kInvalidate, 1);
    EXPECT_EQ(logOf("App.exe"), (Rows{"erase W", "paint W erase=0 0 0 200 200"}));
    EXPECT_TRUE(filled(0, 0, 200, 200, 0xFF0000));
}

TEST_F(Paint, ValidatedPartsAreNotPaintedAndUpdateWindowPaintsAtOnce)
{
    start("App.exe", "W 0 0 200 200 FF0000");
    clearLog();
    control("W", kPartial);
    EXPECT_EQ(logOf("App.exe"), (Rows{"update W 100 0 200 200", "paint W erase=0 100 0 200 200", "updated"}));
}

TEST_F(Paint, TheDefaultHandlingValidatesAndErases)
{
    start("App.exe", "W 0 0 200 200 FF0000 defaultpaint brush=0000FF");
    EXPECT_EQ(logOf("App.exe"), (Rows{"ready", "erase W"}));
    EXPECT_TRUE(filled(0, 0, 200, 200, 0x0000FF));
}

TEST_F(Paint, AWindowThatNeverValidatesDoesNotKeepItsThreadBusyForEver)
{
    // Each round of the unit must end: the kernel drops the update region of a window that
    // took WM_PAINT and neither painted nor validated, and says so once.
    start("App.exe", "W 0 0 200 200 FF0000 ignorepaint");
    control("W", kInvalidate, 1);
    EXPECT_EQ(logOf("kernel", "\"W\" did not validate").size(), 1u);
    EXPECT_EQ(logOf("App.exe"), (Rows{"ready"}));
}
