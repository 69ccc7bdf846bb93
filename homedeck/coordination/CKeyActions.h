// What the remote-control keys and the dashboard keys have in common: the trip overlay that
// closes before a switch, the key click, the check for a popup or the power-off window, and the
// flushes that drop keys which queued up while a switch ran.
#pragma once

#include <ce/windows.h>

class CGlobal;

class CKeyActions {
public:
    // WM_TRIP_MENU 10 to the trip program, not waiting.
    static void CloseTripOverlay(CGlobal& global);
    // WM_PLAY_SOUND 1 to the wave-sound player.
    static void KeyClick(CGlobal& global);
    // A Homedeck popup or the power-off window is up: no switch now.
    static bool SwitchBlocked(const CGlobal& global);
    // Removes the queued WM_REMOCON_KEY messages / dashboard messages 1524..1529 of the main
    // thread without handling them.
    static void FlushRemoteKeys();
    static void FlushDashboardMessages();

private:
    static void Flush(UINT first, UINT last);
};
