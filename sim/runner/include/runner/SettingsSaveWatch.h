// Whether Wardkeep's settings are being saved, as its debug log tells: each failed save is a
// line "settings are not being saved: REASON", the first save that holds after failures
// "settings are being saved again", and a Wardkeep that starts afresh has failed nothing yet.
// Fed every trace and log line of the unit; `expect device settingssaved` and the console's
// state read it. Only Wardkeep's own lines count.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace sim {

struct SettingsSaveState {
    bool saved = true;         // false while the latest save failed
    std::string reason;        // of the latest failure ("\DataStorage is missing")
    std::int64_t sinceMs = 0;  // unit time of the first failure in a row
    std::uint64_t failures = 0;  // failed saves in a row
};

class SettingsSaveWatch {
public:
    static constexpr std::string_view program = "Wardkeep.exe";
    static constexpr std::string_view failedText = "settings are not being saved: ";
    static constexpr std::string_view heldText = "settings are being saved again";

    void takeTrace(const std::string& line);
    void takeLog(const std::string& line);
    SettingsSaveState state() const;

private:
    mutable std::mutex mutex_;
    SettingsSaveState state_;
};

}  // namespace sim
