// Where the unit's host programs (homedeck, wardkeep, standin) are. The build puts every
// program into build/bin and the `unit` command into build/sim, so the folder is the one of the
// running executable when the programs lie beside it, otherwise its sibling "bin".
// UNIT_PROGRAM_DIR overrides both (an installed simulator, a test).
#pragma once

#include <filesystem>

namespace sim {

class ProgramFolder {
public:
    static std::filesystem::path find();

private:
    static bool holdsPrograms(const std::filesystem::path& folder);
};

}  // namespace sim
