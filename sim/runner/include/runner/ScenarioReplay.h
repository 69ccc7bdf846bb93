// Time travel in the console: a scenario replayed on the virtual clock, on a copy of the live
// unit's root, up to a chosen unit time. The replay is kept between calls, so scrubbing
// forward goes on from where it stands; scrubbing back (or another scenario) starts afresh,
// which is cheap: a minute of unit time replays in a fraction of a second. A `wait` that
// spans the chosen instant is run up to it and finished later.
//
// Not thread-safe: the console calls it in line with its other lines (one at a time).
#pragma once

#include "runner/LineExecutor.h"
#include "runner/RootCopy.h"
#include "runner/UnitSession.h"
#include "scenario/Scenario.h"

#include <console/ConsoleBackend.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sim {

class ScenarioReplay {
public:
    explicit ScenarioReplay(std::filesystem::path liveRoot);
    ~ScenarioReplay();

    unitconsole::ReplayView seek(const unitconsole::ReplayRequest& request);
    // Turns the replayed unit off and forgets it.
    void reset();
    // The replayed unit, once a seek has started one.
    UnitSession* session() { return session_.get(); }

private:
    bool start(const unitconsole::ReplayRequest& request, std::string& error);
    // Runs the lines that begin at or before `atMs`, stopping inside a wait that spans it.
    void runTo(std::uint64_t atMs);
    void runOne(const ScenarioCommand& command, std::uint64_t atMs);
    unitconsole::ReplayView view();

    std::filesystem::path liveRoot_;
    std::string text_;
    std::string name_;
    Scenario scenario_;
    std::optional<RootCopy> copy_;
    std::unique_ptr<UnitSession> session_;
    std::unique_ptr<LineExecutor> executor_;
    std::size_t next_ = 0;              // the next command to run
    std::optional<std::uint32_t> waitLeft_;  // what is left of a wait cut short at the last seek
    std::vector<unitconsole::ReplayMark> marks_;
    std::string failures_;              // checks that did not hold on the way, for the page
};

}  // namespace sim
