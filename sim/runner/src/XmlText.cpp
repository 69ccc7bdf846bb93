/*
 * Makes arbitrary bytes fit to be written as XML text or as an attribute value. escape copies
 * valid UTF-8 sequences unchanged, replaces markup characters by entities, and shows control and
 * broken bytes as visible \xNN text. sequenceLength decides what counts as a valid sequence.
 */
#include "runner/XmlText.h"

#include <cstdint>
#include <cstdio>

namespace sim {

namespace {

std::string hexByte(unsigned char c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
    return buffer;
}

}  // namespace

// Returns 0 for anything that is not a complete, valid multi-byte sequence, ASCII included; `at`
// must lie inside the text.
std::size_t XmlText::sequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 are left out because they could begin nothing but overlong forms; 80 to BF are
    // continuation bytes and cannot lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, which is above
        // the least value 0x800 for three bytes.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates, beyond U+10FFFF, and the two non-characters XML refuses.
    const std::uint32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF) {
        return 0;
    }
    return length;
}

std::string XmlText::escape(std::string_view text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = sequenceLength(text, i);
            if (length == 0) {
                out += hexByte(c);
                // Skipping just the one bad byte lets a valid character right behind it still be
                // recognised.
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // An XML parser turns a raw tab or line feed inside an attribute into a space; the
        // character reference preserves it.
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        // Written as a reference in plain text too, since parsers turn a raw carriage return into
        // a line feed.
        case '\r': out += "&#13;"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += hexByte(c);
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    return out;
}

}  // namespace sim
