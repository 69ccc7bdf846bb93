/*
 * Turns touches and keys into changes of the shared BrowserState plus an ordered list of effects
 * for the caller to carry out. Down records the button under the finger as touched, Move drops it
 * once the finger leaves its rectangle, and Up makes a click only if it is still recorded. Focus
 * lives in the same state as an index into the focus table, whose ids map to buttons by
 * subtracting FOCUS_BUTTON_BASE. State changes are complete when a method returns, so a redraw
 * effect should be drawn from the new state.
 */
#include "homescreen/CTouchInput.h"

namespace {

constexpr int kKeyPrevious = 0;
constexpr int kKeyNext = 1;
constexpr int kKeySelect = 2;

TouchEffect Effect(TouchEffectKind kind, int index = -1)
{
    TouchEffect effect{kind};
    effect.index = index;
    return effect;
}

}  // namespace

bool CTouchInput::Contains(const ButtonDesc& button, int x, int y)
{
    return x >= button.hitX && x < button.hitX + button.hitWidth && y >= button.hitY &&
           y < button.hitY + button.hitHeight;
}

bool CTouchInput::ListShown() const
{
    return m_desc.list.enabled != 0 && m_state.listVisible != 0;
}

bool CTouchInput::IsTouchable(int index) const
{
    const ButtonDesc& button = m_desc.buttons[index];
    // A button with a list action drops out of hit testing, clicks and key selection as soon as
    // the list is hidden.
    return button.used != 0 && button.customDraw == 0 && (button.listAction == 0 || ListShown());
}

int CTouchInput::HitTest(int x, int y) const
{
    for (int i = 0; i < SCREEN_BUTTONS; ++i) {
        if (IsTouchable(i) && Contains(m_desc.buttons[i], x, y))
            return i;
    }
    return -1;
}

void CTouchInput::PostIf(TouchEffects& out, UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (message == 0)
        return;
    TouchEffect post{TouchEffectKind::Post};
    post.message = message;
    post.wParam = wParam;
    post.lParam = lParam;
    out.push_back(post);
}

void CTouchInput::PostClick(TouchEffects& out, int index) const
{
    PostIf(out, m_desc.clickMessage, static_cast<WPARAM>(index), 0);
    // The list action follows the click message here only with actionsOnRelease set; otherwise
    // Down has already run it at the press.
    if (m_desc.actionsOnRelease != 0 && m_desc.buttons[index].listAction != 0)
        out.push_back(Effect(TouchEffectKind::RunListAction, index));
}

void CTouchInput::MoveFocusTo(TouchEffects& out, int index)
{
    // Redraws only the element losing the focus; Down and StepFocus add the redraw of the new one
    // themselves.
    const int previous = m_state.focused;
    m_state.focused = index;
    // The element that had the focus loses its focused look.
    if (previous >= 0 && previous != index) {
        // Ids outside the button range, such as the list's, give a number outside 0..79 and are
        // not redrawn here.
        const int button = m_focus.Entry(previous).id - FOCUS_BUTTON_BASE;
        if (button >= 0 && button < SCREEN_BUTTONS)
            out.push_back(Effect(TouchEffectKind::RedrawButton, button));
    }
}

TouchEffects CTouchInput::Down(int x, int y)
{
    TouchEffects out;
    if (m_state.suspended != 0)
        return out;  // ignored completely, not even the default handling
    const int i = HitTest(x, y);
    if (i >= 0) {
        const ButtonDesc& button = m_desc.buttons[i];
        // A toggle button flips, so a second touch turns 1 back into 0; any other button simply
        // becomes pressed.
        m_state.pressed[i] = button.toggle == 1 ? (m_state.pressed[i] != 0 ? 0 : 1) : 1;
        if (m_desc.focusTracking == 1)
            MoveFocusTo(out, m_focus.IndexOf(FOCUS_BUTTON_BASE + i));
        out.push_back(Effect(TouchEffectKind::RedrawButton, i));
        m_state.touched = i;
        PostIf(out, m_desc.pressMessage, static_cast<WPARAM>(i), 0);
        if (m_desc.actionsOnRelease == 0 && button.listAction != 0)
            out.push_back(Effect(TouchEffectKind::RunListAction, i));
    }
    // Sent for every touch that is not suspended, hit or miss, and after the button's own press
    // message.
    PostIf(out, m_desc.touchDownMessage, static_cast<WPARAM>(x), y);
    out.push_back(Effect(TouchEffectKind::Capture));
    out.push_back(Effect(TouchEffectKind::DefaultHandling));
    return out;
}

