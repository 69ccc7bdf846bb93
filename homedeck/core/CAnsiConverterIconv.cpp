// CAnsiConverter on Linux: glibc's iconv, from UTF-16LE to the code page's iconv name.
#include "core/CAnsiConverter.h"

#include <iconv.h>

namespace {

iconv_t DescriptorOf(void* converter) { return static_cast<iconv_t>(converter); }

}  // namespace

CAnsiConverter::CAnsiConverter(UINT codePage) : m_codePage(codePage)
{
    const iconv_t cd = iconv_open(IconvName(codePage).c_str(), "UTF-16LE");
    // iconv_open reports failure as -1, not null, so a null test would miss it. The destructor
    // relies on m_valid to close only a descriptor that was really opened.
    m_valid = cd != reinterpret_cast<iconv_t>(-1);
    if (m_valid)
        m_converter = cd;
}

CAnsiConverter::~CAnsiConverter()
{
    if (m_valid)
        iconv_close(DescriptorOf(m_converter));
}

std::size_t CAnsiConverter::ConvertCodePoint(const char16_t* units, std::size_t count, char* out,
                                             std::size_t capacity)
{
    char input[4];
    // Low byte first, to match "UTF-16LE" whatever the machine's own byte order: U+AC00 becomes 00
    // AC.
    for (std::size_t i = 0; i < count; ++i) {
        input[2 * i] = static_cast<char>(units[i] & 0xFF);
        input[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    char encoded[16];
    char* inPtr = input;
    std::size_t inLeft = 2 * count;
    char* outPtr = encoded;
    std::size_t outLeft = sizeof encoded;
    // Returns the descriptor to its initial state, so nothing left from the previous character
    // affects this one.
    iconv(DescriptorOf(m_converter), nullptr, nullptr, nullptr, nullptr);
    std::size_t written;
    const std::size_t result = iconv(DescriptorOf(m_converter), &inPtr, &inLeft, &outPtr, &outLeft);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        encoded[0] = '?';
        written = 1;
    } else {
        written = sizeof encoded - outLeft;
    }
    // The result is built in a local buffer first, so out stays untouched when the character does
    // not fit.
    if (written > capacity)
        return 0;
    for (std::size_t i = 0; i < written; ++i)
        out[i] = encoded[i];
    return written;
}
