// The home screen window: a skinned child window whose whole content comes from a ScreenDesc.
// It keeps its picture in a window-sized back buffer, draws touch feedback straight onto the
// screen and reports touches to the main frame by posting the description's messages.
#pragma once

#include "homescreen/BrowserState.h"
#include "homescreen/CFocusTable.h"
#include "homescreen/ScreenDesc.h"
#include "homescreen/TouchEffect.h"

#include <fw/Framework.h>

#include <memory>

class CBrowserPainter;

// Redraw flags of SetSuspended.
enum BrowserRedraw : UINT {
    REDRAW_LIST = 0x01,
    REDRAW_BUTTONS = 0x02,     // into the buffer
    REDRAW_INDICATORS = 0x04,  // into the buffer
    REDRAW_LABELS = 0x08,      // onto the screen
    REDRAW_PAGE_COUNTER = 0x10,
    REDRAW_REFRESH = 0x20,     // call the refresh callback
    REDRAW_INVALIDATE = 0x40,  // the whole window at the next paint; the other bits are ignored
};

class CBrowserWnd : public CWnd {
public:
    // Registers the window font's file; the window itself is created later.
    CBrowserWnd();
    ~CBrowserWnd() override;

    // Copies the description in, tells its drawing object, and builds the focus order.
    void LoadDescription(const ScreenDesc& desc);
    using CWnd::Create;
    // A visible child of `parent` named "BrowserWnd"; non-zero on success. The buffers get their
    // DC and bitmap even when the window could not be made.
    int Create(CWnd* parent, int left, int top, int right, int bottom, UINT id);

    // 0 for an index above 40 (only 0..19 keep a state); draws it into the buffer and copies the
    // buffer to the screen.
    int SetIndicatorState(int index, int state);
    // 0 for an index above 79 or a sub-state outside 0..4; draws the button into the buffer.
    int SetButtonSubState(int index, int subState);
    void SetSuspended(int suspended, UINT redraw);
    // 0 for an index above 15; draws the label (over its background) onto the screen.
    int SetLabelText(int index, const char* text);
    void SetLabelShown(int index, bool shown);
    // On top of the z-order, foreground and keyboard focus, without moving or sizing.
    void BringToTop();

    // A window that covers the home screen and shows its picture in its place (the message
    // popup, around its frame): it is invalidated whenever the picture changes, since the home
    // screen's own copies to the screen are hidden by it. ClearCover forgets it when it is the
    // window given.
    void SetCover(HWND cover) { m_hCover = cover; }
    void ClearCover(HWND cover);
    // The back buffer holding the current picture; null before the window exists.
    CDC* Picture() const;

    const ScreenDesc& Desc() const { return *m_desc; }
    const BrowserState& State() const { return m_state; }
    const CFocusTable& Focus() const { return m_focus; }

protected:
    const MessageMap* GetMessageMap() const override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);

private:
    CBrowserPainter Painter() const;
    void Carry(const TouchEffects& effects);
    void DrawFirstPicture();
    void CreateBuffers();
    void CopyBufferToScreen();
    void DrawAllButtons(CDC* dc);
    void DrawAllIndicators(CDC* dc);
    void DrawAllLabels(CDC* dc, bool withBackground);
    HWND NotificationTarget() const;
    void PictureChanged();

    std::unique_ptr<ScreenDesc> m_desc;
    BrowserState m_state;
    CFocusTable m_focus;
    bool m_bCoverOn[2] = {false, false};  // cover layers; the home screen never switches them on
    bool m_bFontAdded = false;
    HWND m_hCover = nullptr;
};
