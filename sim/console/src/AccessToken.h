// The console's access token: the secret a browser, `unit ctl` or a script must present before
// the console serves anything (see AccessGate). Made from the kernel's random source, 256 bits
// written as 64 hex digits, so it can stand in a URL, a cookie and a header as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace unitconsole {

class AccessToken {
public:
    static constexpr std::size_t kRandomBytes = 32;
    // A token given to the console instead of a fresh one: long enough not to be guessed, and
    // only characters that need no escaping in a URL, a cookie or a header.
    static constexpr std::size_t kMinLength = 32;
    static constexpr std::size_t kMaxLength = 256;

    // A fresh token; nothing, with `error`, when the system gives no random bytes (the console
    // then does not start: a guessable token would be no lock at all).
    static std::optional<std::string> generate(std::string& error);
    // Empty when `token` may be used; otherwise what is wrong with it.
    static std::string problem(std::string_view token);
    // Compares in time that depends on the lengths only, so the answers' timing tells a
    // guesser nothing about how many leading characters were right.
    static bool same(std::string_view presented, std::string_view token);
};

}  // namespace unitconsole
