/*
 * Keeps an access token on one line of a file below a root folder, with owner-only permissions.
 * Writing goes through a temporary file that is synced and then renamed over the real name, so a
 * reader finds the old token or the new one and not half of either. Reading requires the opened
 * file to be regular and small and its first line to hold token characters; otherwise the caller
 * gets a reason in error and no token.
 */
#include "runner/TokenFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr std::size_t maxFileSize = 1024;

// write may take fewer bytes than asked, or be interrupted by a signal before taking any. The loop
// goes on from done until the whole text is out: if 10 of 44 bytes went, the next call starts at
// offset 10 with 34 left.
bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// An empty text is refused as well, which is how an empty file ends up reported as damaged.
bool tokenText(const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Success is told by error staying empty, since an empty result could also come from an empty
// file. TokenFile::read tests error in this way, so it has to be empty when the call begins.
std::string readRegularFile(int fd, const std::filesystem::path& file, std::string& error)
{
    // The checks are made on the open descriptor, so they describe the very file that is read even
    // if the path is replaced meanwhile.
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = file.string() + " is not a regular file";
        return {};
    }
    if (static_cast<std::size_t>(info.st_size) > maxFileSize) {
        error = file.string() + " is damaged (" + std::to_string(info.st_size) + " bytes; a token is one short line)";
        return {};
    }
    std::string text(maxFileSize, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "cannot read " + file.string() + ": " + std::strerror(errno);
            return {};
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

}  // namespace

bool TokenFile::write(const std::filesystem::path& root, const std::string& token, std::string& error)
{
    const std::filesystem::path file = of(root);
    const std::filesystem::path temporary = file.string() + ".new";
    // O_EXCL after removing a leftover: the file is made here, with this mode, and is no link
    // somebody laid to make the token land elsewhere.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    // The umask may only take permissions away; this makes the mode exactly 0600 whatever it is.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, token + "\n") && ::fsync(fd) == 0;
    // close and unlink can change errno, so the cause of the failure is kept before they run.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(writeErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> TokenFile::read(const std::filesystem::path& root, std::string& error)
{
    const std::filesystem::path file = of(root);
    // O_NONBLOCK: a FIFO put in its place must not hang `unit ctl`; O_NOFOLLOW: nor a link lead
    // it to present some other file's first line as the token.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            error = "there is no " + file.string() + " (the console's access token): is the unit's `unit run` " +
                    "older than this `unit ctl`?";
        } else if (errno == ELOOP) {
            error = file.string() + " is a symbolic link; `unit ctl` reads the token only from the file itself";
        } else if (errno == EACCES) {
            error = "cannot read " + file.string() + ": " + std::strerror(errno) +
                    " (only the user who started the unit may drive it)";
        } else {
            error = "cannot read " + file.string() + ": " + std::strerror(errno);
        }
        return std::nullopt;
    }
    std::string text = readRegularFile(fd, file, error);
    ::close(fd);
    if (!error.empty()) {
        return std::nullopt;
    }
    // The line end is optional and may be CR LF: "abc\r\n" and "abc" both give "abc". Without one,
    // end is npos and substr takes the whole text.
    const std::size_t end = text.find_first_of("\r\n");
    std::string token = text.substr(0, end);
    if (!tokenText(token)) {
        error = file.string() + " is damaged (expected the token on one line)";
        return std::nullopt;
    }
    return token;
}

void TokenFile::remove(const std::filesystem::path& root)
{
    // With an error_code, remove reports file-system errors without throwing; the outcome is
    // dropped, and a missing file is no error.
    std::error_code ec;
    std::filesystem::remove(of(root), ec);
}

}  // namespace sim
