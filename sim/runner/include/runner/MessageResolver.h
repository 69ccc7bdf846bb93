// The number of a message a scenario names: a number as it stands; a standard name (WM_CLOSE)
// or one of the unit's numbered messages (WM_HARDKEY, WM_PLAY_SOUND ...) by its value; any
// other name is a registered message, registered with the kernel as every program does, so the
// id is the one the programs got or will get.
#pragma once

#include "scenario/MessageRef.h"

#include <kernel/Kernel.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

class MessageResolver {
public:
    // Nothing when the kernel's table of registered messages is full.
    static std::optional<std::uint32_t> resolve(unitkernel::Kernel& kernel, const MessageRef& message);
    // The unit's own numbered messages by name (compared without regard to case).
    static std::optional<std::uint32_t> unitMessage(const std::string& name);
};

}  // namespace sim
