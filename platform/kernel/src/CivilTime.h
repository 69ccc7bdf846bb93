// Conversion between the unit's SYSTEMTIME-style clock and milliseconds since 1970.
#pragma once

#include "kernel/KernelTypes.h"

#include <cstdint>

namespace unitkernel {

class CivilTime {
public:
    static bool valid(const LocalTime& t);
    static std::int64_t toMs(const LocalTime& t);
    // With the day of the week filled in.
    static LocalTime fromMs(std::int64_t ms);
};

}  // namespace unitkernel
