// CAnsiConverter on Windows: WideCharToMultiByte into the code page, without best-fit
// substitutes (a character the code page lacks becomes '?', as with iconv).
#include "core/CAnsiConverter.h"

#include <ce/windows.h>

CAnsiConverter::CAnsiConverter(UINT codePage) : m_valid(::IsValidCodePage(codePage) != FALSE), m_codePage(codePage)
{
}

CAnsiConverter::~CAnsiConverter() = default;

std::size_t CAnsiConverter::ConvertCodePoint(const char16_t* units, std::size_t count, char* out,
                                             std::size_t capacity)
{
    wchar_t input[2] = {};
    for (std::size_t i = 0; i < count && i < 2; ++i)
        input[i] = static_cast<wchar_t>(units[i]);
    char encoded[16];
    // UTF-8 takes neither flags nor a default character; every other code page reports one.
    const bool utf8 = m_codePage == CP_UTF8;
    BOOL usedDefault = FALSE;
    int written = ::WideCharToMultiByte(m_codePage, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, input, static_cast<int>(count),
                                        encoded, sizeof encoded, nullptr, utf8 ? nullptr : &usedDefault);
    if (written <= 0 || usedDefault) {
        encoded[0] = '?';
        written = 1;
    }
    if (static_cast<std::size_t>(written) > capacity)
        return 0;
    for (int i = 0; i < written; ++i)
        out[i] = encoded[i];
    return static_cast<std::size_t>(written);
}
