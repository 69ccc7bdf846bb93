// Things that happen at a unit time (sleep ends, wait timeouts, window timers, module
// callbacks), run in order of time and then of scheduling so runs are reproducible.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace unitkernel {

class DueEvents {
public:
    std::uint64_t schedule(std::uint64_t at, std::function<void()> fn);
    void cancel(std::uint64_t id);
    std::optional<std::uint64_t> nextDue() const;
    // Removes and returns the first event due at or before `now`.
    std::optional<std::function<void()>> popDue(std::uint64_t now);

private:
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> m_events;  // (at, id)
    std::map<std::uint64_t, std::uint64_t> m_timeOf;                                    // id -> at
    std::uint64_t m_nextId = 1;
};

}  // namespace unitkernel
