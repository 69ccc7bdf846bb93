// Draws the message popup: a dimmed screen, the question box with its lines, the touch buttons
// (pressed: a darker face in a light rim), the power-off picture, and a footer naming the program
// and the last message received.
#pragma once

#include "PlaceholderPainter.h"
#include "standin/PopupScript.h"
#include "standin/TouchButton.h"

#include <fw/Framework.h>

#include <string>
#include <vector>

class PopupPainter {
public:
    explicit PopupPainter(const PlaceholderPainter& painter) : m_painter(painter) {}

    static constexpr RECT kBoxRect{165, 80, 635, 420};
    static constexpr std::uint32_t kScreenColour = 0x1E2233;
    static constexpr std::uint32_t kBoxColour = 0xF4F1EC;
    static constexpr std::uint32_t kTextColour = 0x47525C;
    static constexpr std::uint32_t kButtonColour = 0x3A4060;
    static constexpr std::uint32_t kPressedColour = 0x1F2338;
    static constexpr std::uint32_t kPressedRimColour = 0xB8C4E0;

    void PaintQuestion(CDC& dc, const CRect& client, const std::string& title, const standin::PopupScript& script,
                       const std::vector<standin::TouchButton>& buttons) const;
    // The picture centred on black, or the script's text when there is no picture.
    void PaintPowerOff(CDC& dc, const CRect& client, const CBitmap& picture, const standin::PopupScript& script) const;
    void PaintFooter(CDC& dc, const CRect& client, const std::string& text) const;

    static std::string ButtonLabel(int id, standin::PopupKind kind);

private:
    void PaintButton(CDC& dc, const standin::TouchButton& button, const std::string& label) const;

    const PlaceholderPainter& m_painter;
};
