// One window of the screen test client, as the command line describes it:
//   NAME X Y WIDTH HEIGHT RRGGBB [flag ...]      windows are separated by ";"
// flags: topmost, child=PARENT (X Y relative to it), disabled, hidden, notitle, nopaint,
// brush=RRGGBB (the class brush; none without it), redraw=MS (draws its whole client area
// through GetDC every MS), purge (drops queued mouse messages after each lift), ignorepaint
// (WM_PAINT answered without painting or validating), defaultpaint (WM_PAINT left to
// DefWindowProc).
#pragma once

#include <ce/windows.h>

#include <optional>
#include <string>
#include <vector>

namespace screenclient {

struct WindowSpec {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    COLORREF colour = 0;
    bool topmost = false;
    std::string parent;
    bool disabled = false;
    bool hidden = false;
    bool noTitle = false;
    bool noPaint = false;
    std::optional<COLORREF> brush;
    UINT redrawMs = 0;
    bool purge = false;
    bool ignorePaint = false;
    bool defaultPaint = false;
    HWND hwnd = nullptr;
};

// False (with the reason in `error`) when the command line is not understood.
bool parseSpecs(const std::string& commandLine, std::vector<WindowSpec>& out, std::string& error);
// "RRGGBB" as a COLORREF.
std::optional<COLORREF> parseColour(const std::string& text);

}  // namespace screenclient
