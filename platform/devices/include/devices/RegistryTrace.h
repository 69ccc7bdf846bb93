// The trace line of a registry write:
//     reg <exe> <key>\<value> = <data>
// <key> is the sub-key path as the caller wrote it, without leading backslashes; <value> is the
// value name, "@" for the default value. <data>: a DWORD in decimal, a string in double quotes
// (control characters shown as \xNN so that the line stays one line), any other type as
// "hex:" followed by its bytes ("hex(7):..." for types other than REG_BINARY).
#pragma once

#include <ce/winbase.h>

#include <string>
#include <string_view>

namespace unit {

std::string FormatRegistryWriteTrace(std::string_view exe, std::string_view keyAsWritten, std::string_view valueName,
                                     DWORD type, const BYTE* data, DWORD size);

// A value's data as the trace shows it (the <data> part above).
std::string FormatRegistryData(DWORD type, const BYTE* data, DWORD size);

}  // namespace unit
