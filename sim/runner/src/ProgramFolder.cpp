/*
 * Picks the folder to take the unit's programs from. A non-empty UNIT_PROGRAM_DIR wins without a
 * look inside; otherwise the executable's own folder is tried, then a "bin" beside it.
 */
#include "runner/ProgramFolder.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

bool ProgramFolder::holdsPrograms(const fs::path& folder)
{
    std::error_code ec;
    for (const char* program : {"standin", "homedeck", "wardkeep"}) {
        if (fs::is_regular_file(folder / program, ec)) {
            return true;
        }
    }
    return false;
}

fs::path ProgramFolder::find()
{
    if (const char* dir = std::getenv("UNIT_PROGRAM_DIR"); dir != nullptr && *dir != '\0') {
        return fs::path(dir);
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return fs::current_path(ec);
    }
    const fs::path own = self.parent_path();
    if (holdsPrograms(own)) {
        return own;
    }
    // For an executable in /x/build/runner this is /x/build/bin.
    const fs::path sibling = own.parent_path() / "bin";
    if (holdsPrograms(sibling)) {
        return sibling;
    }
    // Neither folder holds a program, so the caller gets a path that may lack them.
    return own;
}

}  // namespace sim
