// A touch target: pressed by a touch that starts inside it, released without effect when the
// finger slides off, clicked when the finger lifts while it is still pressed.
#pragma once

#include <ce/wintypes.h>

namespace standin {

class TouchButton {
public:
    TouchButton(const RECT& rect, int id) : m_rect(rect), m_id(id) {}

    // Each returns true when the button's look changed (pressed or released).
    bool Down(POINT point);
    bool Move(POINT point);
    // True when this lift is a click. The button is released in any case.
    bool Up(POINT point);
    // A touch cancelled from outside (capture lost): released without a click.
    bool Cancel();

    bool Pressed() const { return m_pressed; }
    const RECT& Rect() const { return m_rect; }
    int Id() const { return m_id; }
    bool Contains(POINT point) const;

private:
    RECT m_rect;
    int m_id;
    bool m_pressed = false;
};

}  // namespace standin
