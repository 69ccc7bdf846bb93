// Wardkeep's process-wide state besides the settings record. One static instance, Global,
// touched by the main thread only.
#pragma once

#include <ce/wintypes.h>

class CGlobal {
public:
    // 0 until Homedeck announces the end of its start-up (WM_SYSTEM_READY); gates the keys
    // and the remote control.
    int nSystemReady = 0;
    // LCD power as Wardkeep believes it.
    int nLCDOn = 1;
    // Boot-loader version read when the frame window is created.
    int nBootVersion = 0;
    // 1 while external dimming holds the backlight at 0.
    BYTE bDimmedOff = 0;
    // Read from the trip program's configuration at window creation (WKT_G_AudioType).
    int nAudioType = 0;
    // 1 while the volume bar counts as shown.
    int nShowPopup = 0;
    // The wave-sound player's window, looked up on first use.
    HWND hWaveSoundWnd = nullptr;
    // The window whose save timer runs: a stored change still waits to be written. Null
    // when nothing is pending.
    HWND hPendingSave = nullptr;
    // 1 while the latest write of the settings file failed (each failure is a red log line;
    // the first save that holds again says so once).
    BOOL bSaveFailing = FALSE;

    void SetShowPopup(BOOL show) { nShowPopup = show ? 1 : 0; }
    BOOL IsPopupShown() const { return nShowPopup != 0; }
};

extern CGlobal Global;
