/*
 * Creates fonts and draws text, either shortened to fit a width or in a popup font chosen per
 * call. FitTextWithEllipsis measures and draws with whatever font and colour the DC already has,
 * so the caller selects them first. DrawPopupText brings its own font and removes it again, but
 * leaves the text colour and background mode changed.
 */
#include "homescreen/TextRoutines.h"

#include <fw/CDC.h>

#include <cstring>
#include <vector>

namespace {

constexpr char kEllipsis[] = "...";

BYTE QualityOf(bool clearType)
{
    return static_cast<BYTE>(clearType ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY);
}

LOGFONT MakeLogFont(int height, int weight, const char* face)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    // Copies at most one byte less than the field holds; the zeroed structure supplies the
    // terminator for a longer name.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

// Byte offsets at which the UTF-8 text's characters begin, and its length at the end.
std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character. A three-byte Korean syllable followed
        // by "a" gives the starts 0 and 3, then the length 4.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

int TextWidth(CDC* dc, const std::string& text)
{
    SIZE size{};
    GetTextExtentPoint32(dc->GetSafeHdc(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

HFONT CreateWindowFont(int height, bool bold)
{
    LOGFONT font = MakeLogFont(height, bold ? FW_BOLD : FW_NORMAL, WINDOW_FONT_FACE);
    font.lfQuality = QualityOf(false);
    // The caller owns the returned font and has to delete it.
    return CreateFontIndirect(&font);
}

std::string EllipsisText(CDC* dc, const std::string& text, int width)
{
    if (dc == nullptr || TextWidth(dc, text) <= width)
        return text;
    const std::vector<std::size_t> starts = CharacterStarts(text);
    // starts holds one entry per character plus the end: n characters end at starts[n].
    for (std::size_t n = starts.size() - 1;; --n) {
        const std::string candidate = text.substr(0, starts[n]) + kEllipsis;
        if (TextWidth(dc, candidate) < width || n == 0)
            return candidate;
    }
}

void FitTextWithEllipsis(CDC* dc, const char* text, int left, int top, int right, int bottom, UINT format)
{
    if (dc == nullptr || text == nullptr)
        return;
    const std::string shown = EllipsisText(dc, text, right - left);
    RECT rect{left, top, right, bottom};
    DrawText(dc->GetSafeHdc(), shown.c_str(), static_cast<int>(shown.size()), &rect, format);
}

void DrawPopupText(CDC* dc, const char* text, const RECT& rect, COLORREF colour, UINT format, int height,
                   int weight, const char* face)
{
    if (dc == nullptr || text == nullptr)
        return;
    LOGFONT logFont = MakeLogFont(height, weight, face != nullptr && *face != '\0' ? face : POPUP_FONT_FACE);
    logFont.lfClipPrecision = 2;  // stroke
    logFont.lfQuality = QualityOf(true);
    HFONT font = CreateFontIndirect(&logFont);
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ previous = SelectObject(hdc, font);
    SetTextColor(hdc, colour);
    SetBkMode(hdc, TRANSPARENT);
    // DrawText takes a writable rectangle and may change it with some formats, so it works on a
    // copy.
    RECT box = rect;
    DrawText(hdc, text, -1, &box, format);
    // The font must be out of the DC before it is deleted.
    SelectObject(hdc, previous);
    DeleteObject(font);
}
