// What Homedeck's core needs from the parts built on top of it: the main frame (its timers and
// window), the home screen window, the message popup, the phone-link session and the voice-
// command record. The program supplies one object that implements it and attaches it to
// Global before InitInstance runs; until then a detached stand-in ignores the calls.
#pragma once

#include "core/VoiceLaunchState.h"

#include <ce/wintypes.h>

class IShellSeams {
public:
    virtual ~IShellSeams() = default;

    // Main frame ("HX_HOMEDECK"); null before it is created.
    virtual HWND GetFrameWindow() = 0;
    // Starts (or restarts: a running timer of the same id is replaced) a frame timer.
    virtual void SetFrameTimer(UINT_PTR id, UINT elapse) = 0;
    virtual void KillFrameTimer(UINT_PTR id) = 0;

    // Home screen window; null before it is created.
    virtual HWND GetHomeScreenWindow() = 0;
    // Disabling keeps taps on the home screen from starting anything meanwhile.
    virtual void EnableHomeScreen(BOOL enable) = 0;
    // Status indicators of the home screen (4..7 the clock digits, 9 PM).
    virtual void SetIndicatorState(int index, int state) = 0;

    // Creates the message popup in `mode`, runs it modally and destroys it; returns when it
    // has closed.
    virtual void RunPopup(int mode, int a, int b) = 0;

    // Phone-link session.
    virtual int PhoneLinkInit() = 0;
    virtual int PhoneLinkRequestAppKill() = 0;
    virtual int PhoneLinkSetRendererEnable(int on) = 0;

    // The voice-command record.
    virtual VoiceLaunchState& VoiceCommands() = 0;
};
