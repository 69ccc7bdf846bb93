// The executable files of the device tree ("\ResidentFlash\Homedeck.exe") are small text
// manifests that say which host program runs and how it is set up:
//
//     # comment
//     program = homedeck       host program, looked up in the unit's program folder
//     title = HX_HOMEDECK      window title (stand-ins)
//     class = HX_HOMEDECK      window class (stand-ins)
//     role = media             stand-in behaviour: media, navigation, popup, recorder, ...
//     mutex = DMB_MAIN         single-instance mutex name
//     key = value              any further setting, kept as text
//
// One setting per line, "key = value". Keys are letters, digits, '_', '-' and '.', compared
// without regard to case; values are trimmed of blanks and kept as UTF-8 text. Blank lines and
// lines whose first non-blank character is '#' are ignored. A line that is not a setting is
// reported with its line number and skipped; a repeated key is reported and the later value used.
// The program name must be a plain file name (letters, digits, '_', '-', '.'; not starting with
// '.'), so that a manifest can never name a host file outside the program folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unit {

struct ManifestProblem {
    int line = 0;  // 1-based; 0 for the manifest as a whole
    std::string message;
};

struct ManifestLoad {
    enum class Status { Loaded, NotFound, Unreadable };
    Status status = Status::NotFound;
    std::string error;  // unless Loaded
};

class ProgramManifest {
public:
    static constexpr std::size_t kMaxSize = 64 * 1024;
    static constexpr std::size_t kMaxProblems = 50;

    // Never fails: whatever cannot be used is reported in Problems().
    static ProgramManifest Parse(std::string_view bytes);
    static ManifestLoad Load(const std::filesystem::path& hostPath, ProgramManifest& manifest);

    const std::vector<ManifestProblem>& Problems() const { return problems_; }
    // The value of a key ("" when absent).
    std::string Program() const { return Value("program"); }
    std::string Title() const { return Value("title"); }
    std::string WindowClass() const { return Value("class"); }
    std::string Role() const { return Value("role"); }
    std::string Mutex() const { return Value("mutex"); }
    std::optional<std::string> Get(std::string_view key) const;
    std::string Value(std::string_view key) const;
    // Every setting, keys in lower case.
    const std::map<std::string, std::string>& Settings() const { return settings_; }

    // The program name is present and a plain file name.
    bool HasRunnableProgram() const;
    // programFolder / program, when HasRunnableProgram().
    std::optional<std::filesystem::path> ProgramPath(const std::filesystem::path& programFolder) const;
    static bool IsPlainProgramName(std::string_view name);

private:
    void ParseLine(int number, std::string_view line);
    void Problem(int number, std::string message);

    std::map<std::string, std::string> settings_;
    std::vector<ManifestProblem> problems_;
    std::size_t problemCount_ = 0;
};

}  // namespace unit
