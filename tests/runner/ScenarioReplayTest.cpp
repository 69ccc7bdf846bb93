// Time travel: a scenario replayed on the virtual clock up to an instant, on a copy of a unit
// root laid out by `unit init`, with the stand-in programs.
#include "InitRoot.h"
#include "runner/ScenarioReplay.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace sim {
namespace {

namespace fs = std::filesystem;
using unitconsole::ReplayRequest;
using unitconsole::ReplayView;

// The volume bar shows for two seconds after the key: visible at 6000..8000.
constexpr const char* kScenario =
    "boot\n"
    "wait 6000\n"
    "hardkey 0x78\n"
    "wait 1000\n"
    "expect visible \"HX_Wardkeep\"\n"
    "wait 3000\n"
    "expect visible \"HX_Wardkeep\"\n";

class ScenarioReplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = layOutSuiteRoot("runner-replay");
    }
    static void TearDownTestSuite() { fs::remove_all(base_); }

    static ReplayRequest at(std::uint64_t ms, const std::string& text = kScenario)
    {
        return ReplayRequest{"bar.scn", text, ms};
    }
    // Whether the replayed unit shows the volume bar where it stands.
    static bool barVisible(ScenarioReplay& replay)
    {
        unitkernel::Kernel& kernel = replay.session()->kernel();
        const auto bar = kernel.window(kernel.findWindow("HX_Wardkeep"));
        return bar && bar->visible;
    }
    static std::uint64_t lastTraceMs(const ReplayView& view)
    {
        return view.trace.empty() ? 0 : std::stoull(view.trace.back());
    }

    static fs::path base_;
    ScenarioReplay replay_{base_ / "unit-root"};
};

fs::path ScenarioReplayTest::base_;

TEST_F(ScenarioReplayTest, TheWholeScenarioGivesItsTimelineAndItsFailedChecks)
{
    const ReplayView view = replay_.seek(at(ReplayRequest::kReplayEnd));
    ASSERT_TRUE(view.ok) << view.message;
    EXPECT_TRUE(view.complete);
    EXPECT_EQ(view.endMs, 10000u);
    const std::vector<std::pair<int, std::uint64_t>> expected = {{1, 0}, {2, 0}, {3, 6000}, {4, 6000},
                                                                 {5, 7000}, {6, 7000}, {7, 10000}};
    ASSERT_EQ(view.marks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view.marks[i].line, expected[i].first) << i;
        EXPECT_EQ(view.marks[i].atMs, expected[i].second) << i;
    }
    // The bar has gone by 10 s: the last check did not hold, and the page is told where.
    EXPECT_NE(view.message.find("bar.scn:7:"), std::string::npos) << view.message;
    EXPECT_EQ(view.message.find("bar.scn:5:"), std::string::npos) << view.message;
    ASSERT_GT(view.png.size(), 4u);
    EXPECT_EQ(std::string(view.png.begin() + 1, view.png.begin() + 4), "PNG");
}

TEST_F(ScenarioReplayTest, ScrubbingForwardThroughAWaitEndsWhereAStraightReplayEnds)
{
    const ReplayView middle = replay_.seek(at(6500));
    ASSERT_TRUE(middle.ok) << middle.message;
    EXPECT_EQ(middle.atMs, 6500u);
    EXPECT_FALSE(middle.complete);
    EXPECT_TRUE(barVisible(replay_));
    EXPECT_LE(lastTraceMs(middle), 6500u);
    const ReplayView later = replay_.seek(at(9000));
    EXPECT_EQ(later.atMs, 9000u);
    EXPECT_FALSE(barVisible(replay_));

    ScenarioReplay straight(base_ / "unit-root");
    const ReplayView direct = straight.seek(at(9000));
    // The same unit time, the same trace, line for line: the cut wait went on, not again.
    EXPECT_EQ(later.trace, direct.trace);
    EXPECT_EQ(later.marks.size(), direct.marks.size());
}

TEST_F(ScenarioReplayTest, ScrubbingBackReplaysFromTheStart)
{
    ASSERT_TRUE(replay_.seek(at(ReplayRequest::kReplayEnd)).ok);
    const ReplayView back = replay_.seek(at(7500));
    EXPECT_EQ(back.atMs, 7500u);
    EXPECT_TRUE(barVisible(replay_));
    EXPECT_LE(lastTraceMs(back), 7500u);
    EXPECT_EQ(back.marks.size(), 6u);  // up to the wait begun at 7000
}

TEST_F(ScenarioReplayTest, AScenarioThatCannotBeReadSaysWhereAndTheNextOneReplays)
{
    const ReplayView view = replay_.seek(at(1000, "boot\nfly away\n"));
    EXPECT_FALSE(view.ok);
    EXPECT_EQ(view.message.rfind("bar.scn:2: ", 0), 0u) << view.message;
    EXPECT_TRUE(view.png.empty());
    EXPECT_EQ(replay_.session(), nullptr);
    EXPECT_TRUE(replay_.seek(at(100)).ok);
}

TEST_F(ScenarioReplayTest, TheLinesSoFarLeadToTheSameInstant)
{
    const struct {
        std::uint64_t atMs;
        const char* lines;  // what a recording made from there starts with
    } cases[] = {
        // Inside a wait: only the part that ran.
        {6500, "boot\nwait 6000\nhardkey 0x78\n# wait 1000: the unit went on live after 500 ms of it\nwait 500\n"},
        // At a line's own time: that line has run, the wait after it has not begun.
        {6000, "boot\nwait 6000\nhardkey 0x78\n"},
        {ReplayRequest::kReplayEnd, kScenario},
    };
    for (const auto& c : cases) {
        const ReplayView there = replay_.seek(at(c.atMs));
        ASSERT_TRUE(there.ok) << there.message;
        const std::string lines = replay_.linesSoFar();
        EXPECT_EQ(lines, c.lines) << c.atMs;
        // Replayed whole, they end where the replay stood, with the same trace.
        ScenarioReplay again(base_ / "unit-root");
        const ReplayView replayed = again.seek(at(ReplayRequest::kReplayEnd, lines));
        EXPECT_EQ(replayed.atMs, there.atMs) << c.atMs;
        EXPECT_EQ(replayed.trace, there.trace) << c.atMs;
    }
}

// The state the console shows tells whether Wardkeep's settings are being saved, and why not.
TEST_F(ScenarioReplayTest, TheStateTellsWhenTheSettingsAreNotBeingSaved)
{
    const ReplayView unsaved =
        replay_.seek(at(ReplayRequest::kReplayEnd, "file \"\\DataStorage\" folder absent\nboot\nwait 3000\n"));
    ASSERT_TRUE(unsaved.ok) << unsaved.message;
    EXPECT_NE(unsaved.stateJson.find("\"settingsSaving\":{\"saved\":false,\"reason\":\"\\\\DataStorage is missing\""),
              std::string::npos)
        << unsaved.stateJson;
    EXPECT_NE(unsaved.stateJson.find("\"settingssaved\":false"), std::string::npos) << "the device field says so too";

    const ReplayView saved = replay_.seek(at(ReplayRequest::kReplayEnd, "boot\nwait 3000\n"));
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_NE(saved.stateJson.find("\"settingsSaving\":{\"saved\":true,\"reason\":null"), std::string::npos)
        << saved.stateJson;
}

}  // namespace
}  // namespace sim
