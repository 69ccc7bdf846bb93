// The main frame, home screen, popup and phone-link seams of Homedeck's core, recorded into the
// kernel stand-in's event list so that their order against messages and starts shows.
#pragma once

#include "core/IShellSeams.h"

class RecordingShell final : public IShellSeams {
public:
    HWND GetFrameWindow() override { return frame; }
    void SetFrameTimer(UINT_PTR id, UINT elapse) override;
    void KillFrameTimer(UINT_PTR id) override;
    HWND GetHomeScreenWindow() override { return homeScreen; }
    void EnableHomeScreen(BOOL enable) override;
    void SetIndicatorState(int index, int state) override;
    void RunPopup(int mode, int a, int b) override;
    int PhoneLinkInit() override;
    int PhoneLinkRequestAppKill() override;
    int PhoneLinkSetRendererEnable(int on) override;
    VoiceLaunchState& VoiceCommands() override { return voice; }

    HWND frame = nullptr;
    HWND homeScreen = nullptr;
    VoiceLaunchState voice;
};
