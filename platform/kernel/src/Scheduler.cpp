/*
 * Hands a single turn around the unit's threads. The hold says what the turn is tied to: a running
 * thread, a child that is starting, a process to be reaped, or nothing. Waiting threads that can
 * go on sit in m_ready, ordered by priority and then by sequence number, and scheduleNext takes
 * them from the front. Each entry is keyed by the thread's priority, readySeq and id, so those
 * must not change while it is queued unless the entry is replaced as well.
 */
#include "Scheduler.h"

#include "HangWatch.h"
#include "KernelState.h"
#include "MessageRouter.h"
#include "ObjectTable.h"
#include "ProcessRecord.h"
#include "ThreadRecord.h"

namespace unitkernel {

void Scheduler::holdForStart(ThreadId waiter, ProcessId child)
{
    m_hold = Hold::Start;
    m_holdThread = waiter;
    m_holdProcess = child;
}

// No thread owns the turn during a reap, and resumeHolder leaves this hold standing, so a reply
// that falls due meanwhile is queued.
void Scheduler::holdForReap(ProcessId process)
{
    m_hold = Hold::Reap;
    m_holdThread = 0;
    m_holdProcess = process;
}

void Scheduler::releaseHold()
{
    m_hold = Hold::None;
    m_holdThread = 0;
    m_holdProcess = 0;
}

void Scheduler::markRunning(ThreadRecord& t)
{
    if (t.state == ThreadState::Ready)
        m_k.hangWatch().leftReady(t);
    // Has to precede the state change, because remove erases only threads still marked Ready.
    remove(t);
    t.state = ThreadState::Running;
    t.wait = WaitKind::None;
    t.turnStart = std::chrono::steady_clock::now();
    t.watchdogReported = false;
    m_hold = Hold::Running;
    m_holdThread = t.id;
    m_holdProcess = 0;
}

std::optional<int> Scheduler::bestReadyPriority() const
{
    if (m_ready.empty())
        return std::nullopt;
    // The set is sorted, so its first entry has the smallest number, which is the most urgent
    // priority.
    return std::get<0>(*m_ready.begin());
}

void Scheduler::insert(ThreadRecord& t, bool atHead)
{
    if (t.state != ThreadState::Ready)
        m_k.hangWatch().enteredReady(t);
    remove(t);
    t.state = ThreadState::Ready;
    // Head numbers count down and tail numbers count up. With m_headSeq at 100 and m_seq at 200,
    // the next head entry gets 99 and the next tail entry 201, so the first runs earlier among
    // equals.
    t.readySeq = atHead ? --m_headSeq : ++m_seq;
    m_ready.emplace(t.priority, t.readySeq, t.id);
}

void Scheduler::remove(ThreadRecord& t)
{
    if (t.state == ThreadState::Ready)
        m_ready.erase({t.priority, t.readySeq, t.id});
}

void Scheduler::finishRequest(ThreadRecord& t)
{
    // A handler may have passed the hold on to a starting child or a reap; that hold must survive
    // the end of this request.
    bool holder = m_hold == Hold::Running && m_holdThread == t.id;
    if (t.state == ThreadState::Running && t.pendingReply) {
        std::vector<std::uint8_t> frame = std::move(*t.pendingReply);
        // Moving the frame out leaves the optional engaged, so it is reset; otherwise a stale
        // empty reply would remain.
        t.pendingReply.reset();
        resumeHolder(t, std::move(frame));
        return;
    }
    if (t.state == ThreadState::Running) {
        t.state = ThreadState::Blocked;
        // A thread waiting for the answer to its own send keeps looking for it: the receiver
        // is working on it. Every other wait may be long.
        if (!(t.wait == WaitKind::Pump && !t.chains.empty()))
            m_k.noticeWaiting(t);
    }
    if (holder)
        releaseHold();
}

void Scheduler::resumeHolder(ThreadRecord& t, std::vector<std::uint8_t> frame)
{
    if (m_hold != Hold::Reap)
        releaseHold();
    auto best = bestReadyPriority();
    // Only a strictly more urgent thread takes the turn. At priority 251 the caller goes on if the
    // best ready thread is 251 too, but is queued if that one is 250.
    if (m_hold == Hold::None && !(best && *best < t.priority)) {
        m_k.deliver(t, std::move(frame));
        return;
    }
    t.pendingReply = std::move(frame);
    t.wait = WaitKind::None;
    // Queued at the head, so it resumes before others of its own priority.
    insert(t, true);
}

void Scheduler::readyWithReply(ThreadRecord& t, std::vector<std::uint8_t> frame)
{
    if (t.state == ThreadState::Exited)
        return;
    t.pendingReply = std::move(frame);
    t.wait = WaitKind::None;
    // A thread already queued keeps its place and only has its reply replaced.
    if (t.state != ThreadState::Ready)
        insert(t, false);
}

// A message wakes only a pump wait or an object wait that asked for messages; other waits are left
// alone.
void Scheduler::makeReady(ThreadRecord& t)
{
    if (t.state == ThreadState::Blocked && t.wait == WaitKind::Objects && t.waitWakesOnMessages) {
        m_k.objects().messageArrived(t);
        return;
    }
    if (t.state != ThreadState::Blocked || t.wait != WaitKind::Pump)
        return;
    insert(t, false);
}

bool Scheduler::scheduleNext()
{
    while (!m_ready.empty()) {
        auto [priority, seq, id] = *m_ready.begin();
        m_ready.erase(m_ready.begin());
        ThreadRecord* t = m_k.thread(id);
        // An entry can outlive its thread's record or its Ready state; such entries are dropped.
        if (t == nullptr || t->state != ThreadState::Ready)
            continue;
        // The request has yet to be carried out, so the thread takes the turn first and its
        // handler then runs as for a fresh request.
        if (t->deferredRequest) {
            markRunning(*t);
            m_k.dispatchDeferred(*t);
            return true;
        }
        if (t->pendingReply) {
            std::vector<std::uint8_t> frame = std::move(*t->pendingReply);
            t->pendingReply.reset();
            m_k.deliver(*t, std::move(frame));
            return true;
        }
        // Ready without a reply means a pump was woken. The router looks for something to deliver
        // now; if it finds nothing, the thread stays blocked and the next entry is tried.
        m_k.hangWatch().leftReady(*t);
        t->state = ThreadState::Blocked;
        if (auto frame = m_k.router().evaluate(*t)) {
            m_k.deliver(*t, std::move(*frame));
            return true;
        }
    }
    return false;
}

void Scheduler::setPriority(ThreadRecord& t, int priority)
{
    if (t.state == ThreadState::Ready) {
        // Erased under the old key before the priority changes, or the entry could not be found
        // again. readySeq is kept, so the thread holds its age within the new priority.
        m_ready.erase({t.priority, t.readySeq, t.id});
        t.priority = priority;
        m_ready.emplace(t.priority, t.readySeq, t.id);
    } else {
        t.priority = priority;
    }
}

void Scheduler::checkTimeSlice()
{
    const int slice = m_k.config().timeSliceMs;
    // Slicing applies only with the real clock and a positive slice, and only while another thread
    // is ready to use the turn.
    if (m_hold != Hold::Running || m_ready.empty() || slice <= 0 || m_k.config().clock != ClockMode::Real)
        return;
    ThreadRecord* t = m_k.thread(m_holdThread);
    if (t == nullptr || t->state != ThreadState::Running ||
        std::chrono::steady_clock::now() - t->turnStart < std::chrono::milliseconds(slice))
        return;
    // turnStart stays: the hang watch counts the thread's silence from there.
    t->state = ThreadState::Blocked;
    // This kind keeps makeReady from waking the thread, as it accepts only pump and object waits.
    t->wait = WaitKind::Preempted;
    releaseHold();
}

// Keeps the request until the thread's turn comes, when scheduleNext dispatches it. It queues
// behind others of equal priority.
void Scheduler::deferRequest(ThreadRecord& t, std::uint16_t op, std::vector<std::uint8_t> payload)
{
    t.wait = WaitKind::None;
    t.deferredOp = op;
    t.deferredRequest = std::move(payload);
    insert(t, false);
}

void Scheduler::checkWatchdog()
{
    if (m_hold != Hold::Running)
        return;
    ThreadRecord* t = m_k.thread(m_holdThread);
    if (t == nullptr || t->watchdogReported)
        return;
    auto held = std::chrono::steady_clock::now() - t->turnStart;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(held).count();
    if (ms < m_k.config().watchdogMs)
        return;
    // One report per turn; markRunning clears the flag when the next turn begins.
    t->watchdogReported = true;
    m_k.report("kernel: " + t->process->exe + " (pid " + std::to_string(t->process->id) + ", thread " +
               std::to_string(t->id) + ") has kept the turn for " + std::to_string(ms) +
               " ms without calling the kernel");
}

}  // namespace unitkernel
