// Homedeck's message popup: a full-screen dialog that shows a picture frame with a warning icon,
// the Korean message of its mode and one OK button (or Yes and No), and around the frame what
// lies beneath it. It closes itself after 3 seconds, on OK, or when the system asks it to; modes
// 2 and 4 ask Wardkeep to restart the unit.
#pragma once

#include "homescreen/CPopupBackdrop.h"
#include "homescreen/CSimpleButton.h"
#include "homescreen/MemDC.h"

#include <fw/Framework.h>

class CBrowserWnd;
class CGlobal;

inline constexpr char POPUP_WINDOW_NAME[] = "POPUP_DLG";
inline constexpr UINT POPUP_TEMPLATE_ID = 100;
inline constexpr UINT_PTR POPUP_TIMER_ID = 1;

class CPopupDlg : public CDialog {
public:
    CPopupDlg(CGlobal& global, CWnd* parent, int mode);

    int m_nMode;
    int m_bShowButtons = 1;  // 1: show the button(s)
    int m_bYesNo = 0;        // 0: one OK button; 1: Yes and No

    BOOL OnInitDialog() override;

    // The home screen, whose picture the popup shows around its frame while it lies beneath.
    void SetHomeScreen(CBrowserWnd* home) { m_pHome = home; }

    // Whether the set-up ran to its end (it stops early while the parking line is shown).
    bool WasSetUp() const { return m_bSetUp; }

protected:
    const MessageMap* GetMessageMap() const override;

    void OnPaint();
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnClose();
    void OnDestroy();
    LRESULT OnButtonClicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoconKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnAvInEvent(WPARAM wParam, LPARAM lParam);

private:
    void CloseEarlierPopup();
    void QuietOtherWindows();
    void CreateButtons();
    void PlaceOnTop();
    void StartAutoClose();
    void KeyClick();
    void EndAndClose(int result);
    CDC* HomeScreenBeneath() const;
    void DrawContent(CDC* dc);

    CGlobal& m_global;
    CDC m_dc;              // created empty, not used for drawing
    CBitmap m_bitmap;      // created empty, not used for drawing
    CSimpleButton m_okButton;
    CSimpleButton m_yesButton;
    CSimpleButton m_noButton;
    bool m_bSetUp = false;
    CBrowserWnd* m_pHome = nullptr;
    CPopupBackdrop m_backdrop;
    MemDC m_picture;  // the whole popup is composed here and reaches the screen in one copy
};
