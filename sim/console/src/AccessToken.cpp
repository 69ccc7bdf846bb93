/*
 * Makes, vets and compares the console's secret. generate() fills a buffer from getrandom(), or
 * from /dev/urandom if that fails, and writes it as hex; problem() checks a token against the
 * length and character rules; same() is the comparison AccessGate relies on. Nothing is kept
 * between calls.
 */
#include "AccessToken.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace unitconsole {

namespace {

// getrandom() blocks only until the kernel's pool is first seeded, early in a boot.
bool fillFromGetrandom(unsigned char* bytes, std::size_t size)
{
    std::size_t got = 0;
    // A call may give fewer bytes than asked for, or be interrupted by a signal, so it is repeated
    // until the buffer is full.
    while (got < size) {
        const ssize_t n = ::getrandom(bytes + got, size - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // No error text is set: generate() goes on to /dev/urandom, which refills the buffer from
        // its start and reports its own failure.
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// For kernels or sandboxes without the system call.
bool fillFromUrandom(unsigned char* bytes, std::size_t size, std::string& error)
{
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot read /dev/urandom: ") + std::strerror(errno);
        return false;
    }
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The text is made before close(), which may change errno.
            error = std::string("cannot read /dev/urandom: ") + (n < 0 ? std::strerror(errno) : "it ended");
            ::close(fd);
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

bool tokenCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

}  // namespace

std::optional<std::string> AccessToken::generate(std::string& error)
{
    unsigned char bytes[kRandomBytes] = {};
    if (!fillFromGetrandom(bytes, sizeof bytes) && !fillFromUrandom(bytes, sizeof bytes, error)) {
        error = "cannot make the console's access token: " + error;
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(2 * sizeof bytes);
    for (const unsigned char b : bytes) {
        // High half first: 0xa3 becomes "a3". The 32 bytes make 64 characters, within the limits
        // of problem().
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

std::string AccessToken::problem(std::string_view token)
{
    if (token.size() < kMinLength || token.size() > kMaxLength)
        return "the console's access token must be " + std::to_string(kMinLength) + " to " + std::to_string(kMaxLength) +
               " characters long";
    for (const char c : token) {
        if (!tokenCharacter(c))
            return "the console's access token may hold only letters, digits, '-' and '_'";
    }
    return {};
}

bool AccessToken::same(std::string_view presented, std::string_view token)
{
    // The token's length is no secret (every token of a console has the same); its characters are.
    if (presented.size() != token.size())
        return false;
    // A differing pair sets bits that later pairs cannot clear: 'a' ^ 'b' is 3. volatile keeps the
    // compiler from ending the loop at the first difference.
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        difference = difference | static_cast<unsigned char>(presented[i] ^ token[i]);
    return difference == 0;
}

}  // namespace unitconsole
