/*
 * Runs each exchange as asynchronous Asio operations on an io_context that the calling thread
 * drives itself, so a test sees plain blocking calls. The HTTP and raw functions build a context
 * and socket per call, while the WebSocket client keeps its own for its lifetime. Reads and the
 * handshake go through one helper that bounds the wait and closes the socket when time runs out.
 * Failures come back as values: status 0, a shorter string, or a message whose ok is false.
 */
#include "TestClient.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>

namespace consoletest {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

bool connectTo(tcp::socket& socket, unsigned short port)
{
    beast::error_code ec;
    socket.connect({net::ip::make_address("127.0.0.1"), port}, ec);
    return !ec;
}

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values, so bytes pass through as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The request's own headers, with the test token unless it names its own credentials.
template <class Request>
void setHeaders(Request& req, const Headers& headers)
{
    bool ownCredentials = false;
    for (const auto& [name, value] : headers) {
        const std::string key = lower(name);
        // Noted before the empty-value check below, so an empty Authorization or Cookie still
        // suppresses the default token.
        ownCredentials = ownCredentials || key == "authorization" || key == "cookie";
        if (!value.empty())
            req.set(name, value);
    }
    if (!ownCredentials)
        req.set(http::field::authorization, std::string("token ") + kTestToken);
}

}  // namespace

namespace {

// Runs the io_context until the operation has completed or `seconds` passed; on a timeout the
// socket is closed, which completes the operation with an error.
template <class Socket>
bool completeWithin(net::io_context& io, Socket& socket, bool& done, int seconds = 5)
{
    // A context that ran out of work stays stopped, and run_for would return at once without this.
    io.restart();
    io.run_for(std::chrono::seconds(seconds));
    if (done)
        return true;
    beast::error_code ec;
    socket.close(ec);
    // The aborted handler refers to locals of the caller, so it has to run before this returns. It
    // sets done too, but the result remains false.
    io.restart();
    io.run();
    return false;
}

}  // namespace

HttpReply httpRequest(unsigned short port, const std::string& method, const std::string& target,
                      const std::string& body, const Headers& headers)
{
    HttpReply reply;
    net::io_context io;
    tcp::socket socket(io);
    if (!connectTo(socket, port))
        return reply;
    http::request<http::string_body> req{http::string_to_verb(method), target, 11};
    req.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    setHeaders(req, headers);
    req.body() = body;
    // Derives Content-Length from the body, so it comes after the body is set.
    req.prepare_payload();
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(64 * 1024 * 1024);
    // An answer to HEAD may announce a Content-Length yet carries no body; without skip the parser
    // would wait for those bytes.
    if (method == "HEAD")
        parser.skip(true);
    beast::error_code failure;
    bool done = false;
    http::async_write(socket, req, [&](beast::error_code ec, std::size_t) {
        // A server that answers before reading the whole body (413) may reset the rest of the
        // write: read the answer whatever became of it.
        (void)ec;
        http::async_read(socket, buffer, parser, [&](beast::error_code readError, std::size_t) {
            failure = readError;
            done = true;
        });
    });
    if (!completeWithin(io, socket, done) || failure)
        return reply;
    const auto& res = parser.get();
    reply.status = static_cast<int>(res.result_int());
    // When a header name repeats, the last value wins.
    for (const auto& field : res)
        reply.headers[lower(std::string(field.name_string()))] = std::string(field.value());
    reply.body = res.body();
    return reply;
}

std::string rawExchange(unsigned short port, const std::string& bytes)
{
    net::io_context io;
    tcp::socket socket(io);
    if (!connectTo(socket, port))
        return {};
    std::string out;
    char buf[4096];
    bool done = false;
    // Each completed read queues the next one, until an error, which includes the server's close,
    // ends the chain.
    std::function<void()> readMore = [&] {
        socket.async_read_some(net::buffer(buf), [&](beast::error_code ec, std::size_t n) {
            if (ec) {
                done = true;
                return;
            }
            out.append(buf, n);
            readMore();
        });
    };
    net::async_write(socket, net::buffer(bytes), [&](beast::error_code, std::size_t) { readMore(); });
    // The result is ignored because whatever arrived before a timeout is still returned.
    completeWithin(io, socket, done);
    return out;
}

WsClient::WsClient(unsigned short port, const std::string& origin, const Headers& headers) : m_ws(m_io)
{
    if (!connectTo(m_ws.next_layer(), port))
        return;
    m_ws.set_option(beast::websocket::stream_base::decorator([origin, headers](beast::websocket::request_type& req) {
        if (!origin.empty())
            req.set(http::field::origin, origin);
        setHeaders(req, headers);
    }));
    beast::error_code failure;
    bool done = false;
    // A default response has status 200, so a handshake that got no answer is not taken for a 403.
    beast::websocket::response_type answer;
    m_ws.async_handshake(answer, "127.0.0.1:" + std::to_string(port), "/ws", [&](beast::error_code ec) {
        failure = ec;
        done = true;
    });
    m_connected = completeWithin(m_io, m_ws.next_layer(), done) && !failure;
    if (!m_connected && answer.result() == http::status::forbidden)
        m_refusedWith = 403;
}

WsMessage WsClient::read()
{
    WsMessage message;
    if (!m_connected)
        return message;
    beast::error_code failure;
    bool done = false;
    // async_read appends to the buffer; uncleared, the previous message would precede the new one.
    m_buffer.clear();
    m_ws.async_read(m_buffer, [&](beast::error_code ec, std::size_t) {
        failure = ec;
        done = true;
    });
    if (!completeWithin(m_io, m_ws.next_layer(), done) || failure) {
        // One timeout or error ends the client: later reads return at once with ok false.
        m_connected = false;
        return message;
    }
    message.ok = true;
    message.binary = m_ws.got_binary();
    message.data = beast::buffers_to_string(m_buffer.data());
    return message;
}

WsMessage WsClient::readText(const std::string& type)
{
    // Matches only when "t" is the first key, without spaces: "sync" gives {"t":"sync", which fits
    // {"t":"sync","n":3}. Messages that do not match, binary ones included, are dropped. The time
    // limit applies to each read, not to the whole loop.
    const std::string tag = "{\"t\":\"" + type + "\"";
    for (;;) {
        WsMessage m = read();
        if (!m.ok || (!m.binary && m.data.rfind(tag, 0) == 0))
            return m;
    }
}

WsMessage WsClient::readFrame()
{
    for (;;) {
        WsMessage m = read();
        if (!m.ok || m.binary)
            return m;
    }
}

void WsClient::send(const std::string& text)
{
    beast::error_code ec;
    m_ws.text(true);
    m_ws.write(net::buffer(text), ec);
}

std::vector<WsMessage> WsClient::sync(std::uint64_t n)
{
    send("sync " + std::to_string(n));
    // Compared whole, so with n = 7 an answer carrying n = 6 is passed over. If the connection
    // ends first, the frames gathered so far are returned and connected() turns false.
    const std::string answer = "{\"t\":\"sync\",\"n\":" + std::to_string(n) + "}";
    std::vector<WsMessage> frames;
    for (;;) {
        WsMessage m = read();
        if (!m.ok || (!m.binary && m.data == answer))
            return frames;
        if (m.binary)
            frames.push_back(std::move(m));
    }
}

void WsClient::abort()
{
    beast::error_code ec;
    // SO_LINGER 0: the close resets the connection, as a killed browser's would.
    m_ws.next_layer().set_option(net::socket_base::linger(true, 0), ec);
    m_ws.next_layer().close(ec);
    m_connected = false;
}

}  // namespace consoletest
