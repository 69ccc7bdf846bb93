/*
 * Runs the message popup from set-up to clean-up. OnInitDialog clears away other windows, captures
 * the backdrop, shows the popup and starts the timer; OnPaint then composes backdrop, frame, icon
 * and text in one buffer. Buttons, the timer, a remote key, an AV-in event and WM_CLOSE can each
 * end the dialog, and OnDestroy does the shared clean-up. The mode and the two button flags must
 * be set before the dialog is created, since set-up reads them.
 */
#include "homescreen/CPopupDlg.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/NaviCodes.h"
#include "common/WardkeepItems.h"
#include "core/CGlobal.h"
#include "core/IShellSeams.h"
#include "core/LauncherMessages.h"
#include "core/PopupModes.h"
#include "homescreen/CBrowserWnd.h"
#include "homescreen/CImageDrawer.h"
#include "homescreen/ImageTable.h"
#include "homescreen/PopupTexts.h"
#include "homescreen/TextRoutines.h"

namespace {

// The second number tells the stage: 1 named and marked open, 2 shown, 3 about to ask for the
// restart.
constexpr char kInitTrace[] = "CPopupDlg::OnInitDialog ===============================m_nMode(%d) - %d\r\n";
constexpr int kTagSetUp = 1;
constexpr int kTagShown = 2;
constexpr int kTagRestart = 3;

constexpr DWORD kEarlierPopupCloseMs = 100;
constexpr UINT kAutoCloseMs = 3000;
constexpr UINT kNoButtonCloseMs = 300;
constexpr WPARAM kRemoconCloseKey = 114;
constexpr WPARAM kTripCloseOverlay = 10;

// Yes and No together fill the place of OK: 167 + 233 = 400, where No begins, and 2 * 233 = 466,
// the width of OK.
constexpr int kButtonY = 331, kButtonHeight = 65;
constexpr int kOkX = 167, kOkWidth = 466;
constexpr int kYesX = 167, kNoX = 400, kYesNoWidth = 233;
constexpr int kFrameX = 165, kFrameY = 80;
constexpr int kIconX = 365, kIconY = 120;
constexpr int kScreenWidth = 800, kScreenHeight = 480;

// A COLORREF holds blue in the high byte, so this is red 0x47, green 0x52, blue 0x5C.
constexpr COLORREF kTextColour = 0x5C5247;
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;  // 21
constexpr int kTextHeight = 22;
constexpr int kTextWeight = FW_BOLD;

}  // namespace

CPopupDlg::CPopupDlg(CGlobal& global, CWnd* parent, int mode)
    : CDialog(POPUP_TEMPLATE_ID, parent), m_nMode(mode), m_global(global), m_backdrop(kScreenWidth, kScreenHeight)
{
}

const MessageMap* CPopupDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(), {
        OnMessage(WM_PAINT, &CPopupDlg::OnPaint),
        OnMessage(WM_TIMER, &CPopupDlg::OnTimer),
        OnMessage(WM_ERASEBKGND, &CPopupDlg::OnEraseBkgnd),
        OnMessage(WM_CLOSE, &CPopupDlg::OnClose),
        OnMessage(WM_DESTROY, &CPopupDlg::OnDestroy),
        OnMessage(WM_SIMPLEBUTTON_CLICKED, &CPopupDlg::OnButtonClicked),
        OnMessage(WM_REMOCON_KEY, &CPopupDlg::OnRemoconKey),
        OnMessage(WM_AVINEVENT, &CPopupDlg::OnAvInEvent),
    });
    return &map;
}

BOOL CPopupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (FindWindow(nullptr, AppWindowName(APP_PARKINGLINE)) != nullptr) {
        // Nothing covers the parking lines. The popup ends at once: unseen and unnamed it
        // could never be closed, and its caller would wait for it for ever.
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // Has to come before this window takes its name: the search goes by title and would otherwise
    // find this popup. An earlier popup also clears bPopupOpen as it closes, so the flag is set
    // only afterwards.
    CloseEarlierPopup();
    QuietOtherWindows();
    SetWindowText(POPUP_WINDOW_NAME);
    m_global.bPopupOpen = 1;
    NKDbgPrintf(kInitTrace, m_nMode, kTagSetUp);
    if (m_bShowButtons == 1)
        CreateButtons();
    m_backdrop.Capture();  // before the popup hides it
    PlaceOnTop();
    // Paired with ClearCover in OnDestroy, which passes the same window handle.
    if (m_pHome != nullptr)
        m_pHome->SetCover(m_hWnd);
    StartAutoClose();
    m_global.AskWardkeep(WKT_G_RearCamStatus, 0);  // answer not used
    NKDbgPrintf(kInitTrace, m_nMode, kTagShown);
    // Stays false on the early return above, which is how WasSetUp tells the caller that the
    // message was never shown.
    m_bSetUp = true;
    return TRUE;
}

