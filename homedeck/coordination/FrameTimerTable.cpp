/*
 * Keeps one fixed row for each of the frame's window timers, with its id, its name, the periods it
 * is started with and whether it repeats. Rows hands out the whole table and Find searches it by
 * id. Nothing here starts or stops a timer. The table has static storage, so the span and the row
 * pointers stay valid for the life of the program.
 */
#include "coordination/FrameTimerTable.h"

namespace {

// Periods started by other parts of the program are listed too (1000 for TID_BOOT_CHECK from
// the storage reaction, 200 for TID_ENABLE_HOME from the navigation's destroy notice, 2000 for
// TID_TRIP_START from the storage reaction).
constexpr FrameTimerRow kRows[] = {
    {TID_CLOCK, "TID_CLOCK", {CLOCK_MS, 0, 0}, true},
    {TID_ENABLE_HOME, "TID_ENABLE_HOME", {1000, 2000, 200}, false},
    {TID_BOOT_CHECK, "TID_BOOT_CHECK", {BOOT_CHECK_MS, 1000, 0}, false},
    {TID_SCREEN_SAVER, "TID_SCREEN_SAVER", {SCREEN_SAVER_MS, 0, 0}, true},
    {TID_LAST_PROGRAM, "TID_LAST_PROGRAM", {LAST_PROGRAM_SOON_MS, LAST_PROGRAM_MS, LAST_PROGRAM_AFTER_NAVI_MS}, false},
    {TID_MEDIA_NOTICE, "TID_MEDIA_NOTICE", {MEDIA_NOTICE_MS, 0, 0}, false},
    {TID_TRIP_START, "TID_TRIP_START", {TRIP_START_AFTER_REAR_CAMERA_MS, TRIP_START_AFTER_NAVI_MS, 2000}, false},
    {TID_START_MODE, "TID_START_MODE", {START_MODE_MS, 0, 0}, false},
    {TID_NAVI_COMMAND, "TID_NAVI_COMMAND", {NAVI_COMMAND_MS, 0, 0}, false},
    {TID_TPEG_START, "TID_TPEG_START", {TPEG_START_MS, 0, 0}, false},
    {TID_TRIP_REPORT, "TID_TRIP_REPORT", {TRIP_REPORT_MS, 0, 0}, false},
    {TID_CHECK_REARCAM_TRIP_DISPLAY, "TID_CHECK_REARCAM_TRIP_DISPLAY", {CHECK_REARCAM_TRIP_DISPLAY_MS, 0, 0}, false},
    {TID_CAUTION_END, "TID_CAUTION_END", {CAUTION_END_MS, 0, 0}, false},
    {TID_ACTIVATE_COOLDOWN, "TID_ACTIVATE_COOLDOWN", {ACTIVATE_COOLDOWN_MS, 0, 0}, false},
    {TID_START_APP, "TID_START_APP", {START_APP_MS, 0, 0}, false},
    {TID_APP_STATE, "TID_APP_STATE", {APP_STATE_MS, 0, 0}, false},
    {TID_GPS, "TID_GPS", {GPS_MS, 0, 0}, true},
};

}  // namespace

std::span<const FrameTimerRow> FrameTimerTable::Rows()
{
    return kRows;
}

const FrameTimerRow* FrameTimerTable::Find(UINT_PTR id)
{
    // A linear search, so the order of the rows does not matter as long as no id appears twice;
    // the first match would hide a later one. For TID_CLOCK it yields periods {3000, 0, 0}, where
    // the zeros are empty slots.
    for (const FrameTimerRow& row : kRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}
