/*
 * Runs the console's web server: start() settles the access token, binds the port, wires request
 * handling to the backend and launches the io threads. An accept loop on its own strand then gives
 * each connection an HttpSession, which is handed the shared ApiHandler and live feed. Backend
 * output enters through the history, which is built on the feed's hub. stop() shuts these parts
 * down and frees them in a fixed order. The public class only forwards to Impl.
 */
#include "console/ConsoleServer.h"

#include "AccessGate.h"
#include "AccessToken.h"
#include "ApiHandler.h"
#include "BackendWorkers.h"
#include "HttpSession.h"
#include "LiveFeed.h"
#include "OutputHistory.h"
#include "RequestGuard.h"
#include "ToolRoutes.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <optional>
#include <thread>
#include <vector>

namespace unitconsole {

namespace net = boost::asio;
using tcp = net::ip::tcp;

class ConsoleServer::Impl {
public:
    Impl(ConsoleBackend& backend, ConsoleServerOptions options);

    bool start(std::string& error);
    void stop();
    unsigned short port() const { return m_port; }
    std::string url() const;
    const std::string& accessToken() const { return m_token; }
    bool loopbackOnly() const { return m_loopback; }

private:
    bool listen(const tcp::endpoint& endpoint, std::string& error);
    bool takeToken(std::string& error);
    void accept();
    void onAccept(boost::system::error_code ec, tcp::socket socket);

    ConsoleBackend& m_backend;
    ConsoleServerOptions m_options;
    // Everything that belongs to the io_context goes before it: stop() takes them down in
    // order, and destroying the io_context at last closes every connection that is left.
    std::unique_ptr<net::io_context> m_io;
    // Keeps run() from returning while no connection or timer is pending; stop() releases it.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> m_work;
    // Calls dropped at stop() still hold sessions, which must go while the io_context exists.
    std::unique_ptr<BackendWorkers> m_workers;
    std::shared_ptr<LiveFeed> m_feed;
    std::unique_ptr<ApiHandler> m_api;
    // Every line since start, ahead of the live feed (which keeps only the latest).
    std::unique_ptr<OutputHistory> m_history;
    std::unique_ptr<ToolRoutes> m_tools;
    std::unique_ptr<tcp::acceptor> m_acceptor;
    std::unique_ptr<net::steady_timer> m_retry;
    std::vector<std::thread> m_threads;
    std::string m_host;
    std::string m_token;
    unsigned short m_port = 0;
    bool m_loopback = true;
    bool m_started = false;
    bool m_stopped = false;
};

// The acceptor and the retry timer share one strand, so with several io threads the accept loop's
// handlers still never overlap.
ConsoleServer::Impl::Impl(ConsoleBackend& backend, ConsoleServerOptions options)
    : m_backend(backend),
      m_options(std::move(options)),
      m_io(std::make_unique<net::io_context>()),
      m_work(net::make_work_guard(*m_io)),
      m_workers(std::make_unique<BackendWorkers>()),
      m_feed(std::make_shared<LiveFeed>(*m_io, backend, *m_workers, m_options.framePeriod)),
      m_acceptor(std::make_unique<tcp::acceptor>(net::make_strand(*m_io))),
      m_retry(std::make_unique<net::steady_timer>(m_acceptor->get_executor()))
{
}

// Each step runs only when the one before succeeded, so `ec` holds the first failure. A failed
// acceptor is closed again so that a later start() can reopen it.
bool ConsoleServer::Impl::listen(const tcp::endpoint& endpoint, std::string& error)
{
    boost::system::error_code ec;
    m_acceptor->open(endpoint.protocol(), ec);
    if (!ec)
        m_acceptor->set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        m_acceptor->bind(endpoint, ec);
    if (!ec)
        m_acceptor->listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + m_options.bindAddress + ":" + std::to_string(m_options.port) + ": " + ec.message();
        boost::system::error_code ignored;
        m_acceptor->close(ignored);
        return false;
    }
    return true;
}

bool ConsoleServer::Impl::takeToken(std::string& error)
{
    if (m_options.accessToken.empty()) {
        std::optional<std::string> fresh = AccessToken::generate(error);
        if (!fresh)
            return false;
        m_token = std::move(*fresh);
        return true;
    }
    error = AccessToken::problem(m_options.accessToken);
    if (!error.empty())
        return false;
    m_token = m_options.accessToken;
    return true;
}

