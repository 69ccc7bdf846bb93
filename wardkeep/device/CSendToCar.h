// Commands from the car side: WM_COPYDATA records sent to Wardkeep's window (dwData = command
// code, cbData = payload length, lpData = payload). Each is turned into the unit's own terms:
// remote-control keys and voice-command notifications sent to every program, voice prompts,
// settings requests to Wardkeep itself, and a navigation destination, which waits when the
// navigation program does not run yet. A record whose payload is shorter than its command
// reads is ignored with a log line.
#pragma once

#include "wardkeep/device/CarCommandTable.h"

#include <ce/windows.h>

class CSendToCar {
public:
    // Acts on one record; `self` is Wardkeep's own window. Always answers 1.
    static LRESULT MsgProcessing(HWND self, const COPYDATASTRUCT* record);

    // The integer last read from a payload.
    static int LastValue() { return s_nLastValue; }

private:
    static bool HasPayload(const CarCommand& command, const COPYDATASTRUCT& record);
    static void Act(HWND self, const CarCommand& command, const COPYDATASTRUCT& record);
    static bool ConditionHolds(const CarCommand& command);
    static void RunSteps(const CarSteps& steps);
    static int ReadValue(const COPYDATASTRUCT& record);

    static void Destination(const COPYDATASTRUCT& record);
    static void LcdToggle();
    static void AppVolume(const CarCommand& command, const COPYDATASTRUCT& record);
    static void ForwardRecord(HWND self, const CarCommand& command, const COPYDATASTRUCT& record);
    static void PlaySearch(const CarCommand& command, const COPYDATASTRUCT& record);
    static void MainVolume(HWND self, const COPYDATASTRUCT& record);
    static void UserBrightness(HWND self, const COPYDATASTRUCT& record);

    static inline int s_nLastValue = 0;
};
