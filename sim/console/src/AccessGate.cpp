/*
 * Decides whether a request holds the console's token, and takes a browser from a token in its
 * address to one in a cookie. credentials() weighs the Cookie and Authorization fields against
 * m_token; loginToken(), withoutToken() and setCookie() give ApiHandler::login() the pieces of its
 * answer. Cookie lists and query strings go through one splitter, forEachPair(), which hands out
 * views into the request's text, so whatever outlives the callback is copied into a string. The
 * token and the cookie name do not change after construction.
 */
#include "AccessGate.h"

#include "AccessToken.h"

#include <algorithm>
#include <cctype>

namespace unitconsole {

namespace {

std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // Blank text has to leave here: with `first` at npos, substr() below would throw.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // tolower() is undefined for negative values other than EOF, and char may be signed, hence the
    // casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Calls `each(name, value)` for every "name=value" of a list separated by `separator`.
template <class Each>
void forEachPair(std::string_view list, char separator, Each each)
{
    // "a=1; b" split at ';' gives the calls ("a", "1", "a=1") and ("b", "", "b"). Only the first
    // '=' divides an item, so a value may hold more of them. An empty item between two separators
    // is passed on too.
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        const std::string_view item = trim(list.substr(0, end));
        // `end + 1` is at most the list's size, which substr() accepts, so a trailing separator
        // simply ends the loop.
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            each(item, std::string_view{}, item);
        else
            each(trim(item.substr(0, equals)), trim(item.substr(equals + 1)), item);
    }
}

std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

AccessGate::AccessGate(std::string token, unsigned short port)
    : m_token(std::move(token)), m_cookieName("unit-console-token-" + std::to_string(port))
{
}

bool AccessGate::isToken(std::string_view presented) const { return AccessToken::same(presented, m_token); }

std::optional<std::string> AccessGate::cookieValue(const HttpRequest& request) const
{
    // The first match stands until a right one replaces it; a wrong one never replaces an earlier
    // match.
    std::optional<std::string> found;
    for (const auto& field : request.base()) {
        if (field.name() != http::field::cookie)
            continue;
        forEachPair(toStd(field.value()), ';', [&](std::string_view name, std::string_view value, std::string_view) {
            if (name != m_cookieName)
                return;
            // A cookie value may stand in double quotes. The size check keeps a lone quote from
            // counting as both ends.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // A stale cookie of an earlier run beside the right one must not shut the browser out.
            if (!found || isToken(value))
                found = std::string(value);
        });
    }
    return found;
}

std::optional<std::string> AccessGate::authorizationToken(const HttpRequest& request)
{
    const auto it = request.find(http::field::authorization);
    if (it == request.end())
        return std::nullopt;
    const std::string_view value = trim(toStd(it->value()));
    const std::size_t space = value.find_first_of(" \t");
    // "Bearer abc" yields "abc". "Basic xyz", or a single word, yields an empty string, which
    // makes credentials() report WrongToken rather than Nothing.
    const std::string_view scheme = value.substr(0, space);
    if (space == std::string_view::npos || !(equalsIgnoringCase(scheme, "token") || equalsIgnoringCase(scheme, "bearer")))
        return std::string{};  // there, but not a token: a wrong one
    return std::string(trim(value.substr(space)));
}

AccessGate::Presented AccessGate::credentials(const HttpRequest& request) const
{
    const std::optional<std::string> cookie = cookieValue(request);
    const std::optional<std::string> header = authorizationToken(request);
    if ((cookie && isToken(*cookie)) || (header && isToken(*header)))
        return Presented::RightToken;
    return cookie || header ? Presented::WrongToken : Presented::Nothing;
}

std::optional<std::string> AccessGate::loginToken(const HttpRequest& request)
{
    if (request.method() != http::verb::get && request.method() != http::verb::head)
        return std::nullopt;
    const std::string_view target = toStd(request.target());
    const std::string_view path = pathOf(target);
    // Equal sizes mean there is no '?'. Leaving then is needed, since substr(path.size() + 1)
    // below would start beyond the end and throw.
    if (path.substr(0, 5) == "/api/" || path == "/ws" || path.size() == target.size())
        return std::nullopt;
    std::optional<std::string> token;
    forEachPair(target.substr(path.size() + 1), '&', [&](std::string_view name, std::string_view value, std::string_view) {
        // The first token counts. An empty one ("/?token=") is returned as well, so login()
        // refuses it as wrong instead of the request passing for a plain page load.
        if (name == "token" && !token)
            token = std::string(value);
    });
    return token;
}

std::string AccessGate::withoutToken(std::string_view target)
{
    const std::string_view path = pathOf(target);
    std::string query;
    if (path.size() < target.size()) {
        forEachPair(target.substr(path.size() + 1), '&', [&](std::string_view name, std::string_view, std::string_view item) {
            // Every token item is dropped, although loginToken() reads only the first:
            // "/?token=A&b=2&token=C" becomes "/?b=2".
            if (name == "token" || item.empty())
                return;
            query += query.empty() ? "?" : "&";
            query += item;
        });
    }
    // Only a path of this console: "//host/..." or "http://host/..." would send the browser away.
    const bool ownPath = path.size() >= 1 && path[0] == '/' && (path.size() == 1 || path[1] != '/');
    return std::string(ownPath ? path : "/") + query;
}

// Path=/ makes the browser send the cookie with /api/ calls too, whichever page set it. The name
// must be the one cookieValue() looks for.
std::string AccessGate::setCookie() const
{
    // No Max-Age: the cookie lasts as long as the browser's session; the next `unit run` makes
    // a new token anyway.
    return m_cookieName + "=" + m_token + "; Path=/; HttpOnly; SameSite=Strict";
}

std::string AccessGate::refusal(Presented presented)
{
    const std::string how =
        "Open the address that `unit run` printed (http://127.0.0.1:PORT/?token=...), or send the header "
        "\"Authorization: token TOKEN\" with the TOKEN kept in ROOT/unit.token (readable only by the user who "
        "started the unit); `unit ctl ROOT LINE` does that for you.";
    if (presented == Presented::WrongToken)
        return "This is not the console's access token (the unit may have been started again). " + how;
    return "This console needs its access token. " + how;
}

}  // namespace unitconsole
