#include "FrameDecoder.h"
#include "LiveFeed.h"
#include "ServerFixture.h"

#include <chrono>
#include <thread>
#include <cstdint>
#include <vector>

using consoletest::decodeFrame;
using consoletest::WsClient;
using consoletest::WsMessage;

namespace {

// Waits that go at the console's own pace (its looks at the screen) give up after this long: a
// liveness limit only, far beyond what any machine needs.
constexpr int kLivenessMs = 60000;

// The screen as a browser builds it from the frames it receives.
class BrowserScreen {
public:
    // False when the frame does not follow the last one applied (a delta after a gap).
    bool apply(const consoletest::DecodedFrame& f)
    {
        const bool follows = f.key || (m_applied && f.number == m_last + 1);
        for (const auto& r : f.rects)
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    m_pixels[static_cast<std::size_t>(r.y + y) * 800 + r.x + x] =
                        r.pixels[static_cast<std::size_t>(y) * r.width + x];
        m_applied = true;
        m_last = f.number;
        return follows;
    }
    std::uint32_t pixel(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * 800 + x]; }
    std::uint32_t last() const { return m_last; }

private:
    std::vector<std::uint32_t> m_pixels = std::vector<std::uint32_t>(800 * 480, 0);
    bool m_applied = false;
    std::uint32_t m_last = 0;
};

class WebSocketTest : public consoletest::ServerFixture {
protected:
    // Reads what the console still has for this browser, two syncs deep: a key frame is queued
    // only when the frame stuck in the socket has gone out, which may be after the first sync
    // was answered.
    static void catchUp(WsClient& client, BrowserScreen& screen, std::uint64_t sync)
    {
        std::vector<WsMessage> frames = client.sync(sync);
        for (WsMessage& m : client.sync(sync + 1))
            frames.push_back(std::move(m));
        for (const WsMessage& m : frames) {
            const consoletest::DecodedFrame f = decodeFrame(m.data);
            ASSERT_TRUE(f.ok);
            ASSERT_TRUE(screen.apply(f)) << "delta " << f.number << " after the frame before it was dropped";
        }
    }

    // The row of the test screen's moving bar, as the browser shows it and as it is now.
    void expectBarRowAsOnTheScreen(const BrowserScreen& screen)
    {
        for (int x = 0; x < 800; ++x)
            ASSERT_EQ(screen.pixel(x, 220), backend.pixel(x, 220)) << "x " << x;
    }

    // Connects and reads the greeting and the first key frame.
    std::unique_ptr<WsClient> connect()
    {
        auto client = std::make_unique<WsClient>(port);
        EXPECT_TRUE(client->connected());
        const WsMessage hello = client->read();
        EXPECT_EQ(hello.data.rfind("{\"t\":\"hello\",\"width\":800,\"height\":480,\"run\":\"", 0), 0u) << hello.data;
        const WsMessage key = client->read();
        EXPECT_TRUE(key.binary);
        EXPECT_TRUE(decodeFrame(key.data).key);
        return client;
    }
};

TEST_F(WebSocketTest, NewBrowserGetsTheWholeScreen)
{
    WsClient client(port);
    ASSERT_TRUE(client.connected());
    client.readText("hello");
    const WsMessage key = client.readFrame();
    const consoletest::DecodedFrame frame = decodeFrame(key.data);
    ASSERT_TRUE(frame.ok);
    EXPECT_TRUE(frame.key);
    ASSERT_EQ(frame.rects.size(), 1u);
    ASSERT_EQ(frame.rects[0].pixels.size(), 800u * 480u);
    for (const auto& [x, y] : {std::pair{0, 0}, {799, 479}, {650, 20}, {400, 240}})
        EXPECT_EQ(frame.rects[0].pixels[static_cast<std::size_t>(y) * 800 + x], backend.pixel(x, y)) << x << "," << y;
}

