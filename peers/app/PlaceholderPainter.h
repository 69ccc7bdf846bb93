// Draws a stand-in's placeholder: a calm colour per role, the window title in a band at the
// top, the program's name large in the middle, the role's state lines below it and the last
// message received in a band at the bottom. Fonts live for one draw call.
#pragma once

#include "standin/StandinRole.h"

#include <fw/Framework.h>

#include <cstdint>
#include <string>
#include <vector>

struct PlaceholderContent {
    std::string title;
    std::string name;
    std::string details;      // "navigation stand-in · class Dialog · started with "SS""
    std::vector<std::string> status;
    std::string lastMessage;  // "" before the first message
    std::uint32_t colour = 0;  // 0xRRGGBB
};

class PlaceholderPainter {
public:
    explicit PlaceholderPainter(std::string fontFace) : m_fontFace(std::move(fontFace)) {}

    void Paint(CDC& dc, const CRect& client, const PlaceholderContent& content) const;
    // One text in a box with a font of this height and weight.
    void DrawTextIn(CDC& dc, const std::string& text, CRect box, int height, int weight, std::uint32_t colour,
                    UINT format) const;
    void Fill(CDC& dc, const CRect& box, std::uint32_t colour) const;

    static std::uint32_t RoleColour(standin::StandinRole role);
    // The colour made darker (percent < 100) or lighter (percent > 100).
    static std::uint32_t Shade(std::uint32_t rgb, int percent);
    static COLORREF ToColorRef(std::uint32_t rgb);

    static constexpr std::uint32_t kTextColour = 0xF2F2F2;
    static constexpr std::uint32_t kDimTextColour = 0xC8CCD0;

private:
    std::string m_fontFace;
};
