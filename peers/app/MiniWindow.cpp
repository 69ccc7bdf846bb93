/*
 * Creates a parentless popup window without WS_VISIBLE, so that it exists but does not show, and
 * answers WM_CLOSE with a debug log line and its own destruction.
 */
#include "MiniWindow.h"

#include "standin/ReceiptText.h"

BOOL MiniWindow::Create(const std::string& title)
{
    m_title = title;
    return CreateEx(0, nullptr, m_title.c_str(), WS_POPUP, 0, 0, 240, 80, nullptr, nullptr);
}

LRESULT MiniWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        ::OutputDebugString((standin::ReceiptText::LogLine(m_title, "WM_CLOSE", wParam, lParam) + "\r\n").c_str());
        DestroyWindow();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
