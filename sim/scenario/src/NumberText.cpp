/*
 * Converts scenario text to integers, decimals, colours and raw bytes. The three parse functions
 * take the whole text or nothing. Hex input goes through hexDigitValue(), whose result is shifted
 * in four bits at a time. Malformed text comes back as nullopt or false without a message, so the
 * wording of an error is left to the caller.
 */
#include "scenario/NumberText.h"

#include <charconv>
#include <limits>

namespace sim {

int NumberText::hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::int64_t> NumberText::parseInteger(std::string_view text)
{
    // The sign comes off first so that it works for hex too: "-0x10" gives -16. A second '-'
    // fails, since from_chars reads no sign into an unsigned value.
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // A bare "0x" does not count as hex. It falls to the decimal branch, where from_chars stops at
    // the 'x' and the text is refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::uint64_t magnitude = 0;
    if (hex) {
        text.remove_prefix(2);
        // Sixteen digits fill the 64 bits; one more would shift the top digit out unnoticed.
        if (text.size() > 16) {
            return std::nullopt;
        }
        for (char c : text) {
            const int digit = hexDigitValue(c);
            if (digit < 0) {
                return std::nullopt;
            }
            magnitude = magnitude << 4 | static_cast<std::uint64_t>(digit);
        }
    } else {
        if (text.empty()) {
            return std::nullopt;
        }
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
        if (ec != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
        // A decimal number must fit a signed 64-bit value; only hex may use the top bit.
        const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Only negative hex can still be too large here: -0x8000000000000000 passes,
    // -0x8000000000000001 has no signed 64-bit form.
    if (negative && magnitude > static_cast<std::uint64_t>(1) << 63) {
        return std::nullopt;
    }
    // Two's complement both ways, so -0x1 and 0xFFFFFFFFFFFFFFFF are the same 64 bits.
    const std::uint64_t bits = negative ? ~magnitude + 1 : magnitude;
    return static_cast<std::int64_t>(bits);
}

std::optional<double> NumberText::parseDecimal(std::string_view text)
{
    // The grammar is checked by hand: from_chars would also accept "inf", "nan" and exponents.
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        ++pos;
    }
    const std::size_t intStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ++pos;
    }
    // A digit is needed before the point, and below also after it: ".5" and "5." both fail.
    if (pos == intStart) {
        return std::nullopt;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t fracStart = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            ++pos;
        }
        if (pos == fracStart) {
            return std::nullopt;
        }
    }
    if (pos != text.size() || text.size() > 64) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A byte may be split over two calls, so the caller starts pendingNibble at -1 and passes it on
// unchanged: "4" and then "1" append the byte 0x41. On false, bytes completed earlier stay in out.
bool NumberText::appendHexDigits(std::string_view text, std::string& out, int& pendingNibble)
{
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return false;
        }
        if (pendingNibble < 0) {
            pendingNibble = digit;
        } else {
            out += static_cast<char>(pendingNibble << 4 | digit);
            pendingNibble = -1;
        }
    }
    return true;
}

std::optional<std::uint32_t> NumberText::parseColour(std::string_view text)
{
    // The prefix is dropped only at full length, so "0x1234" keeps its 'x' and fails instead of
    // passing as a short colour.
    if (text.size() == 8 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    if (text.size() != 6) {
        return std::nullopt;
    }
    std::uint32_t rgb = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    return rgb;
}

}  // namespace sim
