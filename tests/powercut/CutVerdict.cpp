#include "CutVerdict.h"

#include <algorithm>

namespace {

// Wardkeep clears a saved mute with a level above 0 as it loads, so states are compared as
// loaded.
bool sameAsLoaded(const SettingsState& a, const SettingsState& b) { return a.afterLoad() == b.afterLoad(); }

// The index of the latest state the file's state equals, if any.
std::optional<std::size_t> latestMatch(const std::vector<SettingsState>& states, const SettingsState& found)
{
    for (std::size_t i = states.size(); i-- > 0;) {
        if (sameAsLoaded(states[i], found)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

CutVerdict CutVerdict::judge(const CutHistory& history, const SettingsFile& main, const SettingsFile& backup)
{
    CutVerdict verdict;
    verdict.judgeFile("main file", main, history.mainEverWritten, history, {});
    // Until a save has run to its end the backup may still hold what it held at boot (a cut
    // between the main file and its backup leaves them one save apart).
    std::vector<SettingsState> backupExtra;
    if (history.durable == 0 && history.backupAtBoot) {
        backupExtra.push_back(*history.backupAtBoot);
    }
    verdict.judgeFile("backup", backup, history.backupEverWritten, history, backupExtra);
    return verdict;
}

void CutVerdict::judgeFile(const char* name, const SettingsFile& file, bool everWritten, const CutHistory& history,
                           const std::vector<SettingsState>& extra)
{
    const std::string what(name);
    if (!file.exists) {
        if (everWritten) {
            problems.push_back(what + " is gone");
        }
        return;
    }
    if (!file.loadable) {
        problems.push_back(what + ": " + file.text());
        return;
    }
    const std::optional<std::size_t> match = latestMatch(history.states, file.state);
    if (match && *match >= history.durable) {
        return;
    }
    const bool fromBoot = std::any_of(extra.begin(), extra.end(),
                                      [&](const SettingsState& s) { return sameAsLoaded(s, file.state); });
    if (fromBoot) {
        return;
    }
    if (match) {
        lostSavedChange = true;
        problems.push_back(what + " went back to \"" + file.state.text() + "\" behind the saved \"" +
                           history.states[history.durable].text() + "\"");
        return;
    }
    problems.push_back(what + " holds \"" + file.state.text() + "\", which the settings never were");
}
