// Reads the command line of `unit test PATH... [-j N] [--junit FILE] [--shard K/N]
// [--root ROOT] [--shots DIR] [--keep-going | --fail-fast] [--filter GLOB] [--update-golden]
// [--scenario-limit unit=D,wall=D] [--turn-limit MS]`. "-j N", "-jN" and "--jobs N" are the
// same; every other plain argument is a PATH.
#pragma once

#include "unitcli/CommandLine.h"
#include "unitcli/UnitBackend.h"

#include <optional>
#include <string>

namespace sim {

class TestCommandLine {
public:
    // Nothing, with `error` saying what is wrong (the root is only named here, not checked).
    static std::optional<TestRequest> read(const ParsedCommandLine& line, std::string& error);

private:
    static bool readJobs(const std::string& text, TestRequest& request, std::string& error);
    static bool readFiles(const ParsedCommandLine& line, TestRequest& request, std::string& error);
};

}  // namespace sim
