// The watchdog's findings as JSON, the same for GET /api/hung and the WebSocket's "hung".
#pragma once

#include "console/ConsoleBackend.h"

#include <string>
#include <vector>

namespace unitconsole {

class HungReport {
public:
    // [{"pid", "hostPid", "exe", "window", "silentMs"}, ...]
    static std::string json(const std::vector<HungProgram>& programs);
    // {"t":"hung","programs":[...]}
    static std::string message(const std::vector<HungProgram>& programs);
};

}  // namespace unitconsole
