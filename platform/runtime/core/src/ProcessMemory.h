// Reads and writes of this process's own memory that fail instead of crashing: what a caller's
// pointer shows is copied as the Windows kernel copies a message's data, so a SendMessage
// whose lParam points nowhere fails with an error in the sender and never faults.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ceruntime {

class ProcessMemory {
public:
    // The n bytes at `from`; false when any of them cannot be read.
    static bool read(const void* from, std::size_t n, void* out);
    // The NUL-terminated string at `from` (without its NUL); false when it cannot be read or
    // has no NUL within `max` bytes.
    static bool readString(const char* from, std::size_t max, std::string& out);
    // Copies n bytes to `to`; false when any of them cannot be written.
    static bool write(void* to, const void* bytes, std::size_t n);
};

}  // namespace ceruntime
