/*
 * Reads a manifest of "key = value" lines into settings keyed by folded name. Load fetches the
 * bytes and Parse splits them into lines for ParseLine, which stores a setting or records a
 * problem. Problems do not stop the reading: Load reports Loaded even then, so callers ask
 * HasRunnableProgram or ProgramPath whether the result can be used.
 */
#include "devices/ProgramManifest.h"

#include "devices/AtomicFile.h"
#include "devices/NameCase.h"

#include <algorithm>
#include <system_error>

namespace unit {
namespace {

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

}  // namespace

ProgramManifest ProgramManifest::Parse(std::string_view bytes)
{
    ProgramManifest manifest;
    // A UTF-8 byte order mark would otherwise become part of the first key and fail the character
    // check.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (bytes.size() > kMaxSize) {
        manifest.Problem(0, "the manifest is larger than 64 KiB; only its start is read");
        bytes = bytes.substr(0, kMaxSize);
    }
    int number = 0;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        // The last line may lack a newline; `end` is then the size, and the min keeps the removal
        // within the view.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Lines count from 1; problems with the manifest as a whole use 0.
        manifest.ParseLine(++number, line);
    }
    if (manifest.Program().empty())
        manifest.Problem(0, "no program = line");
    else if (!IsPlainProgramName(manifest.Program()))
        manifest.Problem(0, "the program name \"" + manifest.Program() + "\" is not a plain file name");
    return manifest;
}

void ProgramManifest::ParseLine(int number, std::string_view line)
{
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == '#')
        return;
    // Only the first '=' separates, so "args = a=b" gives the value "a=b". An empty value is
    // accepted.
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        Problem(number, "not a \"key = value\" line");
        return;
    }
    const std::string_view key = TrimBlanks(trimmed.substr(0, equals));
    const std::string_view value = TrimBlanks(trimmed.substr(equals + 1));
    if (key.empty() || !std::all_of(key.begin(), key.end(), IsNameCharacter)) {
        Problem(number, "the key must be letters, digits, '_', '-' or '.'");
        return;
    }
    if (value.find('\0') != std::string_view::npos) {
        Problem(number, "the value holds a NUL byte");
        return;
    }
    // Keys are folded before they are stored, so "Program" and "program" are the same setting and
    // the later one wins.
    const auto [it, inserted] = settings_.insert_or_assign(FoldCase(key), std::string(value));
    if (!inserted)
        Problem(number, "\"" + it->first + "\" is set twice; the later value is used");
}

void ProgramManifest::Problem(int number, std::string message)
{
    // A hostile or binary file could produce a problem per line; a few tell the story.
    if (problemCount_++ < kMaxProblems)
        problems_.push_back(ManifestProblem{number, std::move(message)});
    else if (problemCount_ == kMaxProblems + 1)
        problems_.push_back(ManifestProblem{number, "further problems are not listed"});
}

ManifestLoad ProgramManifest::Load(const std::filesystem::path& hostPath, ProgramManifest& manifest)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(hostPath, ec))
        return ManifestLoad{ManifestLoad::Status::NotFound, "no manifest at " + hostPath.string()};
    std::string bytes;
    std::string error;
    if (!AtomicFile::Read(hostPath, bytes, kMaxSize, &error))
        return ManifestLoad{ManifestLoad::Status::Unreadable, error};
    // Replaces whatever the caller's manifest held; the failing returns above leave it untouched.
    manifest = Parse(bytes);
    return ManifestLoad{ManifestLoad::Status::Loaded, {}};
}

std::optional<std::string> ProgramManifest::Get(std::string_view key) const
{
    const auto it = settings_.find(FoldCase(key));
    if (it == settings_.end())
        return std::nullopt;
    return it->second;
}

std::string ProgramManifest::Value(std::string_view key) const { return Get(key).value_or(std::string()); }

// The allowed characters include no slash, and a leading dot is refused, so neither "../x" nor
// ".." passes and ProgramPath stays a direct entry of programFolder. 255 is the usual limit for a
// file name on Linux.
bool ProgramManifest::IsPlainProgramName(std::string_view name)
{
    return !name.empty() && name.size() <= 255 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), IsNameCharacter);
}

bool ProgramManifest::HasRunnableProgram() const { return IsPlainProgramName(Program()); }

std::optional<std::filesystem::path> ProgramManifest::ProgramPath(const std::filesystem::path& programFolder) const
{
    if (!HasRunnableProgram())
        return std::nullopt;
    return programFolder / Program();
}

}  // namespace unit
