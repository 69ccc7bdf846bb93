/*
 * Converts in both directions with two calls: the first measures, the second fills a string of
 * that size.
 */
#include "Utf16.h"

#include <ce/windows.h>

#include <cstring>

namespace win32 {

std::wstring WideFromUtf8(const char* text, int count)
{
    if (text == nullptr)
        return {};
    // The terminator is left out of the count, so "abc" gives 3 units and no trailing zero.
    const int bytes = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    if (bytes == 0)
        return {};
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, text, bytes, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text, bytes, wide.data(), units);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    // A zero length is an error to the Windows converter, so empty text returns early.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

}  // namespace win32
