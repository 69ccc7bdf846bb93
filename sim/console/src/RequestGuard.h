// Keeps other web pages out. The console controls a unit that starts programs on this machine,
// so a page from anywhere else that the developer happens to have open must not be able to post
// lines to it: a plain text POST needs no CORS preflight, and DNS rebinding can make any name
// resolve to the console's address. So, whatever address the console listens on, the Host
// header must be `localhost`, an IP address (a rebound name never arrives as one) or one of the
// names the console was told to answer to; and a request that acts on the unit (POST,
// WebSocket) coming from a page must come from a page of the console's own origin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace unitconsole {

class RequestGuard {
public:
    // `allowedNames`: host names answered besides localhost and IP addresses (compared without
    // regard to case; the name the console was bound to belongs here).
    explicit RequestGuard(std::vector<std::string> allowedNames = {});

    // Empty when the request may be served; otherwise the reason, for a 403 answer.
    std::string refusal(std::string_view host, std::string_view origin, bool actsOnUnit) const;

    static bool isLoopbackName(std::string_view hostName);
    // An IPv4 or IPv6 address rather than a name.
    static bool isAddress(std::string_view hostName);
    // "name" of "name:port", "[::1]:port" or "name"; lower case.
    static std::string hostName(std::string_view hostHeader);

private:
    bool answersTo(const std::string& name) const;

    std::vector<std::string> m_allowed;  // lower case
};

}  // namespace unitconsole
