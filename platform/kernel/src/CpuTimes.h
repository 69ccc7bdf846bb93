// One reading of the CPU counters the host keeps in /proc/stat: for each CPU the unit may run
// on, how long it has been idle and how long it has been up, in clock ticks.
#pragma once

#include <cstdint>
#include <optional>
#include <sched.h>
#include <string_view>
#include <vector>

namespace unitkernel {

class CpuTimes {
public:
    struct Cpu {
        int index = 0;
        std::uint64_t idle = 0;   // idle and waiting for I/O
        std::uint64_t total = 0;  // every field up to steal (guest time is within user time)
    };

    // The "cpuN" lines of the text for the CPUs in `allowed`; lines that do not parse are left out.
    static CpuTimes parse(std::string_view text, const cpu_set_t& allowed);
    // How many CPUs' worth were idle on average since `before` (2.5: two and a half of them);
    // nothing when no time went by on any CPU both readings have.
    std::optional<double> idleCpusSince(const CpuTimes& before) const;

    const std::vector<Cpu>& cpus() const { return m_cpus; }

private:
    static std::optional<Cpu> parseLine(std::string_view line);

    std::vector<Cpu> m_cpus;
};

}  // namespace unitkernel
