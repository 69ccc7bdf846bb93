#pragma once

#include <string>
#include <string_view>

namespace gfx {

// UTF-8 <-> code points. Malformed input (bad lead or continuation bytes, overlong forms,
// surrogates, values above U+10FFFF, a sequence cut short) decodes to U+FFFD per bad byte, so
// any byte string can be drawn and no byte past the end is ever looked at.
class Utf8 {
public:
    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view text);
    static void append(std::string& out, char32_t c);
};

}  // namespace gfx
