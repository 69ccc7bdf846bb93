/*
 * Keeps the list of connected sessions under one mutex; counting and visiting both go through
 * live(), which also prunes expired entries.
 */
#include "ClientSet.h"

#include <algorithm>

namespace unitconsole {

void ClientSet::add(const std::shared_ptr<WebSocketSession>& session)
{
    std::lock_guard lock(m_mutex);
    m_sessions.push_back(session);
}

void ClientSet::remove(const WebSocketSession* session)
{
    std::lock_guard lock(m_mutex);
    // A session whose destructor already runs can no longer be locked, so the expired test removes
    // it too.
    std::erase_if(m_sessions, [session](const std::weak_ptr<WebSocketSession>& weak) {
        const std::shared_ptr<WebSocketSession> s = weak.lock();
        return !s || s.get() == session;
    });
}

// The strong references keep the sessions alive for the caller after the mutex is released.
std::vector<std::shared_ptr<WebSocketSession>> ClientSet::live()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<WebSocketSession>> out;
    std::erase_if(m_sessions, [&out](const std::weak_ptr<WebSocketSession>& weak) {
        std::shared_ptr<WebSocketSession> s = weak.lock();
        if (!s)
            return true;
        out.push_back(std::move(s));
        return false;
    });
    return out;
}

std::size_t ClientSet::count() { return live().size(); }

void ClientSet::forEach(const std::function<void(WebSocketSession&)>& fn)
{
    for (const std::shared_ptr<WebSocketSession>& s : live())
        fn(*s);
}

}  // namespace unitconsole
