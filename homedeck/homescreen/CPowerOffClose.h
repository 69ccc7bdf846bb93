// The power-off close-down: every application window and Wardkeep are asked to close, the GPS
// port is closed and the main frame's timers stop. It shows nothing itself; the power-off
// picture comes from the message-popup program started just before. Afterwards Homedeck
// starts no program and polls nothing until the unit boots again.
#pragma once

#include <ce/windows.h>

class CGlobal;

class CPowerOffClose {
public:
    using CloseGps = void (*)();

    static void Run(CGlobal& global, HWND frame, CloseGps closeGps);

private:
    static void CloseForegroundPrograms(CGlobal& global);
    static void StopFrameTimers(HWND frame);
    static void CloseEveryApplication(CGlobal& global);
};