TEST_F(WebSocketTest, ChangeIsSentAsTheChangedRectangle)
{
    auto client = connect();
    backend.change();
    const consoletest::DecodedFrame frame = decodeFrame(client->readFrame().data);
    ASSERT_TRUE(frame.ok);
    EXPECT_FALSE(frame.key);
    ASSERT_EQ(frame.rects.size(), 1u);
    EXPECT_EQ(frame.rects[0].x, 0);
    EXPECT_EQ(frame.rects[0].y, 0);
    EXPECT_EQ(frame.rects[0].width, 100);
    EXPECT_EQ(frame.rects[0].height, 40);
    EXPECT_EQ(frame.rects[0].pixels.at(99), backend.pixel(99, 0));
}

TEST_F(WebSocketTest, NothingIsSentWhileTheScreenIsStill)
{
    auto client = connect();
    // Let the console look at the unchanged screen several times, then ask for an answer that
    // is queued behind anything it might have sent.
    const int looks = backend.screenLooks();
    ASSERT_TRUE(backend.waitForLooks(looks + 5, kLivenessMs));
    EXPECT_TRUE(client->sync(1).empty());
    EXPECT_GE(backend.unchangedLooks(), 5);
}

TEST_F(WebSocketTest, TouchesReachTheBackendInOrder)
{
    auto client = connect();
    client->send("down 10 20");
    client->send("move 15 25");
    client->send("up 15 25");
    client->sync(2);
    const auto touches = backend.touches();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].kind, consoletest::TouchKind::Down);
    EXPECT_EQ(touches[1].kind, consoletest::TouchKind::Move);
    EXPECT_EQ(touches[2].kind, consoletest::TouchKind::Up);
    EXPECT_EQ(touches[2].x, 15);
    EXPECT_EQ(touches[2].y, 25);
}

std::string touchText(const consoletest::RecordedTouch& t)
{
    const char* kind = t.kind == consoletest::TouchKind::Down ? "down" : t.kind == consoletest::TouchKind::Move ? "move" : "up";
    return std::string(kind) + " " + std::to_string(t.x) + " " + std::to_string(t.y);
}

std::vector<std::string> touchTexts(const std::vector<consoletest::RecordedTouch>& touches)
{
    std::vector<std::string> out;
    for (const auto& t : touches)
        out.push_back(touchText(t));
    return out;
}

// Two browsers never merge their touches: the first holds the touch, the second's touches are
// refused until it takes it over, and the finger the first left down is lifted then.
TEST_F(WebSocketTest, OneViewerHoldsTheTouchAtATime)
{
    auto first = connect();
    EXPECT_NE(first->readText("viewers").data.find("\"touch\":true"), std::string::npos);
    auto second = connect();
    const WsMessage told = second->readText("viewers");
    EXPECT_NE(told.data.find("\"count\":2,\"touch\":false,\"held\":true"), std::string::npos) << told.data;

    first->send("down 10 20");
    first->sync(1);
    second->send("down 300 300");
    EXPECT_NE(second->readText("error").data.find("another viewer holds the touch"), std::string::npos);
    second->send("take");
    second->send("down 300 300");
    second->send("up 300 300");
    second->sync(2);
    first->send("up 10 20");  // no longer its touch
    first->sync(3);
    EXPECT_EQ(touchTexts(backend.touches()),
              (std::vector<std::string>{"down 10 20", "up 10 20", "down 300 300", "up 300 300"}));
}

