// bench_console: how many frames of a screen that changes on every look reach a browser that
// reads them, beside how often the console looked at the screen in the same time (its own
// pace, the yardstick: at best every look becomes a frame).
//
//   bench_console SECONDS        prints frames_per_second and looks_per_second
//
// The console runs over the test unit of its browser tests (a moving bar, new on every look);
// the reader is a plain WebSocket client that decodes nothing, so the figure is the console's.
#include "FakeBackend.h"
#include "TestClient.h"
#include "console/ConsoleServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Count {
    int frames = 0;
    int looks = 0;
    double seconds = 0;
};

// Reads frames for `seconds`; false when the console stopped sending.
bool countFrames(consoletest::WsClient& client, consoletest::FakeBackend& backend, double seconds, Count& count)
{
    const int looksBefore = backend.screenLooks();
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        if (!client.readFrame().ok)
            return false;
        ++count.frames;
    }
    count.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    count.looks = backend.screenLooks() - looksBefore;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc == 2 ? std::atof(argv[1]) : 0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_console SECONDS\n");
        return 2;
    }
    consoletest::FakeBackend backend;
    unitconsole::ConsoleServer server(backend, unitconsole::ConsoleServerOptions{.port = 0, .accessToken = consoletest::kTestToken});
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "bench_console: %s\n", error.c_str());
        return 1;
    }
    consoletest::WsClient client(server.port());
    if (!client.connected() || !client.readText("hello").ok || !client.readFrame().ok) {
        std::fprintf(stderr, "bench_console: the console did not greet\n");
        return 1;
    }
    backend.animate(true);
    Count warmUp, count;
    if (!countFrames(client, backend, 0.5, warmUp) || !countFrames(client, backend, seconds, count)) {
        std::fprintf(stderr, "bench_console: the frames stopped\n");
        return 1;
    }
    server.stop();
    std::printf("frames_per_second %.6g\nlooks_per_second %.6g\n", count.frames / count.seconds,
                count.looks / count.seconds);
    return 0;
}
