/*
 * Draws one of two images for a child window and turns a touch into a click message for its
 * parent. A button-down captures the mouse and sets the pressed flag, a move outside the client
 * area clears it, and a button-up that still finds it set posts the click. Painting and the touch
 * handlers share DrawOn, which picks the image from that flag.
 */
#include "homescreen/CSimpleButton.h"

#include "homescreen/CImageDrawer.h"

const MessageMap* CSimpleButton::GetMessageMap() const
{
    static const MessageMap map(CWnd::GetMessageMap(), {
        OnMessage(WM_PAINT, &CSimpleButton::OnPaint),
        OnMessage(WM_LBUTTONDOWN, &CSimpleButton::OnLButtonDown),
        OnMessage(WM_MOUSEMOVE, &CSimpleButton::OnMouseMove),
        OnMessage(WM_LBUTTONUP, &CSimpleButton::OnLButtonUp),
    });
    return &map;
}

BOOL CSimpleButton::Create(CWnd* parent, int id, int x, int y, int width, int height)
{
    m_nId = id;
    m_hParent = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    const RECT rect{x, y, x + width, y + height};
    const BOOL created = CWnd::Create(nullptr, SIMPLE_BUTTON_WINDOW_NAME, WS_CHILD | WS_VISIBLE, rect, parent,
                                      static_cast<UINT>(id));
    // Set only after the window exists, so DrawOn draws nothing while CWnd::Create is still
    // running.
    m_bCreated = created ? 1 : 0;
    return created;
}

void CSimpleButton::SetImages(int normalKey, int pressedKey)
{
    m_nNormalKey = normalKey;
    m_nPressedKey = pressedKey;
}

void CSimpleButton::DrawOn(CDC* dc) const
{
    if (m_bCreated != 0)
        g_ImageDrawer.DrawAt(dc, m_bPressed != 0 ? m_nPressedKey : m_nNormalKey, 0, 0);
}

void CSimpleButton::DrawNow()
{
    // Draws straight to the client area instead of invalidating it, so the new look shows before
    // the touch handler returns.
    CClientDC dc(this);
    DrawOn(&dc);
}

void CSimpleButton::OnPaint()
{
    CPaintDC dc(this);
    DrawOn(&dc);
}

void CSimpleButton::OnLButtonDown(UINT, CPoint)
{
    SetCapture();
    m_bPressed = 1;
    DrawNow();
    Default();
}

void CSimpleButton::OnMouseMove(UINT, CPoint point)
{
    if (m_bPressed == 0)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        return;
    // Slid off: the button lets go without a click.
    ::ReleaseCapture();
    m_bPressed = 0;
    DrawNow();
}

void CSimpleButton::OnLButtonUp(UINT, CPoint)
{
    ::ReleaseCapture();
    // No point test is needed: OnMouseMove has already cleared the flag if the finger slid off.
    // The click is posted, so the parent handles it after this handler returns.
    if (m_bPressed != 0) {
        m_bPressed = 0;
        DrawNow();
        if (m_hParent != nullptr)
            ::PostMessage(m_hParent, WM_SIMPLEBUTTON_CLICKED, static_cast<WPARAM>(m_nId), 0);
    }
    Default();
}
