// The main frame seen by the navigation link, the voice commands, the phone-link session, the
// GPS poll and the hard keys (IFrameLink), answered by the frame itself.
#pragma once

#include "coordination/IFrameLink.h"

class CMainFrame;

class CMainFrameLink final : public IFrameLink {
public:
    explicit CMainFrameLink(CMainFrame& frame) : m_frame(frame) {}

    CGlobal& State() override;
    CGui_Main& Launcher() override;
    CConfigInfo& Config() override;
    CVoiceCommands& Voice() override;
    CPhoneLinkSession& PhoneLink() override;

    int ExtProcessing(UINT uiAppType, int nOption) override;
    int CloseApp(UINT uiAppType, WPARAM wParam) override;

    HWND FrameWindow() override;
    void RestartTimer(UINT_PTR id, UINT elapse) override;
    void StopTimer(UINT_PTR id) override;
    int& StartLastProgram() override;
    bool& KeyBusy() override;
    int& GpsStatus() override;
    int& GpsSpeed() override;
    int& GpsFix() override;

    LRESULT AskWardkeep(UINT item, LPARAM lParam) override;
    void AskWardkeepNoWait(UINT item, LPARAM lParam) override;
    void SetWardkeepNoWait(UINT item, LPARAM lParam) override;
    void SendWardkeepNoWait(UINT message, WPARAM wParam, LPARAM lParam) override;

    void TripDisplay(int allowed) override;
    void SetIndicatorState(int index, int state) override;
    void SetButtonSubState(int index, int state) override;
    void RedrawIndicatorRow() override;
    void InvalidateHome() override;

private:
    CMainFrame& m_frame;
};
