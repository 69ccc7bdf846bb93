// Activation and focus across threads, as a table of what each window saw: a thread that moves
// the activation never waits for the other thread, which gets its part when it next takes
// messages.
#include "KernelFixture.h"

#include <algorithm>

namespace {

struct HandOver {
    const char* how;
    const char* aBack;  // the lParam of "A"'s WM_ACTIVATE when it is active again
};

class ActivationHandOver : public KernelFixture, public ::testing::WithParamInterface<HandOver> {};

const Rows kBActive = {"WM_ACTIVATE sent 1 A", "WM_SETFOCUS sent 0 0"};
const Rows kBLoses = {"WM_ACTIVATE sent 0 A", "WM_KILLFOCUS sent 0 0"};

Rows joined(const Rows& a, const Rows& b)
{
    Rows out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace

TEST_P(ActivationHandOver, TheCallerDoesNotWaitForTheOtherThread)
{
    const HandOver& c = GetParam();
    run("A.exe", "receiver A visible focus");
    run("B.exe", std::string("handover ") + c.how);
    ASSERT_EQ(kernel->foregroundWindow(), kernel->findWindow("B"));
    kernel->advance(100);
    // "A" sleeps for 2 s in its handler; "B" gives the activation back meanwhile.
    kernel->post("unit", kernel->findWindow("A"), 1090, 2000, 0);
    kernel->post("unit", kernel->findWindow("B"), 1095, 0, 0);
    kernel->advance(3000);

    EXPECT_EQ(logTime("B.exe", "handed over 1 foreground 1"), 100);
    EXPECT_EQ(records("B"), joined(kBActive, kBLoses));
    EXPECT_EQ(records("A"), (Rows{"WM_ACTIVATE sent 1 0", "WM_SETFOCUS sent 0 0", "WM_ACTIVATE sent 0 B",
                                  "WM_KILLFOCUS sent 0 0", "WM_ACTIVATE sent 1 " + std::string(c.aBack),
                                  "WM_SETFOCUS sent 0 0"}));
    EXPECT_EQ(logTime("A.exe", "rec A WM_ACTIVATE sent 1 " + std::string(c.aBack)), 2100);
    EXPECT_EQ(kernel->foregroundWindow(), kernel->findWindow("A"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ActivationHandOver,
                         ::testing::Values(HandOver{"hide", "B"}, HandOver{"swphide", "B"},
                                           HandOver{"destroy", "gone"}, HandOver{"foreground", "B"}),
                         [](const auto& info) { return std::string(info.param.how); });

using Destruction = KernelFixture;

TEST_F(Destruction, OwnedWindowsGoFirstThenTheWindowThenItsChildren)
{
    run("D.exe", "destruction");
    kernel->advance(100);
    Rows all = logOf("D.exe");
    auto from = std::find(all.begin(), all.end(), "destroying");
    ASSERT_NE(from, all.end());
    EXPECT_EQ(Rows(from + 1, all.end()),
              (Rows{
                  // The activation and the focus leave, the capture is released.
                  "rec O WM_ACTIVATE sent 0 0",
                  "rec C1 WM_KILLFOCUS sent 0 0",
                  "rec Q1 WM_CAPTURECHANGED sent 0 0",
                  // Owned windows first, in z-order, each with its children.
                  "rec P WM_DESTROY sent 0 0",
                  "rec P WM_NCDESTROY sent 0 0",
                  "rec Q WM_DESTROY sent 0 0",
                  "rec Q1 WM_DESTROY sent 0 0",
                  "rec Q1 WM_NCDESTROY sent 0 0",
                  "rec Q WM_NCDESTROY sent 0 0",
                  // The window's WM_DESTROY before its children's (front to back), its
                  // WM_NCDESTROY last.
                  "rec O WM_DESTROY sent 0 0",
                  "rec C2 WM_DESTROY sent 0 0",
                  "rec C1 WM_DESTROY sent 0 0",
                  "rec C1 WM_NCDESTROY sent 0 0",
                  "rec C2 WM_NCDESTROY sent 0 0",
                  "rec O WM_NCDESTROY sent 0 0",
                  // Another thread's owned window stays, without its owner.
                  "destroyed 1 capture 1 focus 1 O=0 C1=0 C2=0 Q=0 Q1=0 P=0 T=1 T's owner 1",
              }));
    for (const char* gone : {"window- \"P\"", "window- \"Q1\"", "window- \"O\"", "window- \"C2\""})
        EXPECT_TRUE(traced(gone)) << gone;
}

using FocusMoves = KernelFixture;

TEST_F(FocusMoves, FocusFollowsActivationAndLeavesWhatIsHidden)
{
    run("F.exe", "focusmoves");
    Rows all = logOf("F.exe");
    auto from = std::find(all.begin(), all.end(), "start: active F focus F");
    ASSERT_NE(from, all.end());
    EXPECT_EQ(Rows(from, all.end()),
              (Rows{
                  "start: active F focus F",
                  // SetFocus on a child of an inactive window activates that window first.
                  "rec F WM_ACTIVATE sent 0 G",
                  "rec G WM_ACTIVATE sent 1 F",
                  "rec F WM_KILLFOCUS sent G 0",
                  "rec G WM_SETFOCUS sent F 0",
                  "rec G WM_KILLFOCUS sent G1 0",
                  "rec G1 WM_SETFOCUS sent G 0",
                  "focus into inactive: active G focus G1",
                  // Hiding the focus window gives the focus to its parent.
                  "rec G1 WM_SHOWWINDOW sent 0 0",
                  "rec G1 WM_KILLFOCUS sent G 0",
                  "rec G WM_SETFOCUS sent G1 0",
                  "focus child hidden: active G focus G",
                  // Hiding the active window: WM_SHOWWINDOW, then its deactivation, and the
                  // next visible window is activated and takes the focus.
                  "rec G WM_SHOWWINDOW sent 0 0",
                  "rec G WM_ACTIVATE sent 0 F",
                  "rec F WM_ACTIVATE sent 1 G",
                  "rec G WM_KILLFOCUS sent F 0",
                  "rec F WM_SETFOCUS sent G 0",
                  "active hidden: active F focus F",
                  // Nothing left to activate: the focus goes to none.
                  "rec F WM_SHOWWINDOW sent 0 0",
                  "rec F WM_ACTIVATE sent 0 0",
                  "rec F WM_KILLFOCUS sent 0 0",
                  "last hidden: active none focus none",
                  "focus bogus 1 error 1400",
                  "active bogus 1 error 1400",
              }));
}
