// Judges the settings files left behind by one power cut against what the run did before it:
// the states the settings went through since the unit booted (the first one is what it loaded),
// and the last of them that had certainly reached both files (a save that ran to its end before
// the next change). Every file must be loadable unless it was never written, and must hold one
// of the states from the certainly saved one on: an older one means a saved change was lost, a
// state the settings never had means a torn or mixed record.
#pragma once

#include "SettingsFiles.h"
#include "SettingsState.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct CutHistory {
    std::vector<SettingsState> states;            // since boot; states[0] was loaded
    std::size_t durable = 0;                      // states[durable] is certainly in both files
    bool mainEverWritten = false;                 // a loadable main file existed before the cut
    bool backupEverWritten = false;
    std::optional<SettingsState> backupAtBoot;    // the backup's state when the unit booted
};

struct CutVerdict {
    std::vector<std::string> problems;  // empty: the cut lost nothing
    bool lostSavedChange = false;       // a file went back behind a certainly saved state

    bool ok() const { return problems.empty(); }

    static CutVerdict judge(const CutHistory& history, const SettingsFile& main, const SettingsFile& backup);

private:
    void judgeFile(const char* name, const SettingsFile& file, bool everWritten, const CutHistory& history,
                   const std::vector<SettingsState>& extra);
};
