#include "fw/CFrameWnd.h"

namespace {
// The unit's screen; a frame created without a position covers it.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
}  // namespace

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    m_resourceId = resourceId;
    // FWS_ADDTOTITLE only asks for the document name in the title; it is no window style.
    const DWORD windowStyle = style & ~static_cast<DWORD>(FWS_ADDTOTITLE);
    return CreateEx(0, nullptr, "", windowStyle, 0, 0, kScreenWidth, kScreenHeight,
                    parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

void CFrameWnd::PostNcDestroy() { delete this; }

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }
