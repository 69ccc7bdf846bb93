// Loading, saving, reloading and resetting the settings record g_CSharedInfo.
//
// The main file \DataStorage\SConfig.cfg and its backup \SConfig.cfg are each exactly the
// 96-byte record. Every write replaces a file through a flushed temporary file and a rename
// (CFileReplacer), so a power cut in the middle of a save leaves the previous file in place.
#pragma once

#include "wardkeep/settings/CSharedInfo.h"

#include <ce/wintypes.h>

inline constexpr char SHARED_INFO_MAIN_PATH[] = "\\DataStorage\\SConfig.cfg";
inline constexpr char SHARED_INFO_BACKUP_PATH[] = "\\SConfig.cfg";

// Pause before each of the two file replacements of a save, kept from the unit's established
// timing. A save therefore blocks the main thread for at least 200 ms; that is why setting
// changes are coalesced by the 500 ms save timer instead of saved one by one.
inline constexpr DWORD SHARED_INFO_WRITE_PAUSE_MS = 100;

// Once, while Wardkeep initialises and before its window exists: the main file, or full
// defaults (applied to the hardware silently and saved) when it is missing or out of range.
void LoadSharedInfo();

// Resets one group (DEFAULT_GROUP_*) or all (10), applies the new values to the hardware,
// posts them on Wardkeep_BROADCAST unless silent, and saves, also when nothing matched.
void SetDefaultSharedInfo(LPARAM group, BOOL silent);

// Without copyOnly: writes the main file, then refreshes the backup from it. FALSE when the
// main file cannot be written (the backup is then left alone). With copyOnly: only refreshes
// the backup from the main file. A failed backup is logged and still answers TRUE.
BOOL SaveSharedInfo(BOOL copyOnly);

// Without restore: writes the record to the backup only (FALSE when that fails). With
// restore: copies the backup over the main file (logged on failure, TRUE); the record in
// memory is not changed.
BOOL SaveBackupSharedInfo(BOOL restore);

// Re-reads the record from the backup or the main file; FALSE (record kept) when the file
// does not open. An out-of-range record is replaced by the defaults, silently.
BOOL ReloadSharedInfo(BOOL fromBackup);

void DumpSharedInfo(const CSharedInfo& info);
