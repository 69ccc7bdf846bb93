/*
 * Sends one scenario line to a running console over HTTP and blocks until the answer is in.
 * runLine() starts a chain of asynchronous steps (resolve, connect, write, read), each begun by
 * the handler of the one before, and drives it on an io_context of its own. readAnswer() then
 * decides from the JSON whether a unit console replied.
 */
#include "CtlClient.h"

#include "HttpTypes.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <sstream>

namespace unitconsole {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// A non-empty status marks the answer as a console's; other JSON, such as {}, gives false.
bool CtlClient::readAnswer(const std::string& json, Answer& answer)
{
    // property_tree reports bad JSON by exception; it stays inside this function.
    try {
        boost::property_tree::ptree tree;
        std::istringstream in(json);
        boost::property_tree::read_json(in, tree);
        answer.status = tree.get<std::string>("status", "");
        answer.message = tree.get<std::string>("message", "");
        answer.result = tree.get<std::string>("result", "");
        // property_tree keeps a JSON null as the text "null", which here means no result.
        if (answer.result == "null")
            answer.result.clear();
        return !answer.status.empty();
    } catch (const boost::property_tree::ptree_error&) {
        return false;
    }
}

CtlClient::Answer CtlClient::runLine(const std::string& line) const
{
    Answer answer;
    const std::string where = m_host + ":" + std::to_string(m_port);
    net::io_context io;
    tcp::resolver resolver(io);
    beast::tcp_stream stream(io);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    HttpRequest request{http::verb::post, "/api/line", 11};
    request.set(http::field::host, where);
    request.set(http::field::user_agent, "unit-ctl");
    request.set(http::field::content_type, "text/plain; charset=utf-8");
    if (!m_token.empty())
        request.set(http::field::authorization, "token " + m_token);
    request.body() = line;
    request.prepare_payload();

    beast::error_code failure;
    // A failing step records its error and starts no further one, so io.run() below runs out of
    // work and returns.
    const auto fail = [&](beast::error_code ec) { failure = ec; };
    resolver.async_resolve(m_host, std::to_string(m_port), [&](beast::error_code ec, tcp::resolver::results_type results) {
        if (ec)
            return fail(ec);
        stream.expires_after(kConnectTimeout);
        stream.async_connect(results, [&](beast::error_code ec, const tcp::endpoint&) {
            if (ec)
                return fail(ec);
            stream.expires_after(kSendTimeout);
            http::async_write(stream, request, [&](beast::error_code ec, std::size_t) {
                if (ec)
                    return fail(ec);
                // The line may take minutes, so the read has no time limit; the send limit would
                // otherwise cut it off after 10 seconds.
                stream.expires_never();
                http::async_read(stream, buffer, response, [&](beast::error_code ec, std::size_t) {
                    if (ec)
                        fail(ec);
                });
            });
        });
    });
    // The handlers use the locals by reference, which is valid because run() returns only after
    // the last of them.
    io.run();
    if (failure) {
        answer.message = "cannot reach the unit console at " + where + ": " + failure.message() +
                         " (is `unit run` running on that root?)";
        return answer;
    }
    if (!readAnswer(response.body(), answer)) {
        answer.message = "the server at " + where + " is not a unit console (HTTP " +
                         std::to_string(response.result_int()) + ")";
        return answer;
    }
    // Also set for a refusal with status "http": a console did answer.
    answer.reached = true;
    return answer;
}

}  // namespace unitconsole
