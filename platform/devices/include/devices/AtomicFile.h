// Replaces a file so that a reader (or a crash) sees either the old or the new contents, never a
// mixture: the new contents go to a temporary file in the same folder, which is flushed to disk
// and then renamed over the target; the folder is flushed too so that the rename survives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace unit {

class AtomicFile {
public:
    // On failure the target is unchanged, the temporary file is removed and `error` (when given)
    // says what failed.
    static bool Write(const std::filesystem::path& target, std::string_view contents, std::string* error);
    // Reads a whole file (at most `limit` bytes; a longer file fails).
    static bool Read(const std::filesystem::path& source, std::string& contents, std::size_t limit, std::string* error);
};

}  // namespace unit
