// The messages of Homedeck's popup, by mode, and their layout in the popup's text box: up to
// three lines split at "\n", each centred in a band of its own.
#pragma once

#include <ce/windows.h>

#include <string>
#include <vector>

inline constexpr int POPUP_MODES = 18;
inline constexpr int POPUP_MAX_LINES = 3;
// The text box inside the popup frame.
inline constexpr RECT POPUP_TEXT_BOX = {188, 212, 618, 292};

struct PopupLine {
    std::string text;
    RECT band;
};

class PopupTexts {
public:
    // The text of a mode 0..17; null for any other mode (the popup then shows no text).
    static const char* Text(int mode);
    // The lines of a text in their bands: one line fills the box, two split it in halves, three
    // in bands of (292 - 212) / 3 = 26 pixels (the last one down to the box's bottom). A fourth
    // line and anything after it is not shown.
    static std::vector<PopupLine> Layout(const char* text);
};
