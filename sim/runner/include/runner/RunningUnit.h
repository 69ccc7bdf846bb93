// One unit as the runner drives it: its session, the line executor on it, the console's clock
// controls for it and, for a unit on a copy of a root (a replayed one), the copy, which goes
// last, once the unit is off. The unit `unit run` boots has no copy; a replayed unit keeps its
// copy when the console continues live from it.
#pragma once

#include "runner/LineExecutor.h"
#include "runner/RootCopy.h"
#include "runner/UnitClockControl.h"
#include "runner/UnitSession.h"

#include <memory>
#include <optional>
#include <utility>

namespace sim {

struct RunningUnit {
    RunningUnit() = default;
    RunningUnit(const UnitRoot& root, SessionOptions options, std::optional<RootCopy> rootCopy = std::nullopt)
        : copy(std::move(rootCopy)),
          session(std::make_unique<UnitSession>(root, std::move(options))),
          executor(std::make_unique<LineExecutor>(*session, std::nullopt))
    {
    }

    std::optional<RootCopy> copy;  // declared first: removed after the unit has gone
    std::unique_ptr<UnitSession> session;
    std::unique_ptr<LineExecutor> executor;
    UnitClockControl clock;  // on the kernel's thread
};

}  // namespace sim
