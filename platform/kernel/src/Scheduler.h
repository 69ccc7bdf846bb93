// Who runs: exactly one client thread has the turn at a time. Ready threads run by CE priority
// (lower number first) and then in the order they became ready. The running thread keeps the
// turn after a request that completes at once unless a strictly higher-priority thread is
// ready. While a process or thread start is pending, or an ending process is being reaped,
// the turn is held and nobody else runs, so the order of events never depends on how fast the
// host is. On the real clock a thread that computes past its time slice without calling the
// kernel loses the turn to the ready threads (checkTimeSlice); the virtual clock never
// preempts, so its runs stay the same from run to run.
#pragma once

#include "kernel/KernelTypes.h"

#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace unitkernel {

class KernelState;
struct ThreadRecord;

class Scheduler {
public:
    enum class Hold { None, Running, Start, Reap };

    explicit Scheduler(KernelState& k) : m_k(k) {}

    bool turnHeld() const { return m_hold != Hold::None; }
    Hold hold() const { return m_hold; }
    ThreadId running() const { return m_hold == Hold::Running ? m_holdThread : 0; }
    ThreadId holdThread() const { return m_holdThread; }
    ProcessId holdProcess() const { return m_holdProcess; }

    // The running thread gives the turn to nobody while a start completes / a process is reaped.
    void holdForStart(ThreadId waiter, ProcessId child);
    void holdForReap(ProcessId process);
    void releaseHold();
    // The thread has just been given the turn.
    void markRunning(ThreadRecord& t);

    // Called when the thread's running request has been handled.
    void finishRequest(ThreadRecord& t);
    // A blocked thread whose reply is ready (object wait satisfied, sleep over ...).
    void readyWithReply(ThreadRecord& t, std::vector<std::uint8_t> frame);
    // A blocked thread that may have something to retrieve; its reply is worked out when it
    // is picked (so that a sent message that arrives meanwhile still goes first).
    void makeReady(ThreadRecord& t);
    // The thread that held the turn gets its answer now, unless a strictly higher-priority
    // thread is ready; then it waits at the head of its priority.
    void resumeHolder(ThreadRecord& t, std::vector<std::uint8_t> frame);
    // Gives the turn to the next ready thread; false when none is ready.
    bool scheduleNext();
    void remove(ThreadRecord& t);
    void setPriority(ThreadRecord& t, int priority);
    bool anyReady() const { return !m_ready.empty(); }
    void checkWatchdog();
    // Real clock: the thread that has kept the turn past the time slice while others are
    // ready loses it and computes on beside them.
    void checkTimeSlice();
    // A preempted thread's next request: it waits in the ready queue and is handled when the
    // thread is picked.
    void deferRequest(ThreadRecord& t, std::uint16_t op, std::vector<std::uint8_t> payload);

private:
    void insert(ThreadRecord& t, bool atHead);
    std::optional<int> bestReadyPriority() const;

    KernelState& m_k;
    Hold m_hold = Hold::None;
    ThreadId m_holdThread = 0;
    ProcessId m_holdProcess = 0;
    std::set<std::tuple<int, std::int64_t, ThreadId>> m_ready;
    std::int64_t m_seq = 0;
    std::int64_t m_headSeq = 0;
};

}  // namespace unitkernel
