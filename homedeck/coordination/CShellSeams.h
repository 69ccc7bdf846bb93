// What Homedeck's core asks of the main frame, the home screen, the popup, the phone-link
// session and the voice commands, answered by the real objects. The program attaches it to
// Global before its start-up runs.
#pragma once

#include "core/IShellSeams.h"

class CBrowserWnd;
class CGlobal;
class CPhoneLinkSession;
class CVoiceCommands;
class CWnd;

class CShellSeams final : public IShellSeams {
public:
    CShellSeams(CGlobal& global, CBrowserWnd& home, CPhoneLinkSession& phoneLink, CVoiceCommands& voice)
        : m_global(global), m_home(home), m_phoneLink(phoneLink), m_voice(voice)
    {
    }

    // The main frame object, once it is allocated (its window comes later).
    void AttachFrame(CWnd* frame) { m_pFrame = frame; }

    HWND GetFrameWindow() override;
    void SetFrameTimer(UINT_PTR id, UINT elapse) override;
    void KillFrameTimer(UINT_PTR id) override;
    HWND GetHomeScreenWindow() override;
    void EnableHomeScreen(BOOL enable) override;
    void SetIndicatorState(int index, int state) override;
    void RunPopup(int mode, int a, int b) override;
    int PhoneLinkInit() override;
    int PhoneLinkRequestAppKill() override;
    int PhoneLinkSetRendererEnable(int on) override;
    VoiceLaunchState& VoiceCommands() override;

private:
    CGlobal& m_global;
    CBrowserWnd& m_home;
    CPhoneLinkSession& m_phoneLink;
    CVoiceCommands& m_voice;
    CWnd* m_pFrame = nullptr;
};
