// The host's side of Wardkeep's settings protocol on a running unit: makes settings changes in
// the name of "unit" and reads the settings back with waiting GET_Wardkeep_INFO sends.
#pragma once

#include "SettingsChange.h"
#include "SettingsState.h"

#include <kernel/Kernel.h>

#include <array>
#include <optional>

class WardkeepLink {
public:
    explicit WardkeepLink(unitkernel::Kernel& kernel);

    // False while Wardkeep has no window.
    bool connect();
    // False when the request could not be delivered.
    bool apply(const SettingsChange& change);
    // The settings Wardkeep holds. The frequencies cannot be read to 0.1 MHz (they are
    // answered in whole MHz), so `frequencies` gives them and checkFrequencies() compares.
    std::optional<SettingsState> observe(const std::array<int, FMT_PRESET_COUNT>& frequencies);
    // True when every preset answers the whole MHz of the given 0.1 MHz values.
    bool checkFrequencies(const std::array<int, FMT_PRESET_COUNT>& frequencies);

private:
    std::int64_t get(unsigned item, std::int64_t lParam);

    unitkernel::Kernel& kernel_;
    unitkernel::WindowHandle wardkeep_ = 0;
    std::uint32_t getInfo_ = 0;
    std::uint32_t setInfo_ = 0;
};
