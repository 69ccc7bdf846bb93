// One browser's WebSocket. Out: JSON text messages (hello, trace, log, sound, touched, hung,
// panel, viewers, sync, error) and binary screen frames (FramePacket). In: touches, taking the
// touch and sync requests (ClientMessage).
//
// A browser that reads slowly never makes the console buffer without limit: at most one frame
// is queued at a time; while it is, newer deltas are dropped and the session asks for a key
// frame of the latest screen once the queued one has gone out. Text messages beyond a bound
// are dropped oldest first, and the browser is told how many.
#pragma once

#include "EventHub.h"
#include "HttpTypes.h"
#include "ScreenPump.h"
#include "console/ConsoleBackend.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <memory>
#include <vector>

namespace unitconsole {

class LiveFeed;

class WebSocketSession : public std::enable_shared_from_this<WebSocketSession> {
public:
    // Text waiting for a slow browser, at most: beyond either bound the oldest goes.
    static constexpr std::size_t kMaxQueuedText = 512;
    static constexpr std::size_t kMaxQueuedTextBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kMaxIncoming = 4096;

    WebSocketSession(boost::asio::ip::tcp::socket&& socket, std::shared_ptr<LiveFeed> feed);

    // Completes the handshake of an upgrade request, then joins the live feed.
    void accept(HttpRequest request);
    // Called by the live feed once it has added the session. Thread-safe, like the two below.
    // `status`: the watchdog's and the panel's last news, after the backlog.
    void start(Message hello, EncodedFrame keyFrame, std::vector<Message> backlog, std::vector<Message> status);
    void deliver(Message text);
    void offerFrame(const EncodedFrame& frame);

private:
    struct Outgoing {
        Message bytes;
        bool binary = false;
    };

    void onAccept(boost::beast::error_code ec);
    void read();
    void onRead(boost::beast::error_code ec);
    void handleText(const std::string& text);
    void queueText(Message text);
    void dropOldText();
    void queueFrame(const EncodedFrame& frame);
    void takeFrame(const EncodedFrame& frame);
    void writeNext();
    void onWrite(boost::beast::error_code ec);
    void fail();

    boost::beast::websocket::stream<boost::beast::tcp_stream> m_ws;
    std::shared_ptr<LiveFeed> m_feed;
    boost::beast::flat_buffer m_readBuffer;
    std::deque<Outgoing> m_queue;
    bool m_writing = false;
    bool m_closed = false;
    bool m_frameQueued = false;   // a frame is in m_queue or being written
    bool m_needKeyFrame = false;  // a delta was dropped: the browser needs the whole screen
    std::uint32_t m_shownFrame = 0;
    std::size_t m_textQueued = 0;
    std::size_t m_textQueuedBytes = 0;
    std::uint64_t m_dropped = 0;
};

}  // namespace unitconsole
