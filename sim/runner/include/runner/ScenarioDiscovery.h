// Finds the scenarios of `unit test PATH...`: a PATH that is a file is that scenario; a folder is
// searched through all its subfolders for files whose names end in ".scn". The list is in a
// fixed order, the same on every machine: the PATHs in the order given, and under each its
// scenarios sorted by their relative paths byte by byte. A file reached twice (through two
// PATHs) is listed once, the first time.
#pragma once

#include "runner/SuiteScenario.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class ScenarioDiscovery {
public:
    // Nothing, with `error` saying which PATH, when a PATH does not exist or a folder cannot
    // be searched.
    static std::optional<std::vector<SuiteScenario>> find(const std::vector<std::filesystem::path>& paths,
                                                          std::string& error);

private:
    static bool searchFolder(const std::filesystem::path& folder, std::size_t index, std::vector<SuiteScenario>& found,
                             std::string& error);
};

}  // namespace sim
