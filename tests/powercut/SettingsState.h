// The settings a power-cut run changes, as one comparable value: the volume level and mute,
// the user brightness, the selected FM preset and the six preset frequencies (in 0.1 MHz, as
// the requests carry them). A record on flash and the answers of a running Wardkeep are both
// reduced to this, so "the file holds the old or the new value" becomes an equality test.
#pragma once

#include "wardkeep/settings/CSharedInfo.h"

#include <array>
#include <cstdint>
#include <string>

struct SettingsState {
    std::uint16_t volumeLevel = 0;
    std::uint8_t mute = 0;
    std::uint16_t userBrightness = 0;
    std::uint16_t presetNumber = 0;
    std::array<int, FMT_PRESET_COUNT> frequencyTenths{};

    static SettingsState fromRecord(const CSharedInfo& record);
    // What Wardkeep holds after loading this record: a mute survives only with level 0.
    SettingsState afterLoad() const;
    std::string text() const;

    bool operator==(const SettingsState&) const = default;
};
