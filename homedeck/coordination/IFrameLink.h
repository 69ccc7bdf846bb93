// What the navigation link, the voice commands, the phone-link session, the GPS poll and the
// hard keys need of Homedeck's main frame: the process-wide objects it works with, its timers,
// its link to Wardkeep, the home screen it covers and the few members of its own that these
// handlers write. The frame answers it with CMainFrameLink; keeping the handlers on this view
// keeps them free of the window framework.
#pragma once

#include <ce/windows.h>

class CConfigInfo;
class CGlobal;
class CGui_Main;
class CPhoneLinkSession;
class CVoiceCommands;

class IFrameLink {
public:
    virtual ~IFrameLink() = default;

    // ---- the process-wide objects ----
    virtual CGlobal& State() = 0;
    virtual CGui_Main& Launcher() = 0;
    virtual CConfigInfo& Config() = 0;
    virtual CVoiceCommands& Voice() = 0;
    virtual CPhoneLinkSession& PhoneLink() = 0;

    // ---- requests to the launcher of the core ----
    virtual int ExtProcessing(UINT uiAppType, int nOption) = 0;
    virtual int CloseApp(UINT uiAppType, WPARAM wParam) = 0;

    // ---- the frame window, its timers and its members ----
    // "HX_HOMEDECK"; null before its window exists.
    virtual HWND FrameWindow() = 0;
    // Kills and sets again: the timer runs one period from now.
    virtual void RestartTimer(UINT_PTR id, UINT elapse) = 0;
    virtual void StopTimer(UINT_PTR id) = 0;
    virtual int& StartLastProgram() = 0;  // m_bStartLastProgram
    virtual bool& KeyBusy() = 0;          // m_bKeyBusy
    virtual int& GpsStatus() = 0;         // m_nGpsStatus
    virtual int& GpsSpeed() = 0;          // m_nGpsSpeed
    virtual int& GpsFix() = 0;            // m_bGpsFix

    // ---- Wardkeep's window as the frame found it at creation (answers 0 without it) ----
    virtual LRESULT AskWardkeep(UINT item, LPARAM lParam) = 0;
    virtual void AskWardkeepNoWait(UINT item, LPARAM lParam) = 0;
    virtual void SetWardkeepNoWait(UINT item, LPARAM lParam) = 0;
    virtual void SendWardkeepNoWait(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // ---- the trip program and the home screen ----
    // The trip display allowed (1) or forbidden (0); sent waiting.
    virtual void TripDisplay(int allowed) = 0;
    virtual void SetIndicatorState(int index, int state) = 0;
    virtual void SetButtonSubState(int index, int state) = 0;
    virtual void RedrawIndicatorRow() = 0;
    virtual void InvalidateHome() = 0;
};
