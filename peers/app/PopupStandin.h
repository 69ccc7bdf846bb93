// The message-popup program. Started with "MOVIE" or "NAVI0" it asks whether to end the program
// that stands in the way (the navigation, the movie) with Yes and No buttons; the answer goes to
// Homedeck as UM_POPUP_RESULT (1 yes, 0 no) and a Yes also closes that program. With "XLK" it
// shows the phone link's parting message with an OK button; with "OFF" it shows the power-off
// picture under the title "POWER_OFF" until it is closed.
#pragma once

#include "StandinFrame.h"
#include "standin/PopupScript.h"
#include "standin/TouchButton.h"

#include <vector>

class PopupStandin : public StandinFrame {
public:
    PopupStandin(const standin::StandinConfig& config, std::string title, standin::CommandArgs args,
                 const standin::MessageLabels& labels);

    // Where Homedeck's own popup puts its Yes and No buttons, so scenarios tap the same places.
    static constexpr RECT kYesRect{167, 331, 400, 396};
    static constexpr RECT kNoRect{400, 331, 633, 396};
    static constexpr RECT kOkRect{167, 331, 633, 396};

protected:
    const MessageMap* GetMessageMap() const override;
    void OnStarted() override;
    LRESULT OnControl(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BeginClose() override;
    void Paint(CDC& dc, const CRect& client) override;
    void OnWindowGone() override;

private:
    static constexpr int kYes = 1;
    static constexpr int kNo = 0;

    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    void Answer(bool yes);

    standin::PopupScript m_script;
    std::vector<standin::TouchButton> m_buttons;
    bool m_answered = false;
    bool m_tracking = false;
    CBitmap m_picture;
};
