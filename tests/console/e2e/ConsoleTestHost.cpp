// Serves the console over the test backend, for the browser end-to-end tests, the console's
// benchmark and for working on the page without a unit:
//   console_test_host [--port N] [--bind ADDRESS] [--token T] [--animate] [--trace N] [--flood N]
// --trace N writes N trace lines before the console starts (a backlog), --flood N writes N
// trace lines a second while it runs (the idle unit's GPS_INFO broadcasts, and more); --token T
// serves with the access token T instead of a fresh one (a console started again as it was).
// Prints "console: URL" once it listens (the address with its fresh access token, as `unit run`
// prints it), then serves until stdin closes or it gets SIGTERM.
#include "FakeBackend.h"
#include "console/ConsoleServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <atomic>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

// Until stdin reaches its end (the test runner closed it) or a signal asks to stop.
void serveUntilStopped()
{
    bool stdinOpen = true;
    while (!g_stop) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&fd, stdinOpen ? 1 : 0, 500);
        if (ready > 0 && (fd.revents & (POLLIN | POLLHUP)) != 0) {
            char buf[256];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0)
                return;
        }
    }
}

struct HostOptions {
    unitconsole::ConsoleServerOptions server{.port = 0};
    bool animate = false;
    int traceLines = 0;
    int floodPerSecond = 0;
};

bool readOptions(int argc, char** argv, HostOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            options.server.port = static_cast<unsigned short>(std::atoi(argv[++i]));
        } else if (arg == "--bind" && hasValue) {
            options.server.bindAddress = argv[++i];
        } else if (arg == "--token" && hasValue) {
            options.server.accessToken = argv[++i];
        } else if (arg == "--trace" && hasValue) {
            options.traceLines = std::atoi(argv[++i]);
        } else if (arg == "--flood" && hasValue) {
            options.floodPerSecond = std::atoi(argv[++i]);
        } else if (arg == "--animate") {
            options.animate = true;
        } else {
            return false;
        }
    }
    return true;
}

// A GPS_INFO broadcast as Homedeck sends it, numbered so every line differs.
std::string gpsLine(long n)
{
    char line[160];
    std::snprintf(line, sizeof line, "%8ld notify Homedeck.exe -> \"HX_Wardkeep\" GPS_INFO %ld 1", 10000 + n, n % 200);
    return line;
}

// Writes `perSecond` trace lines a second, in bursts every 10 ms, until `stop`.
void flood(consoletest::FakeBackend& backend, int perSecond, const std::atomic<bool>& stop, long& n)
{
    const int burst = std::max(1, perSecond / 100);
    while (!stop) {
        for (int i = 0; i < burst; ++i)
            backend.emitTrace(gpsLine(n++));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: console_test_host [--port N] [--bind ADDRESS] [--token T] [--animate] [--trace N] [--flood N]\n");
        return 2;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    consoletest::FakeBackend backend;
    backend.animate(options.animate);
    unitconsole::ConsoleServer server(backend, options.server);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "console_test_host: %s\n", error.c_str());
        return 1;
    }
    long n = 0;
    for (; n < options.traceLines; ++n)
        backend.emitTrace(gpsLine(n));
    std::atomic<bool> stop{false};
    std::thread flooding;
    if (options.floodPerSecond > 0)
        flooding = std::thread([&] { flood(backend, options.floodPerSecond, stop, n); });
    std::printf("console: %s\n", server.loginUrl().c_str());
    std::fflush(stdout);
    serveUntilStopped();
    stop = true;
    if (flooding.joinable())
        flooding.join();
    server.stop();
    return 0;
}
