// Identifiers and plain records the unit kernel shares with its host (the `unit` command, tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace unitkernel {

using ProcessId = std::uint32_t;  // unit process id (kernel-assigned, deterministic)
using ThreadId = std::uint32_t;   // unit thread id
using WindowHandle = std::uint64_t;
using ObjectId = std::uint64_t;
using UnitMs = std::uint64_t;  // milliseconds since the unit booted

enum class ClockMode {
    Virtual,  // unit time jumps to the next due event whenever no thread is ready
    Real,     // unit time follows the monotonic wall clock
};

// The unit's local clock, as a SYSTEMTIME.
struct LocalTime {
    std::uint16_t year = 2024;
    std::uint16_t month = 1;
    std::uint16_t dayOfWeek = 0;  // filled in by the kernel
    std::uint16_t day = 1;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
};

// A snapshot of one window for the host.
struct WindowInfo {
    WindowHandle handle = 0;
    std::string title;
    std::string className;
    bool visible = false;  // its own WS_VISIBLE style
    bool enabled = true;
    bool topmost = false;
    Rect rect;  // screen coordinates
    WindowHandle parent = 0;
    ProcessId processId = 0;
    ThreadId threadId = 0;
    std::string ownerExe;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
};

// A snapshot of one process for the host.
struct ProcessInfo {
    ProcessId processId = 0;
    std::string exe;
    std::string commandLine;
    bool alive = false;
    std::uint32_t exitCode = 0;  // valid once !alive
    int hostPid = 0;             // the Linux process id
    std::vector<ThreadId> threads;
};

// How unit time moves on (Kernel::setPace). A unit on the real clock starts at Wall with rate 1,
// one on the virtual clock at Jump.
struct ClockPace {
    enum class Mode {
        Wall,  // follows the monotonic wall clock, `rate` unit ms per wall ms
        Jump,  // whenever no thread is ready, unit time jumps to the next due event
        Hold,  // stands still: what is ready runs, nothing new comes due
    };
    Mode mode = Mode::Wall;
    unsigned rate = 1;
    bool operator==(const ClockPace&) const = default;
};

// A thread whose message loop has stopped answering (the real clock's watchdog, Kernel::hungThreads).
struct HungThread {
    ProcessId processId = 0;
    std::string exe;
    int hostPid = 0;  // the Linux process id
    ThreadId threadId = 0;
    // How long it has taken no message while something waited for it (time it spent waiting
    // for the turn behind other threads left out).
    std::uint64_t silentMs = 0;
    // Age of the oldest message waiting in its queue, or of the send it took and has not answered.
    std::uint64_t oldestWaitingMs = 0;
    std::vector<WindowHandle> windows;  // its top-level windows, front to back
    // The programs ("Homedeck.exe", "unit" for the host) whose waiting send it holds up.
    std::vector<std::string> blockedSenders;
};

// The connections to the unit's socket (Kernel::connectionStats): each client thread has one, and
// anyone who can reach the socket can open more.
struct ConnectionStats {
    std::size_t open = 0;             // of every kind
    std::size_t waitingForHello = 0;  // accepted, no valid Hello yet
    std::size_t bufferedBytes = 0;    // received and not handled yet, over all connections
    // Since the start: closed for not saying Hello within KernelConfig::helloTimeoutMs, or to make
    // room when KernelConfig::maxWaitingForHello others waited already.
    std::uint64_t closedLate = 0;
    std::uint64_t closedForRoom = 0;
    // Accepted and closed at once because the kernel had no file descriptor left for them.
    std::uint64_t refusedNoDescriptor = 0;
};

}  // namespace unitkernel
