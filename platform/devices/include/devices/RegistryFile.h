// registry.reg: the unit's registry as REGEDIT4 text (UTF-8).
//
//     REGEDIT4
//
//     [HKEY_LOCAL_MACHINE\Platform\OS]
//     "ModelName"="WE900QL"
//     @="the key's default value"
//     "Index"=dword:00000007
//     "Blob"=hex:01,02,ff
//     "List"=hex(7):41,00,00,00
//
// - In quoted names and strings, \\ is one backslash and \" a quote (a backslash before any other
//   character stands for itself). A string that holds control characters is written as hex(1)
//   so that every line stays one line.
// - hex lists may continue on the next line after a trailing backslash; lines starting with ';'
//   are comments; [-KEY] deletes a key and "Name"=- a value, as regedit does.
// - A line that cannot be parsed is reported with its line number and skipped; the rest of the
//   file still loads. So that the skipped lines are not lost when the registry is rewritten, a
//   file with such lines is first copied to "<file>.damaged".
// - Writing is deterministic (keys and values sorted by name without regard to case) and atomic.
#pragma once

#include "devices/Registry.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace unit {

struct RegistryFileProblem {
    int line = 0;  // 1-based; 0 for the file as a whole
    std::string message;
};

struct RegistryLoadResult {
    bool found = false;  // false: no file, the registry starts empty (a new unit)
    bool readable = true;
    std::string error;   // when !readable
    std::vector<RegistryFileProblem> problems;
};

class RegistryFile {
public:
    // Adds the text's keys and values to `registry`; returns the lines it skipped.
    static std::vector<RegistryFileProblem> Parse(std::string_view text, Registry& registry);
    static std::string Serialize(const Registry& registry);

    // Replaces the registry's contents with the file's. An unreadable file leaves it empty.
    static RegistryLoadResult Load(const std::filesystem::path& file, Registry& registry);
    static bool Save(const Registry& registry, const std::filesystem::path& file, std::string* error);

    static constexpr std::size_t kMaxFileSize = 64u << 20;
};

}  // namespace unit
