/*
 * Runs a message popup from a script chosen once, by the first command argument. Touches go to the
 * buttons, and a completed tap or a STANDIN_POPUP_ANSWER message leads to Answer, which posts the
 * result of a question and ends the program. m_tracking is set while a press holds the mouse
 * capture; m_answered lets only the first answer count. A close that comes earlier goes through
 * BeginClose and posts no result to the owner.
 */
#include "PopupStandin.h"

#include "PopupPainter.h"
#include "standin/ControlMessageTable.h"
#include "standin/PeerMessages.h"

PopupStandin::PopupStandin(const standin::StandinConfig& config, std::string title, standin::CommandArgs args,
                           const standin::MessageLabels& labels)
    : StandinFrame(config, std::move(title), std::move(args), labels),
      m_script(standin::PopupScript::For(Args().First()))
{
    // A power-off popup gets no buttons, so touches find nothing to press. The OK button of a
    // notice carries the id kYes, so a tap on it reaches Answer as true.
    if (m_script.kind == standin::PopupKind::Question) {
        m_buttons.emplace_back(kYesRect, kYes);
        m_buttons.emplace_back(kNoRect, kNo);
    } else if (m_script.kind == standin::PopupKind::Notice) {
        m_buttons.emplace_back(kOkRect, kYes);
    }
}

const MessageMap* PopupStandin::GetMessageMap() const
{
    static const MessageMap map(StandinFrame::GetMessageMap(), {
        OnMessage(WM_LBUTTONDOWN, &PopupStandin::OnLButtonDown),
        OnMessage(WM_MOUSEMOVE, &PopupStandin::OnMouseMove),
        OnMessage(WM_LBUTTONUP, &PopupStandin::OnLButtonUp),
        OnMessage(WM_CAPTURECHANGED, &PopupStandin::OnCaptureChanged),
    });
    return &map;
}

void PopupStandin::OnStarted()
{
    if (m_script.kind != standin::PopupKind::PowerOff)
        return;
    // The picture is loaded once and kept while the window lives.
    if (!Config().picture.empty()) {
        if (HBITMAP picture = ::SHLoadDIBitmap(Config().picture.c_str()))
            m_picture.Attach(picture);
        else
            Log("cannot load its picture " + Config().picture + "; it shows a text instead");
    }
    Refresh();
}

void PopupStandin::OnWindowGone() { m_picture.DeleteObject(); }

void PopupStandin::OnLButtonDown(UINT, CPoint point)
{
    bool changed = false;
    // The call stands before the || so that each button sees the point; the other way round, the
    // first change would keep the later buttons from updating.
    for (standin::TouchButton& button : m_buttons)
        changed = button.Down(point) || changed;
    if (changed) {
        m_tracking = true;
        // With the capture held, the moves and the release still arrive here when the finger
        // slides off the window.
        SetCapture();
        Invalidate(FALSE);
    }
}

void PopupStandin::OnMouseMove(UINT, CPoint point)
{
    bool changed = false;
    for (standin::TouchButton& button : m_buttons)
        changed = button.Move(point) || changed;
    if (changed)
        Invalidate(FALSE);
}

void PopupStandin::OnLButtonUp(UINT, CPoint point)
{
    int clicked = -1;
    for (standin::TouchButton& button : m_buttons) {
        if (button.Up(point))
            clicked = button.Id();
    }
    if (m_tracking) {
        // Cleared before the release because ReleaseCapture sends WM_CAPTURECHANGED during the
        // call; with the flag still set, OnCaptureChanged would take a normal release for a lost
        // touch.
        m_tracking = false;
        ::ReleaseCapture();
    }
    Invalidate(FALSE);
    // Ids start at 0 for No, so -1 means no tap. This stays the last step, since Answer destroys
    // the window.
    if (clicked >= 0)
        Answer(clicked == kYes);
}

LRESULT PopupStandin::OnCaptureChanged(WPARAM, LPARAM)
{
    // Another window took the touch: whatever was pressed is let go without an answer.
    if (!m_tracking)
        return 0;
    m_tracking = false;
    bool changed = false;
    for (standin::TouchButton& button : m_buttons)
        changed = button.Cancel() || changed;
    if (changed)
        Invalidate(FALSE);
    return 0;
}

LRESULT PopupStandin::OnControl(UINT message, WPARAM wParam, LPARAM)
{
    if (message != standin::STANDIN_POPUP_ANSWER)
        return 0;
    if (m_script.kind == standin::PopupKind::PowerOff) {
        Log("has no question to answer");
        return 0;
    }
    // A notice is acknowledged whatever wParam holds; for a question 0 is no and any other value
    // is yes.
    Answer(m_script.kind == standin::PopupKind::Notice || wParam != 0);
    return 1;
}

void PopupStandin::Answer(bool yes)
{
    if (m_answered)
        return;
    m_answered = true;
    if (m_script.kind == standin::PopupKind::Question) {
        Log(yes ? "is answered yes" : "is answered no");
        // Both messages are posted, not sent, so a receiver that hangs cannot hold up the popup's
        // own close.
        PostToTitle(Config().ownerTitle, standin::UM_POPUP_RESULT, yes ? 1 : 0, 0);
        if (yes && m_script.closes == standin::PopupCloses::Navigation)
            PostToTitle(Config().naviTitle, WM_CLOSE, 0, 0);
        else if (yes && m_script.closes == standin::PopupCloses::Movie)
            PostToTitle(Config().movieTitle, WM_CLOSE, 0, 0);
    } else {
        Log("is acknowledged");
    }
    Finish();
}

void PopupStandin::BeginClose()
{
    if (!m_answered && m_script.kind != standin::PopupKind::PowerOff)
        Log("closes without an answer");
    Finish();
}

void PopupStandin::Paint(CDC& dc, const CRect& client)
{
    const PopupPainter painter(Painter());
    if (m_script.kind == standin::PopupKind::PowerOff) {
        painter.PaintPowerOff(dc, client, m_picture, m_script);
        // The picture covers the screen; without one, the footer names the program.
        if (m_picture.m_hObject != nullptr)
            return;
    } else {
        painter.PaintQuestion(dc, client, Title(), m_script, m_buttons);
    }
    const std::string last = LastMessage().empty() ? "none yet" : LastMessage();
    painter.PaintFooter(dc, client, Title() + " · " + Config().name + " · last message: " + last);
}
