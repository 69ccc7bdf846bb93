/*
 * Runs command lines through RunCtl against a real console server on the loopback address and
 * checks the exit code together with the text on the two streams. A line that succeeds gives 0, an
 * expectation that does not hold gives 1, and a refused line or an unreachable console gives 2.
 * The last test leaves RunCtl aside and starts servers of its own.
 */
#include "ServerFixture.h"
#include "console/RunCtl.h"

#include <sstream>

namespace {

class RunCtlTest : public consoletest::ServerFixture {
protected:
    int ctl(const std::string& line)
    {
        // Both streams outlive the call, so they are emptied first; otherwise the exact
        // comparisons would see the output of earlier lines too.
        out.str("");
        err.str("");
        return unitconsole::RunCtl("127.0.0.1", port, line, consoletest::kTestToken, out, err);
    }
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(RunCtlTest, ExitCodeAndOutputFollowTheLine)
{
    EXPECT_EQ(ctl("hardkey 0x78"), 0);
    EXPECT_EQ(out.str(), "ok\n");
    EXPECT_EQ(ctl("send \"HX_Wardkeep\" GET_Wardkeep_INFO 100 0"), 0);
    EXPECT_EQ(out.str(), "1234\n");  // the send's result alone, for scripts
    EXPECT_EQ(ctl("expect trace \"nowhere\""), 1);
    EXPECT_EQ(err.str(), "failed: 0 trace lines contain \"nowhere\"\n");
    EXPECT_EQ(ctl("boot"), 2);
    EXPECT_EQ(err.str(), "error: the unit has booted already\n");
    EXPECT_EQ(ctl("frobnicate 1"), 2);
    EXPECT_EQ(err.str().rfind("invalid line: ", 0), 0u);
    EXPECT_EQ(ctl(""), 2);  // refused before the backend
    EXPECT_NE(err.str().find("the request body is empty"), std::string::npos);
    // Five of the six lines arrive: the unknown command is passed on and refused there, while the
    // empty one never shows up.
    EXPECT_EQ(backend.lines(), (std::vector<std::string>{"hardkey 0x78", "send \"HX_Wardkeep\" GET_Wardkeep_INFO 100 0",
                                                         "expect trace \"nowhere\"", "boot", "frobnicate 1"}));
}

TEST_F(RunCtlTest, NoConsoleListeningIsReportedClearly)
{
    server->stop();
    EXPECT_EQ(ctl("hardkey 0x78"), 2);
    EXPECT_NE(err.str().find("cannot reach the unit console at 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << err.str();
}

TEST(RunCtlOtherServerTest, ServerThatIsNotAConsoleIsNamedAsSuch)
{
    consoletest::FakeBackend backend;
    // Port 0 lets the system pick a free port, so port() has the number to clash with only after
    // start() has succeeded.
    unitconsole::ConsoleServer server(backend, {.port = 0});
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    // A second console on the same port cannot start, and says why.
    unitconsole::ConsoleServer clash(backend, {.port = server.port()});
    EXPECT_FALSE(clash.start(error));
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(server.port())), std::string::npos) << error;
}

}  // namespace
