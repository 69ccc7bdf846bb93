/*
 * Opens host files but refuses pipes, sockets, devices and directories. Open looks at the path
 * first, because merely opening a special file can block or have effects, and then checks the
 * descriptor, because the path may have changed in between.
 */
#include "devices/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unit {
namespace {

RegularOpen Refused(std::string special)
{
    RegularOpen result;
    result.error = EACCES;
    result.special = std::move(special);
    return result;
}

}  // namespace

std::string RegularFile::SpecialKindOfMode(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return {};
}

std::string RegularFile::SpecialKind(const std::filesystem::path& host, bool followLinks)
{
    struct stat st {};
    const int got = followLinks ? ::stat(host.c_str(), &st) : ::lstat(host.c_str(), &st);
    // A failed look gives an empty kind, the same as an ordinary file. Open then goes on, so that
    // ::open can create the file or report the real error.
    return got == 0 ? SpecialKindOfMode(st.st_mode) : std::string();
}

RegularOpen RegularFile::Open(const std::filesystem::path& host, int flags, mode_t mode, bool followLinks)
{
    if (std::string special = SpecialKind(host, followLinks); !special.empty())
        return Refused(std::move(special));
    // O_NONBLOCK keeps a pipe put here since the look above from holding up the open; O_NOCTTY
    // keeps a terminal from becoming the program's.
    RegularOpen result;
    result.fd = ::open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW), mode);
    if (result.fd < 0) {
        result.error = errno;
        // A pipe without a reader refuses a non-blocking writer with ENXIO, a socket any opener.
        if (result.error == ENXIO || result.error == EOPNOTSUPP) {
            if (std::string special = SpecialKind(host, followLinks); !special.empty())
                return Refused(std::move(special));
        }
        return result;
    }
    // fstat judges what was really opened, whatever the path names by now. If it fails, the zeroed
    // mode matches no kind and the error is EACCES.
    struct stat st {};
    if (::fstat(result.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::string special = SpecialKindOfMode(st.st_mode);
        // A directory can be opened for reading, so it gets this far and needs its own error.
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        ::close(result.fd);
        RegularOpen refused = special.empty() ? RegularOpen{} : Refused(std::move(special));
        refused.error = error;
        return refused;
    }
    // O_NONBLOCK was wanted for the open only; clearing it gives the caller ordinary blocking
    // reads and writes.
    const int status = ::fcntl(result.fd, F_GETFL);
    if (status >= 0)
        ::fcntl(result.fd, F_SETFL, status & ~O_NONBLOCK);
    return result;
}

}  // namespace unit
