// A scenario's limits on a unit in this process: past its unit time the run stops at exactly
// that unit time; past its wall time it stops naming the program that held the turn, even one
// the kernel's own turn limit does not stop; within them nothing changes.
#include "InitRoot.h"
#include "runner/LineExecutor.h"
#include "runner/RootCopy.h"
#include "runner/RunLimits.h"
#include "runner/UnitSession.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sim {
namespace {

namespace fs = std::filesystem;

class RunLimitsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { base_ = layOutSuiteRoot("runner-limits"); }
    static void TearDownTestSuite() { fs::remove_all(base_); }

    void SetUp() override
    {
        std::string error;
        copy_ = RootCopy::make(base_ / "unit-root", error);
        ASSERT_TRUE(copy_) << error;
        // The kernel tests' client as a busy program.
        std::ofstream(copy_->root() / "device" / "ResidentFlash" / "Spin.exe") << "program = kernel_test_client\n";
        SessionOptions options;
        options.turnLimitMs = 0;  // the kernel's own limit off: only the wall-time limit ends it
        session_ = std::make_unique<UnitSession>(UnitRoot(copy_->root()), options);
    }

    void TearDown() override
    {
        session_.reset();
        copy_.reset();
    }

    static fs::path base_;
    std::optional<RootCopy> copy_;
    std::unique_ptr<UnitSession> session_;
};

fs::path RunLimitsTest::base_;

TEST_F(RunLimitsTest, TheUnitTimeLimitStopsTheRunAtThatUnitTime)
{
    std::string error;
    ASSERT_NE(session_->boot(error), 0u) << error;
    session_->kernel().advance(500);
    {
        const RunLimits limits(session_->kernel(), 60000, 0);
        session_->kernel().advance(600000);
    }
    EXPECT_EQ(session_->kernel().now(), 60500u);
    EXPECT_EQ(session_->kernel().stalled(),
              "the scenario reached its limit of 1 min of unit time (--scenario-limit unit=...), so the run stops");
    // Nothing runs any more.
    session_->kernel().advance(1000);
    EXPECT_EQ(session_->kernel().now(), 60500u);
}

TEST_F(RunLimitsTest, WithinItsLimitsARunIsAsWithoutThem)
{
    std::string error;
    ASSERT_NE(session_->boot(error), 0u) << error;
    {
        const RunLimits limits(session_->kernel(), 30000, 300000);
        session_->kernel().advance(20000);
    }
    EXPECT_EQ(session_->kernel().stalled(), "");
    EXPECT_EQ(session_->kernel().now(), 20000u);
    session_->kernel().advance(20000);  // past the limit that was: it has gone with its RunLimits
    EXPECT_EQ(session_->kernel().stalled(), "");
}

TEST_F(RunLimitsTest, TheWallTimeLimitNamesTheProgramThatHeldTheTurn)
{
    const RunLimits limits(session_->kernel(), 0, 300);
    std::string error;
    const unitkernel::ProcessId spin = session_->start("\\ResidentFlash\\Spin.exe", "spin 600000", error);
    ASSERT_NE(spin, 0u) << error;
    session_->kernel().advance(1000);
    const std::string why = session_->kernel().stalled();
    EXPECT_EQ(why.rfind("the scenario reached its limit of 300 ms of wall time (--scenario-limit wall=...) at ", 0), 0u)
        << why;
    EXPECT_NE(why.find("; Spin.exe pid=" + std::to_string(spin) + " (no call since it started) held the turn, so the "
                       "run stops"),
              std::string::npos)
        << why;
    // A line after it fails with the same reason.
    LineExecutor executor(*session_, std::nullopt);
    const LineResult result = executor.executeLine("wait 10");
    EXPECT_EQ(result.message, why);
}

}  // namespace
}  // namespace sim
