#include "core/CAnsiConverter.h"

#include <cerrno>
#include <cstdint>

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Length in units of the code point starting at text[i]; 0 for a broken surrogate.
std::size_t CodePointUnits(const std::u16string& text, std::size_t i)
{
    if (IsHighSurrogate(text[i]))
        return (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ? 2 : 0;
    return IsLowSurrogate(text[i]) ? 0 : 1;
}

}  // namespace

CAnsiConverter::CAnsiConverter(UINT codePage)
    : m_cd(iconv_open(IconvName(codePage).c_str(), "UTF-16LE")), m_codePage(codePage)
{
}

CAnsiConverter::~CAnsiConverter()
{
    if (IsValid())
        iconv_close(m_cd);
}

std::string CAnsiConverter::IconvName(UINT codePage)
{
    if (codePage == 65001)
        return "UTF-8";
    return "CP" + std::to_string(codePage);
}

std::size_t CAnsiConverter::ConvertCodePoint(const char16_t* units, std::size_t count, char* out,
                                             std::size_t capacity)
{
    char input[4];
    for (std::size_t i = 0; i < count; ++i) {
        input[2 * i] = static_cast<char>(units[i] & 0xFF);
        input[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    char encoded[16];
    char* inPtr = input;
    std::size_t inLeft = 2 * count;
    char* outPtr = encoded;
    std::size_t outLeft = sizeof encoded;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    std::size_t written;
    if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
        encoded[0] = '?';
        written = 1;
    } else {
        written = sizeof encoded - outLeft;
    }
    if (written > capacity)
        return 0;
    for (std::size_t i = 0; i < written; ++i)
        out[i] = encoded[i];
    return written;
}

std::size_t CAnsiConverter::Convert(const std::u16string& text, char* out, std::size_t capacity)
{
    if (!IsValid())
        return 0;
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = CodePointUnits(text, i);
        std::size_t written;
        if (units == 0) {
            if (used >= capacity)
                break;
            out[used] = '?';
            written = 1;
            i += 1;
        } else {
            written = ConvertCodePoint(text.data() + i, units, out + used, capacity - used);
            if (written == 0)
                break;
            i += units;
        }
        used += written;
    }
    return used;
}
