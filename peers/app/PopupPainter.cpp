/*
 * Draws the popup screens through the shared painter, from back to front: a question box with its
 * buttons, or the power-off picture with a text in its place when it cannot be shown. Button
 * positions and pressed looks are read from the TouchButton objects passed in, so the drawing
 * follows their state at the time of the call. The footer is a separate step.
 */
#include "PopupPainter.h"

#include <algorithm>

// A notice has one wording whatever the id. For other kinds id 1 is the yes button, and any other
// id gets the no label.
std::string PopupPainter::ButtonLabel(int id, standin::PopupKind kind)
{
    if (kind == standin::PopupKind::Notice)
        return "확인 (OK)";
    return id == 1 ? "예 (Yes)" : "아니오 (No)";
}

void PopupPainter::PaintQuestion(CDC& dc, const CRect& client, const std::string& title,
                                 const standin::PopupScript& script,
                                 const std::vector<standin::TouchButton>& buttons) const
{
    m_painter.Fill(dc, client, kScreenColour);
    const CRect box(kBoxRect);
    m_painter.Fill(dc, box, PlaceholderPainter::Shade(kBoxColour, 80));
    // Leaves two pixels of the darker fill visible as a rim.
    m_painter.Fill(dc, CRect(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2), kBoxColour);
    m_painter.DrawTextIn(dc, title, CRect(box.left + 16, box.top + 10, box.right - 16, box.top + 40), 16, FW_NORMAL,
                         PlaceholderPainter::Shade(kTextColour, 150), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    // The question, one band per line, centred between the title and the buttons.
    const std::string_view text = script.text;
    std::vector<std::string> lines;
    // Running up to and including text.size() makes even an empty text yield one line, so the
    // division by lines.size() below never meets zero. "A\nB" gives "A" from 0 to 1 and "B" from 2
    // to 3, and the next start, 4, ends the loop.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const int top = box.top + 60;
    // The lower limit is a fixed 311 that does not follow kBoxRect or the buttons, so moving
    // either means adjusting it too.
    const int bottom = 331 - 20;
    const int band = (bottom - top) / static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const int y = top + band * static_cast<int>(i);
        m_painter.DrawTextIn(dc, lines[i], CRect(box.left + 23, y, box.right - 17, y + band), 22, FW_BOLD,
                             kTextColour, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
    for (const standin::TouchButton& button : buttons)
        PaintButton(dc, button, ButtonLabel(button.Id(), script.kind));
}

void PopupPainter::PaintButton(CDC& dc, const standin::TouchButton& button, const std::string& label) const
{
    const CRect rect(button.Rect());
    const CRect face(rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3);
    // A released button's rim takes the box colour and blends in; a pressed one shows three pixels
    // of the rim colour around its face.
    m_painter.Fill(dc, rect, button.Pressed() ? kPressedRimColour : kBoxColour);
    m_painter.Fill(dc, face, button.Pressed() ? kPressedColour : kButtonColour);
    m_painter.DrawTextIn(dc, label, face, 24, FW_BOLD, PlaceholderPainter::kTextColour,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void PopupPainter::PaintPowerOff(CDC& dc, const CRect& client, const CBitmap& picture,
                                 const standin::PopupScript& script) const
{
    m_painter.Fill(dc, client, 0x000000);
    BITMAP info{};
    // An absent or unreadable picture, or a failed memory DC, leads on to the text below.
    if (picture.m_hObject != nullptr && picture.GetBitmap(&info) != 0 && info.bmWidth > 0 && info.bmHeight > 0) {
        CDC memory;
        if (memory.CreateCompatibleDC(&dc)) {
            HGDIOBJ previous = memory.SelectObject(picture.m_hObject);
            // The picture is centred unscaled. One 1000 wide in an 800 client starts 100 pixels
            // left of the edge and loses both sides equally.
            const int x = client.left + (client.Width() - info.bmWidth) / 2;
            const int y = client.top + (client.Height() - info.bmHeight) / 2;
            dc.BitBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
            // The bitmap belongs to the caller and can be selected into only one DC at a time, so
            // it is released for the next paint.
            memory.SelectObject(previous);
            return;
        }
    }
    m_painter.DrawTextIn(dc, std::string(script.text),
                         CRect(client.left, client.top, client.right, client.bottom - 40), 36, FW_BOLD,
                         PlaceholderPainter::kTextColour, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Fills no background of its own, so it has to come after the screen it lies on, whose full fill
// would cover it.
void PopupPainter::PaintFooter(CDC& dc, const CRect& client, const std::string& text) const
{
    m_painter.DrawTextIn(dc, text, CRect(client.left + 12, client.bottom - 34, client.right - 12, client.bottom - 6),
                         14, FW_NORMAL, PlaceholderPainter::kDimTextColour,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}
