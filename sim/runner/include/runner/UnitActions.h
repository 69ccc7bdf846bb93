// The running commands of the scenario language carried out on a unit: starting programs,
// time, input, device events, messages and markers. The simulator's own messages go out in the
// name of "unit", car records in the name of "car", so the trace tells them from the programs'.
// Events that are no message (a card, the clock, the vehicle speed) are traced as "unit ...".
#pragma once

#include "runner/ExecutionState.h"
#include "runner/LineResult.h"
#include "runner/UnitSession.h"
#include "scenario/ScenarioCommand.h"

#include <cstdint>
#include <string>

namespace sim {

class UnitActions {
public:
    static constexpr const char* unitSender = "unit";
    static constexpr const char* carSender = "car";
    static constexpr std::uint32_t touchHoldMs = 50;  // between the down and the up of a tap

    UnitActions(UnitSession& session, ExecutionState& state) : session_(session), state_(state) {}

    LineResult run(const ScenarioCommand& command);

private:
    LineResult act(const cmd::Boot& c);
    LineResult act(const cmd::Start& c);
    LineResult act(const cmd::Close& c);
    LineResult act(const cmd::Wait& c);
    LineResult act(const cmd::Tap& c);
    LineResult act(const cmd::TouchDown& c);
    LineResult act(const cmd::TouchMove& c);
    LineResult act(const cmd::TouchUp& c);
    LineResult act(const cmd::HardKey& c);
    LineResult act(const cmd::Remote& c);
    LineResult act(const cmd::Dash& c);
    LineResult act(const cmd::Power& c);
    LineResult act(const cmd::SystemPower& c);
    LineResult act(const cmd::Camera& c);
    LineResult act(const cmd::Dimmer& c);
    LineResult act(const cmd::Speed& c);
    LineResult act(const cmd::Card& c);
    LineResult act(const cmd::Clock& c);
    LineResult act(const cmd::Post& c);
    LineResult act(const cmd::Notify& c);
    LineResult act(const cmd::Send& c);
    LineResult act(const cmd::CopyData& c);
    LineResult act(const cmd::Mark& c);
    LineResult act(const cmd::Screenshot& c);
    LineResult act(const cmd::Kill& c);
    LineResult act(const cmd::Reboot& c);
    LineResult act(const cmd::SetRegistry& c);
    template <class Command>
    LineResult act(const Command&)
    {
        return LineResult::error("not a running command");
    }

    // Posts to a window by title, or to every top-level window for `*`.
    LineResult postTo(const WindowRef& window, std::uint32_t message, std::int64_t wParam, std::int64_t lParam);
    LineResult postToWardkeep(std::uint32_t message, std::int64_t wParam);
    LineResult broadcast(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);
    // The window's handle (HWND_BROADCAST for `*`), or 0 with `error`.
    unitkernel::WindowHandle target(const WindowRef& window, std::string& error) const;
    // The message's number, or nothing with `error`.
    std::optional<std::uint32_t> message(const MessageRef& message, std::string& error) const;
    // The answer to a send or copydata, an error when its receiver was not answering.
    LineResult answered(unitkernel::WindowHandle handle, std::int64_t result);
    // A touch at screen coordinates (refused off the screen).
    LineResult touch(unitkernel::TouchKind kind, int x, int y);

    UnitSession& session_;
    ExecutionState& state_;
};

}  // namespace sim
