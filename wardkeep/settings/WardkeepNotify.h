// How Wardkeep tells the other programs about settings, and its save timer.
//   broadcast      - Wardkeep_BROADCAST to all top-level windows with the send-notify call
//   post broadcast - the same, posted (the defaults, codes 5 and 10)
//   send broadcast - the same, a synchronous send (code 20)
#pragma once

#include <ce/wintypes.h>

void BroadcastSetting(unsigned code, LPARAM lParam);
void PostBroadcastSetting(unsigned code, LPARAM lParam);
void SendBroadcastSetting(unsigned code, LPARAM lParam);

// Broadcast of a settings code with the packing of its current record value.
void BroadcastCurrent(unsigned code);

// The save timer is one-shot by restart: every stored change kills it and starts it again,
// so a burst of changes is written once, 500 ms after the last.
void RestartSaveTimer(HWND frame);
// Stops the save timer of `frame` and writes the settings files (main file and backup).
void SaveSettingsNow(HWND frame);
// Writes a change the save timer still waits for, at once: the window is about to close or
// the unit to reset, and the timer would die with them. Nothing pending: nothing is written.
void SavePendingChange();
