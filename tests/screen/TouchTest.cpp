// Touches from the host: routing to the capture window or the deepest window under the point,
// disabled windows, client coordinates, the trace, and keys to the focus window.
#include "ScreenFixture.h"
#include "clients/ControlMessages.h"

using namespace screenclient;
using unitkernel::TouchKind;

namespace {

// A full-screen parent P with a child C at (100, 100) and C's own child G at (110, 110) on the
// screen.
constexpr const char* kNested = "P 0 0 800 480 FFFFFF; C 100 100 200 100 00FF00 child=P; G 10 10 50 50 0000FF child=C";

}  // namespace

using Touch = ScreenFixture;

// G's client origin is (110, 110) on the screen, so the touch at (120, 130) arrives as 10 20. The
// lift at (250, 150) is right of G, which ends at x 160, but still in C, whose origin (100, 100)
// makes it 150 50. The number before the coordinates is wParam: 1 while the touch is down, 0 on
// the lift.
TEST_F(Touch, GoesToTheDeepestShownWindowUnderThePointInClientCoordinates)
{
    start("App.exe", kNested);
    touch(TouchKind::Down, 120, 130);
    touch(TouchKind::Move, 125, 131);
    touch(TouchKind::Up, 250, 150);
    touch(TouchKind::Down, 5, 6);
    EXPECT_EQ(logOf("App.exe", "mouse"),
              (Rows{"mouse G down 1 10 20", "mouse G move 1 15 21", "mouse C up 0 150 50", "mouse P down 1 5 6"}));
    EXPECT_EQ(events("input"), (Rows{"input down 120 130 -> \"G\"", "input move 125 131 -> \"G\"",
                                     "input up 250 150 -> \"C\"", "input down 5 6 -> \"P\""}));
    // A hidden child is not under any point.
    control("G", kShow, 0);
    // The same point as the first touch now belongs to C: 120 - 100 = 20 and 130 - 100 = 30.
    touch(TouchKind::Down, 120, 130);
    EXPECT_EQ(logOf("App.exe", "mouse").back(), "mouse C down 1 20 30");
}

// O covers (700, 400), yet C gets that touch as 600 300 while it holds the capture. The move to
// (50, 50) lies above and left of C and arrives as -50 -50, so client coordinates must stay
// signed. Once the capture is released, the lift at (700, 400) goes by position again and reaches
// O as 100 100.
TEST_F(Touch, TheCaptureWindowGetsEveryTouchWhereverItLands)
{
    start("App.exe", kNested);
    start("Other.exe", "O 600 300 200 180 FF0000");
    control("C", kCapture, 1);
    touch(TouchKind::Down, 700, 400);
    touch(TouchKind::Move, 50, 50);
    control("C", kCapture, 0);
    touch(TouchKind::Up, 700, 400);
    EXPECT_EQ(logOf("App.exe", "mouse"), (Rows{"mouse C down 1 600 300", "mouse C move 1 -50 -50"}));
    EXPECT_EQ(logOf("Other.exe", "mouse"), (Rows{"mouse O up 0 100 100"}));
}

// Only C is disabled; G is not, but a disabled ancestor is enough to drop its touches. They do not
// fall through to P either, though P lies under both points.
TEST_F(Touch, ADisabledWindowAndEverythingInItGetNothing)
{
    start("App.exe", kNested);
    control("C", kEnable, 0);
    touch(TouchKind::Down, 120, 130);  // G, inside the disabled C
    touch(TouchKind::Up, 250, 150);    // C itself
    // A disabled window can still take the capture. The touch at (700, 400) is then dropped, not
    // handed to P, which is the window at that point.
    control("C", kCapture, 1);
    touch(TouchKind::Down, 700, 400);  // captured by the disabled C
    EXPECT_TRUE(logOf("App.exe", "mouse").empty());
    EXPECT_EQ(events("input"),
              (Rows{"input down 120 130 dropped", "input up 250 150 dropped", "input down 700 400 dropped"}));
    control("C", kCapture, 0);
    touch(TouchKind::Down, 700, 400);
    EXPECT_EQ(logOf("App.exe", "mouse"), (Rows{"mouse P down 1 700 400"}));
}

