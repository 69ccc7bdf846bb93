// One parsed scenario line: a record of the set-up, running or check section.
#pragma once

#include "scenario/CheckCommands.h"
#include "scenario/RunCommands.h"
#include "scenario/SetupCommands.h"

#include <variant>

namespace sim {

using ScenarioCommand = std::variant<
    // set-up (only before `boot`)
    cmd::Model, cmd::Registry, cmd::File, cmd::SetupCard, cmd::SetupClock, cmd::SetupCamera,
    cmd::BootVersion,
    // running
    cmd::Boot, cmd::Start, cmd::Close, cmd::Wait, cmd::Tap, cmd::TouchDown, cmd::TouchMove,
    cmd::TouchUp, cmd::HardKey, cmd::Remote, cmd::Dash, cmd::Power, cmd::SystemPower, cmd::Camera,
    cmd::Dimmer, cmd::Speed, cmd::Card, cmd::Clock, cmd::Post, cmd::Notify, cmd::Send,
    cmd::CopyData, cmd::Mark, cmd::Screenshot, cmd::Kill, cmd::Reboot,
    cmd::SetRegistry,
    // checks
    cmd::ExpectWindow, cmd::ExpectResult, cmd::ExpectDevice, cmd::ExpectFile, cmd::ExpectProcess,
    cmd::ExpectTrace, cmd::ExpectLog, cmd::ExpectPixel, cmd::ExpectScreen>;

// The source line a command was written on.
inline int commandLine(const ScenarioCommand& command)
{
    return std::visit([](const auto& c) { return c.line; }, command);
}

// True for the records of the set-up section.
inline bool isSetupCommand(const ScenarioCommand& command)
{
    return std::holds_alternative<cmd::Model>(command) || std::holds_alternative<cmd::Registry>(command) ||
           std::holds_alternative<cmd::File>(command) || std::holds_alternative<cmd::SetupCard>(command) ||
           std::holds_alternative<cmd::SetupClock>(command) || std::holds_alternative<cmd::SetupCamera>(command) ||
           std::holds_alternative<cmd::BootVersion>(command);
}

// True for the checks (`expect ...`).
inline bool isCheckCommand(const ScenarioCommand& command)
{
    return std::holds_alternative<cmd::ExpectWindow>(command) || std::holds_alternative<cmd::ExpectResult>(command) ||
           std::holds_alternative<cmd::ExpectDevice>(command) || std::holds_alternative<cmd::ExpectFile>(command) ||
           std::holds_alternative<cmd::ExpectProcess>(command) || std::holds_alternative<cmd::ExpectTrace>(command) ||
           std::holds_alternative<cmd::ExpectLog>(command) || std::holds_alternative<cmd::ExpectPixel>(command) ||
           std::holds_alternative<cmd::ExpectScreen>(command);
}

}  // namespace sim
