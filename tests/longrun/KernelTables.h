// The sizes of the unit kernel's own tables: its records of processes and threads, kernel
// objects, send chains, windows and the bounded history of ended processes. A program that
// starts and ends leaves them where they were.
#pragma once

#include <cstdint>
#include <string>

namespace unitkernel {
class Kernel;
}

struct KernelTables {
    std::uint64_t processes = 0;  // process records (running or being reaped)
    std::uint64_t threads = 0;    // thread records
    std::uint64_t objects = 0;
    std::uint64_t chains = 0;
    std::uint64_t windows = 0;    // top-level windows
    std::uint64_t ended = 0;      // the host's history of ended processes (bounded)

    static KernelTables take(unitkernel::Kernel& kernel);
    // "processes 7, threads 9, ..." (or "processes 7->7, ..." against `start`).
    std::string text() const;
    std::string textAgainst(const KernelTables& start) const;
    // The first table that grew since `start`, or "".
    std::string grownSince(const KernelTables& start) const;
};
