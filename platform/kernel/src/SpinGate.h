// Whether the CPUs the unit may run on have room for spin waits. A look without sleeping takes
// a CPU; while one is idle anyway that costs nothing, but when every CPU is busy it is taken
// from the very program being waited for (the host queues that program behind the looker), and
// everybody does better sleeping. How idle the CPUs were is read from the host's CPU counters
// (/proc/stat), at most every 100 ms and only when asked, so an idle unit never reads them.
#pragma once

#include "CpuTimes.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace unitkernel {

class SpinGate {
public:
    using Clock = std::chrono::steady_clock;

    // `limitUs`: the spin time while there is room (0: spin waits are off and nothing is read).
    // The first reading is taken here, so that the first verdict can come 100 ms later.
    SpinGate(int limitUs, std::filesystem::path statFile);

    // The spin time in force at `now`: the limit, or 0 while the CPUs are busy.
    int spinUs(Clock::time_point now);
    // The kernel looked for this long: CPU time that shows as busy but would otherwise be idle.
    void spun(Clock::duration d) { m_spun += d; }
    // The verdict on a reading: how many CPUs' worth were idle (the kernel's own looks counted
    // as idle), given whether there was room before.
    static bool roomFor(double idleCpus, bool hadRoom);

private:
    void read(Clock::time_point now);

    int m_limitUs;
    std::filesystem::path m_statFile;
    bool m_room = true;
    std::optional<CpuTimes> m_last;
    Clock::time_point m_readAt{};
    Clock::duration m_spun{};
};

}  // namespace unitkernel
