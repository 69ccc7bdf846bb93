/*
 * Replaces a file as a whole and reads one back under a size limit. Write puts the contents into a
 * temporary file beside the target, flushes it and only then renames it over the target, so a
 * reader meets the old contents or the new, not a mixture. Failed system calls are reported
 * through Fail, which reads errno and so has to run before the cleanup calls that could change it.
 */
#include "devices/AtomicFile.h"

#include "devices/LeftoverFiles.h"
#include "devices/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace unit {
namespace {

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

// write(2) may take less than it was given: if 4 of 10 bytes go out, the view shrinks to the last
// 6 and the loop goes on. Empty contents succeed without a call.
bool WriteAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder)
{
    // Makes the rename itself durable. Errors are ignored because the target has already been
    // replaced by then.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view contents, std::string* error)
{
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // A name the next boot recognises, should a cut leave the file behind (LeftoverFiles).
    const std::filesystem::path temporary = LeftoverFiles::ReplaceTemporary(folder / target.filename(), ::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return Fail(error, "cannot create " + temporary.string());
    // The data must be on disk before the rename, or a power cut could leave the target's name on
    // incomplete contents.
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        Fail(error, "cannot write " + temporary.string());
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        Fail(error, "cannot replace " + target.string());
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool AtomicFile::Read(const std::filesystem::path& source, std::string& contents, std::size_t limit, std::string* error)
{
    // A pipe or device in place of the file must not hold the reader (the kernel) up.
    const RegularOpen opened = RegularFile::Open(source, O_RDONLY, 0, true);
    if (!opened.special.empty()) {
        if (error)
            *error = source.string() + " is " + opened.special + ", not a file";
        return false;
    }
    // Fail takes its text from errno, so the error that Open handed back is put there first.
    errno = opened.error;
    if (!opened.ok())
        return Fail(error, "cannot open " + source.string());
    const int fd = opened.fd;
    contents.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            Fail(error, "cannot read " + source.string());
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        // Checked before appending, so a file of exactly `limit` bytes still loads. On refusal
        // `contents` keeps the earlier blocks.
        if (contents.size() + static_cast<std::size_t>(got) > limit) {
            ::close(fd);
            if (error)
                *error = source.string() + " is larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

}  // namespace unit
