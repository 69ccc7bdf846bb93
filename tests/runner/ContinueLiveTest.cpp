// "Continue live from here": a unit running on the real clock behind the console, as `unit run`
// has it, is replaced by a scenario replayed up to an instant; the replayed unit goes on live
// from there. On a unit root laid out by `unit init`, with the stand-in programs. Every wait is
// for a condition, bounded.
#include "InitRoot.h"
#include "runner/ConsoleBridge.h"
#include "runner/LiveUnitLoop.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace sim {
namespace {

namespace fs = std::filesystem;
using unitconsole::CommandResult;
using unitconsole::LiveContinuation;
using unitconsole::ReplayRequest;

// The volume key at 6 s: the volume stays up (and the settings file is saved 500 ms later).
constexpr const char* kScenario =
    "boot\n"
    "wait 6000\n"
    "hardkey 0x78\n"
    "wait 1000\n"
    "expect visible \"HX_Wardkeep\"\n";

class Lines : public unitconsole::ConsoleListener {
public:
    void traceLine(const std::string& line) override { add(trace_, line); }
    void logLine(const std::string& line) override { add(log_, line); }
    void sound(const unitconsole::SoundEvent&) override {}
    std::vector<std::string> trace() const { return copy(trace_); }
    std::vector<std::string> log() const { return copy(log_); }

private:
    void add(std::vector<std::string>& lines, const std::string& line)
    {
        const std::lock_guard lock(mutex_);
        lines.push_back(line);
    }
    std::vector<std::string> copy(const std::vector<std::string>& lines) const
    {
        const std::lock_guard lock(mutex_);
        return lines;
    }
    mutable std::mutex mutex_;
    std::vector<std::string> trace_;
    std::vector<std::string> log_;
};

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of `"key":{...}` (no nested objects) or `"key":value` in a state.
std::string member(const std::string& json, const std::string& key)
{
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t from = at + key.size() + 3;
    const std::size_t end = json[from] == '{' ? json.find('}', from) + 1 : json.find_first_of(",}", from);
    return json.substr(from, end - from);
}

std::uint64_t uptimeOf(const std::string& state)
{
    const std::string text = member(state, "uptimeMs");
    return text.empty() ? 0 : std::stoull(text);
}

std::ptrdiff_t indexOf(const std::vector<std::string>& lines, const std::string& part, std::size_t from = 0)
{
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(part) != std::string::npos) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

class ContinueLiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = layOutSuiteRoot("runner-live");
    }
    static void TearDownTestSuite() { fs::remove_all(base_); }

    void SetUp() override
    {
        SessionOptions options;
        options.clock = unitkernel::ClockMode::Real;
        first_ = std::make_shared<RunningUnit>(UnitRoot(root()), options);
        std::string error;
        ASSERT_NE(first_->session->boot(error), 0u) << error;
        loop_ = std::make_unique<LiveUnitLoop>(first_);
        bridge_ = std::make_unique<ConsoleBridge>(*loop_);
        bridge_->setListener(&lines_);
        thread_ = std::thread([this] { loop_->run(); });
    }

    void TearDown() override
    {
        bridge_->stop();
        loop_->requestStop();
        thread_.join();
        bridge_.reset();
        loop_->current()->session->shutdown();
    }

    static fs::path root() { return base_ / "unit-root"; }

    // Waits (a generous limit, in real time) until the line holds on the live unit.
    bool eventually(const std::string& line)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (bridge_->runLine(line).status == CommandResult::Status::Ok) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    static fs::path base_;
    std::shared_ptr<RunningUnit> first_;
    std::unique_ptr<LiveUnitLoop> loop_;
    std::unique_ptr<ConsoleBridge> bridge_;
    Lines lines_;
    std::thread thread_;
};

fs::path ContinueLiveTest::base_;

