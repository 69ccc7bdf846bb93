// Finds what starting a program of the unit by its device path means: the manifest at that path
// and the host program it names. The kernel's CreateProcess is this plus starting the process.
#pragma once

#include "devices/ProgramManifest.h"

#include <ce/winbase.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace unit {

struct LocatedProgram {
    // ERROR_SUCCESS; ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND (no such file, or its host
    // program is missing); ERROR_ACCESS_DENIED (a refused path, a folder, an unreadable file);
    // ERROR_INVALID_NAME; ERROR_BAD_EXE_FORMAT (the manifest names no runnable program).
    DWORD error = ERROR_SUCCESS;
    std::string reason;                 // what went wrong, for the trace and the debug log
    bool refusedEscape = false;         // the path tried to leave the unit (log it)
    std::string exeName;                // the executable's file name as stored, e.g. "Homedeck.exe"
    ProgramManifest manifest;
    std::filesystem::path hostProgram;  // programFolder / program
};

class ProgramLocator {
public:
    static LocatedProgram Locate(const std::filesystem::path& unitRoot, const std::filesystem::path& programFolder,
                                 std::string_view devicePath);
};

}  // namespace unit
