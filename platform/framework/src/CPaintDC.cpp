/*
 * Holds a BeginPaint device context for its lifetime and closes it with EndPaint.
 */
#include "fw/CPaintDC.h"

#include "fw/CWnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC()
{
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
