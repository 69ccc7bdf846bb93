// Blocking HTTP and WebSocket clients for the console's tests. Every exchange gives up after a
// few seconds, so a server that fails to answer fails the test instead of hanging it.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace consoletest {

// The access token of the tests' consoles (ServerFixture gives it to its server). The clients
// below present it as `Authorization: token ...`, as `unit ctl` does, unless the request names
// its own Authorization or Cookie header; a header given with an empty value is not sent, so
// {{"Authorization", ""}} makes a request that presents nothing.
inline constexpr const char* kTestToken = "console-test-token-0123456789abcdef";
using Headers = std::map<std::string, std::string>;

struct HttpReply {
    int status = 0;  // 0 when no answer came
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// One request on a fresh connection.
HttpReply httpRequest(unsigned short port, const std::string& method, const std::string& target,
                      const std::string& body = {}, const Headers& headers = {});
// Raw bytes on a fresh connection; returns what the server sent until it closed (or timed out).
std::string rawExchange(unsigned short port, const std::string& bytes);

struct WsMessage {
    bool ok = false;      // false: nothing came within the timeout, or the connection ended
    bool binary = false;
    std::string data;
};

class WsClient {
public:
    explicit WsClient(unsigned short port, const std::string& origin = {}, const Headers& headers = {});
    bool connected() const { return m_connected; }
    // The status of the answer to the upgrade when it was refused (403), else 0.
    int refusedWith() const { return m_refusedWith; }
    WsMessage read();
    // Reads until a text message whose "t" is `type`; binary messages in between are kept.
    WsMessage readText(const std::string& type);
    // Reads until a binary message.
    WsMessage readFrame();
    void send(const std::string& text);
    // Sends "sync N" and reads until its answer; the frames that came before it are returned.
    std::vector<WsMessage> sync(std::uint64_t n);
    // Closes the TCP connection at once, without a WebSocket close (a browser tab killed).
    void abort();

private:
    boost::asio::io_context m_io;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> m_ws;
    boost::beast::flat_buffer m_buffer;
    bool m_connected = false;
    int m_refusedWith = 0;
};

}  // namespace consoletest
