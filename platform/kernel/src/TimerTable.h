// Window and thread timers. A timer that comes due while its WM_TIMER is still pending does
// not add another (missed periods coalesce); pending timers are retrieved in order of the time
// they came due, then of their creation, and only when nothing else waits for the thread.
#pragma once

#include "ThreadRecord.h"

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

namespace unitkernel {

class KernelState;

class TimerTable {
public:
    explicit TimerTable(KernelState& k) : m_k(k) {}

    // Returns the timer id (a new one for thread timers without a matching id); 0 on failure.
    std::uint64_t set(ThreadRecord& t, WindowHandle hwnd, std::uint64_t id, std::uint32_t elapse, std::uint64_t proc);
    bool kill(ThreadRecord& t, WindowHandle hwnd, std::uint64_t id);
    void windowDestroyed(WindowHandle hwnd);
    void threadEnded(ThreadRecord& t);
    bool anyPending(const ThreadRecord& t) const;
    // The WM_TIMER the thread would retrieve with this filter, if any.
    std::optional<PostedMessage> next(ThreadRecord& t, WindowHandle filterHwnd, std::uint32_t min, std::uint32_t max,
                                      bool remove);

private:
    struct Timer {
        ThreadId thread = 0;
        WindowHandle hwnd = 0;
        std::uint64_t id = 0;
        std::uint32_t elapse = 0;
        std::uint64_t proc = 0;
        std::uint64_t seq = 0;
        bool pending = false;
        std::uint64_t pendingSince = 0;
        // PeekMessage(PM_NOREMOVE) showed its WM_TIMER: that message, with the time it showed,
        // comes before the other timers until it is taken.
        bool shown = false;
        std::uint32_t shownTime = 0;
        std::uint64_t dueEvent = 0;
    };
    using Key = std::tuple<ThreadId, WindowHandle, std::uint64_t>;

    void arm(Timer& timer, std::uint64_t at);
    void fire(const Key& key, std::uint64_t due);
    void erase(std::map<Key, Timer>::iterator it);
    static bool before(const Timer& a, const Timer& b);

    KernelState& m_k;
    std::map<Key, Timer> m_timers;
    std::uint64_t m_seq = 0;
    std::uint64_t m_nextThreadTimerId = 1;
    std::map<ThreadId, std::size_t> m_counts;  // timers per thread, bounded

public:
    static constexpr std::size_t kTimersPerThread = 10000;
};

}  // namespace unitkernel
