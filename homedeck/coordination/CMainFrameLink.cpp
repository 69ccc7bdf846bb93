/*
 * Adapter that lets the coordination code work with the frame through an interface instead of its
 * class. It holds nothing but a reference to the frame, so the frame must outlive it. Calls go
 * either to the frame's own services or to the process-wide objects that the frame was given, and
 * no result is cached or checked on the way.
 */
#include "coordination/CMainFrameLink.h"

#include "coordination/CMainFrame.h"
#include "core/CGlobal.h"
#include "core/CGui_Main.h"
#include "homescreen/CBrowserWnd.h"

CGlobal& CMainFrameLink::State()
{
    return m_frame.Parts().global;
}

CGui_Main& CMainFrameLink::Launcher()
{
    return m_frame.Parts().launcher;
}

CConfigInfo& CMainFrameLink::Config()
{
    return m_frame.Parts().config;
}

CVoiceCommands& CMainFrameLink::Voice()
{
    return m_frame.Parts().voice;
}

CPhoneLinkSession& CMainFrameLink::PhoneLink()
{
    return m_frame.Parts().phoneLink;
}

int CMainFrameLink::ExtProcessing(UINT uiAppType, int nOption)
{
    return m_frame.Parts().launcher.ExtProcessing(uiAppType, nOption);
}

// Closing goes to the global object, whereas ExtProcessing above goes to the launcher.
int CMainFrameLink::CloseApp(UINT uiAppType, WPARAM wParam)
{
    return m_frame.Parts().global.CloseApp(uiAppType, wParam);
}

// Null until the frame's window has been created, and again once it is gone.
HWND CMainFrameLink::FrameWindow()
{
    return m_frame.GetSafeHwnd();
}

void CMainFrameLink::RestartTimer(UINT_PTR id, UINT elapse)
{
    m_frame.RestartTimer(id, elapse);
}

void CMainFrameLink::StopTimer(UINT_PTR id)
{
    m_frame.StopTimer(id);
}

// Hands out the frame's own member: assigning through the reference changes what the frame and the
// other handlers see. The four accessors below work the same way.
int& CMainFrameLink::StartLastProgram()
{
    return m_frame.m_bStartLastProgram;
}

bool& CMainFrameLink::KeyBusy()
{
    return m_frame.m_bKeyBusy;
}

int& CMainFrameLink::GpsStatus()
{
    return m_frame.m_nGpsStatus;
}

int& CMainFrameLink::GpsSpeed()
{
    return m_frame.m_nGpsSpeed;
}

int& CMainFrameLink::GpsFix()
{
    return m_frame.m_bGpsFix;
}

// The one Wardkeep request here that waits for an answer; it gives 0 when Wardkeep's window was
// not found.
LRESULT CMainFrameLink::AskWardkeep(UINT item, LPARAM lParam)
{
    return m_frame.AskWardkeep(item, lParam);
}

void CMainFrameLink::AskWardkeepNoWait(UINT item, LPARAM lParam)
{
    m_frame.AskWardkeepNoWait(item, lParam);
}

void CMainFrameLink::SetWardkeepNoWait(UINT item, LPARAM lParam)
{
    m_frame.SetWardkeepNoWait(item, lParam);
}

void CMainFrameLink::SendWardkeepNoWait(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_frame.SendWardkeepNoWait(message, wParam, lParam);
}

void CMainFrameLink::TripDisplay(int allowed)
{
    m_frame.TripDisplay(allowed);
}

void CMainFrameLink::SetIndicatorState(int index, int state)
{
    m_frame.Parts().home.SetIndicatorState(index, state);
}

void CMainFrameLink::SetButtonSubState(int index, int state)
{
    m_frame.Parts().home.SetButtonSubState(index, state);
}

void CMainFrameLink::RedrawIndicatorRow()
{
    m_frame.RedrawIndicatorRow();
}

void CMainFrameLink::InvalidateHome()
{
    m_frame.InvalidateHome();
}
