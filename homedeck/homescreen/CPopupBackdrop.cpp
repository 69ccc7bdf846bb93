/*
 * Supplies the picture behind a full-screen popup. Capture saves the screen into a bitmap, Draw
 * copies either a live buffer or that saved bitmap, and IsFrameBeneath helps the caller decide
 * which of the two applies. Capture has to run while the popup is still hidden, or the popup would
 * be in its own backdrop.
 */
#include "homescreen/CPopupBackdrop.h"

void CPopupBackdrop::Capture()
{
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr)
        return;
    CDC* reference = CDC::FromHandle(screen);
    // The bitmap is created once and reused by later captures; if creation fails, nothing is
    // copied.
    if (m_snapshot.IsCreated() || m_snapshot.Create(reference, m_width, m_height, 0) != 0)
        m_snapshot.BitBlt(0, 0, m_width, m_height, reference, 0, 0, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
}

void CPopupBackdrop::Draw(CDC* dc, CDC* live)
{
    if (dc == nullptr)
        return;
    CDC* source = live != nullptr && live->GetSafeHdc() != nullptr ? live : &m_snapshot;
    if (source->GetSafeHdc() != nullptr)
        dc->BitBlt(0, 0, m_width, m_height, source, 0, 0, SRCCOPY);
}

bool CPopupBackdrop::CoversScreen(HWND window) const
{
    RECT rect{};
    return ::GetWindowRect(window, &rect) && rect.left <= 0 && rect.top <= 0 && rect.right >= m_width &&
           rect.bottom >= m_height;
}

bool CPopupBackdrop::IsFrameBeneath(HWND popup, HWND frame) const
{
    if (popup == nullptr || frame == nullptr)
        return false;
    // Walks down the stacking order, and the first visible covering window decides, even when the
    // frame lies further below.
    for (HWND window = ::GetWindow(popup, GW_HWNDNEXT); window != nullptr; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (::IsWindowVisible(window) && CoversScreen(window))
            return window == frame;
    }
    return false;
}
