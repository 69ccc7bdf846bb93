/*
 * Replays a scenario on a copy of the live root and shows the unit at a chosen instant. seek()
 * continues the present replay if it can, or starts anew; runTo() then executes commands up to the
 * instant, and view() collects the result. The position is next_ plus waitLeft_, which is set
 * while a wait is cut in the middle. The unit can be handed over with release(), and linesSoFar()
 * gives the scenario text that leads to its state.
 */
#include "runner/ScenarioReplay.h"

#include "runner/RealTimeRun.h"
#include "runner/UnitSetup.h"
#include "runner/UnitStateJson.h"
#include "scenario/ScenarioParser.h"

namespace sim {

ScenarioReplay::ScenarioReplay(std::filesystem::path liveRoot) : liveRoot_(std::move(liveRoot)) {}

ScenarioReplay::~ScenarioReplay() { reset(); }

// Shuts the session down before dropping the unit. text_ stays, but seek() does not rely on it
// without a unit.
void ScenarioReplay::reset()
{
    if (unit_) {
        unit_->session->shutdown();
    }
    unit_.reset();
    next_ = 0;
    waitLeft_.reset();
    marks_.clear();
    failures_.clear();
}

bool ScenarioReplay::start(const unitconsole::ReplayRequest& request, std::string& error)
{
    // The former replay is given up even if the new scenario turns out not to parse.
    reset();
    const ScenarioParseResult parsed = ScenarioParser::parse(request.scenario, request.name);
    if (!parsed.ok()) {
        error = parsed.errors.front().format();
        return false;
    }
    std::optional<RootCopy> copy = RootCopy::make(liveRoot_, error);
    if (!copy) {
        return false;
    }
    const UnitRoot root(copy->root());
    UnitSetup setup(root);
    // Set-up commands change the copy before the unit is built on it, wherever they stand in the
    // scenario; runTo() skips them later.
    for (const ScenarioCommand& command : parsed.scenario.commands) {
        if (isSetupCommand(command) && !setup.apply(command, error)) {
            error = request.name + ":" + std::to_string(commandLine(command)) + ": " + error;
            return false;
        }
    }
    SessionOptions options;
    options.powerOn = setup.powerOn();
    // The replayed unit may go on live for days (continue live): it keeps what `unit run` keeps.
    options.keepLines = RealTimeRun::keepLines;
    scenario_ = parsed.scenario;
    unit_ = std::make_shared<RunningUnit>(root, options, std::move(copy));
    text_ = request.scenario;
    name_ = request.name;
    return true;
}

// Needs a kernel time no later than atMs, which runTo() ensures. A wait of 500 begun at 1000 and
// cut at 1200 advances by 200, leaves 300 in waitLeft_ and keeps next_; a later seek to 2000 runs
// the 300 and moves on.
void ScenarioReplay::runOne(const ScenarioCommand& command, std::uint64_t atMs)
{
    unitkernel::Kernel& kernel = unit_->session->kernel();
    if (const auto* wait = std::get_if<cmd::Wait>(&command)) {
        const std::uint32_t left = waitLeft_.value_or(wait->ms);
        if (kernel.now() + left > atMs) {
            const auto part = static_cast<std::uint32_t>(atMs - kernel.now());
            kernel.advance(part);
            waitLeft_ = left - part;
            return;
        }
        kernel.advance(left);
        waitLeft_.reset();
        ++next_;
        return;
    }
    const LineResult result = unit_->executor->execute(command);
    // A failed command is noted with its line, and the replay goes on with the next.
    if (!result.ok()) {
        const int line = commandLine(command);
        failures_ += name_ + ":" + std::to_string(line) + ": " + scenario_.sourceLine(line) + ": " + result.message + "\n";
    }
    ++next_;
}

void ScenarioReplay::runTo(std::uint64_t atMs)
{
    const std::vector<ScenarioCommand>& commands = scenario_.commands;
    while (next_ < commands.size()) {
        const ScenarioCommand& command = commands[next_];
        if (isSetupCommand(command)) {
            ++next_;
            continue;
        }
        const std::uint64_t now = unit_->session->kernel().now();
        // At the instant itself, commands that take no wait still run, but a new wait is not
        // begun.
        if (now > atMs || (now == atMs && std::holds_alternative<cmd::Wait>(command))) {
            return;
        }
        // A wait being resumed already has its mark from when it began.
        if (!waitLeft_) {
            const int line = commandLine(command);
            marks_.push_back({line, now, scenario_.sourceLine(line)});
        }
        runOne(command, atMs);
        if (waitLeft_) {
            return;  // stopped inside the wait
        }
    }
}

unitconsole::ReplayView ScenarioReplay::seek(const unitconsole::ReplayRequest& request)
{
    std::string error;
    // Unit time runs only forward, so an earlier instant or a changed text needs a fresh replay.
    const bool sameRun = unit_ && request.scenario == text_ && request.atMs >= unit_->session->kernel().now();
    if (!sameRun && !start(request, error)) {
        reset();
        unitconsole::ReplayView failed;
        failed.message = error;
        return failed;
    }
    runTo(request.atMs);
    // Lets work still due at this instant finish before the picture and state are taken.
    unit_->session->kernel().runUntilIdle();
    return view();
}

unitconsole::ReplayView ScenarioReplay::view()
{
    UnitSession& session = *unit_->session;
    unitconsole::ReplayView v;
    v.ok = true;
    v.message = failures_;
    v.atMs = session.kernel().now();
    v.complete = complete();
    // The end is known only once the scenario has run through; until then it is 0.
    v.endMs = v.complete ? v.atMs : 0;
    v.marks = marks_;
    v.png = session.kernel().screenshotPng();
    v.stateJson = UnitStateJson::build(session);
    v.trace = session.output().traceSince(0);
    v.log = session.output().logSince(0);
    return v;
}

std::string ScenarioReplay::linesSoFar() const
{
    if (!unit_ || marks_.empty()) {
        return {};
    }
    // Everything up to the last line begun, as written (set-up, comments and all) ...
    const int last = complete() ? static_cast<int>(scenario_.lines.size()) : marks_.back().line;
    std::string text;
    for (int line = 1; line < last; ++line) {
        text += scenario_.sourceLine(line) + "\n";
    }
    if (!waitLeft_) {
        return text + scenario_.sourceLine(last) + "\n";
    }
    // ... but of a wait cut at the instant only the part that ran.
    const std::uint64_t ran = unit_->session->kernel().now() - marks_.back().atMs;
    return text + "# " + scenario_.sourceLine(last) + ": the unit went on live after " + std::to_string(ran) +
           " ms of it\nwait " + std::to_string(ran) + "\n";
}

std::shared_ptr<RunningUnit> ScenarioReplay::release()
{
    // Moved out first, so reset() finds no unit and does not shut this one down. linesSoFar() must
    // be read before, since reset() clears the marks.
    std::shared_ptr<RunningUnit> unit = std::move(unit_);
    reset();
    return unit;
}

}  // namespace sim
