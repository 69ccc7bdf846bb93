/*
 * Shows and hides the volume strip, turns touches into volume changes and has the painter redraw
 * the affected parts. Level and mute changes go through g_CSoundCTL, which updates g_CSharedInfo;
 * broadcasting and the delayed save are started from here. The popup flag in Global records
 * whether the bar counts as shown, and the hide timer puts it away again. A touch runs from
 * OnLButtonDown through OnMouseMove to OnLButtonUp, where m_bTouching and m_bPressed tell a drag
 * along the bar from a held button.
 */
#include "wardkeep/device/CVolumeBar.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/device/VolumeBarLayout.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/NaviLink.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"
#include "wardkeep/settings/WardkeepTimers.h"

#include <ce/iocontrol.h>

namespace {

constexpr WPARAM VOLUMEBAR_SHOW_OR_HIDE = 100;
constexpr WPARAM VOLUMEBAR_HIDE = 101;
// WM_TRIP_MENU wParam 10: the trip program folds its menu before something covers it.
constexpr WPARAM TRIP_MENU_FOLD = 10;

bool RearCameraUp()
{
    return GetRearCamStatus() == 1;
}

bool MutedAtLevelZero()
{
    return g_CSharedInfo.bMute && g_CSharedInfo.usVolumeLevel == 0;
}

// Does not wait for the other program to handle the message; if it has no window, nothing is sent.
void NotifyWindow(unsigned appType, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND target = FindWindow(nullptr, AppWindowName(appType));
    if (target != nullptr) {
        SendNotifyMessage(target, message, wParam, lParam);
    }
}

}  // namespace

void CVolumeBar::RestartHideTimer()
{
    KillTimer(Wnd(), TID_VOLUMEBAR_HIDE);
    SetTimer(Wnd(), TID_VOLUMEBAR_HIDE, VOLUMEBAR_HIDE_MS, nullptr);
}

void CVolumeBar::ShowVolumeBar(BOOL show)
{
    // Refuses hiding as well as showing, before the flag, the timer or any other program is
    // touched.
    if (RearCameraUp()) {
        return;
    }
    if (show) {
        NotifyWindow(APP_TRIP, WM_TRIP_MENU, TRIP_MENU_FOLD, 0);
        DebugTrace("[ Global.SetShowPopup(TRUE) ] [%s] ------------- %d", "CMainFrame::ShowVolumeBar", __LINE__);
        Global.SetShowPopup(TRUE);
        SetWindowPos(Wnd(), HWND_TOPMOST, VOLUMEBAR_X, VOLUMEBAR_Y, VOLUMEBAR_WIDTH, VOLUMEBAR_HEIGHT,
                     SWP_SHOWWINDOW);
        SetForegroundWindow(Wnd());
        // This copies the whole strip to the window, background included, so the level has to be
        // drawn after it or it would be covered.
        m_painter.DrawVolumeBar(Wnd());
        m_painter.DrawVolumeLevel(Wnd(), g_CSharedInfo.usVolumeLevel, FALSE);
        RestartHideTimer();
        return;
    }
    // A window timer repeats until it is killed, so hiding the bar has to stop it.
    KillTimer(Wnd(), TID_VOLUMEBAR_HIDE);
    DebugTrace("[ Global.SetShowPopup(FALSE) ] [%s] ------------- %d", "CMainFrame::ShowVolumeBar", __LINE__);
    Global.SetShowPopup(FALSE);
    ShowWindow(Wnd(), SW_HIDE);
    SendNaviPopupClosed();
    NotifyWindow(APP_MANUAL, WM_AVINEVENT, 0, 0);
}

// ShowVolumeBar(FALSE) returns at once while the camera status is 1, so the flag and the window
// are changed directly here.
void CVolumeBar::HideForCamera()
{
    Global.SetShowPopup(FALSE);
    ShowWindow(Wnd(), SW_HIDE);
}

void CVolumeBar::ShowWithoutCamera()
{
    // The camera is tested before the flag is set, so the flag does not claim a bar that
    // ShowVolumeBar would refuse to show.
    if (!Global.IsPopupShown() && !RearCameraUp()) {
        Global.SetShowPopup(TRUE);
        ShowVolumeBar(TRUE);
    }
}

void CVolumeBar::SetVolumeMute()
{
    if (!Global.IsPopupShown()) {
        // The camera is not asked first: ShowVolumeBar refuses by itself, the flag stays set.
        Global.SetShowPopup(TRUE);
        ShowVolumeBar(TRUE);
    }
    if (MutedAtLevelZero()) {
        // Nothing to unmute to, but the tap is an action: the bar still hides 2 s after it.
        RestartHideTimer();
        return;
    }
    if (g_CSharedInfo.bMute) {
        m_painter.DrawVolumeLevel(Wnd(), g_CSharedInfo.usVolumeLevel, FALSE);
        g_CSoundCTL.SetMute(FALSE, TRUE);
        m_painter.DrawMuteButton(Wnd(), FALSE);
    } else {
        DebugTrace("---------------------------------------------------->>> WaveSound \r\n");
        // Drawn before SetMute, which sleeps after its beep, so the bar reads 0 at once instead of
        // after the pause. The stored level stays as it is for the later unmute.
        m_painter.DrawVolumeLevel(Wnd(), 0, FALSE);
        g_CSoundCTL.SetMute(TRUE, TRUE);
        m_painter.DrawMuteButton(Wnd(), TRUE);
    }
    RestartHideTimer();
}

