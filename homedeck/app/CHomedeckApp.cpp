#include "app/CHomedeckApp.h"

#include "app/HomedeckShell.h"
#include "coordination/CMainFrame.h"
#include "coordination/CPhoneLinkSession.h"
#include "coordination/CVoiceCommands.h"
#include "core/HomedeckGlobals.h"

#include <new>

namespace {

constexpr UINT kFrameResourceId = 128;

// The home screen's refresh callback: every paint re-sends the clock digits. The window's
// first picture comes before the frame has read the clock; it reads it then, so the digits and
// the TIME_CHANGE broadcast never carry an unread 00:00.
void ShowClockAfterPaint(HWND)
{
    if (Global.stClockShown.wYear == 0)
        Global.UpdateClock(1);
    else
        Global.ShowClock();
}

}  // namespace

CHomedeckApp::CHomedeckApp() : CWinApp("Homedeck") {}

BOOL CHomedeckApp::InitInstance()
{
    // Before the start-up: its model-profile step already talks to the phone-link session.
    Global.AttachShell(&g_ShellSeams);
    return g_HomedeckStartup.InitInstance(*this);
}

int CHomedeckApp::ExitInstance()
{
    // The acknowledgement thread waits in the kernel; ended here, it is not cut off when the
    // process goes, which would turn an orderly end into a lost kernel connection.
    g_PhoneLink.Shutdown();
    g_HomedeckStartup.ExitInstance();
    return CWinApp::ExitInstance();
}

void CHomedeckApp::SetRegistryKey(const char* name)
{
    CWinApp::SetRegistryKey(name);
}

BOOL CHomedeckApp::CreateMainFrame()
{
    const FrameParts parts{Global, g_CGui_Main, g_ConfigInfo, g_BrowserWnd, g_CVoiceCommands, g_PhoneLink,
                           &ShowClockAfterPaint};
    m_pFrame = new (std::nothrow) CMainFrame(parts);
    g_ShellSeams.AttachFrame(m_pFrame);
    return m_pFrame != nullptr ? TRUE : FALSE;
}

void CHomedeckApp::LoadImageTable()
{
    g_CGui_Main.LoadImages();
}

void CHomedeckApp::ShowMainFrame()
{
    m_pMainWnd = m_pFrame;
    m_pFrame->LoadFrame(kFrameResourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->UpdateWindow();
}
