/*
 * A timer queue in two maps: one ordered by due time and id, whose front is the next event, and
 * one from id to time, from which cancel rebuilds the key. Insertions and removals must touch
 * both.
 */
#include "DueEvents.h"

namespace unitkernel {

std::uint64_t DueEvents::schedule(std::uint64_t at, std::function<void()> fn)
{
    std::uint64_t id = m_nextId++;
    m_events.emplace(std::make_pair(at, id), std::move(fn));
    m_timeOf[id] = at;
    return id;
}

void DueEvents::cancel(std::uint64_t id)
{
    auto it = m_timeOf.find(id);
    // An id that already ran or was cancelled is ignored.
    if (it == m_timeOf.end())
        return;
    m_events.erase(std::make_pair(it->second, id));
    m_timeOf.erase(it);
}

std::optional<std::uint64_t> DueEvents::nextDue() const
{
    if (m_events.empty())
        return std::nullopt;
    return m_events.begin()->first.first;
}

std::optional<std::function<void()>> DueEvents::popDue(std::uint64_t now)
{
    if (m_events.empty() || m_events.begin()->first.first > now)
        return std::nullopt;
    auto it = m_events.begin();
    // Moved out before the erase destroys the entry.
    std::function<void()> fn = std::move(it->second);
    m_timeOf.erase(it->first.second);
    m_events.erase(it);
    return fn;
}

}  // namespace unitkernel
