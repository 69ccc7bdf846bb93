// Reads a program manifest into a StandinConfig.
#pragma once

#include "standin/StandinConfig.h"

#include "devices/ProgramManifest.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// The outcome of reading a manifest: a configuration, or the reason there is none. Warnings name
// lines and keys that were ignored (malformed, misspelt or meant for another role), so a mistake
// does not pass unseen.
struct StandinConfigResult {
    std::optional<StandinConfig> config;
    std::string error;
    std::vector<std::string> warnings;
};

class StandinConfigLoader {
public:
    // Keys that belong to the kernel's start-up of the program (the host program), not to the
    // stand-in.
    static bool IsKernelKey(std::string_view key);

    static StandinConfigResult FromManifest(const unit::ProgramManifest& manifest);
    static StandinConfigResult FromText(std::string_view text);
    // A manifest file by host path (UNIT_MANIFEST); a missing or unreadable file is an error.
    static StandinConfigResult FromFile(const std::string& hostPath);
};

}  // namespace standin
