// The console's access token: nothing (page, API, WebSocket) without it; the token address
// sets the cookie and sends the browser on without the token; the header serves programs;
// a wrong or stale token is refused; tokens are random and compared in full.
#include "AccessGate.h"
#include "AccessToken.h"
#include "ServerFixture.h"
#include "console/RunCtl.h"

#include <set>
#include <sstream>

using consoletest::httpRequest;
using consoletest::kTestToken;
using consoletest::WsClient;

namespace {

// As long as the right token, so a refusal has to come from comparing the characters and not from
// a difference in length.
const std::string kWrong(std::string(kTestToken).size(), 'x');

// The fixture supplies `port` and `backend`. Its httpRequest sends the test token in the
// Authorization header unless the test passes that header or a Cookie itself; an empty
// Authorization therefore means a request with no token at all.
class AccessTokenTest : public consoletest::ServerFixture {
protected:
    // The port is part of the name because browsers share cookies between all ports of a host; two
    // consoles on one machine would otherwise overwrite each other's token. For port 8800 and
    // value abc this gives `unit-console-token-8800=abc`.
    std::string cookie(const std::string& value) const
    {
        return "unit-console-token-" + std::to_string(port) + "=" + value;
    }
};

// Every kind of request, with nothing, a wrong token and the right one in the header.
TEST_F(AccessTokenTest, EveryRequestNeedsTheToken)
{
    struct Case {
        const char* method;
        const char* target;
        const char* body;
        int served;  // the status once the token is right
    };
    // The rows that do not end in 200 show that the token is checked before the request is looked
    // at: an unknown page gives 403 without the token and 404 with it, and the clock call gives
    // 409 only once it is let in.
    const Case cases[] = {
        {"GET", "/", "", 200},
        {"HEAD", "/index.html", "", 200},
        {"GET", "/js/main.js", "", 200},
        {"GET", "/nothing.html", "", 404},
        {"GET", "/api/state", "", 200},
        {"GET", "/api/trace.txt", "", 200},
        {"POST", "/api/line", "hardkey 0x78", 200},
        {"POST", "/api/reset", "", 200},
        {"POST", "/api/clock", "pause", 409},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        const auto bare = httpRequest(port, c.method, c.target, c.body, {{"Authorization", ""}});
        EXPECT_EQ(bare.status, 403);
        const auto wrong = httpRequest(port, c.method, c.target, c.body, {{"Authorization", "token " + kWrong}});
        EXPECT_EQ(wrong.status, 403);
        // An answer to HEAD has no body, so there is no text to look for.
        if (std::string(c.method) != "HEAD") {
            EXPECT_NE(bare.body.find("needs its access token"), std::string::npos) << bare.body;
            EXPECT_NE(bare.body.find("?token="), std::string::npos) << bare.body;
            EXPECT_NE(wrong.body.find("not the console's access token"), std::string::npos) << wrong.body;
        }
        // No header is passed, so the helper adds the right token.
        EXPECT_EQ(httpRequest(port, c.method, c.target, c.body).status, c.served);
    }
    // Only the lines sent with the token reached the unit, and the one reset.
    EXPECT_EQ(backend.lines(), std::vector<std::string>{"hardkey 0x78"});
    EXPECT_NE(httpRequest(port, "GET", "/api/state").body.find("\"resets\":1"), std::string::npos);
}

TEST_F(AccessTokenTest, RefusalsKeepTheirFormUnderTheApiAndElsewhere)
{
    const auto api = httpRequest(port, "POST", "/api/line", "kill Wardkeep.exe", {{"Authorization", ""}});
    EXPECT_EQ(api.headers.at("content-type"), "application/json");
    // rfind with position 0 can match at the very start only, so this checks how the body begins
    // and leaves the rest of the message free.
    EXPECT_EQ(api.body.rfind("{\"ok\":false,\"status\":\"http\",\"message\":\"This console needs its access token.", 0), 0u)
        << api.body;
    const auto page = httpRequest(port, "GET", "/", "", {{"Authorization", ""}});
    EXPECT_EQ(page.headers.at("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(page.headers.count("set-cookie"), 0u);
}

TEST_F(AccessTokenTest, TheTokenAddressSetsTheCookieAndDropsTheToken)
{
    struct Case {
        std::string target;
        std::string location;
    };
    const std::string t = kTestToken;
    // The location is the address with the token parameter cut out. In the last row `token=...`
    // goes with one `&`, while `scale=1` and the valueless `x` stay; in the first two nothing is
    // left of the query, so the question mark goes as well.
    const Case cases[] = {
        {"/?token=" + t, "/"},
        {"/index.html?token=" + t, "/index.html"},
        {"/?scale=1&token=" + t + "&x", "/?scale=1&x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Not const, because operator[] on the headers inserts what is missing: an absent header
        // then compares as an empty string and fails the check instead of throwing.
        auto login = httpRequest(port, "GET", c.target, "", {{"Authorization", ""}});
        // 303 makes the browser fetch the new address with GET, so the token does not stay in its
        // address bar.
        EXPECT_EQ(login.status, 303);
        EXPECT_EQ(login.headers["location"], c.location);
        // The whole header is compared, so the order of the attributes counts too. HttpOnly hides
        // the cookie from page scripts, and SameSite=Strict keeps the browser from sending it with
        // requests that other sites start.
        EXPECT_EQ(login.headers["set-cookie"], cookie(t) + "; Path=/; HttpOnly; SameSite=Strict");
    }
    // The cookie then lets everything in, a stale one of an earlier run beside it included.
    EXPECT_EQ(httpRequest(port, "GET", "/", "", {{"Cookie", cookie(t)}}).status, 200);
    // The cookie is found between others, not just when it stands alone.
    EXPECT_EQ(httpRequest(port, "POST", "/api/line", "hardkey 0x78", {{"Cookie", "a=b; " + cookie(t) + "; c=d"}}).status, 200);
    // The stale value comes first, so a server that stopped at the first cookie of this name would
    // refuse the request.
    EXPECT_EQ(httpRequest(port, "GET", "/api/state", "", {{"Cookie", cookie(kWrong) + "; " + cookie(t)}}).status, 200);
    // A cookie for another port's console, or a wrong value, is not this one's.
    EXPECT_EQ(httpRequest(port, "GET", "/", "", {{"Cookie", "unit-console-token-1=" + t}}).status, 403);
    EXPECT_EQ(httpRequest(port, "GET", "/", "", {{"Cookie", cookie(kWrong)}}).status, 403);
}

TEST_F(AccessTokenTest, AWrongTokenAddressAndATokenInAnApiAddressAreRefused)
{
    const auto wrong = httpRequest(port, "GET", "/?token=" + kWrong, "", {{"Authorization", ""}});
    EXPECT_EQ(wrong.status, 403);
    EXPECT_EQ(wrong.headers.count("set-cookie"), 0u);
    // An empty token counts as a wrong one, not as a plain visit to the page.
    EXPECT_EQ(httpRequest(port, "GET", "/?token=", "", {{"Authorization", ""}}).status, 403);
    // The API takes the token from the cookie or the header only, never from its address.
    const std::string t = kTestToken;
    EXPECT_EQ(httpRequest(port, "GET", "/api/state?token=" + t, "", {{"Authorization", ""}}).status, 403);
    // The token in a page address works for opening the page with GET; a POST to the same address
    // is refused.
    EXPECT_EQ(httpRequest(port, "POST", "/?token=" + t, "hardkey 0x78", {{"Authorization", ""}}).status, 403);
    EXPECT_TRUE(backend.lines().empty());
}

TEST_F(AccessTokenTest, TheHeaderTakesTokenOrBearerAndNothingElse)
{
    const std::string t = kTestToken;
    // The scheme word may differ in case and extra spaces are dropped, but it has to be there: the
    // bare token fails, and so does `token` with nothing after it. The last two rows are one
    // character too long and one too short, which a comparison of prefixes would let through.
    const std::pair<std::string, int> cases[] = {
        {"token " + t, 200},   {"Token " + t, 200},     {"Bearer " + t, 200},
        {"  token   " + t + " ", 200},
        {"Basic " + t, 403},   {t, 403},                {"token", 403},
        {"token " + t + "x", 403}, {"token " + t.substr(0, t.size() - 1), 403},
    };
    for (const auto& [header, status] : cases)
        EXPECT_EQ(httpRequest(port, "GET", "/api/hung", "", {{"Authorization", header}}).status, status) << header;
}

TEST_F(AccessTokenTest, TheWebSocketNeedsTheTokenInTheCookieOrTheHeader)
{
    // The second argument is the Origin and the third the extra headers; the empty Authorization
    // again stands for no token.
    WsClient bare(port, {}, {{"Authorization", ""}});
    EXPECT_FALSE(bare.connected());
    EXPECT_EQ(bare.refusedWith(), 403);
    WsClient wrong(port, {}, {{"Cookie", cookie(kWrong)}});
    EXPECT_FALSE(wrong.connected());
    EXPECT_EQ(wrong.refusedWith(), 403);
    // Imitates the console's own page, which sends its origin and the cookie.
    WsClient byCookie(port, "http://127.0.0.1:" + std::to_string(port), {{"Cookie", cookie(kTestToken)}});
    EXPECT_TRUE(byCookie.connected());
    // Reading the hello message shows that the socket carries data, beyond a completed handshake.
    EXPECT_TRUE(byCookie.readText("hello").ok);
    // With no headers given, the client sends the test token in the header.
    WsClient byHeader(port);
    EXPECT_TRUE(byHeader.connected());
}

TEST_F(AccessTokenTest, TheHostAndOriginChecksStillComeFirst)
{
    // The token is right but the Host is foreign. The refusal must come before the login step, or
    // a name that merely resolves to this machine would be given the cookie.
    const auto rebound = httpRequest(port, "GET", "/?token=" + std::string(kTestToken), "",
                                     {{"Host", "evil.example:8800"}, {"Authorization", ""}});
    EXPECT_EQ(rebound.status, 403);
    EXPECT_EQ(rebound.headers.count("set-cookie"), 0u);
    // The host name in the body shows which check refused the request.
    EXPECT_NE(rebound.body.find("evil.example"), std::string::npos);
    // The helper adds the right token here, so the 403 comes from the Origin alone.
    EXPECT_EQ(httpRequest(port, "POST", "/api/line", "hardkey 0x78", {{"Origin", "http://evil.example"}}).status, 403);
    EXPECT_TRUE(backend.lines().empty());
}

TEST_F(AccessTokenTest, UnitCtlWithoutTheTokenIsToldSo)
{
    std::ostringstream out, err;
    // The first call passes no token, the second below passes a wrong one; both return 2, the
    // status for a command that could not run.
    EXPECT_EQ(unitconsole::RunCtl("127.0.0.1", port, "hardkey 0x78", out, err), 2);
    EXPECT_EQ(err.str().rfind("error: This console needs its access token.", 0), 0u) << err.str();
    EXPECT_EQ(unitconsole::RunCtl("127.0.0.1", port, "hardkey 0x78", kWrong, out, err), 2);
    EXPECT_TRUE(backend.lines().empty());
}

TEST(AccessTokenMakingTest, EachConsoleMakesItsOwnRandomToken)
{
    consoletest::FakeBackend backend;
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        // Port 0 lets the system pick a free port, and with no token given the server makes its
        // own.
        unitconsole::ConsoleServer server(backend, {.port = 0});
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        const std::string token = server.accessToken();
        // 64 hexadecimal digits hold 256 bits.
        EXPECT_EQ(token.size(), 64u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        EXPECT_EQ(server.loginUrl(), server.url() + "?token=" + token);
        EXPECT_EQ(consoletest::httpRequest(server.port(), "GET", "/api/hung", "", {{"Authorization", "token " + token}}).status,
                  200);
        EXPECT_EQ(consoletest::httpRequest(server.port(), "GET", "/api/hung").status, 403);  // the test token
        seen.insert(token);
        server.stop();
    }
    // A set drops duplicates, so three entries mean three different tokens.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(AccessTokenMakingTest, AGivenTokenMustBeLongAndPlain)
{
    consoletest::FakeBackend backend;
    // Besides one too short and one too long there are two with characters that do not survive
    // transport: `&` would split the token in an address, and a space at the end is trimmed from
    // the header. The server refuses to start with such a token and does not fall back to one of
    // its own.
    for (const std::string& bad : {std::string("short"), std::string(40, 'a') + "&b", std::string(40, 'a') + " ",
                                  std::string(300, 'a')}) {
        unitconsole::ConsoleServer server(backend, {.port = 0, .accessToken = bad});
        std::string error;
        EXPECT_FALSE(server.start(error)) << bad;
        EXPECT_NE(error.find("access token"), std::string::npos) << error;
    }
}

TEST(AccessTokenCompareTest, OnlyTheWholeTokenMatches)
{
    using unitconsole::AccessToken;
    const std::string t = kTestToken;
    EXPECT_TRUE(AccessToken::same(t, t));
    // The variants are empty, cut or changed at the first character, longer by one, changed at the
    // last character, and wrong throughout. Together they catch a comparison that stops at the
    // shorter length or skips either end.
    for (const std::string& other : {std::string(), t.substr(1), t + "0", "X" + t.substr(1), t.substr(0, t.size() - 1) + "X",
                                    kWrong}) {
        EXPECT_FALSE(AccessToken::same(other, t)) << other;
    }
}

}  // namespace
