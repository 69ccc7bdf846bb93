// The set-up section of a scenario, applied to a unit root before the unit boots: the registry
// (model, keys and values), device files, which cards are in, and what the hardware is at
// power-on (clock, rear camera, boot-loader version).
#pragma once

#include "layout/UnitRoot.h"
#include "scenario/LocalDateTime.h"
#include "scenario/ScenarioCommand.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// What the set-up decides about the hardware at power-on (unset: the unit's configuration).
struct PowerOnState {
    std::optional<LocalDateTime> clock;
    std::optional<std::int64_t> rearCamera;  // the rear-camera status: 1 on (whatever the detail), 0 off
    std::optional<std::uint32_t> bootVersion;
};

class UnitSetup {
public:
    explicit UnitSetup(const UnitRoot& root) : root_(root) {}

    // Applies one set-up command; false with `error` (for the user) when it cannot.
    bool apply(const ScenarioCommand& command, std::string& error);

    const PowerOnState& powerOn() const { return powerOn_; }

private:
    bool registry(const cmd::Registry& command, std::string& error) const;
    bool model(const cmd::Model& command, std::string& error) const;
    bool file(const cmd::File& command, std::string& error) const;
    bool card(const cmd::SetupCard& command, std::string& error) const;

    const UnitRoot& root_;
    PowerOnState powerOn_;
};

}  // namespace sim
