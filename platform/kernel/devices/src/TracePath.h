// A device path as the device module's trace and log lines show it: in double quotes (paths
// hold blanks, "\SDMMC DISK"), backslashes as they are so that a line reads like the path the
// program used; control characters as \xNN so that a line stays one line.
#pragma once

#include <string>
#include <string_view>

namespace unitkernel {

std::string tracePath(std::string_view path);

}  // namespace unitkernel
