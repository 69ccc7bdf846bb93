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
