// Message sequences across real unit processes: what a recording window procedure saw, as
// (message, sent/posted, wParam, lParam) rows, against the expected table.
#include "KernelFixture.h"

using MessageSequence = KernelFixture;

TEST_F(MessageSequence, SentMessagesComeBeforePostedOnes)
{
    run("Receiver.exe", "receiver A");
    run("Sender.exe", "sendpost A");
    EXPECT_EQ(records("A"), (Rows{"1026 sent 2 0", "1025 posted 1 0"}));
    EXPECT_TRUE(traced("post Sender.exe -> \"A\" 1025 1 0"));
    EXPECT_TRUE(traced("send Sender.exe -> \"A\" 1026 2 0 = 0"));
    EXPECT_EQ(logOf("Sender.exe"), (Rows{"sendpost done 0"}));
}

TEST_F(MessageSequence, TimersComeAfterPostedMessagesInOrderOfDueTimeThenCreation)
{
    // Timer 8 (50 ms) comes due first; 7 and 9 (100 ms) at the same time, 7 created first. Two
    // periods of 7 and 9 pass during the sleep but give one WM_TIMER each.
    run("Timers.exe", "timers");
    run("Poster.exe", "post T 1025 1 1026 2");
    kernel->advance(1000);
    EXPECT_EQ(records("T"), (Rows{"1025 posted 1 0", "1026 posted 2 0", "WM_TIMER posted 8 0", "WM_TIMER posted 7 0",
                                  "WM_TIMER posted 9 0"}));
    EXPECT_TRUE(traced("exit Timers.exe pid=1 code=0"));
}

TEST_F(MessageSequence, ReentrantSendBetweenTwoProcessesDoesNotDeadlock)
{
    run("A.exe", "receiver A");
    run("B.exe", "receiver B");
    kernel->post("unit", kernel->findWindow("A"), 1032, 0, 0);
    kernel->runUntilIdle();
    EXPECT_EQ(records("A"), (Rows{"1032 posted 0 0", "1031 sent 0 0"}));
    EXPECT_EQ(records("B"), (Rows{"1030 sent 0 0"}));
    EXPECT_EQ(logOf("A.exe"), (Rows{"rec A 1032 posted 0 0", "rec A 1031 sent 0 0", "result 61"}));
    // The inner send is answered first.
    long inner = traceIndex("send B.exe -> \"A\" 1031 0 0 = 31");
    long outer = traceIndex("send A.exe -> \"B\" 1030 0 0 = 61");
    ASSERT_GE(inner, 0);
    EXPECT_GT(outer, inner);
}

TEST_F(MessageSequence, SendNotifyQueuesForOtherThreadsAndCallsOwnWindowsDirectly)
{
    run("A.exe", "receiver A");
    run("Notifier.exe", "notifier A");
    EXPECT_EQ(records("N"), (Rows{"1042 sent 6 0"}));
    EXPECT_EQ(records("A"), (Rows{"1040 sent 4 0", "1041 sent 5 0"}));
    EXPECT_LT(logIndex("Notifier.exe", "rec N 1042 sent 6 0"), logIndex("Notifier.exe", "after own notify"));
    // The notify returned before the receiver handled it.
    EXPECT_LT(logIndex("Notifier.exe", "after notify 1"), logIndex("A.exe", "rec A 1040 sent 4 0"));
    EXPECT_TRUE(traced("notify Notifier.exe -> \"A\" 1040 4 0"));
    EXPECT_TRUE(traced("send Notifier.exe -> \"A\" 1041 5 0 = 0"));
    EXPECT_FALSE(traced("notify Notifier.exe -> \"N\" 1042 6 0"));  // same-thread: not traced
}

TEST_F(MessageSequence, BroadcastsReachEveryTopLevelWindowButNoChild)
{
    run("Windows.exe", "bcastwindows");
    run("Caster.exe", "broadcaster");
    const std::string id = "49152";  // the first registered message
    // The notify (3) was queued after the post (2) but sent messages come first.
    for (const char* title : {"A1", "A2", "A3"})
        EXPECT_EQ(records(title, id), (Rows{id + " sent 1 0", id + " sent 3 0", id + " posted 2 0"})) << title;
    EXPECT_TRUE(records("A1c", id).empty());
    EXPECT_EQ(records("Bw", id), (Rows{id + " sent 1 0", id + " sent 3 0", id + " posted 2 0"}));
    // One trace line per receiver, in z-order (front to back), with the registered name.
    long a3 = traceIndex("send Caster.exe -> \"A3\" TEST_BCAST 1 0 = 0");
    long a2 = traceIndex("send Caster.exe -> \"A2\" TEST_BCAST 1 0 = 0");
    long a1 = traceIndex("send Caster.exe -> \"A1\" TEST_BCAST 1 0 = 0");
    ASSERT_GE(a3, 0);
    EXPECT_GT(a2, a3);
    EXPECT_GT(a1, a2);
    EXPECT_TRUE(traced("post Caster.exe -> \"Bw\" TEST_BCAST 2 0"));
    EXPECT_TRUE(traced("notify Caster.exe -> \"A2\" TEST_BCAST 3 0"));
}

