// The main frame's window timers: ids (core/FrameTimerIds.h), periods and whether they repeat.
// One-shot timers kill themselves first in their handler, so they run once, one period after
// the last start.
#pragma once

#include "core/FrameTimerIds.h"

#include <ce/wintypes.h>

#include <array>
#include <span>

// Periods, in milliseconds.
inline constexpr UINT CLOCK_MS = 3000;
inline constexpr UINT ENABLE_HOME_AFTER_START_MODE_MS = 1000;
inline constexpr UINT ENABLE_HOME_AFTER_SWITCH_MS = 2000;
inline constexpr UINT ENABLE_HOME_AFTER_MEDIA_END_MS = 1000;
inline constexpr UINT BOOT_CHECK_MS = 3000;
inline constexpr UINT SCREEN_SAVER_MS = 300000;
inline constexpr UINT LAST_PROGRAM_SOON_MS = 100;
inline constexpr UINT LAST_PROGRAM_MS = 1000;
inline constexpr UINT LAST_PROGRAM_AFTER_NAVI_MS = 3000;
inline constexpr UINT MEDIA_NOTICE_MS = 1000;
inline constexpr UINT TRIP_START_AFTER_REAR_CAMERA_MS = 500;
inline constexpr UINT TRIP_START_AFTER_NAVI_MS = 1000;
inline constexpr UINT START_MODE_MS = 1000;
inline constexpr UINT NAVI_COMMAND_MS = 500;
inline constexpr UINT TPEG_START_MS = 7000;
inline constexpr UINT TRIP_REPORT_MS = 3000;
inline constexpr UINT CHECK_REARCAM_TRIP_DISPLAY_MS = 2000;
inline constexpr UINT CAUTION_END_MS = 1500;
inline constexpr UINT ACTIVATE_COOLDOWN_MS = 500;
inline constexpr UINT START_APP_MS = 2000;
inline constexpr UINT APP_STATE_MS = 1000;
inline constexpr UINT GPS_MS = 900;

struct FrameTimerRow {
    UINT_PTR id;
    const char* name;
    std::array<UINT, 3> periods;  // every period the timer is started with; unused slots 0
    bool repeating;
};

class FrameTimerTable {
public:
    static std::span<const FrameTimerRow> Rows();
    // The row of an id; null for a timer the frame does not have.
    static const FrameTimerRow* Find(UINT_PTR id);
};
