// What the message popup shows around its frame: what lies beneath it. The popup covers the
// whole screen, and no covered window reaches the screen, so the popup paints that part itself.
// Over the home screen it copies the home screen's back buffer, which stays current while the
// popup is up (its clock goes on); over another program it copies the picture the screen showed
// just before the popup came up.
#pragma once

#include "homescreen/MemDC.h"

#include <ce/windows.h>

class CPopupBackdrop {
public:
    // The popup's (and the screen's) size.
    CPopupBackdrop(int width, int height) : m_width(width), m_height(height) {}

    // Keeps the screen's present picture; called before the popup is shown.
    void Capture();
    // Copies what lies beneath over the whole of `dc`: `live` when given (the home screen's
    // buffer), else the picture kept by Capture. Nothing when neither exists.
    void Draw(CDC* dc, CDC* live);

    // Whether `frame` is what the popup covers: the first shown top-level window below it that
    // covers the whole screen. Smaller windows between (the volume bar, overlays) are being
    // hidden or closed by the popup itself and are passed over.
    bool IsFrameBeneath(HWND popup, HWND frame) const;

private:
    bool CoversScreen(HWND window) const;

    int m_width;
    int m_height;
    MemDC m_snapshot;
};
