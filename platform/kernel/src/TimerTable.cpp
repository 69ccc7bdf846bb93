/*
 * Runs each timer as an event in the kernel's due queue that re-arms itself. set arms it; fire
 * marks it pending, arms the next period and makes its thread ready; next builds the WM_TIMER only
 * when the thread asks for a message. Keys start with the thread id, so one thread's timers lie
 * side by side in the map and can be walked as a range.
 */
#include "TimerTable.h"

#include "KernelState.h"
#include "MessageRetrieval.h"
#include "Scheduler.h"

#include <ce/winuser.h>

namespace unitkernel {

namespace {

constexpr std::uint32_t kMinimumElapse = 10;  // as USER_TIMER_MINIMUM

}  // namespace

void TimerTable::arm(Timer& timer, std::uint64_t at)
{
    // The event holds a copy of the key, not a reference to the timer, so fire can find out that
    // the timer is gone. dueEvent must name the latest event, as set and erase cancel through it.
    Key key{timer.thread, timer.hwnd, timer.id};
    timer.dueEvent = m_k.due().schedule(at, [this, key, at] { fire(key, at); });
}

void TimerTable::fire(const Key& key, std::uint64_t due)
{
    auto it = m_timers.find(key);
    if (it == m_timers.end())
        return;
    Timer& timer = it->second;
    // A timer that is still pending keeps its first due time, and with it its place in the order.
    if (!timer.pending) {
        timer.pending = true;
        timer.pendingSince = due;
    }
    // Counting from the due time avoids drift: due at 100 with elapse 50, a fire handled at 120
    // gives 150, but one handled at 170 gives 220.
    std::uint64_t next = due + timer.elapse;
    if (next <= m_k.now())
        next = m_k.now() + timer.elapse;  // the real clock stalled: skip the missed periods
    arm(timer, next);
    if (ThreadRecord* t = m_k.thread(timer.thread))
        m_k.scheduler().makeReady(*t);
}

std::uint64_t TimerTable::set(ThreadRecord& t, WindowHandle hwnd, std::uint64_t id, std::uint32_t elapse,
                              std::uint64_t proc)
{
    // Without a window, an id counts only if it names a timer this thread already has; otherwise a
    // fresh one is handed out.
    if (hwnd == 0 && (id == 0 || m_timers.count(Key{t.id, 0, id}) == 0))
        id = m_nextThreadTimerId++;
    if (elapse < kMinimumElapse)
        elapse = kMinimumElapse;
    Key key{t.id, hwnd, id};
    auto it = m_timers.find(key);
    // Setting an existing timer again replaces it: its old event must go, or two would fire for
    // one key, and it is not counted twice. A WM_TIMER still pending is dropped below.
    if (it != m_timers.end()) {
        m_k.due().cancel(it->second.dueEvent);
    } else {
        if (m_counts[t.id] >= kTimersPerThread)
            return 0;
        ++m_counts[t.id];
    }
    Timer& timer = m_timers[key];
    timer.thread = t.id;
    timer.hwnd = hwnd;
    timer.id = id;
    timer.elapse = elapse;
    timer.proc = proc;
    timer.seq = ++m_seq;
    timer.pending = false;
    timer.shown = false;
    arm(timer, m_k.now() + elapse);
    return id;
}

void TimerTable::erase(std::map<Key, Timer>::iterator it)
{
    m_k.due().cancel(it->second.dueEvent);
    auto count = m_counts.find(it->second.thread);
    // The entry goes with the thread's last timer, so ended threads leave nothing behind.
    if (count != m_counts.end() && --count->second == 0)
        m_counts.erase(count);
    m_timers.erase(it);
}

bool TimerTable::kill(ThreadRecord& t, WindowHandle hwnd, std::uint64_t id)
{
    auto it = m_timers.find(Key{t.id, hwnd, id});
    if (it == m_timers.end())
        return false;
    erase(it);
    return true;
}

void TimerTable::windowDestroyed(WindowHandle hwnd)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        // Step on first: erasing invalidates the iterator to the erased timer.
        auto cur = it++;
        if (cur->second.hwnd == hwnd)
            erase(cur);
    }
}

void TimerTable::threadEnded(ThreadRecord& t)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        auto cur = it++;
        if (cur->second.thread == t.id)
            erase(cur);
    }
}

bool TimerTable::anyPending(const ThreadRecord& t) const
{
    for (auto it = m_timers.lower_bound(Key{t.id, 0, 0}); it != m_timers.end() && std::get<0>(it->first) == t.id; ++it) {
        if (it->second.pending)
            return true;
    }
    return false;
}

std::optional<PostedMessage> TimerTable::next(ThreadRecord& t, WindowHandle filterHwnd, std::uint32_t min,
                                              std::uint32_t max, bool remove)
{
    // Both limits 0 means no message filter.
    if ((min != 0 || max != 0) && (WM_TIMER < min || WM_TIMER > max))
        return std::nullopt;
    Timer* best = nullptr;
    auto lower = m_timers.lower_bound(Key{t.id, 0, 0});
    for (auto it = lower; it != m_timers.end() && std::get<0>(it->first) == t.id; ++it) {
        Timer& timer = it->second;
        if (!timer.pending || !MessageRetrieval::hwndMatches(m_k.windows(), filterHwnd, timer.hwnd))
            continue;
        if (best == nullptr || before(timer, *best))
            best = &timer;
    }
    if (best == nullptr)
        return std::nullopt;
    PostedMessage m;
    m.hwnd = best->hwnd;
    m.message = WM_TIMER;
    m.wParam = best->id;
    m.lParam = static_cast<std::int64_t>(best->proc);
    m.time = best->shown ? best->shownTime : m_k.tick();
    // Taking the message lets the next period make the timer pending anew; a mere look fixes its
    // time and puts it first.
    if (remove) {
        best->pending = false;
        best->shown = false;
    } else if (!best->shown) {
        best->shown = true;
        best->shownTime = m.time;
    }
    return m;
}

bool TimerTable::before(const Timer& a, const Timer& b)
{
    if (a.shown != b.shown)
        return a.shown;
    if (a.pendingSince != b.pendingSince)
        return a.pendingSince < b.pendingSince;
    return a.seq < b.seq;
}

}  // namespace unitkernel
