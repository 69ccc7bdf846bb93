/*
 * Times the same scenario two ways, through the replay and through the script runner, and also
 * reports how far the unit's time got. The scenario is read and parsed once, before any timing:
 * the replay gets the raw text, the script runner the parsed form. One failed run abandons the
 * whole measurement.
 */
#include "ReplayFigures.h"

#include "Stats.h"

#include <runner/ScenarioReplay.h>
#include <runner/ScriptRunner.h>
#include <scenario/ScenarioParser.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

using WallClock = std::chrono::steady_clock;

double millisSince(WallClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

// The wall ms of one replay to the end, and the unit time it got to.
std::optional<std::pair<double, double>> replayOnce(const std::filesystem::path& root, const std::string& name,
                                                    const std::string& text, std::string& error)
{
    sim::ScenarioReplay replay(root);
    // The clock starts after the replay object is built, so its construction isn't counted.
    const auto start = WallClock::now();
    const unitconsole::ReplayView view = replay.seek({name, text, unitconsole::ReplayRequest::kReplayEnd});
    const double wallMs = millisSince(start);
    // Any message counts as a failure, even when the view says ok, because a troubled run would
    // give a misleading time.
    if (!view.ok || !view.message.empty()) {
        error = "the replay did not run cleanly: " + view.message;
        return std::nullopt;
    }
    return std::make_pair(wallMs, static_cast<double>(view.atMs));
}

std::optional<double> scriptOnce(const std::filesystem::path& root, const sim::Scenario& scenario, std::string& error)
{
    // Captured so the script's output doesn't mix with the printed figures; it ends up in the
    // error text instead.
    std::ostringstream out;
    std::ostringstream err;
    const auto start = WallClock::now();
    const int status = sim::ScriptRunner({}, out, err).run(sim::UnitRoot(root), {scenario});
    const double wallMs = millisSince(start);
    if (status != sim::ScriptRunner::exitOk) {
        error = "unit script did not run cleanly: " + out.str() + err.str();
        return std::nullopt;
    }
    return wallMs;
}

}  // namespace

std::optional<Figures> ReplayFigures::replay(const std::filesystem::path& root, const std::filesystem::path& scenario,
                                             int rounds, std::string& error)
{
    std::ifstream in(scenario, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read " + scenario.string();
        return std::nullopt;
    }
    const std::string name = scenario.filename().string();
    const sim::ScenarioParseResult parsed = sim::ScenarioParser::parse(text.str(), name);
    if (!parsed.ok()) {
        // Only the first parse error is reported.
        error = parsed.errors.front().format();
        return std::nullopt;
    }
    std::vector<double> replayMs;
    std::vector<double> scriptMs;
    double unitMs = 0;
    // Taken in turns, so that both see the machine in the same state.
    for (int i = 0; i < rounds; ++i) {
        const auto replayed = replayOnce(root, name, text.str(), error);
        // A failed replay leaves script empty too, so the one check below covers both runs and
        // replayed can be dereferenced after it.
        const auto script = replayed ? scriptOnce(root, parsed.scenario, error) : std::nullopt;
        if (!script)
            return std::nullopt;
        replayMs.push_back(replayed->first);
        // Overwritten each round, so the last replay's end time is the one reported.
        unitMs = replayed->second;
        scriptMs.push_back(*script);
    }
    return Figures{
        {"replay_ms", percentile(replayMs, 50)}, {"script_ms", percentile(scriptMs, 50)}, {"unit_ms", unitMs}};
}

}  // namespace bench
