// Named mutexes and events, waits with timeouts, and threads of a unit process.
#include "KernelFixture.h"

using Objects = KernelFixture;

// Test programs run as unit processes and log what their calls returned; each test compares those
// rows exactly and uses the kernel's trace or process state for effects the program cannot report
// itself. Timeouts run on the unit clock, so a program that waits needs kernel->advance before its
// log is complete. The numbers in the rows are Windows wait results and error codes.
TEST_F(Objects, ANamedMutexRefusesASecondInstance)
{
    unitkernel::ProcessId first = run("Holder.exe", "mutex HX_TEST 1000");
    unitkernel::ProcessId second = run("Holder.exe", "mutex HX_TEST 1000");
    // Both processes run as Holder.exe, so their lines share one log: the first owns the mutex,
    // the second finds the name taken and leaves with code 3.
    EXPECT_EQ(logOf("Holder.exe"), (Rows{"owner", "already"}));
    auto info = kernel->process(second);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->alive);
    EXPECT_EQ(info->exitCode, 3u);
    EXPECT_TRUE(traced("exit Holder.exe pid=" + std::to_string(second) + " code=3"));
    EXPECT_TRUE(kernel->process(first)->alive);
    kernel->advance(2000);
    EXPECT_FALSE(kernel->process(first)->alive);
    // Once its last handle is closed the name is free again.
    run("Holder.exe", "mutex HX_TEST 10");
    // The log still holds the two earlier lines, so only the last one belongs to this run.
    EXPECT_EQ(logOf("Holder.exe").back(), "owner");
}

TEST_F(Objects, EventWaitsTimeOutOnTheUnitClockAndWakeWhenSet)
{
    run("Waiter.exe", "waiter");
    run("Setter.exe", "setter");
    kernel->advance(1000);
    // 258 is WAIT_TIMEOUT and 0 a satisfied wait. The elapsed times can be compared exactly
    // because they are unit time.
    EXPECT_EQ(logOf("Waiter.exe"), (Rows{"wait1 258 after 100", "wait2 0 after 50", "wait3 258", "manual 0 0",
                                        "reset 258"}));
    EXPECT_EQ(logOf("Setter.exe"), (Rows{"exists 1", "set"}));
}

TEST_F(Objects, WaitForMultipleObjectsGivesTheIndexOfTheFirstSignalledObject)
{
    run("Waiter.exe", "multiwaiter");
    run("Setter.exe", "multisetter");
    kernel->advance(1000);
    // A satisfied wait for any object returns the object's index, and the lowest one if several
    // are signalled. 4294967295 is WAIT_FAILED, here with error 6 for an invalid handle.
    EXPECT_EQ(logOf("Waiter.exe"), (Rows{"any 2 at 100", "lowest 1", "all now 258", "all 0 at 200",
                                        "bad 4294967295 error 6", "timeout 258"}));
}

TEST_F(Objects, ThreadsRunByPriorityThenInOrderAndAreWaitable)
{
    run("Threads.exe", "threads");
    kernel->advance(100);
    EXPECT_EQ(logOf("Threads.exe"), (Rows{"created 1", "t2", "after raise 100", "t1", "t1 done", "joined 0 code 42",
                                         "t2 code 7"}));
}

TEST_F(Objects, AThreadsWindowsAndMutexesDoNotOutliveIt)
{
    run("Threads.exe", "threadwindows");
    // 128 is WAIT_ABANDONED: the owner ended without releasing the mutex. Only the first wait
    // reports that; the next gives a plain 0.
    EXPECT_EQ(logOf("Threads.exe"), (Rows{"thread window 1", "after thread 0", "abandoned 128 then 0"}));
    EXPECT_TRUE(traced("window- \"TW\""));
}

TEST_F(Objects, WindowsOfOtherProcessesAreNotTheCallersToDestroy)
{
    run("A.exe", "receiver A");
    run("Other.exe", "foreign A");
    // Error 5 is access denied. Setting the text is the exception, since it goes to the owner as a
    // message, so the title does change.
    EXPECT_EQ(logOf("Other.exe"), (Rows{"destroy 0 error 5", "settext 1", "timer 0 error 5", "kill timer 0 error 5",
                                       "focus 1 error 5", "active 1 error 5",
                                       "owner 1 1"}));
    EXPECT_TRUE(traced("title \"A\" -> \"Renamed\""));
    // Finding the window under its new title also shows that the refused destroy left it alive.
    EXPECT_NE(kernel->findWindow("Renamed"), 0u);
}