TouchEffects CTouchInput::Move(int x, int y)
{
    TouchEffects out;
    const int i = m_state.touched;
    // No button is being held, either because the touch began elsewhere or because it already slid
    // out.
    if (i < 0 || i >= SCREEN_BUTTONS || m_desc.buttons[i].used == 0) {
        out.push_back(Effect(TouchEffectKind::DefaultHandling));
        return out;
    }
    const ButtonDesc& button = m_desc.buttons[i];
    if (button.listAction != 0 && !ListShown())
        return out;
    if (!Contains(button, x, y)) {
        // Slid out: the touch is over; sliding back in does not press the button again.
        if (m_state.pressed[i] != 0 && button.toggle != 1) {
            m_state.pressed[i] = 0;
            out.push_back(Effect(TouchEffectKind::RedrawButton, i));
        }
        // Must run before touched is cleared, and since Up then finds no touched button, the same
        // touch cannot click twice.
        if (button.clickOnSlideOut == 1)
            PostClick(out, i);
        m_state.touched = -1;
    }
    out.push_back(Effect(TouchEffectKind::DefaultHandling));
    return out;
}

TouchEffects CTouchInput::Up(int x, int y)
{
    TouchEffects out;
    // Releases every pressed button, not just the touched one; toggle buttons keep their state.
    for (int b = 0; b < SCREEN_BUTTONS; ++b) {
        const ButtonDesc& button = m_desc.buttons[b];
        if (button.used != 0 && button.customDraw == 0 && button.toggle != 1 && m_state.pressed[b] != 0) {
            m_state.pressed[b] = 0;
            out.push_back(Effect(TouchEffectKind::RedrawButton, b));
        }
    }
    const int touched = m_state.touched;
    // Also reached after a slide-out, so with focus tracking on, lifting the finger there clears
    // the focus as a touch on empty ground does.
    if (touched < 0) {
        if (m_desc.focusTracking == 1) {
            m_state.focused = -1;
            out.push_back(Effect(TouchEffectKind::RedrawAllButtons));
        }
    } else {
        // Only a lift inside the very button the finger went down on is a click.
        for (int b = 0; b < SCREEN_BUTTONS; ++b) {
            // IsTouchable is asked again because the list may have been hidden since the finger
            // went down.
            if (b == touched && IsTouchable(b) && Contains(m_desc.buttons[b], x, y))
                PostClick(out, b);
        }
        m_state.touched = -1;
    }
    PostIf(out, m_desc.touchUpMessage, static_cast<WPARAM>(x), y);
    out.push_back(Effect(TouchEffectKind::ReleaseCapture));
    out.push_back(Effect(TouchEffectKind::PurgeMouse));
    out.push_back(Effect(TouchEffectKind::DefaultHandling));
    return out;
}

TouchEffects CTouchInput::Activate()
{
    TouchEffects out;
    for (int b = 0; b < SCREEN_BUTTONS; ++b) {
        // Unlike Up, this also releases custom-drawn buttons, and it posts no click for the
        // abandoned touch.
        if (m_desc.buttons[b].used != 0 && m_desc.buttons[b].toggle != 1 && m_state.pressed[b] != 0) {
            m_state.pressed[b] = 0;
            out.push_back(Effect(TouchEffectKind::RedrawButton, b));
        }
    }
    m_state.touched = -1;
    return out;
}

void CTouchInput::StepFocus(TouchEffects& out, int step)
{
    const int count = m_focus.Count();
    if (count == 0)
        return;
    int next = m_state.focused;
    // At most one full round, so the loop ends even when every entry is list-related and the list
    // is hidden.
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the remainder from going negative: with 5 entries, stepping back from
        // 0 gives (0 - 1 + 5) % 5 = 4, and forward from 4 gives 0. With no focus yet, forward
        // starts at 0 and back at 4.
        next = next < 0 ? (step > 0 ? 0 : count - 1) : (next + step + count) % count;
        if (ListShown() || !m_focus.IsListRelated(m_desc, next))
            break;
    }
    MoveFocusTo(out, next);
    const int button = m_focus.Entry(next).id - FOCUS_BUTTON_BASE;
    if (button >= 0 && button < SCREEN_BUTTONS)
        out.push_back(Effect(TouchEffectKind::RedrawButton, button));
}

TouchEffects CTouchInput::Key(UINT key)
{
    TouchEffects out;
    // Key 0 is refused because an unassigned focus key is stored as 0 and would match it. While
    // suspended, keys still get the default handling, unlike touches in Down.
    if (m_desc.focusTracking == 1 && m_state.suspended == 0 && key != 0) {
        if (key == m_desc.focusKeys[kKeyPrevious])
            StepFocus(out, -1);
        else if (key == m_desc.focusKeys[kKeyNext])
            StepFocus(out, +1);
        else if (key == m_desc.focusKeys[kKeySelect] && m_state.focused >= 0) {
            const int button = m_focus.Entry(m_state.focused).id - FOCUS_BUTTON_BASE;
            if (button >= 0 && button < SCREEN_BUTTONS && IsTouchable(button))
                PostClick(out, button);
        }
    }
    out.push_back(Effect(TouchEffectKind::DefaultHandling));
    return out;
}
