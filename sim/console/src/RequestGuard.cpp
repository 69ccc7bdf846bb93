/*
 * Decides from the Host and Origin headers whether a request may be served, and words the reason
 * when it may not. The Host check comes first and applies to reading and acting requests alike;
 * the Origin check follows only for requests that act on the unit. Names are lowered on both
 * sides, when the allowed list is built and when a header is taken apart, so plain comparison is
 * enough.
 */
#include "RequestGuard.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cctype>

namespace unitconsole {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isDottedQuadIn127(std::string_view name)
{
    // The prefix alone would also accept a name such as "127.example.com", so every character must
    // be a digit or a dot as well.
    if (name.substr(0, 4) != "127.")
        return false;
    int dots = 0;
    for (char c : name) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return dots == 3;
}

// "host:port" of an Origin header ("http://host:port"); empty when it has no authority.
std::string originAuthority(std::string_view origin)
{
    const std::size_t scheme = origin.find("://");
    if (scheme == std::string_view::npos)
        return {};
    return lower(origin.substr(scheme + 3));
}

}  // namespace

std::string RequestGuard::hostName(std::string_view hostHeader)
{
    if (!hostHeader.empty() && hostHeader.front() == '[') {
        const std::size_t close = hostHeader.find(']');
        // For "[::1]:8080" the bracket closes at index 4, so three characters from index 1 give
        // "::1". Without a closing bracket the rest of the header is taken.
        return lower(hostHeader.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    const std::size_t colon = hostHeader.find(':');
    // More than one colon without brackets is a bare IPv6 address.
    if (colon != std::string_view::npos && hostHeader.find(':', colon + 1) == std::string_view::npos)
        return lower(hostHeader.substr(0, colon));
    return lower(hostHeader);
}

bool RequestGuard::isLoopbackName(std::string_view name)
{
    return name == "localhost" || name == "::1" || isDottedQuadIn127(name);
}

bool RequestGuard::isAddress(std::string_view name)
{
    boost::system::error_code ec;
    boost::asio::ip::make_address(std::string(name), ec);
    return !ec;
}

RequestGuard::RequestGuard(std::vector<std::string> allowedNames)
{
    for (const std::string& name : allowedNames)
        m_allowed.push_back(lower(name));
}

bool RequestGuard::answersTo(const std::string& name) const
{
    // The name must already be in lower case, as hostName() returns it, because m_allowed is
    // searched for an exact match.
    return isLoopbackName(name) || isAddress(name) || std::find(m_allowed.begin(), m_allowed.end(), name) != m_allowed.end();
}

std::string RequestGuard::refusal(std::string_view host, std::string_view origin, bool actsOnUnit) const
{
    if (!host.empty() && !answersTo(hostName(host)))
        return "this console answers requests for localhost, its IP addresses and the names it was given "
               "(unit run --allow-host NAME); the request was for \"" + std::string(host) + "\"";
    // An empty origin means the header was not sent, as with command-line tools, so there is no
    // page to compare.
    if (!actsOnUnit || origin.empty())
        return {};
    if (originAuthority(origin) != lower(host))
        return "a page from " + std::string(origin) + " may not control this unit; open the console itself at http://" +
               std::string(host) + "/";
    return {};
}

}  // namespace unitconsole
