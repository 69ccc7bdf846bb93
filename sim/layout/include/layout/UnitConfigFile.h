// unit.conf, the unit configuration as text:
//
//     # comment
//     version = 1
//     boot_program = \ResidentFlash\Homedeck.exe
//     gps_port = 7
//     bootloader_version = 3
//     sd_write_protect = 0
//     clock_start = 2026-01-01 10:00:00
//
// One setting a line, "key = value", blanks around both ignored; blank lines and lines whose
// first non-blank character is '#' are ignored. Keys are compared without regard to case. An
// unknown key, a repeated key, a bad value and a line that is no setting are problems with their
// line numbers: a mistyped key must not pass unseen. A missing key takes its default.
#pragma once

#include "layout/UnitConfig.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct UnitConfigProblem {
    int line = 0;  // 0 for the file as a whole
    std::string message;
};

struct UnitConfigRead {
    UnitConfig config;                        // defaults where the text says nothing usable
    std::vector<UnitConfigProblem> problems;  // empty when the text is sound
    std::vector<std::string> missingKeys;     // keys the text does not set
    bool ok() const { return problems.empty(); }
};

class UnitConfigFile {
public:
    static constexpr int formatVersion = 1;
    static constexpr std::size_t maxFileSize = 64 * 1024;

    static UnitConfigRead parse(std::string_view text);
    static std::string serialize(const UnitConfig& config);
    // The lines that set `keys` to their values in `config` (to complete an older file).
    static std::string serializeKeys(const UnitConfig& config, const std::vector<std::string>& keys);
    // A missing or unreadable file is one problem with line 0.
    static UnitConfigRead load(const std::filesystem::path& file);
    static bool save(const std::filesystem::path& file, const UnitConfig& config, std::string& error);

private:
    static void parseSetting(int line, std::string_view key, std::string_view value, UnitConfigRead& read);
    static std::string valueText(const UnitConfig& config, std::string_view key);
};

}  // namespace sim
