// Lets in only those who hold the console's access token, as local notebook servers do: any
// process of the machine, under any user, can reach a port on the loopback, so being there
// proves nothing. The browser brings the token once in the address (`/?token=...`, printed by
// `unit run`) and gets it back as a cookie that scripts on pages cannot read (HttpOnly) and that
// no other site's page can make the browser send (SameSite=Strict); programs send it in the
// header `Authorization: token ...` (`unit ctl` reads it from ROOT/unit.token).
//
// The cookie's name holds the port: browsers keep cookies per host, not per port, so two units
// on one machine would otherwise overwrite each other's.
#pragma once

#include "HttpTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace unitconsole {

class AccessGate {
public:
    enum class Presented { Nothing, WrongToken, RightToken };

    AccessGate(std::string token, unsigned short port);

    // The cookie or the Authorization header of the request; one right token is enough.
    Presented credentials(const HttpRequest& request) const;
    bool isToken(std::string_view presented) const;

    // A page load with `?token=` in its address: the token it brings. Nothing for every other
    // request (the API and the WebSocket take the token only from the cookie or the header,
    // which do not end up in histories and logs).
    static std::optional<std::string> loginToken(const HttpRequest& request);
    // The address without its token: "/?token=T&a=1" is "/?a=1", "/?token=T" is "/"; always a
    // path of this console ("/" for "//host/x" or "http://host/x").
    static std::string withoutToken(std::string_view target);

    std::string cookieName() const { return m_cookieName; }
    // The Set-Cookie value that lets the browser in for the rest of its session.
    std::string setCookie() const;
    // What a refused request is told: how to get in.
    static std::string refusal(Presented presented);

private:
    std::optional<std::string> cookieValue(const HttpRequest& request) const;
    static std::optional<std::string> authorizationToken(const HttpRequest& request);

    std::string m_token;
    std::string m_cookieName;
};

}  // namespace unitconsole
