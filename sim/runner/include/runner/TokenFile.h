// ROOT/unit.token: the access token of the console of the unit running on ROOT, so that
// `unit ctl ROOT LINE` (and a script with curl) can present it. Written by `unit run` once the
// console serves, before ROOT/unit.port, and removed when it ends. Mode 0600: only the user who
// started the unit may read it, which is what keeps the machine's other users from driving the
// unit. One line, the token.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

class TokenFile {
public:
    static std::filesystem::path of(const std::filesystem::path& root) { return root / "unit.token"; }

    // Written to a temporary file of mode 0600 first and renamed over the old one, so a reader
    // finds the old token or the new one, never a part, and nobody else can read it at any time.
    static bool write(const std::filesystem::path& root, const std::string& token, std::string& error);
    // Nothing, with `error` saying why, when the file is missing, unreadable or damaged. Never
    // follows a link and never blocks on a special file put there.
    static std::optional<std::string> read(const std::filesystem::path& root, std::string& error);
    static void remove(const std::filesystem::path& root);
};

}  // namespace sim