TEST_F(ContinueLiveTest, TheReplayedUnitGoesOnLiveFromItsInstantAndTheOldOneIsOff)
{
    ASSERT_TRUE(eventually("expect window \"HX_HOMEDECK\""));
    std::vector<int> oldPids;
    for (const unitkernel::ProcessInfo& p : first_->session->kernel().processes()) {
        oldPids.push_back(p.hostPid);
    }
    const std::string expected =
        member(ScenarioReplay(root()).seek({"bar.scn", kScenario, 6500}).stateJson, "hardware");
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(member(bridge_->stateJson(), "hardware"), expected) << "the volume key makes a difference";

    const LiveContinuation live = bridge_->continueLive({"bar.scn", kScenario, 6500});
    ASSERT_TRUE(live.ok) << live.message;
    EXPECT_EQ(live.atMs, 6500u);
    EXPECT_NE(live.message.find("the replay of bar.scn at 6500 ms"), std::string::npos) << live.message;

    // The console now shows the replayed unit: its devices as the replay had them, its copy of
    // the root, and unit time going on from the instant at the wall clock's pace.
    const std::string state = bridge_->stateJson();
    EXPECT_EQ(member(state, "hardware"), expected);
    EXPECT_GE(uptimeOf(state), 6500u);
    EXPECT_NE(member(state, "root"), "\"" + root().string() + "\"");
    EXPECT_EQ(bridge_->unitClock("").pace, "real");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (uptimeOf(bridge_->stateJson()) < 7500 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(uptimeOf(bridge_->stateJson()), 7500u);

    // Lines, touches and the clock bar drive it.
    EXPECT_EQ(bridge_->runLine("expect window \"HX_HOMEDECK\"").status, CommandResult::Status::Ok);
    bridge_->touch(unitconsole::TouchKind::Down, 65, 242);
    bridge_->touch(unitconsole::TouchKind::Up, 65, 242);
    EXPECT_TRUE(eventually("expect trace \"input down 65 242\""));
    EXPECT_TRUE(bridge_->unitClock("pause").ok);
    EXPECT_EQ(bridge_->unitClock("").pace, "paused");

    // The old unit's programs are gone.
    for (const int pid : oldPids) {
        EXPECT_NE(::kill(pid, 0), 0) << "host pid " << pid << " still runs";
    }
    // What the live unit saves from now on goes to its copy; the root keeps what it had.
    ASSERT_TRUE(bridge_->unitClock("real").ok);
    const fs::path settings = fs::path("device") / "DataStorage" / "SConfig.cfg";
    std::string copyRoot = member(state, "root");
    copyRoot = copyRoot.substr(1, copyRoot.size() - 2);
    const std::string rootBefore = readFile(root() / settings);
    const std::string copyBefore = readFile(copyRoot / settings);
    ASSERT_EQ(bridge_->runLine("hardkey 0x78").status, CommandResult::Status::Ok);
    const auto saved = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readFile(copyRoot / settings) == copyBefore && std::chrono::steady_clock::now() < saved) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(readFile(copyRoot / settings), copyBefore);
    EXPECT_EQ(readFile(root() / settings), rootBefore);
}

TEST_F(ContinueLiveTest, TheTraceMarksTheSwitchAndHoldsTheReplayedRunBeforeIt)
{
    ASSERT_TRUE(eventually("expect window \"HX_HOMEDECK\""));
    ASSERT_TRUE(bridge_->continueLive({"bar.scn", kScenario, 6500}).ok);
    ASSERT_TRUE(eventually("expect window \"HX_HOMEDECK\""));
    const std::vector<std::string> trace = lines_.trace();
    const std::ptrdiff_t off = indexOf(trace, "unit off: replaced by the replay of bar.scn at 6500 ms");
    ASSERT_GE(off, 0);
    // After the old run's last line: the replayed run from its start, then the marker at 6500.
    const std::ptrdiff_t replayed = indexOf(trace, "start Homedeck.exe pid=1", static_cast<std::size_t>(off));
    const std::ptrdiff_t key = indexOf(trace, "post unit -> \"HX_Wardkeep\" 1528", static_cast<std::size_t>(off));
    const std::ptrdiff_t on = indexOf(trace, "unit live from here: the replay of bar.scn at 6500 ms");
    ASSERT_GT(replayed, off);
    EXPECT_GT(key, replayed);
    ASSERT_GT(on, key);
    EXPECT_EQ(trace[static_cast<std::size_t>(on)].rfind("    6500 ", 0), 0u) << trace[static_cast<std::size_t>(on)];
    EXPECT_EQ(indexOf(trace, "unit off:", static_cast<std::size_t>(off) + 1), -1);
    // The log goes over as well: the replayed unit's boot is in it after the old one's.
    const std::vector<std::string> log = lines_.log();
    const auto booted = std::count_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("Wardkeep.exe") != std::string::npos;
    });
    EXPECT_GE(booted, 2);
}

TEST_F(ContinueLiveTest, AScenarioThatCannotBeReplayedLeavesTheLiveUnitAsItWas)
{
    ASSERT_TRUE(eventually("expect window \"HX_HOMEDECK\""));
    const LiveContinuation refused = bridge_->continueLive({"bad.scn", "boot\nfly away\n", 100});
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message.rfind("bad.scn:2: ", 0), 0u) << refused.message;
    EXPECT_EQ(loop_->current(), first_);
    EXPECT_EQ(member(bridge_->stateJson(), "root"), "\"" + root().string() + "\"");
    EXPECT_EQ(bridge_->runLine("expect window \"HX_HOMEDECK\"").status, CommandResult::Status::Ok);
}

}  // namespace
}  // namespace sim
