// Keeps two commands from using one unit root at once (a second `unit run`, or `unit init`
// while a unit runs). The lock is an flock on ROOT/unit.lock, so it goes away with the process
// that held it, however that process ends; the file itself stays and tells who holds it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

class RootLock {
public:
    // Takes the lock for `purpose` (e.g. "unit run"); when another process holds it, says so in
    // `error` (with that process's id and purpose).
    static std::optional<RootLock> acquire(const std::filesystem::path& lockFile, std::string_view purpose,
                                           std::string& error);

    RootLock(RootLock&& other) noexcept;
    RootLock& operator=(RootLock&& other) noexcept;
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;
    ~RootLock();

private:
    explicit RootLock(int fd) : fd_(fd) {}
    static std::string holderOf(int fd);

    int fd_ = -1;
};

}  // namespace sim
