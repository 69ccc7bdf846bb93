// Kernel-side state of one client thread: its place in scheduling, what it waits for, and its
// message queues.
#pragma once

#include "kernel/KernelTypes.h"

#include <protocol/SpinHistory.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace unitkernel {

struct ProcessRecord;
class Connection;

enum class ThreadState {
    Running,  // has the turn: the kernel answered its last request
    Ready,    // may run; waits in the ready queue
    Blocked,  // waits for a message, an object, time or a start
    Exited,
};

enum class WaitKind {
    None,
    Pump,         // GetMessage / WaitMessage / a send or window call in progress (lazy)
    Objects,      // WaitForSingleObject / WaitForMultipleObjects
    Sleep,
    ChildStart,   // CreateProcess until the child has connected
    ThreadStart,  // CreateThread until the thread has connected
    Module,       // blocked by a module handler
    Preempted,    // lost the turn while computing (real clock); its next request waits for it
};

struct PostedMessage {
    WindowHandle hwnd = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint32_t time = 0;
    std::chrono::steady_clock::time_point queued{};  // wall time (message-loop watchdog, real clock)
};

// A message sent to this thread by another thread, the host or the window manager.
struct SentMessage {
    std::uint64_t id = 0;
    WindowHandle hwnd = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    bool notify = false;  // nobody waits for the result
    bool system = false;  // from the window manager (activation, focus ...)
    bool marshalled = false;  // its pointer data travels in dwData and data (PointerMessages.h)
    std::uint64_t dwData = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    std::uint64_t chain = 0;  // the send chain that waits for it (0 none)
    std::size_t step = 0;
    bool self = false;       // a step of the receiving thread's own chain
    std::string senderExe;   // for the trace
    std::string targetLabel; // the window as the trace names it, taken when it was sent
    UnitMs sentAt = 0;       // unit time it was sent, for how long the sender waited
    // Wall time it was queued (message-loop watchdog; only kept on the real clock).
    std::chrono::steady_clock::time_point queued{};
};

struct ThreadRecord {
    ThreadId id = 0;
    ProcessRecord* process = nullptr;
    Connection* connection = nullptr;
    int priority = 251;
    ThreadState state = ThreadState::Blocked;
    ObjectId object = 0;  // the waitable thread object

    // Scheduling.
    std::uint16_t requestOp = 0;  // the request being answered (for replies worked out later)
    std::optional<std::vector<std::uint8_t>> pendingReply;
    // The request a preempted thread sent while others had the turn: handled when it is picked.
    std::uint16_t deferredOp = 0;
    std::optional<std::vector<std::uint8_t>> deferredRequest;
    std::int64_t readySeq = 0;
    std::uint64_t blockSerial = 0;
    std::chrono::steady_clock::time_point turnStart{};
    bool watchdogReported = false;
    // Spin waits (real clock): when the thread was last answered, and how soon its requests
    // came after their answers lately; the kernel looks for the requests of a quick thread
    // only. The spin time it was last told (-1: the one its Hello answer carried).
    std::chrono::steady_clock::time_point answeredAt{};
    protocol::SpinHistory requests;
    int toldSpinUs = -1;

    // The message-loop watchdog (HangWatch), on wall time: silence is counted from `silentFrom`
    // while something waits for the thread; the time it spent waiting for the turn is not.
    std::chrono::steady_clock::time_point silentFrom{};
    std::chrono::steady_clock::time_point readySince{};
    bool hungReported = false;

    // What a blocked thread waits for.
    WaitKind wait = WaitKind::None;
    std::uint32_t pumpMode = 0;
    WindowHandle filterHwnd = 0;
    std::uint32_t filterMin = 0;
    std::uint32_t filterMax = 0;
    bool filterRemove = false;
    std::vector<ObjectId> waitObjects;
    bool waitAll = false;
    bool waitWakesOnMessages = false;
    std::uint64_t timeoutEvent = 0;
    std::uint64_t startSerial = 0;     // ThreadStart: the serial of the thread being created
    ProcessId startingChild = 0;       // ChildStart: the process being created
    std::chrono::steady_clock::time_point startDeadline{};

    // Message queues.
    std::deque<PostedMessage> posted;
    std::deque<SentMessage> sent;
    bool quitPending = false;
    int quitCode = 0;
    // Incoming sent messages being handled, innermost last.
    std::vector<SentMessage> handling;
    // Outgoing send chains in progress, innermost last.
    std::vector<std::uint64_t> chains;

    WindowHandle focus = 0;
};

}  // namespace unitkernel
