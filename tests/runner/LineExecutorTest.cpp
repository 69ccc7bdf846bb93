// Scenario lines run on a unit in this process, on the virtual clock, as `unit ctl` and the
// console run them: what each kind of outcome looks like, and the parts of the simulator that a
// scenario file cannot reach on its own (the remote receiver switched off by a program).
#include "layout/UnitInit.h"
#include "runner/LineExecutor.h"
#include "runner/RootCopy.h"
#include "runner/UnitSession.h"
#include "skin/HomedeckSkin.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace sim {
namespace {

namespace fs = std::filesystem;
using Status = LineResult::Status;

class LineExecutorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = fs::temp_directory_path() / ("runner-lines-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        const InitReport report = UnitInit(InitOptions{}, &HomedeckSkin::writeAll).run(base_ / "unit-root");
        ASSERT_TRUE(report.ok) << report.error;
    }

    static void TearDownTestSuite() { fs::remove_all(base_); }

    void SetUp() override
    {
        std::string error;
        copy_ = RootCopy::make(base_ / "unit-root", error);
        ASSERT_TRUE(copy_) << error;
        session_ = std::make_unique<UnitSession>(UnitRoot(copy_->root()), SessionOptions{});
        executor_ = std::make_unique<LineExecutor>(*session_, std::nullopt);
    }

    void TearDown() override
    {
        executor_.reset();
        session_.reset();
        copy_.reset();
    }

    LineResult line(const std::string& text) { return executor_->executeLine(text); }

    bool traced(const std::string& text) const
    {
        for (const std::string& l : session_->output().traceSince(0)) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static fs::path base_;
    std::optional<RootCopy> copy_;
    std::unique_ptr<UnitSession> session_;
    std::unique_ptr<LineExecutor> executor_;
};

fs::path LineExecutorTest::base_;

TEST_F(LineExecutorTest, EachOutcomeSaysWhatHappened)
{
    struct Case {
        const char* text;
        Status status;
        const char* message;  // a part of it
    };
    const Case cases[] = {
        {"start \"\\ResidentFlash\\Apps\\Settings.exe\"", Status::Ok, ""},
        {"expect window \"SETTINGS\"", Status::Ok, ""},
        {"expect window \"NO_SUCH\"", Status::Failed, "there is no window \"NO_SUCH\""},
        {"expect hidden \"SETTINGS\"", Status::Failed, "\"SETTINGS\" (Settings.exe) is visible"},
        {"expect device brightness 3", Status::Failed, "brightness is 10"},
        {"expect file \"\\DataStorage\\none.cfg\" size 3", Status::Failed, "does not exist"},
        {"expect result 0", Status::Failed, "no send has returned a result yet"},
        {"wait soon", Status::Invalid, "soon"},
        {"model \"X\"", Status::Invalid, "before"},
        {"", Status::Invalid, "one command"},
        {"wait 1\nwait 2", Status::Invalid, "one line"},
        {"close \"NO_SUCH\"", Status::Error, "no window \"NO_SUCH\""},
        {"tap 800 10", Status::Invalid, "0..799"},
        {"start \"\\..\\etc\\passwd\"", Status::Invalid, "'..'"},
        {"start \"\\ResidentFlash\\Apps\\Missing.exe\"", Status::Error, "cannot start"},
    };
    for (const Case& c : cases) {
        const LineResult result = line(c.text);
        EXPECT_EQ(result.status, c.status) << c.text << ": " << result.message;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << c.text << ": " << result.message;
    }
}

TEST_F(LineExecutorTest, ASendKeepsItsResultAndASetUpCommandIsRefusedOnceTheUnitRuns)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    ASSERT_TRUE(line("post \"SETTINGS\" 1603 0 0").ok());
    const LineResult sent = line("send \"SETTINGS\" 0x8100 2 0");
    ASSERT_TRUE(sent.ok()) << sent.message;
    EXPECT_EQ(sent.value, 1603);
    EXPECT_TRUE(line("expect result 1603").ok());
    const LineResult setup = executor_->execute(cmd::Model{.line = 1, .name = "WE800"});
    EXPECT_EQ(setup.status, Status::Error);
}

TEST_F(LineExecutorTest, RemoteKeysReachNobodyWhileTheReceiverIsOff)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\TextViewer.exe\"").ok());
    session_->devices().hardware().SetRemocon("Wardkeep.exe", 0);
    const LineResult off = line("remote 5");
    EXPECT_TRUE(off.ok());
    EXPECT_NE(off.message.find("receiver is off"), std::string::npos) << off.message;
    EXPECT_FALSE(traced("1146 5 0"));
    session_->devices().hardware().SetRemocon("Wardkeep.exe", 1);
    EXPECT_TRUE(line("remote 5").ok());
    EXPECT_TRUE(traced("post unit -> \"TEXT_VIEWER\" 1146 5 0"));
}

TEST_F(LineExecutorTest, PixelsAreReadFromTheScreen)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    EXPECT_TRUE(line("expect pixel 5 200 38474F").ok());
    const LineResult wrong = line("expect pixel 5 200 FFFFFF");
    EXPECT_EQ(wrong.status, Status::Failed);
    EXPECT_NE(wrong.message.find("is 38474F"), std::string::npos) << wrong.message;
}

TEST_F(LineExecutorTest, AMarkLimitsTheTraceAndLogChecksToWhatFollows)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    EXPECT_TRUE(line("expect trace \"start Settings.exe\"").ok());
    EXPECT_TRUE(line("expect log \"SETTINGS started as\"").ok());
    ASSERT_TRUE(line("mark").ok());
    EXPECT_EQ(line("expect trace \"start Settings.exe\"").status, Status::Failed);
    EXPECT_TRUE(line("expect no log \"SETTINGS started as\"").ok());
    ASSERT_TRUE(line("post \"SETTINGS\" 1603 1 2").ok());
    EXPECT_TRUE(line("expect count 1 \"1603 1 2\"").ok());
    EXPECT_TRUE(line("expect log \"SETTINGS received message 1603 wParam=1 lParam=2\"").ok());
}

}  // namespace
}  // namespace sim
