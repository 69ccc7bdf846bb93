#pragma once

#include <string>
#include <vector>

// Every debug-log line written since the last call.
std::vector<std::string> TakeDebugLog();
