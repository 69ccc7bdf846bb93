// The front panel's hard keys (WM_HARDKEY) and the infrared remote control (WM_REMOCON_KEY,
// Remocon_Process): volume and mute through the volume bar, LCD power, the FM transmitter and
// the next/previous keys passed on as remote-control codes. Nothing is taken before Homedeck
// has announced the end of its start-up; hard keys are also ignored while the navigation
// program starts or ends.
#pragma once

#include "wardkeep/device/CVolumeBar.h"
#include "wardkeep/settings/CFrameState.h"

#include <ce/windows.h>

class CHardKeys {
public:
    CHardKeys(CFrameState& frame, CVolumeBar& bar) : m_frame(frame), m_bar(bar) {}

    // 1 when the key was taken in (acted on or held back), 0 when ignored.
    LRESULT OnHardKey(WPARAM code);
    // 1 when handled, 0 before the system is ready.
    LRESULT Remocon_Process(WPARAM code);

    // Whether the DMB program runs: its single-instance mutex exists.
    static bool IsDmbRunning();

    DWORD LastKeyTick() const { return m_dwLastKeyTick; }

private:
    void ActOnHardKey(WPARAM code);
    void ToggleLcd();
    void SwitchLcd(WPARAM code, int on);
    void MuteWithoutBar(BOOL mute);
    void ToggleFmTransmitter();
    static void PurgeQueuedKeys();

    CFrameState& m_frame;
    CVolumeBar& m_bar;
    // Tick of the last hard key that was acted on.
    DWORD m_dwLastKeyTick = 0;
};
