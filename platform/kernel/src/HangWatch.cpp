/*
 * Judges from time stamps in the thread records which threads have stopped answering. The hooks
 * move silentFrom and readySince as messages arrive or are taken and as the turn changes hands. A
 * check turns these stamps into a silence, compares it with the limit and logs when hungReported
 * changes. The list of hung threads is built from that flag after a forced check, so log and list
 * follow the same judgement.
 */
#include "HangWatch.h"

#include "KernelState.h"
#include "ProcessRecord.h"
#include "Scheduler.h"
#include "ThreadRecord.h"
#include "WindowTable.h"

#include <algorithm>

namespace unitkernel {

namespace {

std::uint64_t msOf(std::chrono::steady_clock::duration d)
{
    // A negative duration becomes 0, since the cast to unsigned would turn it into a huge number.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

}  // namespace

HangWatch::HangWatch(KernelState& k) : m_k(k)
{
    m_enabled = k.config().clock == ClockMode::Real && k.config().hungMs > 0;
    m_limit = std::chrono::milliseconds(k.config().hungMs);
}

void HangWatch::start()
{
    if (m_enabled || m_k.config().hungMs <= 0)
        return;
    m_enabled = true;
    const Clock::time_point now = Clock::now();
    // Messages stamped while the watchdog was off carry the clock's zero time point. Without this
    // reset their age would be the whole time the steady clock has run.
    for (auto& [id, t] : m_k.threads()) {
        t->silentFrom = now;
        t->readySince = now;
        for (PostedMessage& m : t->posted)
            m.queued = now;
        for (SentMessage& m : t->sent)
            m.queued = now;
        for (SentMessage& m : t->handling)
            m.queued = now;
    }
}

// ---- hooks ----

void HangWatch::arriving(ThreadRecord& t)
{
    // A thread that had nothing to do is not silent: its silence starts with this message.
    if (m_enabled && !somethingWaits(t))
        t.silentFrom = Clock::now();
}

// Restarts the silence even when more messages wait. The hungReported flag is left alone: the next
// check clears it and logs that the thread answers again.
void HangWatch::took(ThreadRecord& t)
{
    if (m_enabled)
        t.silentFrom = Clock::now();
}

void HangWatch::enteredReady(ThreadRecord& t)
{
    if (m_enabled)
        t.readySince = Clock::now();
}

void HangWatch::leftReady(ThreadRecord& t)
{
    if (!m_enabled)
        return;
    // The turn went to others meanwhile: that part of the silence is not the thread's.
    Clock::time_point now = Clock::now();
    // Only the time after both stamps is forgiven. Silent from 40 ms, ready since 100 ms and given
    // the turn at 250 ms, silentFrom moves by 150 to 190 ms, so the 60 ms before the thread became
    // ready still count.
    Clock::time_point from = std::max(t.readySince, t.silentFrom);
    if (now > from)
        t.silentFrom += now - from;
}

// ---- judging ----

bool HangWatch::somethingWaits(const ThreadRecord& t)
{
    if (!t.posted.empty() || !t.sent.empty())
        return true;
    // A message being handled counts unless it is marked notify or self. oldestWaiting applies the
    // same test and must stay in step with this one.
    return std::any_of(t.handling.begin(), t.handling.end(),
                       [](const SentMessage& m) { return !m.notify && !m.self; });
}

HangWatch::Clock::duration HangWatch::silence(const ThreadRecord& t, Clock::time_point now) const
{
    if (t.state == ThreadState::Exited)
        return Clock::duration::zero();
    // A thread that keeps the turn without calling the kernel holds up every loop of the unit,
    // whether or not something waits for it: it is the one that does not answer.
    Clock::duration kept = Clock::duration::zero();
    // A preempted thread is in state Blocked but is still computing, so its time since turnStart
    // counts like that of the running one.
    const bool computing = (t.state == ThreadState::Running && m_k.scheduler().running() == t.id) ||
                           (t.state == ThreadState::Blocked && t.wait == WaitKind::Preempted);
    if (computing && now > t.turnStart)
        kept = now - t.turnStart;
    if (!somethingWaits(t))
        return kept;
    // While it waits for the turn its silence does not grow.
    Clock::time_point until = t.state == ThreadState::Ready ? std::min(now, t.readySince) : now;
    // The longer of the two measures decides. silentFrom can lie after until, when a message
    // arrives for a thread that is already ready; the silence is then zero rather than negative.
    return std::max(kept, until > t.silentFrom ? until - t.silentFrom : Clock::duration::zero());
}

HangWatch::Clock::time_point HangWatch::oldestWaiting(const ThreadRecord& t) const
{
    // The maximum stands for nothing waiting; hungThreads turns it into an age of 0.
    Clock::time_point oldest = Clock::time_point::max();
    // Both queues are in the order of arrival (a filtered take leaves the older ones in front).
    if (!t.posted.empty())
        oldest = std::min(oldest, t.posted.front().queued);
    for (const SentMessage& m : t.sent)
        oldest = std::min(oldest, m.queued);
    for (const SentMessage& m : t.handling) {
        if (!m.notify && !m.self)
            oldest = std::min(oldest, m.queued);
    }
    return oldest;
}

std::vector<WindowHandle> HangWatch::windowsOf(const ThreadRecord& t) const
{
    std::vector<WindowHandle> out;
    for (WindowHandle h : m_k.windows().topLevel()) {
        const WindowRecord* w = m_k.windows().get(h);
        if (w != nullptr && w->thread == t.id && !w->destroying)
            out.push_back(h);
    }
    return out;
}

std::string HangWatch::who(const ThreadRecord& t) const
{
    std::string text = t.process->exe + " pid=" + std::to_string(t.process->id);
    if (t.id != t.process->mainThread)
        text += " thread=" + std::to_string(t.id);
    return text;
}

std::string HangWatch::windowsText(const ThreadRecord& t) const
{
    std::string text;
    for (WindowHandle h : windowsOf(t)) {
        const WindowRecord* w = m_k.windows().get(h);
        text += text.empty() ? "" : ", ";
        text += w->title.empty() ? m_k.windows().label(h) : w->title;
    }
    return "(" + (text.empty() ? std::string("no window") : text) + ")";
}

std::string HangWatch::durationText(Clock::duration d)
{
    std::uint64_t ms = msOf(d);
    // Rounds down to whole seconds from 1000 ms on: 5999 ms gives "5 s", 999 ms stays "999 ms".
    return ms >= 1000 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

void HangWatch::threadEnded(ThreadRecord& t)
{
    // Only a thread already logged as not answering gets a closing line, so the log does not leave
    // it hanging.
    if (!t.hungReported)
        return;
    t.hungReported = false;
    m_k.log("kernel", who(t) + " ended while not answering");
}

void HangWatch::check(bool force)
{
    if (!m_enabled)
        return;
    Clock::time_point now = Clock::now();
    if (!force && now - m_lastCheck < kCheckPeriod)
        return;
    // A forced check also moves this stamp, so the next periodic one comes a full kCheckPeriod
    // later.
    m_lastCheck = now;
    for (auto& [id, t] : m_k.threads()) {
        ThreadRecord& thread = *t;
        if (thread.state == ThreadState::Exited)
            continue;
        Clock::duration silent = silence(thread, now);
        // The flag keeps a lasting hang to one line. A silence of exactly m_limit already counts
        // as hung.
        if (!thread.hungReported && silent >= m_limit) {
            thread.hungReported = true;
            m_k.log("kernel", who(thread) + " is not answering " + windowsText(thread) + ": no message taken for " +
                                  durationText(silent));
        } else if (thread.hungReported && silent < m_limit) {
            thread.hungReported = false;
            m_k.log("kernel", who(thread) + " answers again " + windowsText(thread));
        }
    }
}

std::vector<std::string> HangWatch::sendersWaitingOn(const ThreadRecord& t) const
{
    std::vector<std::string> out;
    // A sender is held up only if its chain is still waiting for this very message; one that gave
    // up or moved on to another step no longer matches. An exe with several such messages is
    // listed once.
    const auto add = [&](const SentMessage& m) {
        const auto chain = m_k.chains().find(m.chain);
        if (m.notify || chain == m_k.chains().end() || chain->second.state != ChainState::Waiting ||
            chain->second.waitingFor != m.id)
            return;
        if (std::find(out.begin(), out.end(), m.senderExe) == out.end())
            out.push_back(m.senderExe);
    };
    for (const SentMessage& m : t.handling)
        add(m);
    for (const SentMessage& m : t.sent)
        add(m);
    return out;
}

std::vector<HungThread> HangWatch::hungThreads()
{
    // Forced, because the flags may be up to kCheckPeriod old and the list below relies on them.
    check(true);
    std::vector<HungThread> out;
    Clock::time_point now = Clock::now();
    for (const auto& [id, t] : m_k.threads()) {
        if (!t->hungReported)
            continue;
        HungThread h;
        h.processId = t->process->id;
        h.exe = t->process->exe;
        h.hostPid = t->process->hostPid;
        h.threadId = id;
        h.silentMs = msOf(silence(*t, now));
        Clock::time_point oldest = oldestWaiting(*t);
        h.oldestWaitingMs = oldest == Clock::time_point::max() ? 0 : msOf(now - oldest);
        h.windows = windowsOf(*t);
        h.blockedSenders = sendersWaitingOn(*t);
        out.push_back(std::move(h));
    }
    return out;
}

}  // namespace unitkernel
