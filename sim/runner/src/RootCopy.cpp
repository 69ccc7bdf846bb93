/*
 * Gives a run its own copy of a unit root in a new temporary folder, which goes away with the
 * object. The top level is walked by make(), which leaves out the run files, and copyEntry()
 * recurses into everything below. Special files such as sockets are skipped with a warning, while
 * a copy error ends the whole attempt. A non-empty folder_ is the mark of ownership that the
 * moves, the destructor and remove() rely on.
 */
#include "runner/RootCopy.h"

#include "devices/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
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

// The stat(2) file-type bits of a status, for the kind of a special file.
mode_t fileMode(const fs::file_status& status)
{
    // Types without a case here give 0, which carries no file-type bits.
    switch (status.type()) {
    case fs::file_type::fifo: return S_IFIFO;
    case fs::file_type::socket: return S_IFSOCK;
    case fs::file_type::block: return S_IFBLK;
    case fs::file_type::character: return S_IFCHR;
    default: return 0;
    }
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
    // mkdtemp writes the name it chose over the X characters, so the string must be modifiable and
    // is read again afterwards.
    std::string pattern = (temporaryBase() / "unit-script-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder in " + temporaryBase().string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const fs::path folder{pattern};
    // The object owns the folder from here on, so each early return below deletes the partial copy
    // through the destructor.
    RootCopy copy{folder, folder / "root"};
    std::error_code ec;
    fs::create_directory(copy.root_, ec);
    for (fs::directory_iterator it(original, ec), end; !ec && it != end; it.increment(ec)) {
        // The names are checked at the top level alone; a file called "unit.port" in a subfolder
        // is copied.
        if (isRunFile(it->path().filename())) {
            continue;
        }
        if (!copy.copyEntry(it->path(), copy.root_ / it->path().filename(), error)) {
            return std::nullopt;
        }
    }
    // An iteration error ends the loop just as the last entry does, so the two are told apart
    // here.
    if (ec) {
        error = "cannot copy the unit root " + original.string() + ": " + ec.message();
        return std::nullopt;
    }
    return copy;
}

bool RootCopy::copyEntry(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code ec;
    // The status is that of the link itself, so a link to a folder is copied as a link and not
    // walked into.
    const fs::file_status status = fs::symlink_status(from, ec);
    if (fs::is_directory(status)) {
        // Passing `from` gives the new folder the attributes of the old one.
        fs::create_directory(to, from, ec);
        for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            if (!copyEntry(it->path(), to / it->path().filename(), error)) {
                return false;
            }
        }
    } else if (fs::is_symlink(status) || fs::is_regular_file(status)) {
        fs::copy(from, to, fs::copy_options::copy_symlinks, ec);
    } else if (!ec) {
        // Reached only if the status could be read; otherwise `ec` is set and the error return
        // below takes over.
        const std::string kind = unit::RegularFile::SpecialKindOfMode(fileMode(status));
        warnings_.push_back("skipped " + from.string() + ": " + (kind.empty() ? "a special file" : kind) + ", not a file");
        return true;
    }
    if (ec) {
        error = "cannot copy " + from.string() + " for the scenario: " + ec.message();
        return false;
    }
    return true;
}

// A moved-from path need not be empty, so each member is exchanged for an empty one. Otherwise the
// old object's destructor could delete the folder that the new one now owns.
RootCopy::RootCopy(RootCopy&& other) noexcept
    : folder_(std::exchange(other.folder_, {})),
      root_(std::exchange(other.root_, {})),
      warnings_(std::exchange(other.warnings_, {}))
{
}

RootCopy& RootCopy::operator=(RootCopy&& other) noexcept
{
    if (this != &other) {
        // The folder held so far is deleted before its path is overwritten, as nothing else would
        // remember it.
        remove();
        folder_ = std::exchange(other.folder_, {});
        root_ = std::exchange(other.root_, {});
        warnings_ = std::exchange(other.warnings_, {});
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
