// The home screen's touch logic: hit testing, the pressed states, what counts as a tap and which
// notifications go to the main frame. It changes the window's run-time state and answers the
// effects for the window to carry out; it draws nothing itself.
#pragma once

#include "homescreen/BrowserState.h"
#include "homescreen/CFocusTable.h"
#include "homescreen/ScreenDesc.h"
#include "homescreen/TouchEffect.h"

class CTouchInput {
public:
    CTouchInput(const ScreenDesc& desc, BrowserState& state, CFocusTable& focus)
        : m_desc(desc), m_state(state), m_focus(focus)
    {
    }

    // Right and bottom edges are outside the touch rectangle.
    static bool Contains(const ButtonDesc& button, int x, int y);
    // Used, not drawn by the list code, and without a list action unless the list is shown.
    bool IsTouchable(int index) const;
    // The first touchable button (in index order) under the point; -1 for none.
    int HitTest(int x, int y) const;

    TouchEffects Down(int x, int y);
    TouchEffects Move(int x, int y);
    TouchEffects Up(int x, int y);
    // The window became active (the plain active state): nothing stays pressed, and each button
    // that was let go of is drawn again.
    TouchEffects Activate();
    TouchEffects Key(UINT key);

private:
    bool ListShown() const;
    void PostIf(TouchEffects& out, UINT message, WPARAM wParam, LPARAM lParam) const;
    void PostClick(TouchEffects& out, int index) const;
    void MoveFocusTo(TouchEffects& out, int index);
    void StepFocus(TouchEffects& out, int step);

    const ScreenDesc& m_desc;
    BrowserState& m_state;
    CFocusTable& m_focus;
};
