/*
 * Keeps the state that golden checks share: picture names in use, goldens written and by which
 * check, and notices waiting to be taken.
 */
#include "runner/GoldenRun.h"

namespace fs = std::filesystem;

namespace sim {

fs::path GoldenRun::pictureBase(const std::string& stem)
{
    std::string name = stem;
    // The insert fails for a name already taken, so a second home becomes home.2 and a third
    // home.3.
    for (int n = 2; !picturesTaken_.insert(name).second; ++n) {
        name = stem + "." + std::to_string(n);
    }
    return options_.pictureFolder / name;
}

std::optional<std::string> GoldenRun::writtenBy(const fs::path& golden) const
{
    // Normalised as in written(), so a/../b.png and b.png find the same entry.
    const auto it = written_.find(golden.lexically_normal().string());
    if (it == written_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void GoldenRun::written(const fs::path& golden, const std::string& where)
{
    const std::string path = golden.lexically_normal().string();
    written_[path] = where;
    notices_.push_back("golden updated: " + path);
}

std::vector<std::string> GoldenRun::takeNotices()
{
    std::vector<std::string> out;
    out.swap(notices_);
    return out;
}

}  // namespace sim
