// Keeps other web pages out. The console controls a unit that starts programs on this machine,
// so a page from anywhere else that the developer happens to have open must not be able to post
// lines to it: a plain text POST needs no CORS preflight, and DNS rebinding can make any name
// resolve to 127.0.0.1. So, when the console listens on a loopback address, the Host header
// must name the loopback itself; and a request that acts on the unit (POST, WebSocket) coming
// from a page must come from a page of the console's own origin.
#pragma once

#include <string>
#include <string_view>

namespace unitconsole {

class RequestGuard {
public:
    explicit RequestGuard(bool loopbackOnly) : m_loopbackOnly(loopbackOnly) {}

    // Empty when the request may be served; otherwise the reason, for a 403 answer.
    std::string refusal(std::string_view host, std::string_view origin, bool actsOnUnit) const;

    static bool isLoopbackName(std::string_view hostName);
    // "name" of "name:port", "[::1]:port" or "name"; lower case.
    static std::string hostName(std::string_view hostHeader);

private:
    bool m_loopbackOnly;
};

}  // namespace unitconsole
