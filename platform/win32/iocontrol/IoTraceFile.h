// The file IOControl.dll records its calls in: one line per call in the unit's trace format,
//     "    1500 io Wardkeep.exe SetFMTFrequency 107.9"
// (milliseconds since the system started, right-aligned in 8 columns). The file is the one
// UNIT_IO_TRACE names, or IOControl.trace beside the library. Lines are appended whole, so
// several programs may record into one file.
#pragma once

#include <string>

class IoTraceFile {
public:
    static IoTraceFile& Instance();

    // Records "io PROGRAM FUNCTION[ ARGUMENTS]" for the calling program.
    void Record(const char* function, const std::string& arguments = {});

private:
    IoTraceFile();

    std::string m_path;
    std::string m_program;
};
