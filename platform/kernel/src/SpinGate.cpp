#include "SpinGate.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace unitkernel {

namespace {

constexpr auto kReadEvery = std::chrono::milliseconds(100);
// A reading further back than this tells how busy the CPUs were then, not now: it only starts
// the next measurement.
constexpr auto kStale = std::chrono::seconds(10);

std::string readWhole(const std::filesystem::path& file)
{
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    ::close(fd);
    return text;
}

}  // namespace

SpinGate::SpinGate(int limitUs, std::filesystem::path statFile) : m_limitUs(limitUs), m_statFile(std::move(statFile))
{
    if (m_limitUs > 0)
        read(Clock::now());
}

bool SpinGate::roomFor(double idleCpus, bool hadRoom)
{
    // A waiting send has up to three parties looking or being woken (the sender, the kernel
    // and the receiver): spinning starts again once two CPUs were idle, and stops when less
    // than one was; between the two the verdict stays, so that it does not flip every reading.
    return hadRoom ? idleCpus >= 1.0 : idleCpus >= 2.0;
}

int SpinGate::spinUs(Clock::time_point now)
{
    if (m_limitUs == 0)
        return 0;
    if (now - m_readAt >= kReadEvery)
        read(now);
    return m_room ? m_limitUs : 0;
}

void SpinGate::read(Clock::time_point now)
{
    // The CPUs the kernel may run on are the unit's (its programs inherit them).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        for (int i = 0; i < CPU_SETSIZE; ++i)
            CPU_SET(i, &allowed);
    CpuTimes times = CpuTimes::parse(readWhole(m_statFile), allowed);
    if (m_last && now - m_readAt < kStale) {
        const double window = std::chrono::duration<double>(now - m_readAt).count();
        const double ownLooks = std::chrono::duration<double>(m_spun).count() / window;
        if (const auto idle = times.idleCpusSince(*m_last))
            m_room = roomFor(*idle + ownLooks, m_room);
    }
    m_last = std::move(times);
    m_readAt = now;
    m_spun = {};
}

}  // namespace unitkernel
