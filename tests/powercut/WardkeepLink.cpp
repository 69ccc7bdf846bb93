/*
 * Turns settings changes into kernel messages to Wardkeep's window and reads the settings back. A
 * successful connect() has to come first, as it finds the window and the two message numbers the
 * other calls use. Posted changes are not waited for, so a caller compares observe() with the
 * predicted state to learn when they have taken effect.
 */
#include "WardkeepLink.h"

#include "common/MessageNames.h"
#include "common/MessageNumbers.h"
#include "common/WardkeepItems.h"
#include "common/WindowNames.h"
#include "wardkeep/device/KeyDispatchRules.h"

namespace {

constexpr const char* sender = "unit";

}  // namespace

WardkeepLink::WardkeepLink(unitkernel::Kernel& kernel) : kernel_(kernel) {}

bool WardkeepLink::connect()
{
    wardkeep_ = kernel_.findWindow(WINDOW_NAME_WARDKEEP);
    getInfo_ = kernel_.registerMessage(RegisteredName::GET_Wardkeep_INFO);
    setInfo_ = kernel_.registerMessage(RegisteredName::SET_Wardkeep_INFO);
    return wardkeep_ != 0 && getInfo_ != 0 && setInfo_ != 0;
}

bool WardkeepLink::apply(const SettingsChange& change)
{
    using Kind = SettingsChange::Kind;
    switch (change.kind) {
    case Kind::VolumeLevel:
        return kernel_.post(sender, wardkeep_, setInfo_, WKT_S_VolumeLevel, change.value);
    case Kind::UserBrightness:
        if (change.waiting) {
            kernel_.send(sender, wardkeep_, setInfo_, WKT_A_UserBrightness, change.value);
            return true;
        }
        return kernel_.sendNotify(sender, wardkeep_, setInfo_, WKT_A_UserBrightness, change.value);
    case Kind::Frequency:
        // The preset goes above the low 16 bits and the tenths into them: preset 2 at 87.5 MHz is
        // 2 * 65536 + 875 = 131947.
        return kernel_.post(sender, wardkeep_, setInfo_, WKT_A_FmtFrequency,
                            static_cast<std::int64_t>(change.value) << 16 | change.tenths);
    case Kind::Preset:
        return kernel_.post(sender, wardkeep_, setInfo_, WKT_A_FmtPresetNumber, change.value);
    case Kind::VolumeKey:
        return kernel_.post(sender, wardkeep_, WM_HARDKEY, change.value > 0 ? HK_VOLUME_UP : HK_VOLUME_DOWN, 0);
    }
    return false;
}

std::int64_t WardkeepLink::get(unsigned item, std::int64_t lParam)
{
    return kernel_.send(sender, wardkeep_, getInfo_, item, lParam);
}

std::optional<SettingsState> WardkeepLink::observe(const std::array<int, FMT_PRESET_COUNT>& frequencies)
{
    // A window that is gone or has a new handle means this link no longer reaches the Wardkeep it
    // connected to. The test for 0 is needed too, because two zero handles would compare equal.
    if (kernel_.findWindow(WINDOW_NAME_WARDKEEP) != wardkeep_ || wardkeep_ == 0) {
        return std::nullopt;
    }
    SettingsState state;
    // One answer carries both values, the level in bits 0-15 and the mute in bits 16-23, so 65536
    // reads as level 0, muted.
    const std::int64_t volume = get(WKT_A_VolumeMute, 0);
    state.volumeLevel = static_cast<std::uint16_t>(volume & 0xFFFF);
    state.mute = static_cast<std::uint8_t>((volume >> 16) & 0xFF);
    state.userBrightness = static_cast<std::uint16_t>(get(WKT_A_UserBrightness, 0));
    state.presetNumber = static_cast<std::uint16_t>(get(WKT_A_FmtPresetNumber, 0) & 0xFFFF);
    // Copied from the caller, not read from Wardkeep, so a match on these proves nothing without
    // checkFrequencies().
    state.frequencyTenths = frequencies;
    return state;
}

bool WardkeepLink::checkFrequencies(const std::array<int, FMT_PRESET_COUNT>& frequencies)
{
    for (int preset = 0; preset < FMT_PRESET_COUNT; ++preset) {
        // Integer division drops the tenth: 875 and 879 both expect 87, so a difference within one
        // MHz goes unnoticed.
        if (get(WKT_A_FmtFrequency, preset) != frequencies[static_cast<std::size_t>(preset)] / 10) {
            return false;
        }
    }
    return true;
}
