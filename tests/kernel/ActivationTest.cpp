// Activation and focus across threads, as a table of what each window saw: a thread that moves
// the activation never waits for the other thread, which gets its part when it next takes
// messages.
#include "KernelFixture.h"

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
