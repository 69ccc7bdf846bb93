/*
 * Turns the paths given by the user into one list of scenario files without duplicates. Folders
 * are searched recursively for ".scn" files and sorted within themselves, while the order of the
 * paths is kept. Each result remembers the index of the path that led to it. The first unreadable
 * or missing path ends the search with an error instead of a partial list.
 */
#include "runner/ScenarioDiscovery.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

// "a/b.scn" gives "a"; a bare "b.scn" has no parent and gives ".".
std::string SuiteScenario::folder() const
{
    const std::string parent = file.parent_path().generic_string();
    return parent.empty() ? "." : parent;
}

bool ScenarioDiscovery::searchFolder(const fs::path& folder, std::size_t index, std::vector<SuiteScenario>& found,
                                     std::string& error)
{
    std::vector<SuiteScenario> here;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // Kept apart from `ec`, so an entry whose type cannot be read is passed over without
        // ending the walk.
        std::error_code typeError;
        if (path.extension() != ".scn" || !it->is_regular_file(typeError)) {
            continue;
        }
        SuiteScenario scenario;
        scenario.file = path.lexically_normal();
        // Searching "suite" gives "a/b.scn" for "suite/a/b.scn", so sorting does not depend on
        // where the folder lies.
        scenario.relative = path.lexically_relative(folder).generic_string();
        scenario.pathIndex = index;
        here.push_back(std::move(scenario));
    }
    if (ec) {
        error = "cannot search " + folder.string() + ": " + ec.message();
        return false;
    }
    // std::string compares byte by byte: the order does not depend on the locale.
    std::sort(here.begin(), here.end(),
              [](const SuiteScenario& a, const SuiteScenario& b) { return a.relative < b.relative; });
    // Appended only after a full walk, so a failed one adds nothing to `found`.
    found.insert(found.end(), here.begin(), here.end());
    return true;
}

std::optional<std::vector<SuiteScenario>> ScenarioDiscovery::find(const std::vector<fs::path>& paths,
                                                                   std::string& error)
{
    std::vector<SuiteScenario> found;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::error_code ec;
        const fs::file_status status = fs::status(paths[i], ec);
        if (fs::is_directory(status)) {
            if (!searchFolder(paths[i], i, found, error)) {
                return std::nullopt;
            }
        } else if (fs::exists(status)) {
            // A file named directly is taken whatever its extension.
            SuiteScenario scenario;
            scenario.file = paths[i].lexically_normal();
            scenario.relative = paths[i].filename().generic_string();
            scenario.pathIndex = i;
            found.push_back(std::move(scenario));
        } else {
            error = paths[i].string() + ": no such file or folder";
            return std::nullopt;
        }
    }
    // The same file can be reached twice, as with "suite suite/a.scn". The first find stays, with
    // its pathIndex and relative name.
    std::set<fs::path> seen;
    std::vector<SuiteScenario> unique;
    for (SuiteScenario& scenario : found) {
        std::error_code ec;
        const fs::path key = fs::weakly_canonical(scenario.file, ec);
        // If the path cannot be resolved, its own spelling serves as the key.
        if (seen.insert(ec ? scenario.file : key).second) {
            unique.push_back(std::move(scenario));
        }
    }
    return unique;
}

}  // namespace sim
