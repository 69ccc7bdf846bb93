#include "standin/TouchButton.h"

namespace standin {

bool TouchButton::Contains(POINT point) const
{
    // Right and bottom edges lie outside, as everywhere in the GDI.
    return point.x >= m_rect.left && point.x < m_rect.right && point.y >= m_rect.top && point.y < m_rect.bottom;
}

bool TouchButton::Down(POINT point)
{
    if (!Contains(point) || m_pressed)
        return false;
    m_pressed = true;
    return true;
}

bool TouchButton::Move(POINT point)
{
    // Sliding off releases for good: coming back does not press again, as with the unit's buttons.
    if (!m_pressed || Contains(point))
        return false;
    m_pressed = false;
    return true;
}

bool TouchButton::Up(POINT point)
{
    const bool click = m_pressed && Contains(point);
    m_pressed = false;
    return click;
}

bool TouchButton::Cancel()
{
    const bool was = m_pressed;
    m_pressed = false;
    return was;
}

}  // namespace standin
