// The message-loop watchdog on the real clock: a program whose loop stops taking messages (or
// that keeps the turn) is listed by Kernel::hungThreads and logged once when it stops and once
// when it answers again; an idle program and one merely waiting for the turn are not. The limit is short here
// (300 ms); every wait is for a condition, bounded.
#include <kernel/Kernel.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Under AddressSanitizer, writes into a returned function's frame are caught (see
// AnAnswerAfterTheHostStoppedWaitingIsDropped); ASAN_OPTIONS can still override it.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }

namespace {

using unitkernel::HungThread;

constexpr std::uint32_t kHang = 1090;   // the receiver sleeps wParam ms (0: for good) in its handler
constexpr std::uint32_t kAnswer = 1031;  // the receiver answers 31
constexpr std::uint32_t kNews = 1025;    // the receiver only records it
constexpr std::uint32_t kLimitMs = 10000;
constexpr std::uint32_t kSendLimitMs = 60000;  // far beyond the 300 ms after which a program is hung

class HangWatchTest : public ::testing::Test {
protected:
    void SetUp() override { boot(unitkernel::ClockMode::Real); }
    void TearDown() override { kernel->shutdown(); }

    // timeSliceMs 0: a program keeps the turn until it calls the kernel.
    void boot(unitkernel::ClockMode clock, int timeSliceMs = 50, int turnLimitMs = 5000)
    {
        unitkernel::KernelConfig config;
        config.clock = clock;
        config.unitRoot = ::testing::TempDir();
        config.hungMs = 300;
        config.timeSliceMs = timeSliceMs;
        config.turnLimitMs = turnLimitMs;
        config.logSink = [this](const std::string& line) { log.push_back(line); };
        kernel = std::make_unique<unitkernel::Kernel>(config);
    }

    unitkernel::ProcessId start(const std::string& exe, const std::string& commandLine)
    {
        unitkernel::ProcessId pid = kernel->startHostProcess(TEST_CLIENT, exe, commandLine);
        kernel->runUntilIdle();
        return pid;
    }

    // A unit on the virtual clock whose program H stops for good, a message waiting behind it,
    // for a minute of unit time.
    void hangForAMinuteOnTheVirtualClock()
    {
        kernel->shutdown();
        boot(unitkernel::ClockMode::Virtual);
        start("Hang.exe", "receiver H");
        kernel->post("unit", "H", kHang, 0, 0);
        kernel->post("unit", "H", kNews, 1, 0);
        kernel->advance(60000);
    }

    bool untilHung(std::size_t count)
    {
        return kernel->runUntil([&] { return kernel->hungThreads().size() == count; }, kLimitMs);
    }

    // The kernel's own debug-log texts that contain `part`.
    std::vector<std::string> kernelSays(const std::string& part) const
    {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            std::size_t at = line.find(" kernel ");
            if (at != std::string::npos && line.find(part, at) != std::string::npos)
                out.push_back(line.substr(at + 8));
        }
        return out;
    }

    std::unique_ptr<unitkernel::Kernel> kernel;
    std::vector<std::string> log;
};

TEST_F(HangWatchTest, ALoopThatStopsTakingMessagesIsListedWhileTheOthersGoOn)
{
    start("Hang.exe", "receiver H");
    start("Other.exe", "receiver B");
    ASSERT_TRUE(kernel->post("unit", "H", kHang, 1500, 0));
    ASSERT_TRUE(kernel->post("unit", "H", kNews, 1, 0));  // waits behind the hang

    ASSERT_TRUE(untilHung(1));
    const HungThread hung = kernel->hungThreads().at(0);
    EXPECT_EQ(hung.exe, "Hang.exe");
    EXPECT_EQ(hung.processId, 1u);
    EXPECT_EQ(hung.hostPid, kernel->hostPid(1));
    EXPECT_EQ(hung.windows, std::vector<unitkernel::WindowHandle>{kernel->findWindow("H")});
    EXPECT_GE(hung.silentMs, 300u);
    EXPECT_GE(hung.oldestWaitingMs, hung.silentMs);
    // The kernel and the other program are not held up: B answers a send at once.
    EXPECT_EQ(kernel->send("unit", kernel->findWindow("B"), kAnswer, 0, 0, 1000), 31);
    EXPECT_EQ(kernel->hungThreads().size(), 1u);

    ASSERT_TRUE(untilHung(0));  // the hang ends after 1.5 s: it takes the waiting message
    const std::vector<std::string> lines = kernelSays("Hang.exe");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Hang.exe pid=1 is not answering (H): no message taken for ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Hang.exe pid=1 answers again (H)");
    EXPECT_TRUE(kernelSays("Other.exe").empty());
}