void CVolumeBar::SetVolumeUp()
{
    ShowWithoutCamera();
    const unsigned level = g_CSoundCTL.VolumeUp();
    m_painter.DrawVolumeLevel(Wnd(), level, FALSE);
    // VolumeUp clears the mute flag, and it is set again only if the resulting level is 0, so a
    // normal step up brings the unmuted image back.
    if (!g_CSharedInfo.bMute) {
        m_painter.DrawImage(Wnd(), BAR_IMG_UNMUTED, MUTE_BUTTON_X, BAR_PART_TOP);
    }
    RestartHideTimer();
    RestartSaveTimer(Wnd());
}

void CVolumeBar::SetVolumeDown()
{
    ShowWithoutCamera();
    // Read before VolumeDown, which rewrites the flag. Muted at 5, the step gives 4 and the
    // unmuted image; unmuted at 1, it gives 0 and the muted image; muted at 0, it stays at 0 and
    // the button needs no redraw.
    const bool wasMuted = g_CSharedInfo.bMute != 0;
    const unsigned level = g_CSoundCTL.VolumeDown();
    m_painter.DrawVolumeLevel(Wnd(), level, FALSE);
    if (wasMuted && level != 0) {
        m_painter.DrawMuteButton(Wnd(), FALSE);
    } else if (!wasMuted && level == 0) {
        m_painter.DrawMuteButton(Wnd(), TRUE);
    }
    RestartHideTimer();
    RestartSaveTimer(Wnd());
}

LRESULT CVolumeBar::OnVolumeBarMessage(WPARAM wParam, LPARAM lParam)
{
    KillTimer(Wnd(), TID_VOLUMEBAR_HIDE);
    DebugTrace("[Wardkeep] %s ========= >>> %d, %d\r\n", "CMainFrame::OnVolumeBar", static_cast<int>(wParam),
               static_cast<int>(lParam));
    if (wParam == VOLUMEBAR_SHOW_OR_HIDE) {
        ShowVolumeBar(Global.IsPopupShown() ? FALSE : TRUE);
    } else if (wParam == VOLUMEBAR_HIDE) {
        ShowVolumeBar(FALSE);
    }
    return 0;
}

void CVolumeBar::OnPaint(HDC paintDC)
{
    m_painter.Paint(Wnd(), paintDC);
}

void CVolumeBar::OnLButtonDown(int x, int y)
{
    // With the capture the window still gets the button-up when the finger lifts outside the
    // strip, so the touch state is reset.
    SetCapture(Wnd());
    m_bTouching = true;
    const int hit = HitTestBarButton(x, y);
    // A touch on the level bar leaves m_bPressed at 0, which lets OnMouseMove treat the following
    // moves as a drag.
    if (hit == DO_BTN_MUTE || hit == DO_BTN_DOWN || hit == DO_BTN_UP) {
        m_bPressed = 1;
    }
    m_painter.DrawBarButton(Wnd(), hit, TRUE);
    // Held: the bar stays up until the finger lifts.
    KillTimer(Wnd(), TID_VOLUMEBAR_HIDE);
    DebugTrace("CPopupDlg::OnLButtonDown ===============================%d, %d\r\n", x, y);
    DebugTrace("iBtnType ===============================%d, %d\r\n", hit, m_bPressed);
}

void CVolumeBar::OnLButtonUp(int x, int y)
{
    ReleaseCapture();
    m_bTouching = false;
    m_bPressed = 0;
    // The action depends on where the finger lifts, not on where it went down: pressing minus,
    // sliding to plus and lifting there steps the volume up.
    const int hit = HitTestBarButton(x, y);
    m_painter.DrawBarButton(Wnd(), hit, FALSE);
    OnButtonReleased(hit);
}

void CVolumeBar::OnButtonReleased(int hit)
{
    switch (hit) {
    case DO_BTN_MUTE:
        // SetMute beeps by itself when muting, so no beep is added here as for the other two
        // buttons.
        SetVolumeMute();
        break;
    case DO_BTN_DOWN:
        SetVolumeDown();
        g_CSoundCTL.PlayWaveSound(WAVE_SOUND_BEEP);
        break;
    case DO_BTN_UP:
        SetVolumeUp();
        g_CSoundCTL.PlayWaveSound(WAVE_SOUND_BEEP);
        break;
    default:
        // The end of a drag also arrives here. OnMouseMove has already broadcast the level and
        // restarted the save timer, so only the hide timer is left to start.
        RestartHideTimer();
        return;
    }
    // Comes after the volume operation, so the broadcast carries the new state.
    BroadcastCurrent(WKT_A_VolumeMute);
    RestartSaveTimer(Wnd());
}

void CVolumeBar::OnMouseMove(int x, int y)
{
    // Three things make a drag: no button was pressed first, a finger is down, and the point lies
    // on the level bar.
    if (m_bPressed || !m_bTouching || HitTestBarButton(x, y) != DO_BTN_BAR) {
        return;
    }
    m_nSliderOffset = x - LEVEL_BAR_X;
    const std::optional<unsigned> index = DragIndexAt(x);
    // A position that gives no index leaves the level, the picture and the save timer alone.
    if (!index) {
        return;
    }
    m_nSliderIndex = *index;
    // The painter counts the touched step as filled, so index 3 is drawn as 4 steps.
    // LevelForDragIndex turns the same index into the level for the sound.
    m_painter.DrawVolumeLevel(Wnd(), m_nSliderIndex, TRUE);
    g_CSoundCTL.SetVolumeLevel(LevelForDragIndex(m_nSliderIndex));
    BroadcastCurrent(WKT_A_VolumeMute);
    RestartSaveTimer(Wnd());
}

void CVolumeBar::DrawVolumeLevel(unsigned level, BOOL dragging)
{
    m_painter.DrawVolumeLevel(Wnd(), level, dragging);
}

void CVolumeBar::DrawMuteButton(BOOL muted)
{
    m_painter.DrawMuteButton(Wnd(), muted);
}
