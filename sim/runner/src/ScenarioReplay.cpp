#include "runner/ScenarioReplay.h"

#include "runner/UnitSetup.h"
#include "runner/UnitStateJson.h"
#include "scenario/ScenarioParser.h"

namespace sim {

ScenarioReplay::ScenarioReplay(std::filesystem::path liveRoot) : liveRoot_(std::move(liveRoot)) {}

ScenarioReplay::~ScenarioReplay() { reset(); }

void ScenarioReplay::reset()
{
    executor_.reset();
    if (session_) {
        session_->shutdown();
    }
    session_.reset();
    copy_.reset();
    next_ = 0;
    waitLeft_.reset();
    marks_.clear();
    failures_.clear();
}

bool ScenarioReplay::start(const unitconsole::ReplayRequest& request, std::string& error)
{
    reset();
    const ScenarioParseResult parsed = ScenarioParser::parse(request.scenario, request.name);
    if (!parsed.ok()) {
        error = parsed.errors.front().format();
        return false;
    }
    copy_ = RootCopy::make(liveRoot_, error);
    if (!copy_) {
        return false;
    }
    const UnitRoot root(copy_->root());
    UnitSetup setup(root);
    for (const ScenarioCommand& command : parsed.scenario.commands) {
        if (isSetupCommand(command) && !setup.apply(command, error)) {
            error = request.name + ":" + std::to_string(commandLine(command)) + ": " + error;
            return false;
        }
    }
    SessionOptions options;
    options.powerOn = setup.powerOn();
    scenario_ = parsed.scenario;
    session_ = std::make_unique<UnitSession>(root, options);
    executor_ = std::make_unique<LineExecutor>(*session_, std::nullopt);
    text_ = request.scenario;
    name_ = request.name;
    return true;
}

void ScenarioReplay::runOne(const ScenarioCommand& command, std::uint64_t atMs)
{
    unitkernel::Kernel& kernel = session_->kernel();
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
    const LineResult result = executor_->execute(command);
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
        const std::uint64_t now = session_->kernel().now();
        if (now > atMs || (now == atMs && std::holds_alternative<cmd::Wait>(command))) {
            return;
        }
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
    const bool sameRun = session_ && request.scenario == text_ && request.atMs >= session_->kernel().now();
    if (!sameRun && !start(request, error)) {
        reset();
        unitconsole::ReplayView failed;
        failed.message = error;
        return failed;
    }
    runTo(request.atMs);
    session_->kernel().runUntilIdle();
    return view();
}

unitconsole::ReplayView ScenarioReplay::view()
{
    unitconsole::ReplayView v;
    v.ok = true;
    v.message = failures_;
    v.atMs = session_->kernel().now();
    v.complete = next_ >= scenario_.commands.size();
    v.endMs = v.complete ? v.atMs : 0;
    v.marks = marks_;
    v.png = session_->kernel().screenshotPng();
    v.stateJson = UnitStateJson::build(*session_);
    v.trace = session_->output().traceSince(0);
    v.log = session_->output().logSince(0);
    return v;
}

}  // namespace sim
