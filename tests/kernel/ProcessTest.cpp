// Processes: start and exit, crashes, output, the virtual clock, determinism, and clients that
// break the protocol.
#include "KernelFixture.h"

#include <chrono>

using Processes = KernelFixture;

TEST_F(Processes, ACrashedProcessVanishesAndTheOthersGoOn)
{
    unitkernel::ProcessId crashy = run("Crashy.exe", "receiver Crashy mutex=CRASHMX");
    ASSERT_NE(kernel->findWindow("Crashy"), 0u);
    run("Driver.exe", "crashdriver Crashy");
    EXPECT_EQ(logOf("Driver.exe"), (Rows{"send returned 0", "find 0", "still here"}));
    EXPECT_TRUE(traced("exit Crashy.exe pid=" + std::to_string(crashy) + " crash SIGSEGV"));
    EXPECT_TRUE(traced("window- \"Crashy\""));
    EXPECT_EQ(kernel->findWindow("Crashy"), 0u);
    // Its mutex went with it: a new process creates the name afresh.
    run("Holder.exe", "mutex CRASHMX 10");
    EXPECT_EQ(logOf("Holder.exe"), (Rows{"owner"}));
}

// An hour of unit time passes in far less than an hour: the virtual clock jumps to the end of
// the sleep instead of waiting for it. (How fast it runs is bench/run's clock figure.)
TEST_F(Processes, SleepOnTheVirtualClockTakesNoWallTime)
{
    auto start = std::chrono::steady_clock::now();
    run("Sleeper.exe", "sleeper 3600000");
    kernel->advance(3601000);
    auto wall = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(logOf("Sleeper.exe"), (Rows{"slept 3600000"}));
    EXPECT_LT(wall, std::chrono::minutes(1));
    EXPECT_EQ(kernel->now(), 3601000u);
}

TEST_F(Processes, OutputOfEveryKindReachesTheDebugLogInOrder)
{
    run("Printer.exe", "printer");
    EXPECT_EQ(logOf("Printer.exe"), (Rows{"printf one", "debug two", "printf three", "\x1b[31m [QRM] colour \x1b[0m",
                                         "stderr four", "retail 5", "unterminated"}));
}

TEST_F(Processes, ExitCodesComeFromReturnOrExitProcess)
{
    struct Case {
        const char* line;
        std::uint32_t code;
    };
    for (Case c : {Case{"exitcode return 5", 5}, Case{"exitcode exitprocess 300", 300}, Case{"exitcode return 0", 0}}) {
        unitkernel::ProcessId pid = run("Exit.exe", c.line);
        EXPECT_TRUE(traced("exit Exit.exe pid=" + std::to_string(pid) + " code=" + std::to_string(c.code))) << c.line;
        EXPECT_EQ(kernel->process(pid)->exitCode, c.code);
    }
}

TEST_F(Processes, AProgramStartsAnotherAndWaitsForIt)
{
    run("Spawner.exe", "spawner Child");
    kernel->advance(200);
    EXPECT_EQ(logOf("Spawner.exe"), (Rows{"window at once 0", "spawned 1 found 1", "running 1", "child ended 0 code 0",
                                          "terminate 1 wait 0", "terminated code 9 again 0",
                                          "foreign program 1 ended 0 thread 1", "missing 0 error 2"}));
    EXPECT_TRUE(traced("start kernel_test_client pid=3 \"receiver Child\""));
    EXPECT_TRUE(traced("window+ kernel_test_client \"Child\" class=\"Recorder\""));
    EXPECT_TRUE(traced("exit kernel_test_client pid=3 code=0"));
    EXPECT_TRUE(traced("exit kernel_test_client pid=5 code=9"));
    // A program that never connects still starts and ends.
    EXPECT_TRUE(traced("start true pid=7 \"\""));
    EXPECT_TRUE(traced("exit true pid=7 code=0"));
}