void CPopupDlg::CloseEarlierPopup()
{
    // SendMessage returns only after the other window has handled WM_CLOSE; the pause then gives
    // it time to go away.
    if (HWND earlier = FindWindow(nullptr, POPUP_WINDOW_NAME)) {
        ::SendMessage(earlier, WM_CLOSE, 0, 0);
        Sleep(kEarlierPopupCloseMs);
    }
}

// The mini menu gets a posted message, so nothing waits for it, while the trip window is sent its
// message and has handled it before set-up goes on.
void CPopupDlg::QuietOtherWindows()
{
    if (HWND miniMenu = m_global.FindAppWindow(APP_MAPMINIMENU))
        ::PostMessage(miniMenu, WM_CLOSE, 0, 0);
    if (HWND trip = m_global.FindAppWindow(APP_TRIP))
        ::SendMessage(trip, WM_TRIP_MENU, kTripCloseOverlay, 0);
    m_global.NotifyWardkeepMessage(WM_VOLUMEBAR, LauncherMsg::VOLUMEBAR_HIDE, 0);
}

void CPopupDlg::CreateButtons()
{
    if (m_bYesNo == 0) {
        m_okButton.SetImages(IMG_POPUP_OK_NOR, IMG_POPUP_OK_SEL);
        m_okButton.Create(this, IDOK, kOkX, kButtonY, kOkWidth, kButtonHeight);
        return;
    }
    // Clears the answer to a previous question, so an old result cannot be taken for this one.
    m_global.nYesNoResult = 0;
    m_yesButton.SetImages(IMG_POPUP_YES_NOR, IMG_POPUP_YES_SEL);
    m_yesButton.Create(this, IDYES, kYesX, kButtonY, kYesNoWidth, kButtonHeight);
    m_noButton.SetImages(IMG_POPUP_NO_NOR, IMG_POPUP_NO_SEL);
    m_noButton.Create(this, IDNO, kNoX, kButtonY, kYesNoWidth, kButtonHeight);
}

void CPopupDlg::PlaceOnTop()
{
    MoveWindow(0, 0, kScreenWidth, kScreenHeight);
    // The zeros are ignored because of the no-move and no-size flags; this call only raises the
    // window to topmost and shows it. The line before it sets the size.
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow();
    SetFocus();
    ShowWindow(SW_SHOW);
}

// The question test comes first, so a question gets no timer even with its buttons turned off.
// Otherwise a popup without buttons closes after 300 ms and one with OK after 3000 ms.
void CPopupDlg::StartAutoClose()
{
    if (m_bYesNo != 0)
        return;  // a question waits for its answer
    if (m_bShowButtons == 0) {
        SetTimer(POPUP_TIMER_ID, kNoButtonCloseMs);
        return;
    }
    // The screen-saver notice stays until OK; painting it stops the timer as well.
    if (m_nMode != POPUP_NO_SCREEN_SAVER_IMAGES)
        SetTimer(POPUP_TIMER_ID, kAutoCloseMs);
}

// Composing off screen avoids showing the backdrop without the frame for a moment. The buffer is
// created at the first paint and kept; if that fails, the content goes straight to the window
// without a backdrop, and the next paint tries again.
void CPopupDlg::OnPaint()
{
    CPaintDC dc(this);
    if (!m_picture.IsCreated())
        m_picture.Create(&dc, kScreenWidth, kScreenHeight, 0);
    if (!m_picture.IsCreated()) {
        DrawContent(&dc);
        return;
    }
    m_backdrop.Draw(&m_picture, HomeScreenBeneath());
    DrawContent(&m_picture);
    dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, &m_picture, 0, 0, SRCCOPY);
}

CDC* CPopupDlg::HomeScreenBeneath() const
{
    if (m_pHome == nullptr || !::IsWindowVisible(m_pHome->GetSafeHwnd()))
        return nullptr;
    // The home screen is a child window, while the walk down the stacking order meets top-level
    // windows, so its parent is the one to compare. A null result makes the backdrop fall back to
    // the captured picture.
    const HWND frame = ::GetParent(m_pHome->GetSafeHwnd());
    return m_backdrop.IsFrameBeneath(m_hWnd, frame) ? m_pHome->Picture() : nullptr;
}

void CPopupDlg::DrawContent(CDC* dc)
{
    // Keyed: the frame's rounded corners show what lies beneath.
    g_ImageDrawer.SetTransparent(1, IMAGE_KEY_COLOUR);
    g_ImageDrawer.DrawAt(dc, IMG_POPUP_BG, kFrameX, kFrameY);
    // The drawer is shared by the whole program: left keyed, it would draw the icon and all later
    // images with the colour key.
    g_ImageDrawer.SetTransparent(0, 0);
    g_ImageDrawer.DrawAt(dc, IMG_WARNING_ICON, kIconX, kIconY);
    const char* text = PopupTexts::Text(m_nMode);
    if (m_nMode == POPUP_NO_SCREEN_SAVER_IMAGES)
        KillTimer(POPUP_TIMER_ID);
    for (const PopupLine& line : PopupTexts::Layout(text))
        DrawPopupText(dc, line.text.c_str(), line.band, kTextColour, kTextFormat, kTextHeight, kTextWeight,
                      POPUP_FONT_FACE);
}

