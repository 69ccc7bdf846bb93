// A unit local date and time as a scenario writes it (YYYY-MM-DD HH:MM[:SS]).
#pragma once

namespace sim {

struct LocalDateTime {
    int year = 2026;
    int month = 1;
    int day = 1;
    int hour = 10;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;
};

}  // namespace sim
