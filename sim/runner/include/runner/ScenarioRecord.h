// What one scenario run came to, as `unit script --result FILE` writes it for `unit test`,
// which runs each scenario in a `unit script` process of its own and reads the file back.
//
// The file is text, one record per scenario:
//
//   scenario tests/scenarios/boot.scn
//   status 1
//   lines 12
//   checks 9
//   held 8
//   failures 1
//   unit_ms 12000
//   stopped <why the run stopped before its end; the line is empty when it ran to the end>
//   report 3
//   <3 lines: the failing lines as `unit script` prints them, with their trace>
//   end
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct ScenarioRecord {
    std::string file;
    int status = 0;  // as `unit script` exits for it: 0 held, 1 failed, 2 could not run
    std::size_t lines = 0;       // running commands and checks after the set-up
    std::size_t checks = 0;      // checks among them
    std::size_t checksHeld = 0;  // checks that ran and held
    std::size_t failures = 0;    // lines that failed
    std::uint64_t unitMs = 0;    // unit time at the end
    std::string stopped;         // why the run stopped before its last line ("" when it did not)
    std::vector<std::string> report;
};

class ScenarioRecordFile {
public:
    static std::string format(const std::vector<ScenarioRecord>& records);
    // Nothing, with `error` saying where, when the text is not such a file.
    static std::optional<std::vector<ScenarioRecord>> parse(const std::string& text, std::string& error);

    static bool write(const std::filesystem::path& file, const std::vector<ScenarioRecord>& records, std::string& error);
    static std::optional<std::vector<ScenarioRecord>> read(const std::filesystem::path& file, std::string& error);
};

}  // namespace sim
