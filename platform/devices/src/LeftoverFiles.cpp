/*
 * Names the temporary files used while writing, and removes those whose writing process is gone.
 * The PID is part of the name, so Sweep can walk a folder, get the PID back through LeftoverPid
 * and ask the system whether that process still runs. Removed files and failures are added to the
 * caller's LeftoverSweep, which Describe turns into one line.
 */
#include "devices/LeftoverFiles.h"

#include <cerrno>
#include <csignal>
#include <system_error>

namespace fs = std::filesystem;

namespace unit {
namespace {

constexpr std::string_view kCopyMark = ".part-";
constexpr std::string_view kReplaceMark = ".tmp-";
constexpr std::size_t kMaxNamesInLine = 10;

// A decimal number of 1 to 10 digits without a leading zero; 0 when `text` is not one.
long Number(std::string_view text)
{
    if (text.empty() || text.size() > 10 || text.front() == '0')
        return 0;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The PID of ".NAME<mark>PID" followed by `tail` (empty, or "-N"); 0 when it does not match.
long PidAfter(std::string_view name, std::string_view mark, bool numbered)
{
    // The last mark counts, since the target's own name may contain the same text. In
    // ".map.part-123-4" the mark is at 4, `rest` is "123-4", the part after the dash must be a
    // number too, and the result is 123.
    const std::size_t at = name.rfind(mark);
    // Position 2 is the earliest possible: a dot and at least one character of the target's name
    // come first.
    if (at == std::string_view::npos || at < 2)
        return 0;
    std::string_view rest = name.substr(at + mark.size());
    if (numbered) {
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos || Number(rest.substr(dash + 1)) == 0)
            return 0;
        rest = rest.substr(0, dash);
    }
    return Number(rest);
}

bool Alive(long pid)
{
    // Signal 0 only asks whether the process exists; EPERM means it does but belongs to another
    // user. The range check matters because kill gives 0 and negative numbers a group meaning.
    return pid > 0 && pid <= 0x7fffffffL && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

void Consider(const fs::directory_entry& entry, LeftoverSweep& sweep)
{
    std::error_code ec;
    const long pid = LeftoverFiles::LeftoverPid(entry.path().filename().string());
    if (pid == 0 || !entry.is_regular_file(ec) || entry.is_symlink(ec) || Alive(pid))
        return;
    // False without an error means the file had already gone, which is neither a removal nor a
    // problem.
    if (fs::remove(entry.path(), ec))
        sweep.removed.push_back(entry.path());
    else if (ec)
        sweep.problems.push_back("cannot remove " + entry.path().string() + ": " + ec.message());
}

}  // namespace

// The form built here and in ReplaceTemporary must stay in step with LeftoverPid, or Sweep will no
// longer recognise the files.
fs::path LeftoverFiles::CopyTemporary(const fs::path& target, long pid, unsigned number)
{
    return target.parent_path() / ("." + target.filename().string() + std::string(kCopyMark) + std::to_string(pid) +
                                   "-" + std::to_string(number));
}

fs::path LeftoverFiles::ReplaceTemporary(const fs::path& target, long pid)
{
    return target.parent_path() / ("." + target.filename().string() + std::string(kReplaceMark) + std::to_string(pid));
}

long LeftoverFiles::LeftoverPid(std::string_view fileName)
{
    if (fileName.size() < 2 || fileName.front() != '.')
        return 0;
    if (const long pid = PidAfter(fileName, kCopyMark, true))
        return pid;
    return PidAfter(fileName, kReplaceMark, false);
}

void LeftoverFiles::Sweep(const fs::path& folder, bool recursive, LeftoverSweep& sweep)
{
    std::error_code ec;
    // symlink_status does not follow links, so a linked folder is left alone; a missing one is
    // skipped without a problem.
    if (!fs::is_directory(fs::symlink_status(folder, ec)))
        return;
    if (!recursive) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            Consider(*it, sweep);
    } else {
        // The iterator keeps its own stack of open folders; it does not follow links.
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            Consider(*it, sweep);
    }
    // Consider uses an error code of its own, so `ec` speaks only for the walk itself.
    if (ec)
        sweep.problems.push_back("cannot look through " + folder.string() + ": " + ec.message());
}

std::string LeftoverFiles::Describe(const LeftoverSweep& sweep)
{
    std::string line = "removed " + std::to_string(sweep.removed.size()) + " temporary file" +
                       (sweep.removed.size() == 1 ? "" : "s") + " left by an interrupted write:";
    for (std::size_t i = 0; i < sweep.removed.size() && i < kMaxNamesInLine; ++i)
        line += (i == 0 ? " " : ", ") + sweep.removed[i].string();
    // With 12 files removed, ten are named and the line ends in "and 2 more".
    if (sweep.removed.size() > kMaxNamesInLine)
        line += " and " + std::to_string(sweep.removed.size() - kMaxNamesInLine) + " more";
    return line;
}

}  // namespace unit
