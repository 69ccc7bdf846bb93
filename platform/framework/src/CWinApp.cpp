/*
 * Starts the program and runs its message loop. Constructing a CWinApp makes it the object
 * AfxGetApp returns, so one must exist before AfxWinMain, which otherwise returns 1. After a
 * successful InitInstance, Run pumps messages until WM_QUIT and ends with ExitInstance.
 */
#include "fw/CWinApp.h"

#include "fw/CWnd.h"
#include "fw/WindowRegistry.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCSTR appName) : m_appName(appName ? appName : "")
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_exitCode; }

BOOL CWinApp::OnIdle(LONG)
{
    WindowRegistry::Instance().PruneTemporaries();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // The target window, then its ancestors, may take the message before it is dispatched.
    for (HWND hwnd = msg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
    }
    return FALSE;
}

int CWinApp::Run()
{
    MSG msg{};
    for (;;) {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Idle work starts only on an empty queue and repeats with a rising count. An override
            // of OnIdle must return FALSE in the end, because the queue is not looked at between
            // calls.
            for (LONG count = 0; OnIdle(count); ++count) {
            }
        }
        if (!::GetMessage(&msg, nullptr, 0, 0))
            break;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    // WM_QUIT carries the value given to PostQuitMessage in wParam.
    m_exitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCSTR key) { m_registryKey = key ? key : ""; }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

int AfxWinMain(int, char**)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
