// The on-screen volume bar. It is Wardkeep's own frame window, shown topmost at (60, 199) as a
// 680 x 83 strip with mute, minus and plus buttons, a ten-step level bar and the level number,
// and hidden 2 seconds after the last action (timer 10). It is never shown or hidden while the
// rear camera picture is up. It is also a touch control: the buttons step the volume, a drag
// along the bar sets the level.
#pragma once

#include "wardkeep/device/CVolumeBarPainter.h"
#include "wardkeep/settings/CFrameState.h"
#include "wardkeep/settings/CVolumeBarActions.h"

#include <ce/windows.h>

class CVolumeBar : public CVolumeBarActions {
public:
    explicit CVolumeBar(CFrameState& frame) : m_frame(frame) {}
    CVolumeBar(const CVolumeBar&) = delete;
    CVolumeBar& operator=(const CVolumeBar&) = delete;
    virtual ~CVolumeBar() = default;

    // The off-screen buffers, made with the frame object and released with it.
    void CreateBuffers() { m_painter.CreateBuffers(); }
    void ReleaseBuffers() { m_painter.ReleaseBuffers(); }

    void SetVolumeMute() override;
    void SetVolumeUp() override;
    void SetVolumeDown() override;
    void ShowVolumeBar(BOOL show) override;

    // The rear camera picture starts over the bar: away at once, no notice to the navigation.
    void HideForCamera();

    // WM_VOLUMEBAR from other programs: 100 shows (or hides when shown), 101 hides.
    LRESULT OnVolumeBarMessage(WPARAM wParam, LPARAM lParam);

    void OnPaint(HDC paintDC);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnMouseMove(int x, int y);

    // Drawing operations the keys use directly (on a hidden bar nothing shows).
    void DrawVolumeLevel(unsigned level, BOOL dragging = FALSE);
    void DrawMuteButton(BOOL muted);

    int IsPressed() const { return m_bPressed; }

private:
    HWND Wnd() const { return m_frame.hWnd; }
    void RestartHideTimer();
    void ShowWithoutCamera();
    void OnButtonReleased(int hit);

    CFrameState& m_frame;
    CVolumeBarPainter m_painter;
    // 1 while a button (not the bar) is held: a slide onto the bar then changes nothing.
    int m_bPressed = 0;
    // A finger is down on the strip; moves without one are no drag.
    bool m_bTouching = false;
    int m_nSliderOffset = 0;
    unsigned m_nSliderIndex = 0;
};
