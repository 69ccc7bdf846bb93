/*
 * Paint derives its text sizes and spacing from the client area, so one layout serves small and
 * large windows. It fills the background, lays the two darker bands over it and puts the texts on
 * top through DrawTextIn, which makes and drops a font on each call. Colours stay 0xRRGGBB
 * throughout and are converted only when handed to the device context.
 */
#include "PlaceholderPainter.h"

#include <algorithm>

using standin::StandinRole;

// A COLORREF holds red in its lowest byte, the reverse of 0xRRGGBB: 0x1F5F66 becomes 0x665F1F.
COLORREF PlaceholderPainter::ToColorRef(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Each channel is scaled on its own, rounded down and held at 255. At 70 percent 0x4F (79) gives
// 55, or 0x37; at 150 percent 0xF2 (242) would give 363 and stays at 255.
std::uint32_t PlaceholderPainter::Shade(std::uint32_t rgb, int percent)
{
    const auto scale = [percent](std::uint32_t channel) {
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>(channel) * percent / 100, 0, 255));
    };
    return scale((rgb >> 16) & 0xFF) << 16 | scale((rgb >> 8) & 0xFF) << 8 | scale(rgb & 0xFF);
}

std::uint32_t PlaceholderPainter::RoleColour(StandinRole role)
{
    // Dark, quiet colours that keep light text legible; one per role so a screenshot tells at a
    // glance which kind of program is in front.
    switch (role) {
    case StandinRole::Media:
        return 0x1F5F66;
    case StandinRole::Navigation:
        return 0x2F5E3C;
    case StandinRole::Popup:
        return 0x3A4060;
    case StandinRole::Voice:
        return 0x4B3D66;
    case StandinRole::PhoneLink:
        return 0x24507A;
    case StandinRole::Trip:
        return 0x5E4B2F;
    case StandinRole::WaveSound:
        return 0x4F4F4F;
    case StandinRole::Recorder:
        break;
    }
    // Serves the recorder role and also any value outside the enum.
    return 0x38474F;
}

void PlaceholderPainter::Fill(CDC& dc, const CRect& box, std::uint32_t colour) const
{
    dc.FillSolidRect(&box, ToColorRef(colour));
}

void PlaceholderPainter::DrawTextIn(CDC& dc, const std::string& text, CRect box, int height, int weight,
                                    std::uint32_t colour, UINT format) const
{
    if (text.empty())
        return;
    LOGFONT logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfCharSet = HANGUL_CHARSET;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    // A longer face name is cut so that the last element stays zero from the initialisation and
    // ends the string.
    const size_t length = std::min(m_fontFace.size(), sizeof logFont.lfFaceName - 1);
    std::copy_n(m_fontFace.data(), length, logFont.lfFaceName);
    CFont font;
    font.CreateFontIndirect(&logFont);
    // If the font cannot be made, previous stays null and the text is drawn in the font the DC
    // already has.
    HGDIOBJ previous = font.m_hObject ? dc.SelectObject(font.m_hObject) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ToColorRef(colour));
    dc.DrawText(text, &box, format | DT_NOPREFIX);
    // The font must leave the DC before it goes out of scope, because GDI does not delete a font
    // that is still selected.
    if (previous != nullptr)
        dc.SelectObject(previous);
}

void PlaceholderPainter::Paint(CDC& dc, const CRect& client, const PlaceholderContent& content) const
{
    const int w = client.Width();
    const int h = client.Height();
    // Height and width both limit each size, with a floor for tiny windows. A client of 800 by 480
    // gives big 48, mid 24, small 18 and pad 9, so the top band is 51 high and the bottom band
    // starts at 435.
    const int big = std::max(18, std::min(h / 10, w / 14));
    const int mid = std::max(14, std::min(h / 20, w / 26));
    const int small = std::max(12, std::min(h / 26, w / 34));
    const int pad = std::max(4, small / 2);

    Fill(dc, client, content.colour);
    const CRect top(client.left, client.top, client.right, client.top + mid + 3 * pad);
    Fill(dc, top, Shade(content.colour, 70));
    DrawTextIn(dc, content.title, CRect(top.left + 2 * pad, top.top, top.right - 2 * pad, top.bottom), mid, FW_BOLD,
               kTextColour, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);

    const CRect bottom(client.left, client.bottom - small - 3 * pad, client.right, client.bottom);
    Fill(dc, bottom, Shade(content.colour, 70));
    const std::string last = "last message: " + (content.lastMessage.empty() ? "none yet" : content.lastMessage);
    DrawTextIn(dc, last, CRect(bottom.left + 2 * pad, bottom.top, bottom.right - 2 * pad, bottom.bottom), small,
               FW_NORMAL, kDimTextColour, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);

    // The middle: name, details, then the role's state lines, stacked from a third of the way down.
    int y = static_cast<int>(top.bottom) + std::max(pad, static_cast<int>((bottom.top - top.bottom) / 5));
    const int left = client.left + 2 * pad;
    const int right = client.right - 2 * pad;
    DrawTextIn(dc, content.name, CRect(left, y, right, y + big * 5 / 2), big, FW_BOLD, kTextColour,
               DT_CENTER | DT_WORDBREAK);
    y += big * 5 / 2;
    DrawTextIn(dc, content.details, CRect(left, y, right, y + small * 3 / 2), small, FW_NORMAL, kDimTextColour,
               DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    y += small * 2 + pad;
    for (const std::string& line : content.status) {
        // The test asks for the text height, not the full step of one and a half. At 800 by 480
        // the lines start at 292, 328, 364 and 400; a fifth at 436 would run into the bottom band
        // and is dropped.
        if (y + mid > bottom.top)
            break;  // a small window shows what fits
        DrawTextIn(dc, line, CRect(left, y, right, y + mid * 3 / 2), mid, FW_NORMAL, kTextColour,
                   DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        y += mid * 3 / 2;
    }
}
