#include "RequestGuard.h"

#include <gtest/gtest.h>

using unitconsole::RequestGuard;

namespace {

struct GuardCase {
    const char* host;
    const char* origin;
    bool actsOnUnit;
    bool allowed;
};

// Whatever the console listens on: the console itself, IP addresses and the names it was given
// are answered; any other name may be a rebinding, and a page of another origin may not act.
TEST(RequestGuardTest, AllowsTheConsoleItselfAndRefusesOtherPages)
{
    const GuardCase cases[] = {
        {"127.0.0.1:8800", "", true, true},              // unit ctl, curl: no Origin
        {"localhost:8800", "http://localhost:8800", true, true},
        {"[::1]:8800", "http://[::1]:8800", true, true},
        {"127.0.0.1:8800", "http://127.0.0.1:8800", true, true},
        {"", "", true, true},                            // HTTP/1.0 without Host
        {"127.0.0.1:8800", "http://evil.example", true, false},
        {"127.0.0.1:8800", "http://localhost:8800", true, false},  // another origin after all
        {"127.0.0.1:8800", "null", true, false},         // a sandboxed frame or file://
        {"127.0.0.1:8800", "http://evil.example", false, true},    // GET: CORS keeps the answer
        {"evil.example:8800", "http://evil.example:8800", true, false},  // DNS rebinding
        {"evil.example:8800", "", false, false},
        {"127.0.0.1.evil.example", "", false, false},
        {"192.168.1.20:8800", "http://192.168.1.20:8800", true, true},   // --bind 0.0.0.0, by address
        {"[fe80::1]:8800", "", false, true},
        {"Unit-Bench:8800", "http://unit-bench:8800", true, true},        // --allow-host unit-bench
        {"unit-bench:8800", "http://elsewhere:8800", true, false},
        {"unit-bench.evil.example:8800", "", false, false},
    };
    const RequestGuard guard({"unit-bench"});
    for (const GuardCase& c : cases) {
        EXPECT_EQ(guard.refusal(c.host, c.origin, c.actsOnUnit).empty(), c.allowed)
            << "host " << c.host << " origin " << c.origin;
    }
}

TEST(RequestGuardTest, RefusalNamesWhatWasRefusedAndHowToAllowIt)
{
    const RequestGuard guard;
    const std::string rebound = guard.refusal("evil.example", "", false);
    EXPECT_NE(rebound.find("evil.example"), std::string::npos);
    EXPECT_NE(rebound.find("--allow-host"), std::string::npos);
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
