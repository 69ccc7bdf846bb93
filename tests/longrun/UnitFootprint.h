// What a running unit holds, per program and for the host: resident memory and open file
// descriptors from /proc, and the kernel's own records of each process - its handles, the
// distinct objects behind them, its windows and threads. Taken at the start and the end of a
// long run at the same point of the event cycle, two footprints must match.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace sim {
class UnitSession;
}

struct ProcessFootprint {
    std::uint64_t rssKb = 0;
    std::uint64_t fds = 0;
    std::uint64_t handles = 0;
    std::uint64_t objects = 0;
    std::uint64_t windows = 0;
    std::uint64_t threads = 0;
    std::uint64_t processes = 0;  // programs of this name that run
};

struct UnitFootprint {
    // By executable name ("Homedeck.exe"), plus "host" for the process that runs the kernel
    // and "all programs" for the sum over the unit's processes.
    std::map<std::string, ProcessFootprint> byName;

    static constexpr const char* host = "host (kernel)";
    static constexpr const char* allPrograms = "all programs";

    static UnitFootprint take(sim::UnitSession& session);
};