TEST_F(WebSocketTest, AViewerThatLeavesWithAFingerDownHasItLifted)
{
    auto first = connect();
    first->send("down 40 50");
    first->send("move 44 52");
    first->sync(1);
    first->abort();
    auto second = connect();
    second->sync(2);
    for (int i = 0; i < 100 && backend.touches().size() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(touchTexts(backend.touches()), (std::vector<std::string>{"down 40 50", "move 44 52", "up 44 52"}));
    // The touch is free: the next finger down takes it.
    second->send("down 1 1");
    second->sync(3);
    EXPECT_EQ(backend.touches().size(), 4u);
}

TEST_F(WebSocketTest, TouchesAreStampedWithTheUnitsClockAndThePanelIsReported)
{
    auto client = connect();
    client->send("down 10 20");
    client->send("up 10 20");
    const WsMessage stamps = client->readText("touched");
    EXPECT_NE(stamps.data.find("{\"kind\":\"down\",\"x\":10,\"y\":20,\"unitMs\":"), std::string::npos) << stamps.data;
    backend.runLine("hardkey 0x7e");
    const WsMessage off = client->readText("panel");
    EXPECT_EQ(off.data, "{\"t\":\"panel\",\"lcd\":false,\"brightness\":10,\"max\":10}");
    backend.runLine("dimmer 2");
    EXPECT_EQ(client->readText("panel").data, "{\"t\":\"panel\",\"lcd\":false,\"brightness\":2,\"max\":10}");
    // A browser that joins later is told at once.
    auto later = connect();
    EXPECT_EQ(later->readText("panel").data, "{\"t\":\"panel\",\"lcd\":false,\"brightness\":2,\"max\":10}");
}

TEST_F(WebSocketTest, BadMessagesAreAnsweredAndTheConnectionStays)
{
    auto client = connect();
    client->send("down 900 20");
    const WsMessage error = client->readText("error");
    EXPECT_NE(error.data.find("800 x 480 screen"), std::string::npos);
    client->send(std::string(10000, 'x'));  // beyond what the console reads: it closes
    EXPECT_FALSE(client->readText("never").ok);
    EXPECT_TRUE(backend.touches().empty());
    connect();  // others are served as before
}

TEST_F(WebSocketTest, TraceLogAndSoundReachTheBrowser)
{
    auto client = connect();
    backend.emitTrace("   1200 unit -> \"HX_Wardkeep\" WM_HARDKEY(1528) 120 0");
    backend.emitLog("   1200 Wardkeep.exe \x1b[31m [QRM] Copy Failed !! \x1b[0m");
    backend.emitSound("WAVE_SOUND", 1, 0);
    EXPECT_EQ(client->readText("trace").data,
              "{\"t\":\"trace\",\"lines\":[\"   1200 unit -> \\\"HX_Wardkeep\\\" WM_HARDKEY(1528) 120 0\"]}");
    EXPECT_EQ(client->readText("log").data,
              "{\"t\":\"log\",\"lines\":[\"   1200 Wardkeep.exe \\u001b[31m [QRM] Copy Failed !! \\u001b[0m\"]}");
    EXPECT_EQ(client->readText("sound").data, "{\"t\":\"sound\",\"events\":[{\"target\":\"WAVE_SOUND\",\"w\":1,\"l\":0}]}");
}

TEST_F(WebSocketTest, LaterBrowserGetsTheRecentTraceAsBacklog)
{
    auto first = connect();
    backend.emitTrace("      0 boot");
    first->readText("trace");
    WsClient second(port);
    const WsMessage backlog = second.readText("trace");
    EXPECT_NE(backlog.data.find("\"backlog\":true"), std::string::npos);
    EXPECT_NE(backlog.data.find("      0 boot"), std::string::npos);
}

TEST_F(WebSocketTest, HungProgramsAreReported)
{
    auto client = connect();
    backend.setHung({{7, 4242, "Dmb.exe", "DMB_MAIN", 5200, {}}});
    const WsMessage hung = client->readText("hung");
    EXPECT_EQ(hung.data,
              "{\"t\":\"hung\",\"programs\":[{\"pid\":7,\"hostPid\":4242,\"exe\":\"Dmb.exe\",\"window\":\"DMB_MAIN\","
              "\"silentMs\":5200,\"blockedSenders\":[]}]}");
    backend.setHung({});
    EXPECT_EQ(client->readText("hung").data, "{\"t\":\"hung\",\"programs\":[]}");
}

// A browser that reads keeps getting the changes of a screen that changes all the time, each
// frame after the one before, and ends up with the screen as it is. (How many frames a second
// reach it is bench/run's console figure.)
TEST_F(WebSocketTest, ContinuousChangeKeepsReachingTheBrowser)
{
    WsClient client(port);
    client.readText("hello");
    BrowserScreen screen;
    ASSERT_TRUE(screen.apply(decodeFrame(client.readFrame().data)));
    backend.animate(true);
    for (int i = 0; i < 45; ++i) {
        const consoletest::DecodedFrame f = decodeFrame(client.readFrame().data);
        ASSERT_TRUE(f.ok) << "frame " << i;
        ASSERT_FALSE(f.rects.empty()) << "frame " << i << " carries no change";
        ASSERT_TRUE(screen.apply(f)) << "frame " << f.number << " after " << screen.last();
    }
    backend.animate(false);
    ASSERT_TRUE(backend.waitForLooks(backend.screenLooks() + 3, kLivenessMs));
    catchUp(client, screen, 1);
    expectBarRowAsOnTheScreen(screen);
}

TEST_F(WebSocketTest, BrowserThatVanishesMidFrameHarmsNobody)
{
    backend.animate(true);
    for (int i = 0; i < 5; ++i) {
        WsClient doomed(port);
        doomed.readText("hello");
        doomed.abort();  // gone while frames are being written to it
    }
    WsClient silent(port);  // connected but never reads: its frames pile up in the socket
    auto watcher = connect();
    for (int i = 0; i < 60; ++i) {
        const consoletest::DecodedFrame frame = decodeFrame(watcher->readFrame().data);
        ASSERT_TRUE(frame.ok) << "frame " << i;
    }
    EXPECT_EQ(consoletest::httpRequest(port, "GET", "/api/hung").status, 200);
}

TEST_F(WebSocketTest, SlowBrowserEndsUpShowingTheLatestScreen)
{
    WsClient client(port);
    client.readText("hello");
    BrowserScreen screen;
    consoletest::DecodedFrame first = decodeFrame(client.readFrame().data);
    ASSERT_TRUE(first.key);
    screen.apply(first);
    // Frames keep coming while this browser does not read. Whatever the console dropped for
    // it, once it reads it must show the screen as it is now.
    backend.animate(true);
    ASSERT_TRUE(backend.waitForLooks(backend.screenLooks() + 40, kLivenessMs));
    backend.animate(false);
    ASSERT_TRUE(backend.waitForLooks(backend.screenLooks() + 3, kLivenessMs));
    catchUp(client, screen, 3);
    expectBarRowAsOnTheScreen(screen);
}

TEST_F(WebSocketTest, BrowserThatDoesNotReadLosesOldTraceInsteadOfGrowingTheQueue)
{
    auto client = connect();
    const std::string big(4000, 't');
    // Four batches of 8 MB while the browser reads nothing: more than a session keeps queued.
    for (int batch = 0; batch < 4; ++batch) {
        for (int i = 0; i < 2000; ++i)
            backend.emitTrace(big);
        ASSERT_TRUE(backend.waitForLooks(backend.screenLooks() + 2 * static_cast<int>(unitconsole::LiveFeed::kEventTicks), kLivenessMs));
    }
    const WsMessage dropped = client->readText("dropped");
    ASSERT_TRUE(dropped.ok);
    EXPECT_NE(dropped.data.find("\"messages\":"), std::string::npos);
    // Still connected and served.
    EXPECT_TRUE(client->sync(9).empty());
}

TEST_F(WebSocketTest, StopWithBrowsersConnectedEndsCleanly)
{
    auto a = connect();
    auto b = connect();
    backend.animate(true);
    server->stop();
    EXPECT_FALSE(backend.hasListener());
    EXPECT_FALSE(a->readText("never").ok);
}

TEST_F(WebSocketTest, ForeignPageCannotOpenTheWebSocket)
{
    WsClient foreign(port, "http://evil.example");
    EXPECT_FALSE(foreign.connected());
    WsClient own(port, "http://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(own.connected());
}

}  // namespace