TEST_F(HangWatchTest, ASendItDoesNotAnswerBlocksOnlyItsSender)
{
    start("Hang.exe", "receiver H");
    start("Other.exe", "receiver B");
    kernel->post("unit", "H", kHang, 0, 0);
    kernel->runUntilIdle();
    // A program's waiting send to the hung window (after a post to it): it would be answered
    // only once the hang is over.
    start("Sender.exe", "sendpost H");
    ASSERT_TRUE(untilHung(1));
    EXPECT_EQ(kernel->hungThreads().at(0).exe, "Hang.exe");

    // Another program's waiting send to someone else completes meanwhile.
    start("Third.exe", "sendpost B");
    bool thirdDone = false;
    for (const std::string& line : log)
        thirdDone = thirdDone || line.find("Third.exe sendpost done") != std::string::npos;
    EXPECT_TRUE(thirdDone);
    // The blocked sender has nothing waiting for it, so it is not listed; once a message waits
    // for it and it cannot take it (it is inside SendMessage), it is.
    EXPECT_EQ(kernel->hungThreads().size(), 1u);

    // The hung program dies: its sender gets its answer (0) and the listing ends.
    ASSERT_TRUE(kernel->killProcess(1));
    ASSERT_TRUE(untilHung(0));
    EXPECT_EQ(kernelSays("Hang.exe").back(), "Hang.exe pid=1 ended while not answering");
    kernel->runUntilIdle();
    bool senderDone = false;
    for (const std::string& line : log)
        senderDone = senderDone || line.find("Sender.exe sendpost done 0") != std::string::npos;
    EXPECT_TRUE(senderDone);
}