// FRONT covers x 0 to 399, so (10, 10) hits it and is dropped, while (500, 10) is beside it and
// reaches BACK.
TEST_F(Touch, ADisabledTopLevelWindowDoesNotPassTheTouchToTheWindowBelow)
{
    start("Back.exe", "BACK 0 0 800 480 FFFFFF");
    start("Front.exe", "FRONT 0 0 400 400 FF0000 disabled");
    touch(TouchKind::Down, 10, 10);
    touch(TouchKind::Down, 500, 10);
    EXPECT_TRUE(logOf("Front.exe", "mouse").empty());
    EXPECT_EQ(logOf("Back.exe", "mouse"), (Rows{"mouse BACK down 1 500 10"}));
    EXPECT_EQ(events("input"), (Rows{"input down 10 10 dropped", "input down 500 10 -> \"BACK\""}));
}

TEST_F(Touch, IsDroppedWhereNoWindowIsAndNamesAnUntitledWindowByItsHandle)
{
    start("App.exe", "N 0 0 100 100 FFFFFF notitle");
    touch(TouchKind::Down, 400, 400);
    touch(TouchKind::Down, 50, 50);
    // The program has a single window, so the first entry of the z-order is its handle, which is
    // known only at run time.
    unitkernel::WindowHandle untitled = kernel->zOrder().at(0);
    EXPECT_EQ(events("input"),
              (Rows{"input down 400 400 dropped", "input down 50 50 -> #" + std::to_string(untitled)}));
}

TEST_F(Touch, QueuedTouchesArePostedMessagesThatAWindowCanPurge)
{
    start("App.exe", "W 0 0 800 480 FFFFFF purge");
    // Two taps reach the queue before the window runs; the first lift purges the second tap.
    kernel->touch(TouchKind::Down, 10, 10);
    // These calls go to the kernel directly, with one runUntilIdle after all four, so that the
    // second tap is already waiting when W handles the first lift.
    kernel->touch(TouchKind::Up, 10, 10);
    kernel->touch(TouchKind::Down, 20, 20);
    kernel->touch(TouchKind::Up, 20, 20);
    kernel->runUntilIdle();
    EXPECT_EQ(logOf("App.exe", "mouse"), (Rows{"mouse W down 1 10 10", "mouse W up 0 10 10"}));
    // The trace still has all four touches: an event is recorded when it is routed, whether or not
    // the window takes the message later.
    EXPECT_EQ(events("input").size(), 4u);
}

// FRONT was started last and is the foreground window. The touches at (500, 10) miss it and land
// on BACK, which must change neither the foreground window nor the z-order.
TEST_F(Touch, DoesNotActivateTheWindowItReaches)
{
    start("Back.exe", "BACK 0 0 800 480 FFFFFF");
    start("Front.exe", "FRONT 0 0 400 400 FF0000");
    unitkernel::WindowHandle front = window("FRONT");
    ASSERT_EQ(kernel->foregroundWindow(), front);
    touch(TouchKind::Down, 500, 10);
    touch(TouchKind::Up, 500, 10);
    EXPECT_EQ(kernel->foregroundWindow(), front);
    EXPECT_EQ(kernel->zOrder().front(), front);
}

// A key has no position, so only the focus decides who gets it. The log and the trace write the
// key code in decimal: 0x26 is 38.
TEST_F(Touch, KeysGoToTheFocusWindowOfTheForegroundThread)
{
    start("Back.exe", "BACK 0 0 800 480 FFFFFF");
    start("Front.exe", "FRONT 0 0 400 400 FF0000");
    kernel->key(true, 0x26);
    kernel->key(false, 0x26);
    kernel->runUntilIdle();
    EXPECT_EQ(logOf("Front.exe", "key"), (Rows{"key FRONT down 38", "key FRONT up 38"}));
    EXPECT_TRUE(logOf("Back.exe", "key").empty());
    EXPECT_EQ(events("input"), (Rows{"input keydown 38 -> \"FRONT\"", "input keyup 38 -> \"FRONT\""}));
}
