// ROOT/unit.port: where the console of the unit running on ROOT listens, so that `unit ctl ROOT
// LINE` finds it. Written by `unit run` once the console serves, removed when it ends. One line:
// "HOST PORT" (the address to connect to, not necessarily the one bound: a console bound to
// every address is reached on the loopback).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sim {

struct ConsoleAddress {
    std::string host;
    std::uint16_t port = 0;
};

class PortFile {
public:
    static std::filesystem::path of(const std::filesystem::path& root) { return root / "unit.port"; }

    static bool write(const std::filesystem::path& root, const ConsoleAddress& address, std::string& error);
    // Nothing, with `error`, when the file is missing or damaged.
    static std::optional<ConsoleAddress> read(const std::filesystem::path& root, std::string& error);
    static void remove(const std::filesystem::path& root);
    // The address to connect to for a console bound to `bind`.
    static std::string connectHost(const std::string& bind);
};

}  // namespace sim
