// Device paths of the unit (e.g. "\ResidentFlash\System\Images\Homedeck\navi_main_bg.bmp") and
// the host files behind them. Implemented by the runtime's files area.
#pragma once

#include <filesystem>
#include <optional>

// The host path of a device path; nothing when the path names no place of the unit.
std::optional<std::filesystem::path> HostPathForDevicePath(const char* devicePath);

// Writes one line of text (without its line end) to the unit's debug log; the file API reports
// refused device paths through it. Provided by the runtime core.
void UnitDebugLog(const char* text);
