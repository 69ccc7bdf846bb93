// Text made safe for an XML 1.0 file in UTF-8: the five special characters become entities,
// and what XML cannot hold at all, even as a character reference (control characters other
// than tab, line feed and carriage return; bytes that are no UTF-8; U+FFFE and U+FFFF), is
// written out as text: "\x1b" for the escape byte of Wardkeep's coloured log lines.
#pragma once

#include <string>
#include <string_view>

namespace sim {

class XmlText {
public:
    // For element text and attribute values alike (quotes are escaped too). In an attribute
    // tab, line feed and carriage return become character references, so they survive.
    static std::string escape(std::string_view text, bool attribute = false);

private:
    // The length of the valid UTF-8 sequence at `at` that XML may hold, 0 when there is none.
    static std::size_t sequenceLength(std::string_view text, std::size_t at);
};

}  // namespace sim
