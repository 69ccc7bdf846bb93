/*
 * Turns the screen description and the run-time state into drawing calls on whatever DC the caller
 * passes, so the same code serves the screen and the back buffer. Images go through the
 * description's drawing object, while labels are composed here with GDI text. For a button,
 * ButtonLook picks the look, ButtonKey turns look and sub-state into an image key, and DrawButton
 * draws it. Hidden or out-of-range elements are skipped silently, and the painter keeps no state
 * of its own.
 */
#include "homescreen/CBrowserPainter.h"

#include "homescreen/ImageDrawer.h"
#include "homescreen/MemDC.h"
#include "homescreen/TextRoutines.h"

namespace {
constexpr int kBackgroundUnderButton = -1;
}

void CBrowserPainter::DrawBackground(CDC* dc) const
{
    ImageDrawer* drawer = m_desc.drawer;
    if (m_state.suspended != 0 || drawer == nullptr)
        return;
    const BackgroundDesc& background = m_desc.background;
    if (background.explicitPosition == 0) {
        drawer->DrawAtHome(dc, background.key);
        return;
    }
    // Transparency is a setting of the shared drawing object, not of one call, so it is switched
    // off again after the draw; otherwise the next image would be drawn with this key colour.
    if (background.transparent != 0)
        drawer->SetTransparent(1, background.keyColour);
    drawer->DrawAt(dc, background.key, background.x, background.y);
    if (background.transparent != 0)
        drawer->SetTransparent(0, 0);
}

int CBrowserPainter::ButtonLook(int index) const
{
    // Pressed is tested first, so a button that is both pressed and focused shows its pressed
    // look.
    if (m_state.pressed[index] == 1)
        return LOOK_PRESSED;
    // The focus index is checked against the table's count before use. Table entries hold ids, not
    // button indexes: button 3 matches the id FOCUS_BUTTON_BASE + 3.
    if (m_desc.focusTracking == 1 && m_state.focused >= 0 && m_state.focused < m_focus.Count() &&
        m_focus.Entry(m_state.focused).id == FOCUS_BUTTON_BASE + index)
        return LOOK_FOCUSED;
    return LOOK_NORMAL;
}

int CBrowserPainter::ButtonKey(int index) const
{
    const ButtonDesc& button = m_desc.buttons[index];
    // A sub-state out of range falls back to 0, which keeps the array index valid.
    int sub = m_state.subStates[index];
    if (sub < 0 || sub >= BUTTON_SUBSTATES)
        sub = 0;
    switch (ButtonLook(index)) {
    case LOOK_PRESSED: return button.pressedKeys[sub];
    case LOOK_FOCUSED: return button.focusedKeys[sub];
    default: return button.normalKeys[sub];
    }
}

void CBrowserPainter::DrawButton(CDC* dc, int index) const
{
    ImageDrawer* drawer = m_desc.drawer;
    if (m_state.suspended != 0 || drawer == nullptr || index < 0 || index >= SCREEN_BUTTONS)
        return;
    const ButtonDesc& button = m_desc.buttons[index];
    if (button.used == 0)
        return;
    // Buttons that act on the list appear only while a list is enabled and visible.
    if (button.listAction != 0 && (m_desc.list.enabled == 0 || m_state.listVisible == 0))
        return;
    if (button.customDraw != 0)
        return;  // the list code draws it; this screen has no list
    if (button.transparent != 0)
        drawer->SetTransparent(1, button.keyColour);
    const int key = ButtonKey(index);
    // A key of -1 means the button has no image for this look: the background's own region at the
    // button's place is copied instead, which also wipes out a look drawn there before.
    if (key == kBackgroundUnderButton)
        drawer->DrawRegion(dc, m_desc.background.key, button.x, button.y, button.width, button.height, button.x,
                           button.y, SRCCOPY);
    else
        drawer->DrawAt(dc, key, button.x, button.y);
    // The overlay image follows the look but not the sub-state, and its offset counts from the
    // button's corner: a button at x 100 with overlayDx 5 gets its overlay at x 105.
    if (button.overlayOn == 1) {
        drawer->DrawAt(dc, button.overlayKeys[ButtonLook(index)], button.x + button.overlayDx, button.y + button.overlayDy);
    }
    if (button.transparent != 0)
        drawer->SetTransparent(0, 0);
}

void CBrowserPainter::DrawIndicator(CDC* dc, int index) const
{
    ImageDrawer* drawer = m_desc.drawer;
    if (m_state.suspended != 0 || drawer == nullptr || index < 0 || index >= SCREEN_INDICATORS)
        return;
    const IndicatorDesc& indicator = m_desc.indicators[index];
    if (indicator.shown == 0)
        return;
    // Indicators from INDICATOR_STATES upwards have no stored state and show frame 0.
    const int state = index < INDICATOR_STATES ? m_state.indicatorStates[index] : 0;
    if (indicator.transparent != 0)
        drawer->SetTransparent(1, indicator.keyColour);
    drawer->DrawFrame(dc, indicator.key, indicator.frameCount, state, indicator.x, indicator.y, SRCCOPY);
    if (indicator.transparent != 0)
        drawer->SetTransparent(0, 0);
}

void CBrowserPainter::DrawLabel(CDC* dc, int index, bool withBackground) const
{
    if (m_state.suspended != 0 || dc == nullptr || index < 0 || index >= SCREEN_LABELS)
        return;
    const LabelDesc& label = m_desc.labels[index];
    if (label.shown == 0)
        return;
    MemDC buffer;
    if (buffer.Create(dc, label.width, label.height, index) == 0)
        return;
    // The label's screen position is the source offset in the background, while the buffer itself
    // starts at 0,0.
    if (withBackground && m_desc.drawer != nullptr)
        m_desc.drawer->DrawRegion(&buffer, m_desc.background.key, 0, 0, label.width, label.height, label.x, label.y,
                                  SRCCOPY);
    HFONT font = CreateWindowFont(label.fontHeight, label.bold != 0);
    HGDIOBJ previous = buffer.SelectObject(font);
    buffer.SetTextColor(label.colour);
    buffer.SetBkMode(TRANSPARENT);
    FitTextWithEllipsis(&buffer, m_state.labelTexts[index].c_str(), 0, 0, label.width, label.height, label.format);
    // The old font goes back before DeleteObject, since GDI does not delete a font that is still
    // selected into a DC.
    buffer.SelectObject(previous);
    DeleteObject(font);
    dc->BitBlt(label.x, label.y, label.width, label.height, &buffer, 0, 0, SRCCOPY);
}
