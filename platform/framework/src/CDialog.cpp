/*
 * Runs a dialog as a nested message loop inside DoModal. DoModal creates the window, sends
 * WM_INITDIALOG and loops; OK, Cancel and WM_CLOSE all lead to EndDialog, which stores the result
 * and destroys the window, and the loop then stops.
 */
#include "fw/CDialog.h"

namespace {
constexpr const char* kDialogClass = "Dialog";
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

const MessageMap* CDialog::GetMessageMap() const
{
    static const MessageMap map(CWnd::GetMessageMap(), {
        OnMessage(WM_INITDIALOG, &CDialog::OnInitDialogMessage),
    });
    return &map;
}

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // A dialog is closed by ending it, never by the plain window default.
        OnCancel();
        return 0;
    case WM_COMMAND:
        // Only the low word, the command id, is tested; the notification code is ignored.
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Claims the background is erased, so none is painted behind the dialog's own drawing.
        return 1;
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

INT_PTR CDialog::DoModal()
{
    m_ended = false;
    // Stays the result if the window goes away without EndDialog.
    m_result = -1;
    if (!CreateEx(0, kDialogClass, "", WS_POPUP, 0, 0, 0, 0, m_parent ? m_parent->m_hWnd : nullptr, nullptr))
        return -1;
    ::SendMessage(m_hWnd, WM_INITDIALOG, 0, 0);
    // If OnInitDialog already ended the dialog, the loop exits before taking a message.
    RunModalLoop();
    // Still set when WM_QUIT broke the loop.
    if (m_hWnd != nullptr)
        DestroyWindow();
    return m_result;
}

void CDialog::RunModalLoop()
{
    m_running = true;
    bool shown = false;
    MSG msg{};
    while (!m_ended && m_hWnd != nullptr) {
        if (!shown && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // As a modal dialog does, it is shown once the queue first runs dry.
            shown = true;
            if (!::IsWindowVisible(m_hWnd))
                ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
            // Showing the window can run handlers that end the dialog, so the loop condition is
            // tested again.
            continue;
        }
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            // WM_QUIT belongs to the outer loop: put it back and leave.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    m_running = false;
}

void CDialog::EndDialog(int result)
{
    if (m_ended)
        return;
    // Set before the window is destroyed, so a nested call during destruction returns at once and
    // the first result stands.
    m_ended = true;
    m_result = result;
    if (m_hWnd != nullptr)
        DestroyWindow();
}
