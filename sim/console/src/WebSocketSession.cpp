/*
 * Runs one browser's connection as two chains of asynchronous operations, a read loop and a write
 * queue, both started once the handshake has succeeded. Calls from the feed are first handed to
 * the socket's executor, where the queue and its counters are changed. Texts and frames share that
 * queue: queueText and queueFrame append, writeNext starts the front entry, and onWrite removes it
 * and starts the next. Each pending operation holds a shared pointer to the session, so the
 * session outlives its callbacks.
 */
#include "WebSocketSession.h"

#include "ClientMessage.h"
#include "LiveFeed.h"
#include "console/JsonWriter.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

namespace unitconsole {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;

namespace {

Message errorMessage(const std::string& text)
{
    JsonWriter w;
    w.beginObject().key("t").value("error").key("message").value(text).endObject();
    return std::make_shared<const std::string>(w.str());
}

}  // namespace

WebSocketSession::WebSocketSession(net::ip::tcp::socket&& socket, std::shared_ptr<LiveFeed> feed)
    : m_ws(std::move(socket)), m_feed(std::move(feed))
{
}

void WebSocketSession::accept(HttpRequest request)
{
    // Pings keep a connection through idle periods and find a browser that vanished.
    m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // Options must be set before async_accept, since the decorator changes the handshake response
    // itself.
    m_ws.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(http::field::server, "unit-console"); }));
    m_ws.read_message_max(kMaxIncoming);
    m_ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->onAccept(ec); });
}

void WebSocketSession::onAccept(beast::error_code ec)
{
    if (ec)
        return;  // the browser went away during the handshake
    // Joining waits for the handshake, as no message can be written before it is complete.
    m_feed->join(shared_from_this());
    read();
}

void WebSocketSession::start(Message hello, EncodedFrame keyFrame, std::vector<Message> backlog,
                             std::vector<Message> status)
{
    net::dispatch(m_ws.get_executor(), [self = shared_from_this(), hello = std::move(hello),
                                        keyFrame = std::move(keyFrame), backlog = std::move(backlog),
                                        status = std::move(status)]() mutable {
        self->queueText(std::move(hello));
        // Queueing the key frame sets m_shownFrame, so older deltas are skipped and the one
        // numbered directly after it fits.
        if (keyFrame.bytes)
            self->queueFrame(keyFrame);
        for (Message& m : backlog)
            self->queueText(std::move(m));
        for (Message& m : status)
            self->queueText(std::move(m));
    });
}

void WebSocketSession::deliver(Message text)
{
    net::post(m_ws.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
        self->queueText(std::move(text));
    });
}

void WebSocketSession::offerFrame(const EncodedFrame& frame)
{
    net::post(m_ws.get_executor(), [self = shared_from_this(), frame] { self->takeFrame(frame); });
}

// Decides whether a frame from the pump can go to this browser as it is.
void WebSocketSession::takeFrame(const EncodedFrame& frame)
{
    if (m_closed || frame.number <= m_shownFrame)
        return;  // already covered by a key frame this browser got
    // A delta applies only to the frame just before it. With m_shownFrame at 7, delta 8 fits,
    // while delta 9 needs a key frame first.
    const bool fits = frame.key || frame.number == m_shownFrame + 1;
    if (m_frameQueued || !fits) {
        m_needKeyFrame = true;
        return;
    }
    queueFrame(frame);
}

void WebSocketSession::queueFrame(const EncodedFrame& frame)
{
    m_queue.push_back({frame.bytes, true});
    m_frameQueued = true;
    // Set when the frame is queued, not when it is written, so later frames are compared with what
    // the browser will have by then.
    m_shownFrame = frame.number;
    writeNext();
}

void WebSocketSession::queueText(Message text)
{
    if (m_closed || !text)
        return;
    m_queue.push_back({std::move(text), false});
    ++m_textQueued;
    // The size is read from the queue entry because text has been moved from.
    m_textQueuedBytes += m_queue.back().bytes->size();
    dropOldText();
    writeNext();
}

// Drops the oldest text messages that are not being written at this moment until the queue is
// within its bounds again (the newest message always stays).
void WebSocketSession::dropOldText()
{
    // The front entry is skipped during a write, because the socket is still reading its bytes. It
    // still counts towards the bounds: with 513 texts queued and the first being written, the
    // second is erased.
    auto it = m_queue.begin() + (m_writing ? 1 : 0);
    while ((m_textQueued > kMaxQueuedText || m_textQueuedBytes > kMaxQueuedTextBytes) && m_textQueued > 1 &&
           it != m_queue.end() - 1) {
        if (it->binary) {
            ++it;
            continue;
        }
        m_textQueuedBytes -= it->bytes->size();
        --m_textQueued;
        ++m_dropped;
        it = m_queue.erase(it);
    }
}

