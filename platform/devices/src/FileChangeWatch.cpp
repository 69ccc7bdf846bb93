/*
 * Turns inotify events for one folder into a yes-or-no answer under a FILE_NOTIFY_CHANGE filter.
 * The constructor opens a non-blocking descriptor, adds the watch and notes which entries are
 * folders. Poll drains the queue and hands each event to Matches, which checks the filter and
 * keeps the folder record current. If set-up fails, fd_ stays at -1, error_ holds the reason and
 * Poll returns false.
 */
#include "devices/FileChangeWatch.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace unit {
namespace {

constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kWriteEvents = IN_MODIFY | IN_CLOSE_WRITE;
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_Q_OVERFLOW;

}  // namespace

FileChangeWatch::FileChangeWatch(const std::filesystem::path& folder, DWORD filter) : folder_(folder), filter_(filter)
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::string("inotify is not available: ") + std::strerror(errno);
        return;
    }
    if (::inotify_add_watch(fd_, folder.c_str(), kNameEvents | kWriteEvents | IN_ATTRIB | kSelfEvents | IN_ONLYDIR) <
        0) {
        // Built before close, which may overwrite errno.
        error_ = "cannot watch " + folder.string() + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // Listed after the watch is in place, so a folder created meanwhile still arrives as an event.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsFolderLike(name))
            folders_.insert(name);
    }
}

FileChangeWatch::~FileChangeWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileChangeWatch::IsFolderLike(const std::string& name) const
{
    std::error_code ec;
    return std::filesystem::is_directory(folder_ / name, ec);
}

bool FileChangeWatch::Poll()
{
    if (fd_ < 0)
        return false;
    bool changed = false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // An empty queue ends here too: the non-blocking read then fails with EAGAIN.
        if (got <= 0)
            break;
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            const std::string name = event->len ? std::string(event->name) : std::string();
            // Matches stands first in the || because it also updates folders_; the other way
            // round, events after the first hit would skip that.
            changed = Matches(event->mask, name) || changed;
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return changed;
}

bool FileChangeWatch::Matches(std::uint32_t mask, const std::string& name)
{
    if (mask & kSelfEvents)
        return true;  // the folder itself went away or events were lost: report a change
    if (mask & kNameEvents) {
        bool folder = (mask & IN_ISDIR) != 0;
        if (mask & (IN_CREATE | IN_MOVED_TO)) {
            folder = folder || IsFolderLike(name);
            if (folder)
                folders_.insert(name);
        } else {
            // A name that has gone can no longer be examined on disk, so the record made earlier
            // helps to tell a folder from a file.
            folder = folder || folders_.count(name) > 0;
            folders_.erase(name);
        }
        return (filter_ & (folder ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME)) != 0;
    }
    if (mask & IN_ATTRIB)
        return (filter_ & FILE_NOTIFY_CHANGE_ATTRIBUTES) != 0;
    if (mask & kWriteEvents)
        return (filter_ & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0;
    return false;
}

}  // namespace unit
