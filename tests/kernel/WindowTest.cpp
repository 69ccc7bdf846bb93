// The window manager seen from a program: classes, creation and destruction, text, placement,
// z-order with its topmost band, focus and capture, timers, and other kernel services.
#include "KernelFixture.h"

#include <algorithm>

using Windows = KernelFixture;

// Whole logs are compared, so a missing, extra or swapped line fails the test. The order of the
// messages is therefore as much under test as the return values.
TEST_F(Windows, CreationLookupPlacementAndDestruction)
{
    run("Api.exe", "windowapi");
    // Errors 1410 and 1407 are ERROR_CLASS_ALREADY_EXISTS and ERROR_CANNOT_FIND_WND_CLASS. The
    // second rectangle is the child's in screen coordinates, 10 right of and 20 below its parent's
    // corner at 100,50. Its size, 140-110 by 110-70, is the 30 by 40 that the client rectangle
    // gives from 0,0.
    EXPECT_EQ(logOf("Api.exe"), (Rows{
                                     "register twice 0 error 1410",
                                     "unknown class 0 error 1407",
                                     "title W1b found 1 by class 1 other class 0",
                                     "child found 0 parent 1 visible 0",
                                     "rects 100,50,300,150 110,70,140,110 client 0,0,30,40",
                                     "rec W1b WM_ACTIVATE sent 1 0",
                                     "show 0 1 child visible 1",
                                     "disable 0 enabled 0 enable 1",
                                     "owner 1 1",
                                     "userdata 1234 style visible 1",
                                     "refuser WM_CREATE",
                                     "refuser WM_DESTROY",
                                     "refuser WM_NCDESTROY",
                                     "refused 0",
                                     // The parent is told first, its children after; the
                                     // children are gone before their parent.
                                     "rec W1b WM_ACTIVATE sent 0 0",
                                     "rec W1b WM_KILLFOCUS sent 0 0",
                                     "rec W1b WM_DESTROY sent 0 0",
                                     "rec C1 WM_DESTROY sent 0 0",
                                     "rec C1 WM_NCDESTROY sent 0 0",
                                     "rec W1b WM_NCDESTROY sent 0 0",
                                     "destroy 1 alive 0 0",
                                 }));
    // The trace is the host's view of the same calls. Each event is looked up on its own, so this
    // loop does not check their order. Events after the renaming carry the new title "W1b".
    for (const char* event : {"title \"W1\" -> \"W1b\"", "window+ Api.exe \"C1\" class=\"Recorder\"", "show \"W1b\"",
                              "disable \"W1b\"", "enable \"W1b\"", "window+ Api.exe \"R\" class=\"Refuser\"",
                              "window- \"R\"", "window- \"W1b\"", "window- \"C1\"", "foreground \"W1b\""})
        EXPECT_TRUE(traced(event)) << event;
}

TEST_F(Windows, ZOrderKeepsTheTopmostBandInFront)
{
    run("Z.exe", "zorder");
    // Each row lists the windows from front to back. Z1 sent to the top stops behind Ztop, and so
    // does the new Zn, because neither is topmost. Losing the topmost flag leaves Ztop where it
    // was, now the first of the ordinary windows, so Z3 brought forward later passes it but stays
    // behind the topmost Z2.
    EXPECT_EQ(logOf("Z.exe"), (Rows{
                                   "created Ztop Z3 Z2 Z1",
                                   "z1 top Ztop Z1 Z3 Z2",
                                   "new window below topmost Ztop Zn Z1 Z3 Z2",
                                   "z1 bottom Ztop Zn Z3 Z2 Z1",
                                   "z3 after z1 Ztop Zn Z2 Z1 Z3",
                                   "ztop not topmost Ztop Zn Z2 Z1 Z3",
                                   "z2 topmost Z2 Ztop Zn Z1 Z3",
                                   "z3 brought Z2 Z3 Ztop Zn Z1 foreground Z3",
                                   "z3 hidden foreground Z2",
                               }));
    // The host sees the same order.
    std::vector<unitkernel::WindowHandle> z = kernel->zOrder();
    // The hidden Z3 still counts: hiding takes away the foreground, not the place in the order.
    // The assertion also guards the indexing of z[0] below.
    ASSERT_EQ(z.size(), 5u);
    EXPECT_EQ(kernel->window(z[0])->title, "Z2");
    EXPECT_TRUE(kernel->window(z[0])->topmost);
    // Ztop gave up the flag in the program, so it must be false here too, whatever its title says.
    EXPECT_FALSE(kernel->window(kernel->findWindow("Ztop"))->topmost);
}

