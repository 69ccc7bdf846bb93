#include "wardkeep/settings/CWardkeepApp.h"

#include "wardkeep/device/CBarImageList.h"
#include "wardkeep/settings/CMainFrame.h"
#include "wardkeep/settings/CWardkeepServer.h"

#include <new>

namespace {

constexpr UINT IDR_MAINFRAME = 128;
constexpr char REGISTRY_KEY[] = "HX";

}  // namespace

BOOL CWardkeepApp::InitInstance()
{
    SetRegistryKey(REGISTRY_KEY);
    // A second copy ends at once, without a window; the running copy is not told.
    m_hMutex = CWardkeepServer::TakeSingleInstance();
    if (m_hMutex == nullptr) {
        return FALSE;
    }
    BarImageList.Load();
    CMainFrame* frame = new (std::nothrow) CMainFrame();
    if (frame == nullptr) {
        return FALSE;
    }
    m_pMainWnd = frame;
    // The frame resource carries no title; the window names itself when it is created.
    frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE);
    // Hidden until the volume bar is shown.
    frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW);
    frame->ShowWindow(SW_HIDE);
    frame->UpdateWindow();
    return TRUE;
}

int CWardkeepApp::ExitInstance()
{
    CWardkeepServer::ReleaseSingleInstance(m_hMutex);
    m_hMutex = nullptr;
    BarImageList.Release();
    return CWinApp::ExitInstance();
}
