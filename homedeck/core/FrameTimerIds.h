// Timer ids of Homedeck's main frame window. The launcher and the storage reaction start and
// kill some of them; the frame handles them all.
#pragma once

#include <ce/wintypes.h>

enum FrameTimerId : UINT_PTR {
    TID_CLOCK = 10,
    TID_ENABLE_HOME = 12,
    TID_BOOT_CHECK = 13,
    TID_SCREEN_SAVER = 14,
    TID_LAST_PROGRAM = 15,
    TID_MEDIA_NOTICE = 17,
    TID_TRIP_START = 19,
    TID_START_MODE = 20,
    TID_NAVI_COMMAND = 23,
    TID_TPEG_START = 24,
    TID_TRIP_REPORT = 26,
    TID_CHECK_REARCAM_TRIP_DISPLAY = 29,
    TID_CAUTION_END = 30,
    TID_ACTIVATE_COOLDOWN = 32,
    TID_START_APP = 250,
    TID_APP_STATE = 260,
    TID_GPS = 300,
};
