/*
 * Finds the number for a message named in a scenario. A number given outright wins, then the
 * standard names, then the unit's own table, and last a name registered with the kernel.
 */
#include "runner/MessageResolver.h"

#include "common/MessageNumbers.h"
#include "devices/NameCase.h"

#include <array>
#include <utility>

namespace sim {

namespace {

// 4036 has no constant of its own in the shared headers: the media programs send it.
constexpr unsigned mediaAppEnded = 4036;

// The size must follow the number of entries: one too large would leave a null name at the end,
// which unitMessage() would hand to EqualsNoCase.
const std::array<std::pair<const char*, unsigned>, 17> unitMessages = {{
    {"WM_POWER_BTN", WM_POWER_BTN},
    {"WM_REMOCON_KEY", WM_REMOCON_KEY},
    {"WM_AVINEVENT", WM_AVINEVENT},
    {"WM_VOLUMEBAR", WM_VOLUMEBAR},
    {"WM_PLAY_SOUND", WM_PLAY_SOUND},
    {"WM_TRIP_MENU", WM_TRIP_MENU},
    {"WM_HARDKEY", WM_HARDKEY},
    {"WM_DIMMER", WM_DIMMER},
    {"WM_SYSTEM_POWER", WM_SYSTEM_POWER},
    {"WM_MEDIA_APP_STARTED", WM_MEDIA_APP_STARTED},
    {"WM_MEDIA_APP_ENDED", mediaAppEnded},
    {"WM_SYSTEM_READY", WM_SYSTEM_READY},
    {"WM_HOMESCREEN_CLICK", WM_HOMESCREEN_CLICK},
    {"WM_HOMESCREEN_PRESS", WM_HOMESCREEN_PRESS},
    {"WM_HOMESCREEN_TOUCHUP", WM_HOMESCREEN_TOUCHUP},
    {"WM_HOMESCREEN_TOUCHDOWN", WM_HOMESCREEN_TOUCHDOWN},
    {"WM_USER", 0x0400},
}};

}  // namespace

std::optional<std::uint32_t> MessageResolver::unitMessage(const std::string& name)
{
    for (const auto& [known, value] : unitMessages) {
        if (unit::EqualsNoCase(known, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> MessageResolver::resolve(unitkernel::Kernel& kernel, const MessageRef& message)
{
    if (message.number) {
        return message.number;
    }
    // Asked before the unit's table, so a name known to both gets the standard number.
    if (const auto standard = unitkernel::Kernel::standardMessage(message.name)) {
        return standard;
    }
    if (const auto own = unitMessage(message.name)) {
        return own;
    }
    // An unknown name is not refused but registered, so a misspelt one also yields a number. Only
    // an id of 0 counts as failure.
    const std::uint32_t id = kernel.registerMessage(message.name);
    if (id == 0) {
        return std::nullopt;
    }
    return id;
}

}  // namespace sim
