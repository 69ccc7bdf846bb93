// Text and font names are UTF-8 throughout the product; desktop Windows decodes the ANSI
// functions' text with the process's code page (or the font's), so every call goes through the
// W function with the text converted here.
#include "Utf16.h"

#include <ce/windows.h>

#include <cstring>
#include <vector>

namespace {

// Each UTF-16 unit's position in the UTF-8 text: how many characters come before it. The unit
// counts characters by code point; a character outside the BMP takes two UTF-16 units.
std::vector<int> CharacterOfUnit(const std::wstring& wide)
{
    std::vector<int> characterOf(wide.size());
    int character = 0;
    for (size_t i = 0; i < wide.size(); ++i) {
        characterOf[i] = character;
        const bool leadSurrogate = wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size();
        if (!leadSurrogate)
            ++character;
    }
    return characterOf;
}

LOGFONTW WideLogFont(const LOGFONTA& font)
{
    LOGFONTW wide{};
    std::memcpy(&wide, &font, offsetof(LOGFONTA, lfFaceName));
    const int faceBytes = static_cast<int>(strnlen(font.lfFaceName, LF_FACESIZE));
    const std::wstring face = win32::WideFromUtf8(font.lfFaceName, faceBytes);
    face.copy(wide.lfFaceName, LF_FACESIZE - 1);
    return wide;
}

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    const std::wstring wide = win32::WideFromUtf8(text, count);
    return ::TextOutW(hdc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx)
{
    const std::wstring wide = win32::WideFromUtf8(text, static_cast<int>(count));
    if (dx == nullptr)
        return ::ExtTextOutW(hdc, x, y, options, rect, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
    // One advance per character as given; a character of two UTF-16 units takes its advance on
    // the first unit and none on the second.
    const std::vector<int> characterOf = CharacterOfUnit(wide);
    std::vector<INT> advances(wide.size(), 0);
    for (size_t i = 0; i < wide.size(); ++i) {
        if (i == 0 || characterOf[i] != characterOf[i - 1])
            advances[i] = dx[characterOf[i]];
    }
    return ::ExtTextOutW(hdc, x, y, options, rect, wide.c_str(), static_cast<UINT>(wide.size()), advances.data());
}

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    std::wstring wide = win32::WideFromUtf8(text, count);
    return ::DrawTextW(hdc, wide.data(), static_cast<int>(wide.size()), rect, format);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    const std::wstring wide = win32::WideFromUtf8(text, count);
    return ::GetTextExtentPoint32W(hdc, wide.c_str(), static_cast<int>(wide.size()), size);
}

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, int* fit, int* dx, LPSIZE size)
{
    const std::wstring wide = win32::WideFromUtf8(text, count);
    std::vector<INT> extents(wide.size() + 1, 0);
    INT fitUnits = 0;
    const BOOL ok = ::GetTextExtentExPointW(hdc, wide.c_str(), static_cast<int>(wide.size()), maxExtent,
                                            fit ? &fitUnits : nullptr, extents.data(), size);
    if (!ok)
        return FALSE;
    // The caller counts characters: a character fits when all its units do, and its extent is
    // that of its last unit.
    const std::vector<int> characterOf = CharacterOfUnit(wide);
    if (fit != nullptr)
        *fit = fitUnits >= static_cast<INT>(wide.size()) ? (wide.empty() ? 0 : characterOf.back() + 1)
                                                         : characterOf[static_cast<size_t>(fitUnits)];
    if (dx != nullptr) {
        for (size_t i = 0; i < wide.size(); ++i) {
            if (i + 1 == wide.size() || characterOf[i + 1] != characterOf[i])
                dx[characterOf[i]] = extents[i];
        }
    }
    return TRUE;
}

HFONT CreateFontIndirect(const LOGFONTA* logFont)
{
    if (logFont == nullptr)
        return nullptr;
    const LOGFONTW wide = WideLogFont(*logFont);
    return ::CreateFontIndirectW(&wide);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    const std::wstring face = win32::WideFromUtf8(faceName ? faceName : "");
    return ::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                         outPrecision, clipPrecision, quality, pitchAndFamily, face.c_str());
}
