#include "runner/RootCopy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace sim {

namespace {

// Files that belong to the original's use, not to the unit.
bool isRunFile(const fs::path& name)
{
    // (With the temporary files of the last two, left by a run that was killed while writing them.)
    return name == "unit.lock" || name == "unit.port" || name == "unit.token" || name == "unit.port.new" ||
           name == "unit.token.new";
}

}  // namespace

fs::path RootCopy::temporaryBase()
{
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') {
        return fs::path(tmp);
    }
    return fs::path("/tmp");
}

std::optional<RootCopy> RootCopy::make(const fs::path& original, std::string& error)
{
    std::string pattern = (temporaryBase() / "unit-script-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder in " + temporaryBase().string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const fs::path folder{pattern};
    RootCopy copy{folder, folder / "root"};
    std::error_code ec;
    fs::create_directory(copy.root_, ec);
    for (fs::directory_iterator it(original, ec), end; !ec && it != end; it.increment(ec)) {
        if (isRunFile(it->path().filename())) {
            continue;
        }
        fs::copy(it->path(), copy.root_ / it->path().filename(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) {
            error = "cannot copy " + it->path().string() + " for the scenario: " + ec.message();
            return std::nullopt;
        }
    }
    if (ec) {
        error = "cannot copy the unit root " + original.string() + ": " + ec.message();
        return std::nullopt;
    }
    return copy;
}

RootCopy::RootCopy(RootCopy&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), root_(std::exchange(other.root_, {}))
{
}

RootCopy& RootCopy::operator=(RootCopy&& other) noexcept
{
    if (this != &other) {
        remove();
        folder_ = std::exchange(other.folder_, {});
        root_ = std::exchange(other.root_, {});
    }
    return *this;
}

RootCopy::~RootCopy() { remove(); }

void RootCopy::remove()
{
    if (folder_.empty()) {
        return;
    }
    std::error_code ec;
    // remove_all does not follow symbolic links, so the card links cannot lead it elsewhere.
    fs::remove_all(folder_, ec);
    folder_.clear();
}

}  // namespace sim
