// Retrieving messages, as Windows does it: window filters that cannot match fail at once, the
// filter (HWND)-1 takes thread messages only, a peeked WM_TIMER is the one taken next, and a
// WM_QUIT posted to a window belongs to its thread.
#include "KernelFixture.h"

using Retrieval = KernelFixture;

TEST_F(Retrieval, FiltersPeekedTimersAndQuit)
{
    run("Get.exe", "retrieval");
    kernel->advance(1000);
    EXPECT_EQ(logOf("Get.exe"), (Rows{
                                     "get bogus -1 error 1400",
                                     "peek bogus 0 error 1400",
                                     "get destroyed -1 error 1400",
                                     "peek thread only 1 1072 hwnd 1",
                                     "get thread only 1 1073 hwnd 1",
                                     "window message left 1 1071",
                                     "thread only empty 0",
                                     // b's timer was shown, though a's came due first.
                                     "peeked 2",
                                     "got 2 same time 1",
                                     "then 1",
                                     "quit 0 WM_QUIT code 9",
                                 }));
    EXPECT_TRUE(traced("exit Get.exe pid=1 code=0"));
}

namespace {

struct TimeoutCase {
    const char* name;
    const char* flags;
    const char* timeout;
    std::uint64_t asleepMs;  // how long "A" sleeps in a handler before the send (0: awake)
    const char* outcome;     // what SendMessageTimeout returned
    Rows a;                  // what "A" got from the sender
    Rows s;                  // the order of the sender's own lines: its result and the host's notify
};

class SendTimeout : public KernelFixture, public ::testing::WithParamInterface<TimeoutCase> {};

const char* kHostNotify = "rec S 1050 sent 0 0";

}  // namespace

TEST_P(SendTimeout, WithdrawsWhatWasNotTakenAndKeepsTheFlags)
{
    const TimeoutCase& c = GetParam();
    run("A.exe", "receiver A");
    if (c.asleepMs != 0)
        kernel->post("unit", kernel->findWindow("A"), 1090, c.asleepMs, 0);
    kernel->runUntilIdle();
    run("S.exe", std::string("smtosend ") + c.flags + " " + c.timeout + " A");
    // While the sender waits, the host notifies its window.
    kernel->sendNotify("unit", kernel->findWindow("S"), 1050, 0, 0);
    kernel->advance(2000);

    std::string outcome = std::string("smto ") + c.outcome;
    Rows s;
    for (const std::string& line : logOf("S.exe")) {
        if (line == outcome || line == kHostNotify)
            s.push_back(line);
    }
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(records("A", "1031"), c.a);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendTimeout,
    ::testing::Values(
        // Not taken within the timeout: withdrawn, the receiver never sees it.
        TimeoutCase{"Expired", "0", "100", 500, "0 error 1460 result 0", {}, {kHostNotify, "smto 0 error 1460 result 0"}},
        // A timeout of 0 fails at once, even for a receiver that is free.
        TimeoutCase{"Zero", "0", "0", 0, "0 error 1460 result 0", {}, {"smto 0 error 1460 result 0", kHostNotify}},
        TimeoutCase{"InTime", "0", "1000", 300, "1 error 0 result 31", {"1031 sent 0 0"},
                    {kHostNotify, "smto 1 error 0 result 31"}},
        // SMTO_BLOCK: the sender handles nothing sent to it until its send is over.
        TimeoutCase{"Block", "1", "1000", 300, "1 error 0 result 31", {"1031 sent 0 0"},
                    {"smto 1 error 0 result 31", kHostNotify}},
        // SMTO_NOTIMEOUTIFNOTHUNG: a receiver that still answers is waited for past the timeout.
        TimeoutCase{"NotHung", "8", "100", 300, "1 error 0 result 31", {"1031 sent 0 0"},
                    {kHostNotify, "smto 1 error 0 result 31"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Retrieval, AnyThreadOfTheProcessSetsAndKillsTheWindowsTimers)
{
    run("Timers.exe", "threadtimers");
    kernel->advance(1000);
    // The timers are the window's: they come to its thread, a timer procedure is called there.
    EXPECT_EQ(logOf("Timers.exe"),
              (Rows{"other thread set 5 6 7 kill 1", "rec TT WM_TIMER posted 5 0", "proc 7 on the window's thread 1"}));
    EXPECT_TRUE(traced("exit Timers.exe pid=1 code=0"));
}
