// Opening host files of the unit without ever blocking. The device tree is a host folder, so
// a named pipe, a socket or a device node can lie where a program expects a file; open(2) on a
// pipe waits for its other end, and the program that holds the unit's turn would keep it for
// ever. Only regular files are opened: anything else is refused as CE refuses a device name,
// and the caller takes its path for a file it cannot open.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace unit {

struct RegularOpen {
    int fd = -1;
    int error = 0;        // errno of the failure (EACCES for a special file)
    std::string special;  // "a named pipe", "a socket", "a device": why it was refused, if special
    bool ok() const { return fd >= 0; }
};

class RegularFile {
public:
    // open(2) with `flags` (and `mode` for O_CREAT) that never blocks and, unless `followLinks`,
    // never follows a final link (ELOOP): a special file is refused before it is opened and,
    // should one be put there in the meantime, after (the descriptor is checked). The
    // descriptor is blocking again when returned.
    static RegularOpen Open(const std::filesystem::path& host, int flags, mode_t mode = 0, bool followLinks = false);

    // What a special file at `host` is ("a named pipe" ...), or empty for a regular file, a
    // folder, a link or nothing. Links are followed when `followLinks`.
    static std::string SpecialKind(const std::filesystem::path& host, bool followLinks);

    // The same for a mode from stat(2).
    static std::string SpecialKindOfMode(mode_t mode);
};

}  // namespace unit
