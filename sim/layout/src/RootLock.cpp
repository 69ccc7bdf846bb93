#include "layout/RootLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sim {

std::string RootLock::holderOf(int fd)
{
    char buffer[256] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string holder = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) {
        holder.pop_back();
    }
    return holder.empty() ? "another process" : holder;
}

std::optional<RootLock> RootLock::acquire(const std::filesystem::path& lockFile, std::string_view purpose,
                                          std::string& error)
{
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + lockFile.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            error = "the unit is busy: " + holderOf(fd) + " is using it";
        } else {
            error = "cannot lock " + lockFile.string() + ": " + std::strerror(why);
        }
        ::close(fd);
        return std::nullopt;
    }
    // Who holds the lock, for the message a second command prints. Failing to write it only
    // makes that message vaguer.
    const std::string holder = "pid " + std::to_string(::getpid()) + " (" + std::string(purpose) + ")\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, holder.data(), holder.size(), 0) < 0) {
        error.clear();
    }
    return RootLock(fd);
}

RootLock::RootLock(RootLock&& other) noexcept : fd_(other.fd_)
{
    other.fd_ = -1;
}

RootLock& RootLock::operator=(RootLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

RootLock::~RootLock()
{
    if (fd_ >= 0) {
        // The holder text is left behind on purpose: truncating it here would race with the
        // next holder's write. Closing the descriptor releases the lock.
        ::close(fd_);
    }
}

}  // namespace sim
