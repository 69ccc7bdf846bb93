// One HTTP connection: reads requests one after the other (keep-alive), answers them through
// the ApiHandler, and hands a WebSocket upgrade for /ws over to a WebSocketSession. A request
// that cannot be read is answered with 400 (or 413 when its body is too large) and the
// connection is closed; a browser that goes away leaves nothing behind.
#pragma once

#include "ApiHandler.h"
#include "HttpTypes.h"

#include <boost/beast/core.hpp>

#include <memory>
#include <optional>

namespace unitconsole {

class LiveFeed;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    static constexpr std::chrono::seconds kIdleTimeout{30};
    static constexpr std::chrono::seconds kDrainTimeout{2};
    static constexpr std::uint32_t kMaxHeader = 16 * 1024;

    HttpSession(boost::asio::ip::tcp::socket&& socket, ApiHandler& api, std::shared_ptr<LiveFeed> feed);

    void run();

private:
    void read();
    void onRead(boost::beast::error_code ec);
    void upgrade(HttpRequest&& request);
    void answer(HttpResponse&& response);
    void closeAfterError(http::status status, const std::string& message);
    void shutdown();
    void drain();

    boost::beast::tcp_stream m_stream;
    boost::beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    ApiHandler& m_api;
    std::shared_ptr<LiveFeed> m_feed;
};

}  // namespace unitconsole
