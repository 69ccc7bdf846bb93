#include "CpuTimes.h"

#include <algorithm>
#include <charconv>

namespace unitkernel {

namespace {

// The next number of `line` from `pos` (spaces skipped), or nothing.
std::optional<std::uint64_t> nextNumber(std::string_view line, std::size_t& pos)
{
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(line.data() + pos, line.data() + line.size(), value);
    if (ec != std::errc())
        return std::nullopt;
    pos = static_cast<std::size_t>(end - line.data());
    return value;
}

}  // namespace

std::optional<CpuTimes::Cpu> CpuTimes::parseLine(std::string_view line)
{
    // cpuN user nice system idle iowait irq softirq steal [guest guest_nice]
    constexpr int kFields = 8;
    constexpr int kIdle = 3;
    constexpr int kIoWait = 4;
    if (line.size() < 4 || line.substr(0, 3) != "cpu" || line[3] < '0' || line[3] > '9')
        return std::nullopt;
    std::size_t pos = 3;
    const auto index = nextNumber(line, pos);
    if (!index || *index >= CPU_SETSIZE)
        return std::nullopt;
    Cpu cpu;
    cpu.index = static_cast<int>(*index);
    for (int field = 0; field < kFields; ++field) {
        const auto value = nextNumber(line, pos);
        if (!value)
            return field > kIoWait ? std::optional<Cpu>(cpu) : std::nullopt;  // older kernels end early
        cpu.total += *value;
        if (field == kIdle || field == kIoWait)
            cpu.idle += *value;
    }
    return cpu;
}

CpuTimes CpuTimes::parse(std::string_view text, const cpu_set_t& allowed)
{
    CpuTimes times;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto cpu = parseLine(line);
        if (cpu && CPU_ISSET(cpu->index, &allowed))
            times.m_cpus.push_back(*cpu);
    }
    return times;
}

std::optional<double> CpuTimes::idleCpusSince(const CpuTimes& before) const
{
    // Both readings list their CPUs in the order of the file, by index.
    double idle = 0;
    bool timePassed = false;
    auto then = before.m_cpus.begin();
    for (const Cpu& now : m_cpus) {
        while (then != before.m_cpus.end() && then->index < now.index)
            ++then;
        if (then == before.m_cpus.end())
            break;
        // A counter that went back (the CPU was taken off line and back) says nothing.
        if (then->index != now.index || now.total <= then->total || now.idle < then->idle)
            continue;
        const double up = static_cast<double>(now.total - then->total);
        idle += std::min(1.0, static_cast<double>(now.idle - then->idle) / up);
        timePassed = true;
    }
    return timePassed ? std::optional<double>(idle) : std::nullopt;
}

}  // namespace unitkernel