// Starts a write only when none is running, since the stream allows one at a time. The entry stays
// at the front until onWrite, which keeps its bytes alive.
void WebSocketSession::writeNext()
{
    if (m_writing || m_closed || m_queue.empty())
        return;
    m_writing = true;
    const Outgoing& next = m_queue.front();
    m_ws.binary(next.binary);
    m_ws.async_write(net::buffer(*next.bytes),
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
}

void WebSocketSession::onWrite(beast::error_code ec)
{
    m_writing = false;
    // When fail has already run it returns at once, so the entry it left for the running write is
    // cleared here.
    if (ec || m_closed) {
        fail();
        m_queue.clear();
        return;
    }
    if (m_queue.front().binary) {
        m_frameQueued = false;
    } else {
        --m_textQueued;
        m_textQueuedBytes -= m_queue.front().bytes->size();
    }
    m_queue.pop_front();
    // The count of dropped messages waits until the queue is empty, so one notice covers the whole
    // backlog. It is reset before queueText, which starts the next write.
    if (m_queue.empty() && m_dropped > 0) {
        JsonWriter w;
        w.beginObject().key("t").value("dropped").key("messages").value(m_dropped).endObject();
        m_dropped = 0;
        queueText(std::make_shared<const std::string>(w.str()));
    }
    // Deltas dropped while a frame was queued are replaced by one key frame of the current screen,
    // taken only if it is newer than the last frame queued.
    if (!m_frameQueued && m_needKeyFrame) {
        m_needKeyFrame = false;
        const EncodedFrame key = m_feed->pump().keyFrame();
        if (key.bytes && key.number > m_shownFrame)
            queueFrame(key);
    }
    writeNext();
}

void WebSocketSession::read()
{
    m_ws.async_read(m_readBuffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
}

void WebSocketSession::onRead(beast::error_code ec)
{
    if (ec) {
        fail();
        return;
    }
    if (m_ws.got_text()) {
        handleText(beast::buffers_to_string(m_readBuffer.data()));
    } else {
        queueText(errorMessage("the console takes text messages only (down X Y, move X Y, up X Y, take, sync N)"));
    }
    // Without this the next message would be appended to the one just handled.
    m_readBuffer.consume(m_readBuffer.size());
    read();
}

void WebSocketSession::handleText(const std::string& text)
{
    auto [width, height] = m_feed->pump().size();
    std::string error;
    const std::optional<ClientMessage> message = ClientMessage::parse(text, width, height, error);
    if (!message) {
        queueText(errorMessage(error));
        return;
    }
    if (message->kind == ClientMessage::Kind::Touch) {
        // Only a refused Down is answered; refused moves and lifts are ignored, so a drag yields
        // one error rather than one per move.
        if (!m_feed->touch(this, message->touch, message->x, message->y) && message->touch == TouchKind::Down)
            queueText(errorMessage("another viewer holds the touch: take it over to touch the screen from here"));
        return;
    }
    if (message->kind == ClientMessage::Kind::Take) {
        m_feed->takeTouch(this);
        return;
    }
    // The reply joins the same queue, so it goes out after everything already waiting there.
    JsonWriter w;
    w.beginObject().key("t").value("sync").key("n").value(message->sync).endObject();
    queueText(std::make_shared<const std::string>(w.str()));
}

// The connection is gone (closed, reset or timed out): stop queueing and leave the feed; the
// session ends when its last pending operation has returned.
void WebSocketSession::fail()
{
    if (m_closed)
        return;
    // Set first, because the pending read and write can both end in an error and the cleanup must
    // run once.
    m_closed = true;
    // A write in progress still reads the buffer at the front: it goes when the write returns.
    m_queue.erase(m_queue.begin() + (m_writing ? 1 : 0), m_queue.end());
    m_textQueued = 0;
    m_textQueuedBytes = 0;
    m_feed->leave(this);
    beast::error_code ignored;
    // Closing the socket makes the operations still pending return, which releases their hold on
    // the session.
    beast::get_lowest_layer(m_ws).socket().close(ignored);
}

}  // namespace unitconsole