BOOL CPopupDlg::OnEraseBkgnd(CDC*)
{
    // Never erased: the paint covers the whole window, what lies beneath included.
    return FALSE;
}

void CPopupDlg::OnTimer(UINT_PTR id)
{
    if (id != POPUP_TIMER_ID) {
        Default();
        return;
    }
    // A window timer repeats until it is killed; stopping it first makes this a single shot, so
    // the restart below is requested once.
    KillTimer(POPUP_TIMER_ID);
    if (m_nMode == POPUP_TRIP_CARD_REMOVED || m_nMode == POPUP_NAVI_CARD_REMOVED) {
        // The popup stays up until the unit restarts.
        NKDbgPrintf(kInitTrace, m_nMode, kTagRestart);
        m_global.NotifyWardkeep(WKT_S_ResetSystem, 0);
        return;
    }
    EndAndClose(IDOK);
}

void CPopupDlg::EndAndClose(int result)
{
    HWND window = m_hWnd;
    EndDialog(result);
    if (window != nullptr)
        ::PostMessage(window, WM_CLOSE, 0, 0);  // the window is already gone: goes nowhere
}

// Posted, so the click sound does not delay closing; without a sound window the press is silent.
void CPopupDlg::KeyClick()
{
    if (HWND sound = m_global.FindAppWindow(APP_WAVESOUND))
        ::PostMessage(sound, WM_PLAY_SOUND, WAVE_SOUND_BEEP, 0);
}

// The timer is stopped first so that it cannot end the dialog a second time. A question's answer
// leaves in two ways, as the dialog result and through SetYesNoPopupResult. Other ids change
// nothing here and go on to Default.
LRESULT CPopupDlg::OnButtonClicked(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case IDOK:
        KillTimer(POPUP_TIMER_ID);
        KeyClick();
        EndDialog(IDOK);
        break;
    case IDYES:
        KillTimer(POPUP_TIMER_ID);
        KeyClick();
        EndDialog(IDYES);
        m_global.SetYesNoPopupResult(1);
        NKDbgPrintf("Global.SetYesNoPopupResult(TRUE)Global.SetYesNoPopupResult(TRUE)"
                    "Global.SetYesNoPopupResult(TRUE)\r\n");
        break;
    case IDNO:
        KillTimer(POPUP_TIMER_ID);
        KeyClick();
        EndDialog(IDNO);
        m_global.SetYesNoPopupResult(0);
        NKDbgPrintf("Global.SetYesNoPopupResult(FALSE)Global.SetYesNoPopupResult(FALSE)"
                    "Global.SetYesNoPopupResult(FALSE)\r\n");
        break;
    default:
        break;
    }
    return Default();
}

LRESULT CPopupDlg::OnRemoconKey(WPARAM wParam, LPARAM)
{
    if (wParam == kRemoconCloseKey) {
        KillTimer(POPUP_TIMER_ID);
        EndDialog(IDOK);
        // For a question this key stores 1 as the answer, yet the dialog result is IDOK and not
        // IDYES, so the two have to be read separately.
        if (m_bYesNo != 0)
            m_global.nYesNoResult = 1;
    }
    return Default();
}

// Ends the popup whatever the event carries, with IDCANCEL and, for a question, without storing an
// answer.
LRESULT CPopupDlg::OnAvInEvent(WPARAM, LPARAM)
{
    EndAndClose(IDCANCEL);
    return Default();
}

// Also the way out when a newer popup replaces this one, since CloseEarlierPopup sends WM_CLOSE.
void CPopupDlg::OnClose()
{
    KillTimer(POPUP_TIMER_ID);
    m_global.bPopupOpen = 0;
    EndDialog(IDCANCEL);
    Default();
}

// Runs after the early end in OnInitDialog too, so each step has to cope with a popup that was
// never set up.
void CPopupDlg::OnDestroy()
{
    // Every way of ending the popup comes here.
    if (m_pHome != nullptr)
        m_pHome->ClearCover(m_hWnd);
    m_global.bPopupOpen = 0;
    m_global.SendToNavigation(NAVI_CD_POPUP_CLOSED, 0, nullptr);
    // Only a popup that showed buttons enables the home screen again; the short one without
    // buttons leaves its state alone.
    if (m_bShowButtons == 1)
        m_global.Shell().EnableHomeScreen(TRUE);
    CWnd::OnDestroy();
}
