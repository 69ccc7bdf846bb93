/*
 * Drives the console's HTTP interface through real requests to a running server with a fake unit
 * behind it. Pages and state are answered directly, while scenario lines go to the backend one
 * after another and their outcome comes back as JSON with a matching status. The tests look at
 * both ends: the reply, and the list of lines the backend has received, which must stay empty when
 * a request is refused. The helper adds the test token by itself; requests written by hand must
 * bring their own if they are to be let in.
 */
#include "FrameDecoder.h"
#include "ServerFixture.h"

#include <future>
#include <regex>
#include <thread>

using consoletest::httpRequest;
using consoletest::HttpReply;
using consoletest::rawExchange;

namespace {

class HttpApiTest : public consoletest::ServerFixture {};

TEST_F(HttpApiTest, ServesThePageAndItsScripts)
{
    const auto page = httpRequest(port, "GET", "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.headers.at("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<canvas"), std::string::npos);

    const auto script = httpRequest(port, "GET", "/js/main.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.headers.at("content-type"), "text/javascript; charset=utf-8");

    const auto head = httpRequest(port, "HEAD", "/index.html");
    EXPECT_EQ(head.status, 200);
    // HEAD must announce the length that GET would send, though it sends no body. Comparing with
    // the body of "/" also shows that both addresses give the same page.
    EXPECT_EQ(head.headers.at("content-length"), std::to_string(page.body.size()));
    EXPECT_TRUE(head.body.empty());
}

TEST_F(HttpApiTest, UnknownPathsAreNamedInTheAnswer)
{
    const auto page = httpRequest(port, "GET", "/nothing.html");
    EXPECT_EQ(page.status, 404);
    // Pages are refused in plain text with a newline at the end, calls under /api/ in JSON.
    EXPECT_EQ(page.body, "no such page: /nothing.html\n");
    const auto api = httpRequest(port, "GET", "/api/nothing");
    EXPECT_EQ(api.status, 404);
    EXPECT_EQ(api.body, "{\"ok\":false,\"status\":\"http\",\"message\":\"no such call: /api/nothing\"}");
    // A path that tries to leave the embedded files finds nothing either.
    EXPECT_EQ(httpRequest(port, "GET", "/../CMakeLists.txt").status, 404);
}

TEST_F(HttpApiTest, LineReachesTheBackendAndItsResultComesBack)
{
    // The newline at the end is accepted and removed: the backend receives the line without it.
    const auto reply = httpRequest(port, "POST", "/api/line", "hardkey 0x78\n");
    EXPECT_EQ(reply.status, 200);
    // The unit's clock when the line began and ended: record mode times the pauses on it.
    std::smatch stamps;
    // regex_match has to cover the whole body, so the set of keys and their order are fixed here.
    // The matches point into reply.body, which must stay unchanged while they are read.
    ASSERT_TRUE(std::regex_match(reply.body, stamps, std::regex(R"(\{"ok":true,"status":"ok","result":null,"message":"","line":"hardkey 0x78","startedMs":(\d+),"endedMs":(\d+)\})")))
        << reply.body;
    EXPECT_LE(std::stoull(stamps[1]), std::stoull(stamps[2]));
    EXPECT_EQ(backend.lines(), std::vector<std::string>{"hardkey 0x78"});

    // A `send` brings back a number, here the 1234 of the fake backend, where the line above had a
    // null result.
    const auto send = httpRequest(port, "POST", "/api/line", "send \"HX_Wardkeep\" GET_Wardkeep_INFO 100 0");
    EXPECT_EQ(send.status, 200);
    EXPECT_NE(send.body.find("\"result\":1234"), std::string::npos);
}

TEST_F(HttpApiTest, EachOutcomeOfALineHasItsStatus)
{
    // The HTTP status tells whether the line could run, not whether it succeeded. A check that
    // does not hold did run and gives 200, a line that cannot be parsed gives 400, and one the
    // unit cannot carry out now gives 409. `ok` is false in each of these, so a client has to read
    // the body too.
    const struct {
        const char* line;
        int http;
        const char* status;
        const char* says;
    } cases[] = {
        {"expect trace \"nowhere\"", 200, "\"status\":\"failed\"", "0 trace lines contain"},
        {"tap 900 10", 400, "\"status\":\"invalid\"", "X"},
        {"frobnicate", 400, "\"status\":\"invalid\"", "frobnicate"},
        {"start \"\\ResidentFlash\\Apps\\Nowhere.exe\"", 409, "\"status\":\"error\"", "Nowhere.exe"},
        {"boot", 409, "\"status\":\"error\"", "booted already"},
    };
    for (const auto& c : cases) {
        const auto reply = httpRequest(port, "POST", "/api/line", c.line);
        EXPECT_EQ(reply.status, c.http) << c.line;
        EXPECT_NE(reply.body.find(c.status), std::string::npos) << reply.body;
        EXPECT_NE(reply.body.find(c.says), std::string::npos) << reply.body;
        EXPECT_NE(reply.body.find("\"ok\":false"), std::string::npos) << reply.body;
    }
}

TEST_F(HttpApiTest, BadRequestsGetAClearError)
{
    const struct {
        const char* method;
        const char* target;
        // A std::string and not a char pointer, so that the body may contain a NUL. In that case
        // below the length 10 is given, as the text would otherwise end after `hardkey`.
        std::string body;
        int status;
        const char* says;
    } cases[] = {
        {"GET", "/api/line", "", 405, "/api/line takes POST, not GET"},
        {"POST", "/", "x", 405, "takes GET, not POST"},
        {"POST", "/api/line", "", 400, "the request body is empty"},
        {"POST", "/api/line", "  \t", 400, "the request body is empty"},
        {"POST", "/api/line", "hardkey 0x78\nhardkey 0x79", 400, "one scenario line per request"},
        {"POST", "/api/line", std::string("hardkey\0 1", 10), 400, "NUL"},
        {"POST", "/api/line", std::string(70 * 1024, 'x'), 413, "larger than 65536 bytes"},
    };
    // A single newline at the end of a line is fine, as shown above, but text after it makes two
    // lines and is refused whole. The last body has 71680 bytes, over the limit of 65536.
    for (const auto& c : cases) {
        const auto reply = httpRequest(port, c.method, c.target, c.body);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target;
        EXPECT_NE(reply.body.find(c.says), std::string::npos) << reply.body;
    }
    EXPECT_TRUE(backend.lines().empty());
    // The server still answers afterwards.
    EXPECT_EQ(httpRequest(port, "GET", "/").status, 200);
}

TEST_F(HttpApiTest, MalformedHttpIsRefusedAndTheServerGoesOn)
{
    // Sent as raw bytes, because httpRequest would build a well-formed request.
    const std::string answer = rawExchange(port, "HELLO WORLD\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
    EXPECT_NE(answer.find("malformed HTTP request"), std::string::npos);
    // This request has no token and still gets 431, not 403: the size of the headers is judged
    // while reading, before any access check.
    const std::string bigHeader =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n";
    EXPECT_EQ(rawExchange(port, bigHeader).rfind("HTTP/1.1 431", 0), 0u);
    EXPECT_EQ(httpRequest(port, "GET", "/").status, 200);
}

TEST_F(HttpApiTest, OtherPagesAndForeignHostNamesAreRefused)
{
    // The helper adds the right token, so it is the foreign Origin that is refused.
    const auto crossSite =
        httpRequest(port, "POST", "/api/line", "hardkey 0x78", {{"Origin", "http://evil.example"}});
    EXPECT_EQ(crossSite.status, 403);
    EXPECT_NE(crossSite.body.find("may not control this unit"), std::string::npos);
    const auto rebound = httpRequest(port, "GET", "/api/state", "", {{"Host", "evil.example:8800"}});
    EXPECT_EQ(rebound.status, 403);
    EXPECT_TRUE(backend.lines().empty());

    // An origin includes the port, so the console's own one has to be built with the port in use.
    const std::string self = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(httpRequest(port, "POST", "/api/line", "hardkey 0x78", {{"Origin", self}}).status, 200);
}

TEST_F(HttpApiTest, StateScreenshotHungAndReset)
{
    const auto state = httpRequest(port, "GET", "/api/state");
    EXPECT_EQ(state.status, 200);
    EXPECT_EQ(state.headers.at("content-type"), "application/json");
    EXPECT_NE(state.body.find("\"model\":\"FAKE\""), std::string::npos);

    const auto shot = httpRequest(port, "GET", "/api/screenshot.png");
    EXPECT_EQ(shot.status, 200);
    EXPECT_EQ(shot.headers.at("content-type"), "image/png");
    int w = 0;
    int h = 0;
    const auto pixels = consoletest::decodePng(shot.body, w, h);
    // The size is checked before a pixel is read: x 456, y 123 lies at index 123 * 800 + 456 =
    // 98856.
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 480);
    EXPECT_EQ(pixels[123 * 800 + 456], backend.pixel(456, 123));

    // The values are, in order, pid, host pid, program, window, silent milliseconds and the
    // programs waiting for it, as the JSON below shows.
    backend.setHung({{7, 4242, "Dmb.exe", "DMB_MAIN", 6100, {"Homedeck.exe"}}});
    EXPECT_EQ(httpRequest(port, "GET", "/api/hung").body,
              "[{\"pid\":7,\"hostPid\":4242,\"exe\":\"Dmb.exe\",\"window\":\"DMB_MAIN\",\"silentMs\":6100,"
              "\"blockedSenders\":[\"Homedeck.exe\"]}]");

    EXPECT_EQ(httpRequest(port, "POST", "/api/reset").status, 200);
    EXPECT_NE(httpRequest(port, "GET", "/api/state").body.find("\"resets\":1"), std::string::npos);
}

TEST_F(HttpApiTest, LongLineDoesNotHoldUpQueriesAndLinesKeepTheirOrder)
{
    // Must come before the first request, or the line could be finished before the state is
    // queried.
    backend.holdLines();
    // A thread of its own is needed, since the request does not return while the line is held.
    auto first = std::async(std::launch::async, [&] { return httpRequest(port, "POST", "/api/line", "wait 5"); });
    // Waits up to 5000 ms until the first line has reached the backend; without this the second
    // request could overtake it and the order checked at the end would be chance.
    ASSERT_TRUE(backend.waitForLines(1, 5000));
    auto second = std::async(std::launch::async, [&] { return httpRequest(port, "POST", "/api/line", "hardkey 0x79"); });
    // While the first line is held, the state still answers, and the second line waits its turn.
    EXPECT_EQ(httpRequest(port, "GET", "/api/state").status, 200);
    EXPECT_EQ(backend.lines().size(), 1u);
    // Has to come before get(), which would otherwise wait for replies that are held back.
    backend.releaseLines();
    EXPECT_EQ(first.get().status, 200);
    EXPECT_EQ(second.get().status, 200);
    EXPECT_EQ(backend.lines(), (std::vector<std::string>{"wait 5", "hardkey 0x79"}));
}

// A long wait holds every line behind it: it can be ended from beside the lines.
TEST_F(HttpApiTest, ARunningWaitCanBeCancelled)
{
    // With no wait running the call still succeeds and says that it cancelled nothing.
    EXPECT_NE(httpRequest(port, "POST", "/api/cancel").body.find("\"cancelled\":false"), std::string::npos);
    auto waiting = std::async(std::launch::async, [this] { return httpRequest(port, "POST", "/api/line", "wait 60000"); });
    ASSERT_TRUE(backend.waitForLines(1, 5000));
    HttpReply cancel;
    // The line has reached the backend, but the wait itself may not have begun, so cancelling is
    // tried again every 20 ms, up to 100 times or about two seconds. The loop ends at the first
    // success.
    for (int i = 0; i < 100; ++i) {
        cancel = httpRequest(port, "POST", "/api/cancel");
        if (cancel.body.find("\"cancelled\":true") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(cancel.body.find("\"cancelled\":true"), std::string::npos) << cancel.body;
    // Returns long before the 60000 ms are over. The cancelled line counts as one that could not
    // be carried out, hence 409.
    const HttpReply answer = waiting.get();
    EXPECT_EQ(answer.status, 409);
    EXPECT_NE(answer.body.find("\"message\":\"cancelled\""), std::string::npos) << answer.body;
    EXPECT_EQ(httpRequest(port, "GET", "/api/cancel").status, 405);
}

// Bound to every address, the console still refuses names it was not given (DNS rebinding),
// and answers its addresses and the names it was given.
TEST(HttpGuardTest, AnyBindKeepsTheHostCheck)
{
    consoletest::FakeBackend backend;
    // Listens on every IPv4 address of the machine, on a free port, with one extra name allowed.
    // The token is given so that the helper's default header fits this server.
    unitconsole::ConsoleServer server(backend, {.bindAddress = "0.0.0.0",
                                                .port = 0,
                                                .allowedHosts = {"unit-bench"},
                                                .accessToken = consoletest::kTestToken});
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    EXPECT_FALSE(server.loopbackOnly());
    // The connection goes to the same server each time; the Host header is what changes.
    const auto get = [&](const std::string& host) {
        return httpRequest(server.port(), "GET", "/api/state", "", {{"Host", host}}).status;
    };
    EXPECT_EQ(get("evil.example:8800"), 403);
    EXPECT_EQ(get("127.0.0.1:8800"), 200);
    EXPECT_EQ(get("10.1.2.3:8800"), 200);
    EXPECT_EQ(get("unit-bench:8800"), 200);
    server.stop();
}

TEST_F(HttpApiTest, KeepAliveConnectionAnswersSeveralRequests)
{
    const std::string token = std::string("Authorization: token ") + consoletest::kTestToken + "\r\n";
    // Both requests are sent at once on one connection. The second asks to close it, which marks
    // the end of the exchange.
    const std::string two = "GET /api/hung HTTP/1.1\r\nHost: 127.0.0.1\r\n" + token + "\r\n" +
                            "GET /api/hung HTTP/1.1\r\nHost: 127.0.0.1\r\n" + token + "Connection: close\r\n\r\n";
    const std::string answer = rawExchange(port, two);
    std::size_t count = 0;
    // Counts the status lines, starting each search one character after the last match so that the
    // same one is not found again.
    for (std::size_t at = answer.find("HTTP/1.1 200"); at != std::string::npos; at = answer.find("HTTP/1.1 200", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

}  // namespace
