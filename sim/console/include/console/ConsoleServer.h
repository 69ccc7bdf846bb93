// The unit console: an HTTP and WebSocket server that shows a running unit in a browser and
// lets a developer act on it (see web/ for the page, ConsoleBackend for what it needs).
//
//   unitconsole::ConsoleServer server(backend, {.bindAddress = "127.0.0.1", .port = 8800});
//   std::string error;
//   if (!server.start(error)) { fprintf(stderr, "%s\n", error.c_str()); return 1; }
//   ...                         // the server runs on its own threads
//   server.stop();              // also done by the destructor
//
// Nothing a browser sends can bring the unit down: bad requests get an HTTP error with a clear
// message, and a browser that vanishes mid-frame only ends its own connection. Nothing is served
// without the console's access token (loginUrl() holds it; see src/AccessGate.h): any local user
// can reach a port on the loopback.
#pragma once

#include "console/ConsoleBackend.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace unitconsole {

struct ConsoleServerOptions {
    std::string bindAddress = "127.0.0.1";
    // 0 picks a free port (see ConsoleServer::port()).
    unsigned short port = 8800;
    // How often the screen is looked at while a browser watches: at most one frame per period.
    std::chrono::milliseconds framePeriod{16};
    // Threads for the network and for encoding frames.
    int ioThreads = 2;
    // Host names the console answers to besides localhost, IP addresses and the bind address
    // (see RequestGuard): the machine's name, when it listens on 0.0.0.0.
    std::vector<std::string> allowedHosts{};
    // The secret every request must present: 32 to 256 letters, digits, '-' or '_'. Empty: a
    // fresh random one is made at start() (see accessToken()).
    std::string accessToken{};
};

class ConsoleServer {
public:
    ConsoleServer(ConsoleBackend& backend, ConsoleServerOptions options);
    ~ConsoleServer();
    ConsoleServer(const ConsoleServer&) = delete;
    ConsoleServer& operator=(const ConsoleServer&) = delete;

    // Binds and starts serving. False, with `error` saying why ("cannot listen on
    // 127.0.0.1:8800: Address already in use"), when the address cannot be used.
    bool start(std::string& error);
    // Closes every connection and waits for backend calls in progress (lines not started yet
    // are dropped). The backend is not called after stop() has returned.
    void stop();

    // The port actually bound (useful with port 0); 0 before start().
    unsigned short port() const;
    // "http://127.0.0.1:8800/"
    std::string url() const;
    // The token requests must present (after start()): as `?token=` on the first page load, then
    // in the cookie that answer sets, or in the header `Authorization: token TOKEN`.
    std::string accessToken() const;
    // "http://127.0.0.1:8800/?token=..." : the address to open in a browser.
    std::string loginUrl() const;
    // True when it listens on a loopback address only (after start()).
    bool loopbackOnly() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace unitconsole
