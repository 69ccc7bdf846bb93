// The browsers connected over the WebSocket. Sessions are held weakly: a closed one simply drops
// out, whoever notices first.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace unitconsole {

class WebSocketSession;

class ClientSet {
public:
    void add(const std::shared_ptr<WebSocketSession>& session);
    void remove(const WebSocketSession* session);
    // Live sessions (the dead ones are dropped).
    std::size_t count();
    // Calls fn for every live session, outside the lock (fn may call add or remove).
    void forEach(const std::function<void(WebSocketSession&)>& fn);

private:
    std::vector<std::shared_ptr<WebSocketSession>> live();

    std::mutex m_mutex;
    std::vector<std::weak_ptr<WebSocketSession>> m_sessions;
};

}  // namespace unitconsole
