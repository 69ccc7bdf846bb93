#include "RequestGuard.h"

#include <gtest/gtest.h>

using unitconsole::RequestGuard;

namespace {

struct GuardCase {
    bool loopbackOnly;
    const char* host;
    const char* origin;
    bool actsOnUnit;
    bool allowed;
};

TEST(RequestGuardTest, AllowsTheConsoleItselfAndRefusesOtherPages)
{
    const GuardCase cases[] = {
        {true, "127.0.0.1:8800", "", true, true},              // unit ctl, curl: no Origin
        {true, "localhost:8800", "http://localhost:8800", true, true},
        {true, "[::1]:8800", "http://[::1]:8800", true, true},
        {true, "127.0.0.1:8800", "http://127.0.0.1:8800", true, true},
        {true, "", "", true, true},                            // HTTP/1.0 without Host
        {true, "127.0.0.1:8800", "http://evil.example", true, false},
        {true, "127.0.0.1:8800", "http://localhost:8800", true, false},  // another origin after all
        {true, "127.0.0.1:8800", "null", true, false},         // a sandboxed frame or file://
        {true, "127.0.0.1:8800", "http://evil.example", false, true},    // GET: CORS keeps the answer
        {true, "evil.example:8800", "http://evil.example:8800", true, false},  // DNS rebinding
        {true, "evil.example:8800", "", false, false},
        {true, "127.0.0.1.evil.example", "", false, false},
        {false, "unit-bench:8800", "http://unit-bench:8800", true, true},  // --bind 0.0.0.0
        {false, "unit-bench:8800", "http://elsewhere:8800", true, false},
    };
    for (const GuardCase& c : cases) {
        const RequestGuard guard(c.loopbackOnly);
        EXPECT_EQ(guard.refusal(c.host, c.origin, c.actsOnUnit).empty(), c.allowed)
            << "host " << c.host << " origin " << c.origin;
    }
}

TEST(RequestGuardTest, RefusalNamesWhatWasRefused)
{
    const RequestGuard guard(true);
    EXPECT_NE(guard.refusal("evil.example", "", false).find("evil.example"), std::string::npos);
    EXPECT_NE(guard.refusal("127.0.0.1:1", "http://x.example", true).find("http://x.example"), std::string::npos);
}

TEST(RequestGuardTest, HostNameOfHeader)
{
    EXPECT_EQ(RequestGuard::hostName("LocalHost:8800"), "localhost");
    EXPECT_EQ(RequestGuard::hostName("[::1]:8800"), "::1");
    EXPECT_EQ(RequestGuard::hostName("::1"), "::1");
    EXPECT_EQ(RequestGuard::hostName("127.0.0.1"), "127.0.0.1");
}

}  // namespace
