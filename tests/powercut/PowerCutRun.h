// Power cuts on a real unit: the unit is laid out as `unit init` lays it out, booted (Homedeck
// starts Wardkeep and the other resident programs as real processes), its settings are changed
// in a stream, and then every process of the unit is killed at a random moment - part of the
// cuts aimed at the save that Wardkeep makes 500 ms of unit time after the last change. The
// files are judged right after the cut (CutVerdict) and again by the next boot: Wardkeep must
// load what the main file holds, never its defaults once the file has been written.
#pragma once

#include "CutVerdict.h"
#include "SettingsFiles.h"
#include "SettingsState.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace sim {
class UnitSession;
}
namespace unitkernel {
class Kernel;
}
class WardkeepLink;
struct SettingsChange;

struct PowerCutOptions {
    int cuts = 50;
    std::uint32_t seed = 1;
    std::optional<std::filesystem::path> root;  // default: a temporary folder, removed when all held
    bool keepRoot = false;
    bool verbose = false;
};

struct PowerCutTally {
    int cuts = 0;
    int aimedAtSave = 0;
    int insideSave = 0;     // the cut left a fresh temporary file or the backup one save behind
    int temporaryLeft = 0;
    int backupBehind = 0;
    int failures = 0;       // cuts after which a file or the next boot was wrong
    int savedChangesLost = 0;
    int changes = 0;
    int boots = 0;
    int cutsWithLeftovers = 0;  // cuts after which a ".NAME.part-PID-N" or ".NAME.tmp-PID" lay there
    int leftoversRemoved = 0;   // such files the next boot removed
};

class PowerCutRun {
public:
    static constexpr int exitOk = 0;
    static constexpr int exitFailed = 1;
    static constexpr int exitCannotRun = 2;

    PowerCutRun(PowerCutOptions options, std::ostream& out);

    int run();
    const PowerCutTally& tally() const { return tally_; }

private:
    struct Boot {
        SettingsFile mainBefore;
        SettingsFile backupBefore;
        std::optional<std::filesystem::file_time_type> temporaryBefore;
    };

    bool layOut(std::string& error);
    // One boot, stream and cut; false when the unit could not be run at all.
    bool cycle(int number, bool cutAtEnd);
    bool bootUnit(sim::UnitSession& session);
    // Compares what Wardkeep loaded with the main file it booted from.
    void checkLoaded(sim::UnitSession& session, const Boot& boot, SettingsState& loaded, int number);
    void stream(sim::UnitSession& session, CutHistory& history, int number);
    // The next random change (keys at least keyGapMs apart), with the frequencies it sets noted.
    SettingsChange nextChange(unitkernel::Kernel& kernel);
    bool awaitState(WardkeepLink& link, unitkernel::Kernel& kernel, const SettingsState& expected,
                    std::optional<SettingsState>& seen);
    void cut(sim::UnitSession& session, CutHistory& history, int number);
    void judge(const CutHistory& history, const Boot& boot, int number);
    void checkLeftovers(int leftBefore, int number);
    void fail(int number, const std::string& why);
    void report(std::chrono::steady_clock::duration wall) const;

    std::vector<int> unitPids(sim::UnitSession& session) const;
    // A pause after a change long enough for its save to run to its end; measures the save.
    void pauseWithSave(unitkernel::Kernel& kernel, std::uint32_t pauseMs);
    std::chrono::microseconds saveWallEstimate() const;
    int uniform(int low, int high);

    PowerCutOptions options_;
    std::ostream& out_;
    std::mt19937 random_;
    std::filesystem::path root_;
    PowerCutTally tally_;
    bool mainEverWritten_ = false;
    bool backupEverWritten_ = false;
    int lastFailedCut_ = 0;
    static constexpr std::uint64_t keyGapMs = 1000;
    std::uint64_t lastKeyAt_ = 0;  // unit time of the last key (a new session starts again at 0)
    std::vector<std::chrono::microseconds> saveWalls_;  // wall time of uncut saves
    std::array<int, FMT_PRESET_COUNT> frequencies_{};   // 0.1 MHz, as the host set them
};
