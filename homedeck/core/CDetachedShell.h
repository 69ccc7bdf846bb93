// Stands in for the main frame, home screen and popup until the program attaches its own
// seams: timers and indicators go nowhere, and a popup asked for this early is only traced.
#pragma once

#include "core/IShellSeams.h"

class CDetachedShell final : public IShellSeams {
public:
    HWND GetFrameWindow() override { return nullptr; }
    void SetFrameTimer(UINT_PTR, UINT) override {}
    void KillFrameTimer(UINT_PTR) override {}
    HWND GetHomeScreenWindow() override { return nullptr; }
    void EnableHomeScreen(BOOL) override {}
    void SetIndicatorState(int, int) override {}
    void RunPopup(int mode, int a, int b) override;
    int PhoneLinkInit() override { return 0; }
    int PhoneLinkRequestAppKill() override { return 0; }
    int PhoneLinkSetRendererEnable(int) override { return 0; }
    VoiceLaunchState& VoiceCommands() override { return m_voice; }

private:
    VoiceLaunchState m_voice;
};
