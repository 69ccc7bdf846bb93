// One scenario file of a `unit test` suite, as discovery found it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace sim {

struct SuiteScenario {
    std::filesystem::path file;  // as found: the PATH given joined with its relative path
    // Its path relative to the PATH it was found under, with "/" between the folders
    // ("homedeck/clock.scn"); for a file given as PATH, its file name. Shards and filters go by it.
    std::string relative;
    std::size_t pathIndex = 0;  // which PATH of the command line it came from
    // How lines and reports name it: `file` as given, with "/" between the folders.
    std::string name() const { return file.generic_string(); }
    // Its folder, the JUnit testsuite it belongs to ("." for a scenario in the current folder).
    std::string folder() const;
};

}  // namespace sim
