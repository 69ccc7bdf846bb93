// What the process learnt from the kernel when its main thread connected.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace ceruntime {

struct ProcessContext {
    bool attached = false;  // the process belongs to a unit
    std::uint32_t processId = 0;
    std::string exeName;
    std::string modulePath;
    std::string commandLine;
    std::string socketPath;
    std::string token;
    std::atomic<std::uint64_t> nextThreadSerial{1};
    // Set by ExitProcess so that the exit announcement carries the full code.
    std::atomic<bool> exitCodeKnown{false};
    std::atomic<std::uint32_t> exitCode{0};
    std::atomic<bool> exitAnnounced{false};

    static ProcessContext& get();
};

}  // namespace ceruntime