TEST_F(MessageSequence, PeekMessageRemovesOnlyTheRequestedRange)
{
    run("Purger.exe", "purger");
    run("Poster.exe", "post P 1050 0 512 0 513 0 1051 0 256 0 1052 0");
    kernel->advance(1000);
    EXPECT_EQ(records("P"), (Rows{"1050 posted 0 0", "1051 posted 0 0", "WM_KEYDOWN posted 0 0", "1052 posted 0 0"}));
    Rows purger = logOf("Purger.exe");
    EXPECT_EQ(Rows(purger.begin(), purger.begin() + 3), (Rows{"purged 2", "peek 1050", "peek key 256"}));
}

TEST_F(MessageSequence, CopyDataIsCopiedAndAnEmptyPayloadHasNoPointer)
{
    run("A.exe", "receiver A");
    run("Copier.exe", "copier A");
    EXPECT_EQ(records("A"), (Rows{"WM_COPYDATA sent 0 cds", "WM_COPYDATA sent 0 cds"}));
    Rows receiver = logOf("A.exe");
    EXPECT_NE(std::find(receiver.begin(), receiver.end(), "copydata dw=77 len=6 data=68656c6c6f01"), receiver.end());
    EXPECT_NE(std::find(receiver.begin(), receiver.end(), "copydata dw=78 len=0 data=null"), receiver.end());
    // The receiver wrote into its copy; the sender's buffer is unchanged.
    EXPECT_EQ(logOf("Copier.exe"),
              (Rows{"copy result 6 buf 68656c6c6f01", "empty result 0", "post copydata 0 error 1159"}));
    EXPECT_TRUE(traced("copydata Copier.exe -> \"A\" dw=77 len=6 68656c6c6f01 = 6"));
    EXPECT_TRUE(traced("copydata Copier.exe -> \"A\" dw=78 len=0 = 0"));

    EXPECT_EQ(kernel->copyData("car", kernel->findWindow("A"), 5, {1, 2}), 2);
    EXPECT_TRUE(traced("copydata car -> \"A\" dw=5 len=2 0102 = 2"));
}

TEST_F(MessageSequence, ForegroundChangeSendsInactiveThenActive)
{
    run("A.exe", "receiver A visible");
    EXPECT_EQ(kernel->foregroundWindow(), kernel->findWindow("A"));
    run("B.exe", "activator");
    EXPECT_EQ(records("A", "WM_ACTIVATE"), (Rows{"WM_ACTIVATE sent 1 0", "WM_ACTIVATE sent 0 B"}));
    EXPECT_EQ(records("B", "WM_ACTIVATE"), (Rows{"WM_ACTIVATE sent 1 A"}));
    // B does not wait for A: A takes its part once B's call is over.
    EXPECT_LT(logIndex("B.exe", "after foreground 1"), logIndex("A.exe", "rec A WM_ACTIVATE sent 0 B"));
    EXPECT_EQ(kernel->foregroundWindow(), kernel->findWindow("B"));
    EXPECT_TRUE(traced("foreground \"B\""));
    Rows b = logOf("B.exe");
    EXPECT_NE(std::find(b.begin(), b.end(), "before foreground 0"), b.end());
    EXPECT_NE(std::find(b.begin(), b.end(), "after foreground 1"), b.end());
}

TEST_F(MessageSequence, HostInjectionsAreTracedWithTheirSender)
{
    run("A.exe", "receiver A");
    unitkernel::WindowHandle a = kernel->findWindow("a");  // any case
    ASSERT_NE(a, 0u);
    EXPECT_EQ(kernel->send("unit", a, 1031, 7, -3), 31);
    EXPECT_TRUE(kernel->post("car", "A", 1500, 1, 2));
    EXPECT_FALSE(kernel->post("car", "Missing", 1500, 1, 2));
    EXPECT_TRUE(kernel->sendNotify("unit", a, 0x0010 /* WM_CLOSE */, 0, 0));
    kernel->runUntilIdle();
    EXPECT_TRUE(traced("send unit -> \"A\" 1031 7 -3 = 31"));
    EXPECT_TRUE(traced("post car -> \"A\" 1500 1 2"));
    EXPECT_TRUE(traced("notify unit -> \"A\" WM_CLOSE 0 0"));
    EXPECT_TRUE(traced("window- \"A\""));
    EXPECT_EQ(kernel->findWindow("A"), 0u);
}
