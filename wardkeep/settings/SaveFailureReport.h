// Saves of the settings file that fail. The record in memory stays valid and the next save
// tries again, but every change made meanwhile is lost at the next power-on, so each failed
// save is a red line saying why ("settings are not being saved: \DataStorage is missing"),
// and the first save that holds after failures says "settings are being saved again".
#pragma once

#include <ce/wintypes.h>

#include <string>

// What keeps `path` from being written, as the file system shows it now; `error` is the last
// error of the failed write, for the cases the file system does not explain.
std::string DescribeSaveFailure(const char* path, DWORD error);

void ReportFailedSave(const char* path, DWORD error);
void ReportSaveHeld();
