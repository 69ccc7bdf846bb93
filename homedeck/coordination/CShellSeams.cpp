/*
 * Passes the core's requests straight to the objects that carry them out. Nothing is queued: a
 * timer request made before the frame is attached and has its window is dropped, and the frame
 * window is then reported as null.
 */
#include "coordination/CShellSeams.h"

#include "coordination/CPhoneLinkSession.h"
#include "coordination/CVoiceCommands.h"
#include "homescreen/CBrowserWnd.h"
#include "homescreen/CPopupDlg.h"

HWND CShellSeams::GetFrameWindow()
{
    return m_pFrame != nullptr ? m_pFrame->GetSafeHwnd() : nullptr;
}

void CShellSeams::SetFrameTimer(UINT_PTR id, UINT elapse)
{
    if (HWND frame = GetFrameWindow()) {
        // Killing the timer first makes the new period count from now, also when the id is already
        // running.
        KillTimer(frame, id);
        SetTimer(frame, id, elapse, nullptr);
    }
}

void CShellSeams::KillFrameTimer(UINT_PTR id)
{
    if (HWND frame = GetFrameWindow())
        KillTimer(frame, id);
}

HWND CShellSeams::GetHomeScreenWindow()
{
    return m_home.GetSafeHwnd();
}

void CShellSeams::EnableHomeScreen(BOOL enable)
{
    if (m_home.GetSafeHwnd() != nullptr)
        m_home.EnableWindow(enable);
}

void CShellSeams::SetIndicatorState(int index, int state)
{
    m_home.SetIndicatorState(index, state);
}

void CShellSeams::RunPopup(int mode, int a, int b)
{
    // DoModal holds the caller until the popup closes, so the home screen and both flags have to
    // be set before it.
    CPopupDlg popup(m_global, nullptr, mode);
    popup.SetHomeScreen(&m_home);
    popup.m_bShowButtons = a;
    popup.m_bYesNo = b;
    popup.DoModal();
}

int CShellSeams::PhoneLinkInit()
{
    return m_phoneLink.Init();
}

int CShellSeams::PhoneLinkRequestAppKill()
{
    return m_phoneLink.RequestAppKill();
}

int CShellSeams::PhoneLinkSetRendererEnable(int on)
{
    return m_phoneLink.SetRendererEnable(on);
}

VoiceLaunchState& CShellSeams::VoiceCommands()
{
    return m_voice;
}
