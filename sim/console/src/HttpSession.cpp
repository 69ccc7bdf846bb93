/*
 * Serves one TCP connection as a chain of asynchronous steps: read() parses a request, onRead()
 * sorts out errors and upgrades, the ApiHandler produces a response, and answer() writes it and
 * reads again on keep-alive. Each pending handler holds a shared_ptr to the session, so the
 * session lives while the chain runs and its socket closes when the chain ends. An upgrade moves
 * the socket to a WebSocketSession instead.
 */
#include "HttpSession.h"

#include "LiveFeed.h"
#include "WebSocketSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket.hpp>

namespace unitconsole {

namespace beast = boost::beast;
namespace net = boost::asio;

HttpSession::HttpSession(net::ip::tcp::socket&& socket, ApiHandler& api, std::shared_ptr<LiveFeed> feed)
    : m_stream(std::move(socket)), m_api(api), m_feed(std::move(feed))
{
}

void HttpSession::run()
{
    // Starts the first read on the stream's executor, where the later steps run too.
    // shared_from_this() needs an owning shared_ptr, so this cannot be called from the
    // constructor.
    net::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->read(); });
}

void HttpSession::read()
{
    // A parser handles one message, so each request gets a new one. m_buffer is kept, as it may
    // already hold the start of the next request.
    m_parser.emplace();
    m_parser->body_limit(ApiHandler::kMaxBody);
    m_parser->header_limit(kMaxHeader);
    m_stream.expires_after(kIdleTimeout);
    http::async_read(m_stream, m_buffer, *m_parser,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
}

void HttpSession::onRead(beast::error_code ec)
{
    // The client is gone or idle, or the operation was cancelled, so no error response is written.
    if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == net::error::connection_reset ||
        ec == net::error::eof || ec == net::error::operation_aborted) {
        shutdown();
        return;
    }
    if (ec == http::error::body_limit) {
        closeAfterError(http::status::payload_too_large,
                        "the request body is larger than " + std::to_string(ApiHandler::kMaxBody) + " bytes");
        return;
    }
    if (ec == http::error::header_limit) {
        closeAfterError(http::status::request_header_fields_too_large,
                        "the request header is larger than " + std::to_string(kMaxHeader) + " bytes");
        return;
    }
    if (ec) {
        closeAfterError(http::status::bad_request, "malformed HTTP request: " + ec.message());
        return;
    }
    HttpRequest request = m_parser->release();
    if (beast::websocket::is_upgrade(request)) {
        upgrade(std::move(request));
        return;
    }
    m_api.handle(std::move(request), [self = shared_from_this()](HttpResponse&& response) {
        // The answer may come from a backend worker: write it on the connection's strand.
        net::post(self->m_stream.get_executor(),
                  [self, response = std::move(response)]() mutable { self->answer(std::move(response)); });
    });
}

void HttpSession::upgrade(HttpRequest&& request)
{
    const std::string_view target(request.target().data(), request.target().size());
    // Accepts /ws and /ws?a=1 but not /wsx, whose first four characters differ from both forms.
    if (target != "/ws" && target.substr(0, 4) != "/ws?") {
        answer(ApiHandler::error(http::status::not_found, "the WebSocket lives at /ws, not " + std::string(target),
                                 request));
        return;
    }
    // The lambda sets this local by reference and it is read right after the call, so the callback
    // has to run before refused() returns.
    bool refused = false;
    m_api.refused(request, true, [&](HttpResponse&& response) {
        refused = true;
        answer(std::move(response));
    });
    if (refused)
        return;
    m_stream.expires_never();  // the WebSocket keeps its own timeouts
    std::make_shared<WebSocketSession>(m_stream.release_socket(), m_feed)->accept(std::move(request));
}

void HttpSession::answer(HttpResponse&& response)
{
    // async_write only refers to the message; the pointer captured by the handler keeps it alive
    // until the write is done.
    auto owned = std::make_shared<HttpResponse>(std::move(response));
    m_stream.expires_after(kIdleTimeout);
    http::async_write(m_stream, *owned, [self = shared_from_this(), owned](beast::error_code ec, std::size_t) {
        if (ec)
            return;  // the browser went away; the socket closes with the session
        if (!owned->keep_alive()) {
            self->shutdown();
            return;
        }
        self->read();
    });
}

void HttpSession::closeAfterError(http::status status, const std::string& message)
{
    HttpResponse response = ApiHandler::error(status, message, 11, true);
    // Makes answer() end in shutdown() instead of another read(): after a failed parse the start
    // of the next request is unknown.
    response.keep_alive(false);
    answer(std::move(response));
}

void HttpSession::shutdown()
{
    beast::error_code ignored;
    // Closes only the sending side, so the client sees the end of the answer while drain() can
    // still receive.
    m_stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    drain();
}

// Reads and discards what the client still sends (the rest of a refused body) until it closes:
// closing a socket with unread data would reset the connection and could destroy the answer
// before the client has read it.
void HttpSession::drain()
{
    m_stream.expires_after(kDrainTimeout);
    // The bytes are never committed to the buffer, so each read reuses the same space. Every read
    // gets a new kDrainTimeout; the end of the stream or a timeout stops the loop and releases the
    // session.
    m_buffer.clear();
    m_stream.async_read_some(m_buffer.prepare(4096), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (!ec)
            self->drain();
    });
}

}  // namespace unitconsole
