// Fonts and text: font files, CreateFont, metrics, measuring and drawing UTF-8 text.
#include "GdiCall.h"

#include <ce/unit_paths.h>

#include <unitgraphics/FontRegistry.h>
#include <unitgraphics/RasterOps.h>
#include <unitgraphics/TextLayout.h>
#include <unitgraphics/Utf8.h>

#include <cstring>

using namespace gdi;

namespace {

gfx::FontRequest requestOf(const LOGFONT& lf)
{
    gfx::FontRequest r;
    // The length is bounded by the field because a face name may fill it without a terminating
    // zero.
    r.faceName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    r.height = lf.lfHeight;
    // Only the width loses its sign; the height is passed on as given.
    r.width = lf.lfWidth < 0 ? -lf.lfWidth : lf.lfWidth;
    r.weight = lf.lfWeight;
    r.italic = lf.lfItalic != 0;
    r.underline = lf.lfUnderline != 0;
    r.strikeOut = lf.lfStrikeOut != 0;
    r.antialiased = lf.lfQuality != NONANTIALIASED_QUALITY;
    return r;
}

// The font selected into the DC, made from its LOGFONT on first use.
std::shared_ptr<gfx::Font> fontOf(DeviceContext& d)
{
    // Callers hold the table lock, since this writes to a GdiFont that several DCs may have
    // selected.
    GdiFont* f = d.font.object ? d.font.object->font() : nullptr;
    if (f == nullptr)
        return nullptr;
    if (!f->resolved) {
        f->font = gfx::FontRegistry::shared().createFont(requestOf(f->logFont));
        // Set whatever createFont returned, so a null result is remembered and not looked up again
        // for this object.
        f->resolved = true;
    }
    return f->font;
}

// The text of a call: `count` bytes, or up to the terminating zero when it is -1.
bool textOf(LPCSTR text, int count, std::u32string& out)
{
    // Null text is accepted only with a count of 0. Null with -1 is refused here, before strlen
    // could read it.
    if (count < -1 || (text == nullptr && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::size_t length = count == -1 ? std::strlen(text) : static_cast<std::size_t>(count);
    // `count` is in bytes but `out` holds decoded characters, so a two-byte sequence such as C3 A9
    // adds one element. Callers must size per-character arrays by `out`.
    out = gfx::Utf8::decode(std::string_view(text ? text : "", length));
    return true;
}

// Copies a UTF-8 face name into the LOGFONT field, cut at a character boundary.
void setFaceName(LOGFONT& lf, const char* name)
{
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    if (name == nullptr)
        return;
    // One byte is kept back for the terminator, which the memset above has already written.
    std::size_t n = strnlen(name, sizeof lf.lfFaceName - 1);
    // name[n] is the first byte left out. If it is a continuation byte, the cut would split a
    // character, so n moves back to the lead byte: with C3 A9 straddling the cut, both bytes are
    // dropped. A name that fits is not shortened.
    while (n > 0 && n < std::strlen(name) && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(lf.lfFaceName, name, n);
}

HFONT addFont(const LOGFONT& lf)
{
    GdiFont f;
    f.logFont = lf;
    // The LOGFONT comes from the program and may have no terminator.
    f.logFont.lfFaceName[sizeof f.logFont.lfFaceName - 1] = '\0';
    return GdiTable::instance().add(GdiObject{std::move(f)});
}

// Paints in the order background, glyphs, underlines, since each lies over the one before. The
// background box is as wide as this line and one font height tall.
void drawLine(const gfx::Font& font, DeviceContext& d, DeviceContext::Target& t, std::span<const gfx::Rect> clip,
              const gfx::TextLine& line)
{
    const gfx::Point at = offsetPoint(line.x, line.y, t.origin);
    if (d.bkMode == OPAQUE)
        gfx::fillRect(*t.surface, clip, gfx::Rect::fromSize(at.x, at.y, line.width, font.metrics().height),
                      toPixel(d.bkColour));
    font.draw(*t.surface, clip, at, line.text, toPixel(d.textColour));
    if (line.underlined.empty())
        return;
    // `underlined` holds indexes into line.text, and the start of a character is the sum of the
    // advances before it. With advances {7,6,8}, index 2 is underlined from at.x + 13 to at.x +
    // 21.
    const std::vector<int> advances = font.advances(line.text);
    for (std::size_t index : line.underlined) {
        int x0 = at.x;
        for (std::size_t i = 0; i < index; ++i)
            x0 += advances[i];
        gfx::fillRect(*t.surface, clip, font.underlineRect(at, x0, x0 + advances[index]), toPixel(d.textColour));
    }
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    if (logFont == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addFont(*logFont);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with zero before narrowing, because a flag value such as 0x100 would become 0 in a
    // plain cast to BYTE.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    setFaceName(lf, faceName);
    return addFont(lf);
}

int AddFontResource(LPCSTR devicePath)
{
    // A null path and one with no host counterpart fail alike.
    const auto host = devicePath ? HostPathForDevicePath(devicePath) : std::nullopt;
    if (!host) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const int faces = gfx::FontRegistry::shared().addFontFile(*host);
    if (faces == 0)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return faces;
}

BOOL RemoveFontResource(LPCSTR devicePath)
{
    const auto host = devicePath ? HostPathForDevicePath(devicePath) : std::nullopt;
    if (!host || !gfx::FontRegistry::shared().removeFontFile(*host)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    const auto font = d ? fontOf(*d) : nullptr;
    // An unknown DC sets the last error in dc(), while a null `metrics` or a missing font fails
    // without setting one here.
    if (font == nullptr || metrics == nullptr)
        return FALSE;
    const gfx::FontMetrics& m = font->metrics();
    *metrics = TEXTMETRIC{m.height,         m.ascent,          m.descent,      m.internalLeading,
                          m.externalLeading, m.averageCharWidth, m.maxCharWidth, m.weight};
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    // The limit of 0 affects only the fit count, which is not requested; the extent covers the
    // whole text.
    return GetTextExtentExPoint(hdc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, int* fit, int* dx, LPSIZE size)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    std::u32string chars;
    if (d == nullptr || size == nullptr || !textOf(text, count, chars))
        return FALSE;
    const auto font = fontOf(*d);
    // Without a font the characters measure zero, and the call still succeeds with a 0 x 0 size.
    const std::vector<int> advances = font ? font->advances(chars) : std::vector<int>(chars.size(), 0);
    int extent = 0;
    int fitting = 0;
    // `dx` receives running totals, one per decoded character. Advances {7,6,8} with maxExtent 15
    // give dx {7,13,21}, a fit of 2 and a width of 21. The loop goes on past the limit because
    // `dx` and `size` describe the whole text.
    for (std::size_t i = 0; i < advances.size(); ++i) {
        extent += advances[i];
        if (extent <= maxExtent)
            fitting = static_cast<int>(i) + 1;
        if (dx != nullptr)
            dx[i] = extent;
    }
    if (fit != nullptr)
        *fit = fitting;
    *size = SIZE{extent, font ? font->metrics().height : 0};
    return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    std::u32string chars;
    // The cast turns a count of 0xFFFFFFFF into -1, which textOf takes as text up to the
    // terminating zero.
    if (d == nullptr || !textOf(text, static_cast<int>(count), chars))
        return FALSE;
    DeviceContext::Target t = d->target();
    if (t.surface == nullptr)
        return TRUE;
    std::vector<gfx::Rect> clip(t.clip.begin(), t.clip.end());
    if (rect != nullptr && (options & ETO_CLIPPED))
        clip = clipWithin(t.clip, t.toSurface(toRect(*rect)));
    // Done before the font and empty-text checks, so a call with no characters can still fill a
    // rectangle.
    if (rect != nullptr && (options & ETO_OPAQUE))
        gfx::fillRect(*t.surface, clip, t.toSurface(toRect(*rect)), toPixel(d->bkColour));
    const auto font = fontOf(*d);
    if (font == nullptr || chars.empty())
        return TRUE;
    std::vector<int> advances = font->advances(chars);
    // The caller's spacing replaces the font's. `dx` must hold an entry for each decoded
    // character, not for each byte.
    if (dx != nullptr)
        advances.assign(dx, dx + chars.size());
    int width = 0;
    for (int a : advances)
        width += a;
    const gfx::Point at = offsetPoint(x, y, t.origin);
    // With ETO_OPAQUE this box is left out, even where the text runs beyond the rectangle.
    if (d->bkMode == OPAQUE && !(options & ETO_OPAQUE))
        gfx::fillRect(*t.surface, clip, gfx::Rect::fromSize(at.x, at.y, width, font->metrics().height),
                      toPixel(d->bkColour));
    if (dx == nullptr) {
        font->draw(*t.surface, clip, at, chars, toPixel(d->textColour));
        return TRUE;
    }
    // Custom spacing needs a separate draw per character, with the pen moved by the caller's
    // advance. With dx {10,12,9} the characters start at at.x, at.x + 10 and at.x + 22.
    int pen = at.x;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        font->draw(*t.surface, clip, {pen, at.y}, std::u32string_view(&chars[i], 1), toPixel(d->textColour));
        pen += advances[i];
    }
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    // Refused here because ExtTextOut would treat -1 as a request for the whole string.
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    GdiCall call;
    DeviceContext* d = call.dc(hdc);
    std::u32string chars;
    if (d == nullptr || rect == nullptr || !textOf(text, count, chars))
        return 0;
    const auto font = fontOf(*d);
    if (font == nullptr || chars.empty()) {
        // With nothing to measure, the rectangle collapses to zero size at its top left corner.
        if (format & DT_CALCRECT)
            rect->right = rect->left, rect->bottom = rect->top;
        return 0;
    }
    const gfx::TextBlock block = gfx::TextLayout::layout(chars, toRect(*rect), format, font->metrics().height,
                                                         [&font](char32_t c) { return font->advance(c); });
    // Measuring changes only the right and bottom edges and returns before the target is fetched,
    // so nothing is drawn.
    if (format & DT_CALCRECT) {
        rect->right = block.bounds.right;
        rect->bottom = block.bounds.bottom;
        return block.height;
    }
    DeviceContext::Target t = d->target();
    // The layout result is returned even when there is no surface to draw on.
    if (t.surface == nullptr)
        return block.drawnBottom;
    // DT_NOCLIP lifts only the limit of the program's rectangle; the DC's own clip still applies.
    const std::vector<gfx::Rect> clip = (format & DT_NOCLIP) ? std::vector<gfx::Rect>(t.clip.begin(), t.clip.end())
                                                             : clipWithin(t.clip, t.toSurface(toRect(*rect)));
    for (const gfx::TextLine& line : block.lines)
        drawLine(*font, *d, t, clip, line);
    return block.drawnBottom;
}
