/*
 * Builds the quoted text in one pass over the bytes.
 */
#include "TracePath.h"

#include <cstdio>

namespace unitkernel {

std::string tracePath(std::string_view path)
{
    std::string out = "\"";
    for (char c : path) {
        // Unsigned, or bytes from 0x80 could count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '"') {
            // A quote becomes \x22, four characters plus terminator.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace unitkernel
