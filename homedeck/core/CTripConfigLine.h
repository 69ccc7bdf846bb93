// The first line of "\SDMMC DISK\TRIP\trip.cfg": the name of a file of the trip folder that
// is copied to "\TEMP" before the trip program starts.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

class CTripConfigLine {
public:
    static constexpr std::size_t kMaxLine = 259;

    // The first line of an opened text file, at most 259 characters, without its line end.
    static std::string ReadFirstLine(std::FILE* file);

    // The line as a file name, when it is a plain name inside the trip folder: not empty, no
    // path separator, no "..", no drive, no wildcard and no control character. Anything else
    // could make the copy read or overwrite another file of the unit.
    static std::optional<std::string> PlainFileName(std::string_view line);
};
