// A text message from the browser over the WebSocket. Touches use the scenario language's own
// words, so the page can show and record them as they are:
//   "down X Y", "move X Y", "up X Y"   a touch at screen coordinates
//   "take"                             this browser takes the touch over (see TouchOwner)
//   "sync N"                           answered with {"t":"sync","n":N} after everything queued
//                                      before it (tests use it to know nothing else is coming)
#pragma once

#include "console/ConsoleBackend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace unitconsole {

struct ClientMessage {
    enum class Kind { Touch, Take, Sync };
    Kind kind = Kind::Touch;
    TouchKind touch = TouchKind::Down;
    int x = 0;
    int y = 0;
    std::uint64_t sync = 0;

    // The message, or nothing with `error` saying why. Touches must lie on a screen of
    // width x height.
    static std::optional<ClientMessage> parse(std::string_view text, int width, int height, std::string& error);
};

}  // namespace unitconsole
