// AtomicFile on Windows (the cross build's stand-ins read their manifests with it): the new
// contents go to a temporary file beside the target, are flushed, and replace the target in one
// step (MoveFileEx with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
#include "devices/AtomicFile.h"

#include <windows.h>

#include <fstream>

namespace unit {
namespace {

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + " (error " + std::to_string(::GetLastError()) + ")";
    return false;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view contents, std::string* error)
{
    std::filesystem::path temporary = target;
    temporary += L".tmp";
    // Share mode 0 keeps others from opening the temporary while it is written. CREATE_ALWAYS
    // empties one that is already there.
    HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail(error, "cannot create " + temporary.string());
    DWORD written = 0;
    // WriteFile takes a 32-bit length. Contents of 4 GiB plus 5 bytes would be cut to 5, and
    // comparing the count with the full size turns that into a failure.
    const bool whole = ::WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                       written == contents.size() && ::FlushFileBuffers(file);
    ::CloseHandle(file);
    // The handle has to be closed by now: opened without sharing, it would block both the delete
    // and the move.
    if (!whole) {
        ::DeleteFileW(temporary.c_str());
        return Fail(error, "cannot write " + temporary.string());
    }
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The message is built first because DeleteFileW can set a last error of its own.
        const bool failed = Fail(error, "cannot replace " + target.string());
        ::DeleteFileW(temporary.c_str());
        return failed;
    }
    return true;
}

bool AtomicFile::Read(const std::filesystem::path& source, std::string& contents, std::size_t limit, std::string* error)
{
    // Binary mode keeps line ends and Ctrl-Z bytes as they are in the file.
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return Fail(error, "cannot open " + source.string());
    contents.clear();
    char buffer[8192];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last block is usually short and puts the stream in a failed state, yet its bytes
        // count: 10000 bytes arrive as 8192 and then 1808, and the loop ends after appending the
        // second.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (contents.size() + got > limit) {
            if (error)
                *error = source.string() + " is larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        contents.append(buffer, got);
    }
    // Reaching the end sets the eof and fail bits too, so only the bad bit tells a read error.
    if (in.bad())
        return Fail(error, "cannot read " + source.string());
    return true;
}

}  // namespace unit