// A failed attempt leaves m_started false, so start() may be called again; after a success it
// stays true, even past stop(), and a second start() is refused.
bool ConsoleServer::Impl::start(std::string& error)
{
    if (m_started) {
        error = "the console is already running";
        return false;
    }
    if (!takeToken(error))
        return false;
    boost::system::error_code ec;
    tcp::resolver resolver(*m_io);
    const auto endpoints = resolver.resolve(m_options.bindAddress, std::to_string(m_options.port),
                                            tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || endpoints.empty()) {
        error = "cannot listen on " + m_options.bindAddress + ": " + (ec ? ec.message() : "no such address");
        return false;
    }
    // Only the first resolved address is bound, even when a name such as localhost has both an
    // IPv4 and an IPv6 one.
    const tcp::endpoint endpoint = endpoints.begin()->endpoint();
    if (!listen(endpoint, error))
        return false;
    // Read back from the socket because a configured port of 0 lets the system choose; the gate
    // and url() need the real one.
    m_port = m_acceptor->local_endpoint(ec).port();
    // An IPv6 address needs brackets to keep its colons apart from the port: ::1 on port 8080
    // becomes [::1]:8080.
    m_host = endpoint.address().is_v6() ? "[" + endpoint.address().to_string() + "]" : endpoint.address().to_string();
    m_loopback = endpoint.address().is_loopback();
    std::vector<std::string> names = m_options.allowedHosts;
    names.push_back(m_options.bindAddress);  // --bind bench.local answers to bench.local
    m_api = std::make_unique<ApiHandler>(m_backend, *m_workers, RequestGuard(std::move(names)), AccessGate(m_token, m_port));
    m_history = std::make_unique<OutputHistory>(m_feed->hub());
    m_tools = std::make_unique<ToolRoutes>(m_backend, *m_workers, *m_history);
    m_api->setTools(m_tools.get());
    m_backend.setListener(m_history.get());
    m_started = true;
    net::post(m_acceptor->get_executor(), [this] { accept(); });
    // An ioThreads of 0 or less still gives one thread, without which nothing would be accepted.
    const int threads = std::max(1, m_options.ioThreads);
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { m_io->run(); });
    return true;
}

void ConsoleServer::Impl::accept()
{
    // Each socket gets a strand of its own, so one connection's handlers run in sequence while
    // different connections can run in parallel.
    m_acceptor->async_accept(net::make_strand(*m_io),
                            [this](boost::system::error_code ec, tcp::socket socket) { onAccept(ec, std::move(socket)); });
}

void ConsoleServer::Impl::onAccept(boost::system::error_code ec, tcp::socket socket)
{
    if (ec == net::error::operation_aborted || !m_acceptor->is_open())
        return;
    if (ec) {
        // Out of file descriptors and the like: try again shortly instead of spinning.
        m_retry->expires_after(std::chrono::milliseconds(100));
        m_retry->async_wait([this](boost::system::error_code waitError) {
            if (!waitError)
                accept();
        });
        return;
    }
    // This reference is dropped after the statement, so the session has to keep itself alive. It
    // receives m_api by reference, which must outlive it.
    std::make_shared<HttpSession>(std::move(socket), *m_api, m_feed)->run();
    accept();
}

// Must not run on an io thread, which cannot join itself. Before a successful start(), or on a
// second call, it does nothing.
void ConsoleServer::Impl::stop()
{
    if (!m_started || m_stopped)
        return;
    m_stopped = true;
    // Sources of new work are shut off first: backend output, then the feed, then the worker
    // calls, and only then the io loop.
    m_backend.setListener(nullptr);
    m_feed->stop();
    m_workers->shutdown();
    m_work.reset();
    m_io->stop();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    // Only now that no io thread runs: a feed tick already under way may still hand the workers
    // a query, so they must outlive the io threads (and go while the io_context exists).
    m_workers.reset();
    m_retry.reset();
    m_acceptor.reset();
    m_feed.reset();
    m_io.reset();
    m_tools.reset();
    m_history.reset();
}

std::string ConsoleServer::Impl::url() const { return "http://" + m_host + ":" + std::to_string(m_port) + "/"; }

ConsoleServer::ConsoleServer(ConsoleBackend& backend, ConsoleServerOptions options)
    : m_impl(std::make_unique<Impl>(backend, std::move(options)))
{
}

// Destroying a joinable std::thread would terminate the program, so a server still running is
// stopped here. That calls the backend, which must therefore outlive this object.
ConsoleServer::~ConsoleServer() { m_impl->stop(); }

bool ConsoleServer::start(std::string& error) { return m_impl->start(error); }

void ConsoleServer::stop() { m_impl->stop(); }

unsigned short ConsoleServer::port() const { return m_impl->port(); }

std::string ConsoleServer::url() const { return m_impl->url(); }

std::string ConsoleServer::accessToken() const { return m_impl->accessToken(); }

std::string ConsoleServer::loginUrl() const { return m_impl->url() + "?token=" + m_impl->accessToken(); }

bool ConsoleServer::loopbackOnly() const { return m_impl->loopbackOnly(); }

}  // namespace unitconsole
