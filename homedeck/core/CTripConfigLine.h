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

    // The line as a file name, when it cannot lead out of the trip folder: no path separator
    // (so not rooted either), no drive, and not the folder itself or its parent ("." or "..",
    // also with trailing dots or blanks, and the empty line). Anything else is a name inside the
    // folder, dots and all ("my..route.dat"); one the file system does not allow fails to copy.
    static std::optional<std::string> PlainFileName(std::string_view line);
};
