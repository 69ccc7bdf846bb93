// The message-loop watchdog: which programs have stopped answering. A thread does not answer
// when something waits for it (a posted, sent or input message in its queue, or a send it took
// and has not answered) and it has taken no message for `hungMs` of wall time. The time it spent
// waiting for the turn behind other threads is not held against it. It answers again when it
// takes a message (or nothing waits for it any more). A thread that keeps the turn that long
// without calling the kernel does not answer either: no other loop can run meanwhile. Every change
// is one debug-log line in the kernel's name.
//
// It watches on the real clock only (and from the moment a unit goes over to it). On the
// virtual clock unit time stands still while a thread keeps the turn and jumps while threads
// sleep, so a limit in unit time would miss a spinning program and flag a merely sleeping one,
// and one in wall time would make the debug log of a scenario depend on the speed of the
// machine; there the turn watchdog (Scheduler) is the only one, and every hook below does
// nothing.
#pragma once

#include "kernel/KernelTypes.h"

#include <chrono>
#include <string>
#include <vector>

namespace unitkernel {

class KernelState;
struct ThreadRecord;

class HangWatch {
public:
    using Clock = std::chrono::steady_clock;
    // How often the threads are looked at (the kernel's loop wakes at least every 250 ms).
    static constexpr std::chrono::milliseconds kCheckPeriod{100};

    explicit HangWatch(KernelState& k);

    bool enabled() const { return m_enabled; }
    // Starts watching on a unit that began on the virtual clock (Kernel::goOnRealClock): every
    // thread's silence, and the age of every waiting message, count from now.
    void start();

    // ---- hooks of the message router and the scheduler ----
    // The time stamp of a message being queued (none when the watchdog is off).
    Clock::time_point stamp() const { return m_enabled ? Clock::now() : Clock::time_point{}; }
    // Called just before a message is queued for the thread.
    void arriving(ThreadRecord& t);
    // The thread took a message (or looked at its queue) in its message loop.
    void took(ThreadRecord& t);
    void enteredReady(ThreadRecord& t);
    void leftReady(ThreadRecord& t);
    // The thread is ending (its record goes soon): a listed one is reported as ended.
    void threadEnded(ThreadRecord& t);

    // Looks at every thread (at most once per kCheckPeriod unless forced) and logs the changes.
    void check(bool force = false);
    // The threads that do not answer now, in thread order.
    std::vector<HungThread> hungThreads();
    // "Homedeck.exe pid=1" (with " thread=N" for a thread other than the main one).
    std::string who(const ThreadRecord& t) const;

private:
    static bool somethingWaits(const ThreadRecord& t);
    Clock::duration silence(const ThreadRecord& t, Clock::time_point now) const;
    Clock::time_point oldestWaiting(const ThreadRecord& t) const;
    std::vector<WindowHandle> windowsOf(const ThreadRecord& t) const;
    std::vector<std::string> sendersWaitingOn(const ThreadRecord& t) const;
    // "(HX_HOMEDECK)", "(AUDIO_PLAYER, AUDIO_MINI)" or "(no window)".
    std::string windowsText(const ThreadRecord& t) const;
    static std::string durationText(Clock::duration d);

    KernelState& m_k;
    bool m_enabled = false;
    Clock::duration m_limit{};
    Clock::time_point m_lastCheck{};
};

}  // namespace unitkernel
