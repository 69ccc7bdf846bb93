// The number forms of the scenario language.
//
// Integers are decimal or 0x-hex (either case) and may be negative: 12, -3, 0x1F, -0x10.
// A hex integer may use all 64 bits (0xFFFFFFFFFFFFFFFF is -1). Decimals (for km/h and MHz)
// are written with an optional fraction: 107.9, -2, 0.5. Byte strings are pairs of hex digits,
// either case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

class NumberText {
public:
    static std::optional<std::int64_t> parseInteger(std::string_view text);
    static std::optional<double> parseDecimal(std::string_view text);
    // Appends the bytes of `text` (hex digit pairs) to `out`; false when a character is not a
    // hex digit. `pendingNibble` carries an odd digit over to the next piece (blanks may split a
    // byte string anywhere); -1 when none is pending.
    static bool appendHexDigits(std::string_view text, std::string& out, int& pendingNibble);
    // RRGGBB, six hex digits, with or without 0x.
    static std::optional<std::uint32_t> parseColour(std::string_view text);

private:
    static int hexDigitValue(char c);
};

}  // namespace sim
