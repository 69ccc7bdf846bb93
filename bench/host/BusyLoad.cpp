#include "BusyLoad.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

namespace bench {

namespace {

std::atomic<std::uint64_t> g_sink{0};

// Integer work that stays in the core's registers: it competes for the CPU, not for memory.
void spin(const std::atomic<bool>& stop)
{
    std::uint64_t x = 1;
    while (!stop.load(std::memory_order_relaxed))
        for (int i = 0; i < 4096; ++i)
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    g_sink += x;
}

void waitForEndOfInput()
{
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

int runBusyLoad(int threads)
{
    // A bench/run that is killed must not leave its load behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        return 1;
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    for (int i = 0; i < threads; ++i)
        spinners.emplace_back(spin, std::cref(stop));
    std::printf("loaded %d\n", threads);
    std::fflush(stdout);
    waitForEndOfInput();
    stop = true;
    for (std::thread& t : spinners)
        t.join();
    return 0;
}

}  // namespace bench
