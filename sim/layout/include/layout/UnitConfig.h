// The unit configuration: what the simulated hardware is at power-on.
#pragma once

#include "scenario/LocalDateTime.h"

#include <cstdint>
#include <string>

namespace sim {

struct UnitConfig {
    std::string bootProgram = "\\ResidentFlash\\Homedeck.exe";  // device path started at power-on
    unsigned gpsPort = 7;                                       // the GPS receiver is "COM<port>:"
    std::uint32_t bootloaderVersion = 3;                        // what GetBootloaderVersion reports
    bool sdWriteProtect = false;                                // the SD card's lock switch
    LocalDateTime clockStart{2026, 1, 1, 10, 0, 0};             // local time at power-on

    bool operator==(const UnitConfig&) const = default;
};

}  // namespace sim