// The two numbers or titles after "sent" are wParam and lParam. When F2 takes over, both
// activation messages come before both focus messages, and in each pair the window that loses is
// told first. WM_CAPTURECHANGED ends in 0 because no window takes the capture over.
TEST_F(Windows, FocusAndCaptureNotifyTheWindowsConcerned)
{
    run("F.exe", "focus");
    // Each window is activated first; its activation gives it the focus, so SetFocus returns
    // the window itself as the previous focus.
    EXPECT_EQ(logOf("F.exe"), (Rows{
                                   "rec F1 WM_ACTIVATE sent 1 0",
                                   "rec F1 WM_SETFOCUS sent 0 0",
                                   "focus 0 now 1",
                                   "rec F1 WM_ACTIVATE sent 0 F2",
                                   "rec F2 WM_ACTIVATE sent 1 F1",
                                   "rec F1 WM_KILLFOCUS sent F2 0",
                                   "rec F2 WM_SETFOCUS sent F1 0",
                                   "refocus 0 now 1",
                                   "capture 1 now 1",
                                   "rec F1 WM_CAPTURECHANGED sent 0 0",
                                   "release 1 now 1",
                               }));
}

TEST_F(Windows, TimersCanBeReplacedAndKilledAndQuitComesLast)
{
    run("Timer.exe", "timerapi");
    // The 50 ms wait and the timers run on unit time, so the log is complete only after the clock
    // has been moved on.
    kernel->advance(2000);
    // 258 is WAIT_TIMEOUT. The last three rows show the priority of retrieval: the posted 1060,
    // then the timer, then WM_QUIT, for which GetMessage returns 0.
    EXPECT_EQ(logOf("Timer.exe"), (Rows{
                                       "pending 1",
                                       "after kill 0 kill again 0",
                                       "replaced not due 0",
                                       "replaced due 1 id 2",
                                       "thread timer 1 1 WM_TIMER 1 1",
                                       "thread message 1 1070 7 8 bad thread 0",
                                       "msgwait empty 258 after 50",
                                       "msgwait posted 0",
                                       "msgwait event 0",
                                       "first 1 1060",
                                       "second 1 WM_TIMER",
                                       "third 0 WM_QUIT code 4",
                                   }));
}

TEST_F(Windows, SendMessageTimeoutGivesUpOnASlowReceiver)
{
    run("A.exe", "receiver A");
    run("Slow.exe", "slowsend A");
    kernel->advance(1000);
    // The receiver still answers the first send later; its answer is traced, nobody gets it.
    EXPECT_EQ(logOf("Slow.exe"), (Rows{"timeout 0 error 1460 after 100", "in time 1 result 31 after 400"}));
    // The send line says how long the sender was held up: past its 100 ms, until it gave up.
    const Rows all = events();
    // The pattern stops before the number of milliseconds, so the search does not depend on the
    // exact wait. Calling rfind with position 0 matches only at the start of the event.
    const auto answered = std::find_if(all.begin(), all.end(), [](const std::string& e) {
        return e.rfind("send Slow.exe -> \"A\" 1033 0 0 = 33 (waited ", 0) == 0;
    });
    ASSERT_NE(answered, all.end());
    // The 8 is the length of "(waited ", so the substring starts at the digits, and stoi stops at
    // the first character that is not one.
    EXPECT_GE(std::stoi(answered->substr(answered->find("(waited ") + 8)), 100);
}

TEST_F(Windows, OtherServicesOfTheKernel)
{
    run("Misc.exe", "misc");
    kernel->advance(2000);
    // Error 87 is ERROR_INVALID_PARAMETER, 288 ERROR_NOT_OWNER and 6 ERROR_INVALID_HANDLE. Day of
    // week 1 is a Monday, as Sunday counts as 0.
    EXPECT_EQ(logOf("Misc.exe"), (Rows{
                                      "registered 1 same 1",
                                      "in send 0",
                                      "set time 1",
                                      "bad time 0 error 87",
                                      "local 2030-5-6 7:8:10.500 dow 1",
                                      "utc 5 22",
                                      "processes Misc.exe/1 close 1 again 0",
                                      "module \\Misc.exe handle 1",
                                      "priority 251 set 1 now 250 bad 0",
                                      "recursive 0 release 1 1 third 0 error 288",
                                      "close bad 0 error 6",
                                  }));
    // The host must see the clock the program set. It may have run on by up to 2 s since
    // 7:8:10.500, so only year and hour are compared.
    unitkernel::LocalTime t = kernel->localTime();
    EXPECT_EQ(t.year, 2030);
    EXPECT_EQ(t.hour, 7);
}
