// The main frame as the coordination handlers see it (IFrameLink), over the real shell core and
// the kernel stand-in: requests to Wardkeep are real sends to the stand-in's "HX_Wardkeep"
// window, while the frame's own steps (timers, launcher requests, the home screen) are recorded
// as event lines, in order with the messages.
#pragma once

#include "coordination/IFrameLink.h"

class RecordingFrame final : public IFrameLink {
public:
    RecordingFrame(CGlobal& global, CGui_Main& launcher, CConfigInfo& config, CVoiceCommands& voice,
                   CPhoneLinkSession& phoneLink)
        : m_global(global), m_launcher(launcher), m_config(config), m_voice(voice), m_phoneLink(phoneLink)
    {
    }

    CGlobal& State() override { return m_global; }
    CGui_Main& Launcher() override { return m_launcher; }
    CConfigInfo& Config() override { return m_config; }
    CVoiceCommands& Voice() override { return m_voice; }
    CPhoneLinkSession& PhoneLink() override { return m_phoneLink; }

    int ExtProcessing(UINT uiAppType, int nOption) override;
    int CloseApp(UINT uiAppType, WPARAM wParam) override;

    HWND FrameWindow() override { return frame; }
    void RestartTimer(UINT_PTR id, UINT elapse) override;
    void StopTimer(UINT_PTR id) override;
    int& StartLastProgram() override { return m_bStartLastProgram; }
    bool& KeyBusy() override { return m_bKeyBusy; }
    int& GpsStatus() override { return m_nGpsStatus; }
    int& GpsSpeed() override { return m_nGpsSpeed; }
    int& GpsFix() override { return m_bGpsFix; }

    LRESULT AskWardkeep(UINT item, LPARAM lParam) override;
    void AskWardkeepNoWait(UINT item, LPARAM lParam) override;
    void SetWardkeepNoWait(UINT item, LPARAM lParam) override;
    void SendWardkeepNoWait(UINT message, WPARAM wParam, LPARAM lParam) override;

    void TripDisplay(int allowed) override;
    void SetIndicatorState(int index, int state) override;
    void SetButtonSubState(int index, int state) override;
    void RedrawIndicatorRow() override;
    void InvalidateHome() override;

    HWND frame = nullptr;     // "HX_HOMEDECK"
    HWND wardkeep = nullptr;  // the frame's hStorageWnd
    int m_bStartLastProgram = 0;
    bool m_bKeyBusy = false;
    bool keyBusyDuringLaunch = false;  // m_bKeyBusy as the last launcher request saw it
    int m_nGpsStatus = 0;
    int m_nGpsSpeed = 0;
    int m_bGpsFix = 0;

private:
    CGlobal& m_global;
    CGui_Main& m_launcher;
    CConfigInfo& m_config;
    CVoiceCommands& m_voice;
    CPhoneLinkSession& m_phoneLink;
};
