/*
 * Borrows a window's client DC for the object's lifetime; a null window gives the screen's DC.
 */
#include "fw/CClientDC.h"

#include "fw/CWnd.h"

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC()
{
    // A DC from GetDC must be released, not deleted; null means none was obtained.
    if (HDC hdc = Detach())
        ::ReleaseDC(m_hWnd, hdc);
}
