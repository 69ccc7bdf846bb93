// Time travel in the console: a scenario replayed on the virtual clock, on a copy of the live
// unit's root, up to a chosen unit time. The replay is kept between calls, so scrubbing
// forward goes on from where it stands; scrubbing back (or another scenario) starts afresh,
// which is cheap: a minute of unit time replays in a fraction of a second. A `wait` that
// spans the chosen instant is run up to it and finished later.
//
// Not thread-safe: the console calls it in line with its other lines (one at a time).
#pragma once

#include "runner/RunningUnit.h"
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
    UnitSession* session() { return unit_ ? unit_->session.get() : nullptr; }
    // The scenario's lines that brought the replayed unit where it stands, as a scenario: a
    // `wait` cut at the instant is shortened to the part that ran. Replayed, it leads to the
    // same instant (a recording made on a unit continued from here starts with it).
    std::string linesSoFar() const;
    // Hands the replayed unit over, as it stands, to run on (the console continuing live from
    // it); the next seek starts afresh. Nothing before a seek has started one.
    std::shared_ptr<RunningUnit> release();
    // The root that later replays copy (the live unit's, which changes when it is replaced).
    void setLiveRoot(std::filesystem::path root) { liveRoot_ = std::move(root); }

private:
    bool start(const unitconsole::ReplayRequest& request, std::string& error);
    // Runs the lines that begin at or before `atMs`, stopping inside a wait that spans it.
    void runTo(std::uint64_t atMs);
    void runOne(const ScenarioCommand& command, std::uint64_t atMs);
    unitconsole::ReplayView view();
    bool complete() const { return next_ >= scenario_.commands.size(); }

    std::filesystem::path liveRoot_;
    std::string text_;
    std::string name_;
    Scenario scenario_;
    std::shared_ptr<RunningUnit> unit_;
    std::size_t next_ = 0;              // the next command to run
    std::optional<std::uint32_t> waitLeft_;  // what is left of a wait cut short at the last seek
    std::vector<unitconsole::ReplayMark> marks_;
    std::string failures_;              // checks that did not hold on the way, for the page
};

}  // namespace sim