TEST_F(HangWatchTest, SmtoAbortIfHungFailsAtOnceForAProgramThatDoesNotAnswer)
{
    start("Hang.exe", "receiver H");
    kernel->post("unit", "H", kHang, 0, 0);
    kernel->post("unit", "H", kNews, 1, 0);  // waits behind the hang
    ASSERT_TRUE(untilHung(1));
    // SMTO_ABORTIFHUNG with a long timeout: the answer is not waited for.
    start("Smto.exe", "smtosend 2 60000 H");
    auto said = [&] {
        for (const std::string& line : log) {
            if (line.find("Smto.exe smto 0 error 1460 result 0") != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(kernel->runUntil(said, kLimitMs));
}

TEST_F(HangWatchTest, HandlingASendTooLongCountsAsNotAnswering)
{
    start("Hang.exe", "receiver H");
    bool answered = false;
    std::int64_t result = 0;
    // Nothing else waits in its queue: the send it took and does not answer is what waits.
    kernel->sendAsync("unit", kernel->findWindow("H"), kHang, 800, 0, [&](std::int64_t r) {
        answered = true;
        result = r;
    });
    ASSERT_TRUE(untilHung(1));
    EXPECT_FALSE(answered);
    EXPECT_GE(kernel->hungThreads().at(0).oldestWaitingMs, 300u);
    ASSERT_TRUE(kernel->runUntil([&] { return answered; }, kLimitMs));
    EXPECT_EQ(result, 90);
    EXPECT_TRUE(kernel->hungThreads().empty());
    EXPECT_EQ(kernelSays("answers again").size(), 1u);
}

TEST_F(HangWatchTest, TheProgramKeepingTheTurnIsListedNotTheOnesWaitingForIt)
{
    start("Idle.exe", "receiver B");
    // Spin keeps the turn for 1.5 s without calling the kernel: B's message waits that long, but
    // B is waiting for the turn, not refusing its messages; Spin is what holds up the unit.
    const unitkernel::ProcessId spin = kernel->startHostProcess(TEST_CLIENT, "Spin.exe", "spin 1500");
    kernel->post("unit", "B", kNews, 2, 0);
    bool spinListed = false;
    bool othersListed = false;
    kernel->runUntil(
        [&] {
            for (const HungThread& t : kernel->hungThreads()) {
                spinListed = spinListed || t.processId == spin;
                othersListed = othersListed || t.processId != spin;
            }
            return !kernel->process(spin)->alive;
        },
        kLimitMs);
    EXPECT_TRUE(spinListed);
    EXPECT_FALSE(othersListed);
    EXPECT_EQ(kernelSays("Spin.exe pid=" + std::to_string(spin) + " is not answering (no window): no message taken for ")
                  .size(),
              1u)
        << ::testing::PrintToString(log);
    // Idle with an empty queue for longer than the limit.
    kernel->advance(600);
    EXPECT_TRUE(kernel->hungThreads().empty());
    EXPECT_TRUE(kernelSays("Idle.exe").empty());
}

TEST_F(HangWatchTest, TheHostsSendsGiveUpOnAProgramThatDoesNotAnswer)
{
    start("Hang.exe", "receiver H");
    start("Other.exe", "receiver B");
    kernel->post("unit", "H", kHang, 0, 0);
    kernel->post("unit", "H", kNews, 1, 0);
    ASSERT_TRUE(untilHung(1));
    const unitkernel::WindowHandle h = kernel->findWindow("H");
    // A send to it comes back with 0 because the kernel gives up on it (it says so), not
    // because its limit ran out; a broadcast skips it and reaches the others.
    const unitkernel::UnitMs begin = kernel->now();
    EXPECT_EQ(kernel->send("unit", h, kAnswer, 0, 0, kSendLimitMs), 0);
    EXPECT_EQ(kernel->copyData("car", h, 7, {1, 2}, kSendLimitMs), 0);
    const std::size_t mark = kernel->traceMark();
    kernel->send("unit", 0xFFFF, kAnswer, 0, 0, kSendLimitMs);
    EXPECT_LT(kernel->now() - begin, kSendLimitMs);
    bool otherAnswered = false;
    for (const std::string& line : kernel->traceSince(mark))
        otherAnswered = otherAnswered || line.find("send unit -> \"B\" 1031 0 0 = 31") != std::string::npos;
    EXPECT_TRUE(otherAnswered);
    EXPECT_EQ(kernelSays("gives up: Hang.exe pid=1 is not answering").size(), 3u);
    EXPECT_EQ(kernelSays("the send of car to \"H\" WM_COPYDATA gives up").size(), 1u);
}

TEST_F(HangWatchTest, AProgramThatComputesLosesTheTurnAndIsNamed)
{
    start("Idle.exe", "receiver B");
    const unitkernel::ProcessId spin = kernel->startHostProcess(TEST_CLIENT, "Spin.exe", "spin 3000");
    // After Spin's time slice the others run beside it: the host's send and a program's send to
    // B are answered while Spin still computes.
    EXPECT_EQ(kernel->send("unit", kernel->findWindow("B"), kAnswer, 0, 0, 60000), 31);
    const unitkernel::ProcessId sender = start("Sender.exe", "sendpost B");
    ASSERT_TRUE(kernel->runUntil([&] { return !kernel->process(sender)->alive; }, kLimitMs));
    EXPECT_TRUE(kernel->process(spin)->alive) << "the sends were answered only after Spin ended";
    // The hang watch names the busy program, and only it.
    ASSERT_TRUE(untilHung(1));
    EXPECT_EQ(kernel->hungThreads().front().processId, spin);
    // Its next request waits for the turn like any other, and it ends as it should.
    ASSERT_TRUE(kernel->runUntil([&] { return !kernel->process(spin)->alive; }, kLimitMs));
    EXPECT_EQ(kernel->process(spin)->exitCode, 0u);
}

TEST_F(HangWatchTest, TheHostsSendsGiveUpWhileAProgramKeepsTheTurn)
{
    kernel->shutdown();
    boot(unitkernel::ClockMode::Real, 0);
    start("Idle.exe", "receiver B");
    const unitkernel::ProcessId spin = kernel->startHostProcess(TEST_CLIENT, "Spin.exe", "spin 4000");
    // B cannot run while Spin keeps the turn: the send gives up once Spin is listed. Had it
    // waited for Spin to let go, B would have answered 31.
    EXPECT_EQ(kernel->send("unit", kernel->findWindow("B"), kAnswer, 0, 0, kSendLimitMs), 0);
    EXPECT_EQ(kernelSays("the send of unit to \"B\" 1031 gives up: Spin.exe pid=" + std::to_string(spin) +
                         " is not answering")
                  .size(),
              1u);
    kernel->runUntil([&] { return !kernel->process(spin)->alive; }, kLimitMs);
    EXPECT_EQ(kernel->send("unit", kernel->findWindow("B"), kAnswer, 0, 0, 1000), 31);
}

// A host send that runs out of time leaves its message queued; the answer that comes later must
// not reach the finished call (it once wrote into the call's stack frame).
TEST_F(HangWatchTest, AnAnswerAfterTheHostStoppedWaitingIsDropped)
{
    kernel->shutdown();
    boot(unitkernel::ClockMode::Virtual);
    start("Slow.exe", "receiver H");
    const unitkernel::WindowHandle h = kernel->findWindow("H");
    EXPECT_EQ(kernel->send("unit", h, kHang, 2000, 0, 100), 0);
    EXPECT_EQ(kernel->copyData("car", h, 3, {9}, 100), 0);
    kernel->advance(5000);  // both answers arrive now
    EXPECT_EQ(kernel->send("unit", h, kAnswer, 0, 0), 31);
}

TEST_F(HangWatchTest, OnTheVirtualClockAProgramThatKeepsTheTurnStopsTheRun)
{
    kernel->shutdown();
    boot(unitkernel::ClockMode::Virtual, 50, 300);
    start("Idle.exe", "receiver B");
    const unitkernel::ProcessId spin = kernel->startHostProcess(TEST_CLIENT, "Spin.exe", "spin 60000");
    // The run comes back instead of waiting a minute for Spin, and says who held it up.
    const auto begin = std::chrono::steady_clock::now();
    kernel->advance(1000);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
    const std::string why = kernel->stalled();
    EXPECT_EQ(why.rfind("Spin.exe pid=" + std::to_string(spin) + " has kept the turn for 300 ms of wall time", 0), 0u)
        << why;
    EXPECT_NE(why.find("(no call since it started)"), std::string::npos) << why;
    EXPECT_EQ(kernelSays(why).size(), 1u);
    // Nothing runs any more: the next run returns at once, unit time stays.
    const unitkernel::UnitMs now = kernel->now();
    kernel->advance(1000);
    EXPECT_EQ(kernel->now(), now);
}

TEST_F(HangWatchTest, TheVirtualClockHasNoWallClockWatchdog)
{
    hangForAMinuteOnTheVirtualClock();
    EXPECT_TRUE(kernel->hungThreads().empty());
    EXPECT_TRUE(kernelSays("not answering").empty());
}

TEST_F(HangWatchTest, AUnitThatGoesOverToTheRealClockIsWatchedFromThatInstant)
{
    hangForAMinuteOnTheVirtualClock();
    const unitkernel::UnitMs before = kernel->now();

    const auto wentLive = std::chrono::steady_clock::now();
    kernel->goOnRealClock();
    // A minute of silence in unit time before the switch is not held against it.
    EXPECT_TRUE(kernel->hungThreads().empty());
    ASSERT_TRUE(untilHung(1));
    const auto wallMs = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wentLive).count());
    const HungThread hung = kernel->hungThreads().at(0);
    EXPECT_GE(hung.silentMs, 300u);
    EXPECT_LE(hung.silentMs, wallMs);
    EXPECT_LE(hung.oldestWaitingMs, wallMs);
    // Unit time went on from where it stood, with the wall clock (read at the next step).
    kernel->runUntilIdle();
    EXPECT_GE(kernel->now(), before + 300);
    EXPECT_EQ(kernel->pace(), (unitkernel::ClockPace{unitkernel::ClockPace::Mode::Wall, 1}));
    EXPECT_EQ(kernelSays("Hang.exe pid=1 is not answering").size(), 1u);
}

}  // namespace
