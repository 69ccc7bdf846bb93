// Commands to the navigation program: WM_COPYDATA records sent synchronously to its window,
// which is looked up by name for every record; nothing is sent when it does not run.
#pragma once

#include <ce/wintypes.h>

void SendNaviCommand(unsigned command, const void* payload, DWORD size);

// NAVI_CD_VOLUME with the navigation's own volume step 0..5.
void SendNaviVolumeStep(int step);

// NAVI_CD_POPUP_CLOSED, no payload.
void SendNaviPopupClosed();
