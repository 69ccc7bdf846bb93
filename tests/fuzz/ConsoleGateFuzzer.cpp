// The console's access gate, any request line and headers: the first byte picks the method, then
// the target, the Cookie header and the Authorization header, one a line. Nothing crashes; only
// a request that holds the token is let in; the right token in the header or as the last cookie
// is let in whatever garbage stands beside it; a page load's token comes from its address; and
// the address the browser is sent on to never holds the token and never leaves the console.
#include "FuzzCheck.h"

#include "AccessGate.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kToken = "fuzz-token-0123456789abcdef0123456789";
constexpr unsigned short kPort = 8800;

std::string_view nextLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return line;
}

unitconsole::HttpRequest request(unitconsole::http::verb method, std::string_view target, std::string_view cookie,
                                 std::string_view authorization)
{
    unitconsole::HttpRequest r{method, unitconsole::toBeast(target), 11};
    if (!cookie.empty())
        r.set(unitconsole::http::field::cookie, unitconsole::toBeast(cookie));
    if (!authorization.empty())
        r.set(unitconsole::http::field::authorization, unitconsole::toBeast(authorization));
    return r;
}

std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// No "token" among the parameters of the address.
bool holdsNoTokenParameter(std::string_view target)
{
    const std::size_t query = target.find('?');
    std::string_view rest = query == std::string_view::npos ? std::string_view{} : target.substr(query + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view item = trim(rest.substr(0, end));
        if (trim(item.substr(0, item.find('='))) == "token")
            return false;
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using unitconsole::AccessGate;
    namespace http = unitconsole::http;
    if (size == 0)
        return 0;
    const http::verb methods[] = {http::verb::get, http::verb::head, http::verb::post};
    const http::verb method = methods[data[0] % 3];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view target = nextLine(text);
    if (target.empty())
        target = "/";
    const std::string_view cookie = nextLine(text);
    const std::string_view authorization = nextLine(text);

    const AccessGate gate{std::string(kToken), kPort};
    const std::string cookieName = gate.cookieName();
    const auto presented = gate.credentials(request(method, target, cookie, authorization));
    if (presented == AccessGate::Presented::RightToken) {
        const bool inCookie = cookie.find(std::string(cookieName) + "=") != std::string_view::npos &&
                              cookie.find(kToken) != std::string_view::npos;
        FUZZ_CHECK(inCookie || authorization.find(kToken) != std::string_view::npos);
    }
    const std::string right = "token " + std::string(kToken);
    FUZZ_CHECK(gate.credentials(request(method, target, cookie, right)) == AccessGate::Presented::RightToken);
    const std::string lastCookie = std::string(cookie) + "; " + cookieName + "=" + std::string(kToken);
    FUZZ_CHECK(gate.credentials(request(method, target, lastCookie, authorization)) == AccessGate::Presented::RightToken);

    const auto login = AccessGate::loginToken(request(method, target, cookie, authorization));
    if (login) {
        FUZZ_CHECK(method != http::verb::post);
        FUZZ_CHECK(target.find('?') != std::string_view::npos);
        FUZZ_CHECK(target.substr(0, 5) != "/api/");
        FUZZ_CHECK(target.find(*login) != std::string_view::npos);
    }
    const std::string onward = AccessGate::withoutToken(target);
    FUZZ_CHECK(!onward.empty() && onward[0] == '/');
    FUZZ_CHECK(onward.size() == 1 || onward[1] != '/');
    FUZZ_CHECK(holdsNoTokenParameter(onward));
    FUZZ_CHECK(!AccessGate::loginToken(request(http::verb::get, onward, {}, {})));
    return 0;
}
