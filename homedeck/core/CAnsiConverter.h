// Converts UTF-16 text to a Windows ANSI code page (949 on this Korean unit), the way the
// unit's players expect the file names in their play lists. The conversion of one character is
// the platform's: glibc's iconv on Linux (CAnsiConverterIconv.cpp), WideCharToMultiByte on
// Windows (CAnsiConverterWin32.cpp).
#pragma once

#include <ce/wintypes.h>

#include <cstddef>
#include <string>

class CAnsiConverter {
public:
    explicit CAnsiConverter(UINT codePage);
    ~CAnsiConverter();
    CAnsiConverter(const CAnsiConverter&) = delete;
    CAnsiConverter& operator=(const CAnsiConverter&) = delete;

    // The iconv name of a code page: 65001 is UTF-8, any other number N is "CPN".
    static std::string IconvName(UINT codePage);

    // False when the platform does not know the code page.
    bool IsValid() const { return m_valid; }
    UINT CodePage() const { return m_codePage; }

    // Converts `text` into at most `capacity` bytes (no terminator is written). Characters
    // the code page cannot represent, and broken surrogates, become '?'. A character that
    // would not fit whole is left out with everything after it, so a double-byte character
    // is never cut in half. Returns the number of bytes written.
    std::size_t Convert(const std::u16string& text, char* out, std::size_t capacity);

private:
    // Converts one code point given as 1 or 2 UTF-16 units; 0 when it does not fit.
    std::size_t ConvertCodePoint(const char16_t* units, std::size_t count, char* out, std::size_t capacity);

    // The platform's converter: an iconv descriptor on Linux; none on Windows.
    void* m_converter = nullptr;
    bool m_valid = false;
    UINT m_codePage;
};
