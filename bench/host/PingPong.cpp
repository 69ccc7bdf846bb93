/*
 * Forks a child that echoes 16-byte messages over a socket pair and times the round trips from the
 * parent. Closing the parent's end is what ends the child, so it must come before waitpid.
 */
#include "PingPong.h"

#include "Stats.h"

#include <chrono>
#include <cstdint>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

constexpr std::size_t kSize = 16;

bool exchange(int fd, std::uint8_t* buffer)
{
    // MSG_NOSIGNAL turns a vanished peer into a failed send instead of a fatal SIGPIPE;
    // MSG_WAITALL keeps a stream from handing over part of a message.
    return send(fd, buffer, kSize, MSG_NOSIGNAL) == static_cast<ssize_t>(kSize) &&
           recv(fd, buffer, kSize, MSG_WAITALL) == static_cast<ssize_t>(kSize);
}

[[noreturn]] void echo(int fd)
{
    std::uint8_t buffer[kSize];
    while (recv(fd, buffer, kSize, MSG_WAITALL) == static_cast<ssize_t>(kSize))
        if (send(fd, buffer, kSize, MSG_NOSIGNAL) != static_cast<ssize_t>(kSize))
            break;
    // Skips the exit handlers and stdio buffers inherited from the parent, which must run and
    // flush just once.
    _exit(0);
}

}  // namespace

Figures pingPong(int count)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        // If the child kept this end open, its recv would never see end of stream.
        close(fds[0]);
        echo(fds[1]);
    }
    close(fds[1]);
    std::uint8_t buffer[kSize] = {1};
    std::vector<double> times;
    for (int i = 0; i < count / 10 + 10; ++i)
        exchange(fds[0], buffer);
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!exchange(fds[0], buffer))
            break;
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return {{"median_us", percentile(times, 0.5)}, {"p99_us", percentile(times, 0.99)}};
}

}  // namespace bench
