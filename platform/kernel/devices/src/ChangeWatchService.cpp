/*
 * Serves the programs' folder change notifications on top of inotify. open() ties an inotify watch
 * to a waitable kernel object, poll() turns file events into its signalled state, and next()
 * re-arms it for the program. m_watches, keyed by object id, holds the state that all of them
 * share, and closed handles and ended processes leave it through forget(). On the real clock the
 * descriptors trigger poll(); otherwise collect() does.
 */
#include "ChangeWatchService.h"

#include "TracePath.h"

#include <devices/DevicePath.h>

#include <protocol/Messages.h>

#include <sys/epoll.h>

namespace p = protocol;

namespace unitkernel {
namespace {

constexpr DWORD kKnownFilters = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                FILE_NOTIFY_CHANGE_LAST_WRITE;

DWORD errorForRefusal(unit::PathRefusal refusal)
{
    switch (refusal) {
    case unit::PathRefusal::Escape:
        return ERROR_ACCESS_DENIED;
    case unit::PathRefusal::InvalidName:
        return ERROR_INVALID_NAME;
    default:
        return ERROR_PATH_NOT_FOUND;
    }
}

}  // namespace

ChangeWatchService::ChangeWatchService(Kernel& kernel, std::filesystem::path deviceTree)
    : m_kernel(kernel), m_deviceTree(std::move(deviceTree))
{
}

// The inotify descriptors close with their watches; the kernel may already be gone here, so
// nothing is asked of it.
ChangeWatchService::~ChangeWatchService() = default;

// The handlers capture this, so the kernel must not dispatch these requests once the service is
// gone.
void ChangeWatchService::registerHandlers()
{
    m_kernel.handle<p::ChangeWatchRequest>(
        [this](RequestContext& ctx, const p::ChangeWatchRequest& r) { open(ctx, r.path, r.subtree, r.filter); });
    m_kernel.handle<p::ChangeNextRequest>(
        [this](RequestContext& ctx, const p::ChangeNextRequest& r) { next(ctx, r.handle); });
    m_kernel.handle<p::ChangeCloseRequest>(
        [this](RequestContext& ctx, const p::ChangeCloseRequest& r) { close(ctx, r.handle); });
}

void ChangeWatchService::open(RequestContext& ctx, const std::string& path, bool subtree, DWORD filter)
{
    p::ChangeWatchReply reply;
    // Every refusal goes through here, so a request gets exactly one reply. An empty reason keeps
    // ordinary caller errors out of the log.
    const auto fail = [&](DWORD error, const std::string& why) {
        if (!why.empty())
            m_kernel.log("kernel", "FindFirstChangeNotification " + tracePath(path) + " by " + ctx.exe() + ": " + why);
        reply.error = error;
        ctx.reply(reply);
    };
    // An empty filter could never report anything, and a single unknown bit refuses the whole
    // request instead of being ignored.
    if (filter == 0 || (filter & ~kKnownFilters) != 0)
        return fail(ERROR_INVALID_PARAMETER, "");
    if (subtree)
        return fail(ERROR_NOT_SUPPORTED, "watching sub-folders is not supported");
    const unit::PathResolution resolution = unit::DevicePath(m_deviceTree).Resolve(path);
    if (!resolution.ok())
        return fail(errorForRefusal(resolution.refusal), "refused: " + resolution.reason);
    std::error_code ec;
    if (!resolution.path.exists)
        return fail(ERROR_PATH_NOT_FOUND, "");
    if (!std::filesystem::is_directory(resolution.path.host, ec))
        return fail(ERROR_DIRECTORY, "");
    // Opened before the handle is created, so a failure here leaves no handle to take back. If the
    // handle fails instead, the unique_ptr drops the watch on return.
    auto inotify = std::make_unique<unit::FileChangeWatch>(resolution.path.host, filter);
    if (!inotify->IsOpen())
        return fail(ERROR_TOO_MANY_OPEN_FILES, inotify->Error());
    ObjectId object = 0;
    // The handle is the calling process's number for the watch, while object is the kernel's id,
    // used as the key in m_watches.
    const std::uint64_t handle = m_kernel.createWaitable(ctx.processId(), kKind, object);
    if (handle == 0)
        return fail(ERROR_TOO_MANY_OPEN_FILES, "the handle table is full");
    if (m_kernel.config().clock == ClockMode::Real) {
        // The callback captures the id and looks the watch up each time, because the entry is only
        // added below and may be gone when an event arrives.
        m_kernel.watchFd(inotify->Descriptor(), EPOLLIN, [this, object](std::uint32_t) {
            if (auto it = m_watches.find(object); it != m_watches.end())
                poll(object, it->second);
        });
    }
    Watch& watch = m_watches[object];
    watch.process = ctx.processId();
    watch.handle = handle;
    watch.exe = ctx.exe();
    watch.devicePath = path;
    watch.inotify = std::move(inotify);
    reply.handle = handle;
    ctx.reply(reply);
}

// Finds the watch behind a handle of this process. It returns null when the handle is not one of
// this kind or its watch was already forgotten; object is written only on success.
ChangeWatchService::Watch* ChangeWatchService::find(ProcessId process, std::uint64_t handle, ObjectId& object)
{
    const std::optional<ObjectId> held = m_kernel.waitableOfHandle(process, handle, kKind);
    if (!held)
        return nullptr;
    auto it = m_watches.find(*held);
    if (it == m_watches.end())
        return nullptr;
    object = *held;
    return &it->second;
}

void ChangeWatchService::next(RequestContext& ctx, std::uint64_t handle)
{
    p::ChangeNextReply reply;
    ObjectId object = 0;
    Watch* watch = find(ctx.processId(), handle, object);
    if (watch == nullptr) {
        reply.error = ERROR_INVALID_HANDLE;
        ctx.reply(reply);
        return;
    }
    // What the caller itself changed just before counts as a change before the re-arm.
    poll(object, *watch);
    // A change that came while the object was already signalled is used up first and leaves it
    // signalled, so the next wait returns at once. After changes A and B, seen by separate polls,
    // the first call clears B's record and the second resets the signal.
    if (watch->recorded) {
        watch->recorded = false;
    } else if (watch->signalled) {
        watch->signalled = false;
        m_kernel.setSignalled(object, false);
    }
    reply.ok = true;
    ctx.reply(reply);
}

void ChangeWatchService::close(RequestContext& ctx, std::uint64_t handle)
{
    p::ChangeCloseReply reply;
    ObjectId object = 0;
    if (find(ctx.processId(), handle, object) == nullptr) {
        reply.error = ERROR_INVALID_HANDLE;
    } else {
        // From here on the handle leads to no watch, so closing it again answers
        // ERROR_INVALID_HANDLE.
        forget(object);
        reply.ok = true;
    }
    ctx.reply(reply);
}

// Takes in pending file events and moves the watch on by one state: idle to signalled, signalled
// to recorded. Further changes while one is recorded add nothing, so a burst costs the program at
// most one extra wake-up.
void ChangeWatchService::poll(ObjectId object, Watch& watch)
{
    if (!watch.inotify->Poll())
        return;
    if (watch.signalled) {
        watch.recorded = true;
        return;
    }
    // Traced only on the step from idle to signalled, so the trace shows wake-ups and not single
    // file events.
    watch.signalled = true;
    m_kernel.trace("change " + watch.exe + " " + tracePath(watch.devicePath));
    m_kernel.setSignalled(object, true);
}

// The object id is compared as well, because a closed handle's number might since have been given
// to another watch.
bool ChangeWatchService::stillHeld(ObjectId object, const Watch& watch) const
{
    const std::optional<ObjectId> held = m_kernel.waitableOfHandle(watch.process, watch.handle, kKind);
    return held && *held == object;
}

void ChangeWatchService::collect()
{
    // On the real clock the descriptors wake the kernel when something changed; only closed
    // handles are looked for here. On the virtual clock every step looks, so a change is seen
    // at the same point of every run.
    const bool pollEach = m_kernel.config().clock != ClockMode::Real;
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        const ObjectId object = it->first;
        // Moved on before the entry can be erased, since forget() would invalidate an iterator
        // still pointing at it.
        ++it;
        Watch& watch = m_watches.at(object);
        // A handle closed with CloseHandle instead of FindCloseChangeNotification.
        if (!stillHeld(object, watch)) {
            forget(object);
            continue;
        }
        if (pollEach)
            poll(object, watch);
    }
}

// Drops the watches of a process that has ended, without waiting for collect() to find its handles
// gone.
void ChangeWatchService::processEnded(ProcessId process)
{
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        const ObjectId object = it->first;
        const bool ended = it->second.process == process;
        ++it;
        if (ended)
            forget(object);
    }
}

void ChangeWatchService::forget(ObjectId object)
{
    auto it = m_watches.find(object);
    if (it == m_watches.end())
        return;
    // The kernel must stop watching before the entry is erased. Erasing closes the descriptor, and
    // its number could then be reused for another file while still registered.
    if (m_kernel.config().clock == ClockMode::Real && it->second.inotify->Descriptor() >= 0)
        m_kernel.unwatchFd(it->second.inotify->Descriptor());
    m_watches.erase(it);
}

}  // namespace unitkernel
