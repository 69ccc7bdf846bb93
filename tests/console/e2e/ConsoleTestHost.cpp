// Serves the console over the test backend, for the browser end-to-end tests and for working
// on the page without a unit:
//   console_test_host [--port N] [--bind ADDRESS] [--animate]
// Prints "console: URL" once it listens, then serves until stdin closes or it gets SIGTERM.
#include "FakeBackend.h"
#include "console/ConsoleServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

}  // namespace

int main(int argc, char** argv)
{
    unitconsole::ConsoleServerOptions options{.port = 0};
    bool animate = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            options.port = static_cast<unsigned short>(std::atoi(argv[++i]));
        } else if (arg == "--bind" && i + 1 < argc) {
            options.bindAddress = argv[++i];
        } else if (arg == "--animate") {
            animate = true;
        } else {
            std::fprintf(stderr, "usage: console_test_host [--port N] [--bind ADDRESS] [--animate]\n");
            return 2;
        }
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    consoletest::FakeBackend backend;
    backend.animate(animate);
    unitconsole::ConsoleServer server(backend, options);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "console_test_host: %s\n", error.c_str());
        return 1;
    }
    std::printf("console: %s\n", server.url().c_str());
    std::fflush(stdout);
    serveUntilStopped();
    server.stop();
    return 0;
}