TEST_F(Processes, TheHostCanKillAProcess)
{
    unitkernel::ProcessId pid = run("Victim.exe", "receiver V");
    EXPECT_TRUE(kernel->killProcess(pid));
    EXPECT_TRUE(traced("exit Victim.exe pid=" + std::to_string(pid) + " crash SIGKILL"));
    EXPECT_EQ(kernel->findWindow("V"), 0u);
    EXPECT_FALSE(kernel->killProcess(pid));
}

namespace {

// Two processes that talk through sends, posts, a broadcast and timers.
Rows runScenarioOnce()
{
    Rows lines;
    unitkernel::KernelConfig config;
    config.traceSink = [&lines](const std::string& l) { lines.push_back("T " + l); };
    config.logSink = [&lines](const std::string& l) { lines.push_back("L " + l); };
    unitkernel::Kernel kernel(config);
    kernel.startHostProcess(TEST_CLIENT, "A.exe", "receiver A visible");
    kernel.startHostProcess(TEST_CLIENT, "B.exe", "receiver B");
    kernel.runUntilIdle();
    kernel.post("unit", kernel.findWindow("A"), 1032, 0, 0);
    kernel.startHostProcess(TEST_CLIENT, "Timers.exe", "timers");
    kernel.startHostProcess(TEST_CLIENT, "Poster.exe", "post T 1025 1 1026 2");
    kernel.startHostProcess(TEST_CLIENT, "Caster.exe", "broadcaster");
    kernel.advance(2000);
    kernel.sendNotify("unit", 0xFFFF, 0x0010, 0, 0);
    kernel.advance(100);
    return lines;
}

}  // namespace

TEST_F(Processes, TheSameScenarioGivesTheSameTraceEveryTime)
{
    Rows first = runScenarioOnce();
    Rows second = runScenarioOnce();
    EXPECT_GT(first.size(), 30u);
    EXPECT_EQ(first, second);
}

class GarbageClients : public KernelFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(GarbageClients, AreCutOffWhileTheUnitGoesOn)
{
    run("R.exe", "receiver R");
    unitkernel::ProcessId bad = runGarbage("Garbage.exe", GetParam());
    EXPECT_TRUE(traced("exit Garbage.exe pid=" + std::to_string(bad) + " crash SIGKILL"));
    EXPECT_EQ(logOf("Garbage.exe"), (Rows{"stranger answered no"}));
    EXPECT_EQ(kernel->send("unit", kernel->findWindow("R"), 1031, 0, 0), 31);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GarbageClients,
                         ::testing::Values("header", "unknown", "longstring", "enum", "trailing", "truncated", "count",
                                           "bool", "hello", "reply"));

class EarlyThreads : public KernelFixture {
protected:
    void Configure(unitkernel::KernelConfig& config) override { config.startTimeoutMs = 1000; }
};

// A thread that said Hello before its creator's CreateThread and left again: the CreateThread
// fails as for a thread that never came (ERROR_TIMEOUT), instead of binding the connection the
// kernel has already closed, and the unit goes on.
TEST_F(EarlyThreads, OneThatLeftBeforeItsCreateThreadIsNotBound)
{
    run("R.exe", "receiver R");
    runGarbage("Garbage.exe", "earlythread");
    EXPECT_EQ(logOf("Garbage.exe"), (Rows{"stranger answered no", "create thread failed error 1460"}));
    EXPECT_EQ(kernel->send("unit", kernel->findWindow("R"), 1031, 0, 0), 31);
}

// A stranger has a second for its Hello; a connection from one of the unit's own programs is not
// cut off when the host leaves it waiting longer than that.
TEST_F(EarlyThreads, AProgramsThreadSlowToSayHelloIsNotCutOff)
{
    runGarbage("Garbage.exe", "slowhello");
    EXPECT_EQ(logOf("Garbage.exe"), (Rows{"stranger answered no", "slow thread ok error 0"}));
    EXPECT_EQ(kernel->connectionStats().closedLate, 0u);
}
