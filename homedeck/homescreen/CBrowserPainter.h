// Draws the elements of the home screen window (background, buttons, indicators, labels) into
// a given DC, from the description and the run-time state. While the window is suspended every
// element draw is skipped.
#pragma once

#include "homescreen/BrowserState.h"
#include "homescreen/CFocusTable.h"
#include "homescreen/ScreenDesc.h"

class CDC;

class CBrowserPainter {
public:
    CBrowserPainter(const ScreenDesc& desc, const BrowserState& state, const CFocusTable& focus)
        : m_desc(desc), m_state(state), m_focus(focus)
    {
    }

    void DrawBackground(CDC* dc) const;
    void DrawButton(CDC* dc, int index) const;
    void DrawIndicator(CDC* dc, int index) const;
    // The label's text in a buffer of its own size (over the background's region under it when
    // asked), copied to the DC.
    void DrawLabel(CDC* dc, int index, bool withBackground) const;

    enum Look { LOOK_NORMAL = 0, LOOK_PRESSED = 1, LOOK_FOCUSED = 2 };
    int ButtonLook(int index) const;
    // The image key a button shows now: its look's image at its sub-state.
    int ButtonKey(int index) const;

private:
    const ScreenDesc& m_desc;
    const BrowserState& m_state;
    const CFocusTable& m_focus;
};
