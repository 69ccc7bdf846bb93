// The lines DumpSharedInfo writes to the debug log: a separator, one line per field in a
// fixed order (the fields in colour 32), the six frequencies through the plain print, and
// the separator again.
#pragma once

#include "wardkeep/settings/CSharedInfo.h"

#include <string>
#include <vector>

struct SharedInfoDumpLine {
    int colour;        // colour of the colour trace, or 0 for the plain print
    std::string text;  // the text as handed to that trace
};

std::vector<SharedInfoDumpLine> SharedInfoDumpLines(const CSharedInfo& info);
