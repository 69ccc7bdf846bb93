// The console's calls beyond the live view, over real sockets with the test backend: the whole
// trace and log as downloads, the clock, replay and continue calls of a backend that offers none,
// and the requests they refuse.
#include "ServerFixture.h"
#include "EventHub.h"
#include "ToolRoutes.h"

using consoletest::httpRequest;

namespace {

class ToolRoutesTest : public consoletest::ServerFixture {};

TEST_F(ToolRoutesTest, DownloadsHoldEveryLineSinceStartNotOnlyTheLiveFeedsLast)
{
    // More than the live feed keeps for a browser that joins late.
    const int lines = static_cast<int>(unitconsole::EventHub::kKeepTrace) + 1500;
    for (int i = 0; i < lines; ++i)
        backend.emitTrace("    " + std::to_string(i) + " post unit -> \"HX_Wardkeep\" 1528 153 0");
    backend.emitLog("     100 Wardkeep.exe \x1b[32m [QRM] started \x1b[0m");

    const auto trace = httpRequest(port, "GET", "/api/trace.txt");
    ASSERT_EQ(trace.status, 200);
    EXPECT_EQ(trace.headers.at("content-disposition"), "attachment; filename=\"unit-trace.txt\"");
    EXPECT_EQ(std::count(trace.body.begin(), trace.body.end(), '\n'), lines);
    EXPECT_EQ(trace.body.rfind("    0 post unit", 0), 0u);
    EXPECT_NE(trace.body.find("    " + std::to_string(lines - 1) + " post unit"), std::string::npos);

    // The log as the --log file has it: colours kept.
    const auto log = httpRequest(port, "GET", "/api/log.txt");
    EXPECT_EQ(log.status, 200);
    EXPECT_EQ(log.body, "     100 Wardkeep.exe \x1b[32m [QRM] started \x1b[0m\n");
    // Lines keep coming after a download.
    backend.emitLog("     200 Homedeck.exe second");
    const std::string again = httpRequest(port, "GET", "/api/log.txt").body;
    EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), 2);
}

TEST_F(ToolRoutesTest, BadRequestsAreRefusedWithTheReason)
{
    const struct {
        const char* method;
        const char* target;
        const char* body;
        int status;
        const char* message;  // a part of it
    } cases[] = {
        {"POST", "/api/trace.txt", "", 405, "takes GET"},
        {"GET", "/api/replay", "", 405, "takes POST"},
        {"POST", "/api/clock", "", 400, "pause, real, x10, fast, step or until HH:MM"},
        {"POST", "/api/replay?at=soon", "boot\n", 400, "unit milliseconds or"},
        {"POST", "/api/replay?at=12x", "boot\n", 400, "unit milliseconds or"},
        {"POST", "/api/replay?at=100", "", 400, "send the scenario"},
        // The test backend has neither: it says so, as a conflict with what the unit can do.
        {"POST", "/api/clock", "pause", 409, "cannot be controlled"},
        {"GET", "/api/clock", "", 409, "cannot be controlled"},
        {"POST", "/api/replay?at=end&name=a.scn", "boot\n", 409, "cannot replay"},
        {"GET", "/api/continue", "", 405, "takes POST"},
        {"POST", "/api/continue?at=soon", "boot\n", 400, "unit milliseconds or"},
        {"POST", "/api/continue?at=100", "", 400, "send the scenario"},
        {"POST", "/api/continue?at=100&name=a.scn", "boot\n", 409, "cannot continue live"},
    };
    for (const auto& c : cases) {
        const auto reply = httpRequest(port, c.method, c.target, c.body);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target;
        EXPECT_NE(reply.body.find(c.message), std::string::npos) << c.target << ": " << reply.body;
    }
    // Another page may not drive the clock.
    const auto foreign = httpRequest(port, "POST", "/api/clock", "fast", {{"Origin", "http://evil.example"}});
    EXPECT_EQ(foreign.status, 403);
}

TEST(ToolRoutesJson, ReplayTimeTakesMillisecondsOrTheEnd)
{
    using unitconsole::ReplayRequest;
    using unitconsole::ToolRoutes;
    EXPECT_EQ(ToolRoutes::replayTime("at=6500&name=x.scn"), 6500u);
    EXPECT_EQ(ToolRoutes::replayTime("name=x.scn&at=0"), 0u);
    EXPECT_EQ(ToolRoutes::replayTime("name=x.scn"), ReplayRequest::kReplayEnd);
    EXPECT_EQ(ToolRoutes::replayTime("at=end"), ReplayRequest::kReplayEnd);
    EXPECT_EQ(ToolRoutes::replayTime("at=-5"), std::nullopt);
    EXPECT_EQ(ToolRoutes::replayTime("at=99999999999999999999999"), std::nullopt);
}

}  // namespace
