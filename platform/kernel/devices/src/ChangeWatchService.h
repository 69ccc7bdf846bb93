// Change notifications: waitable kernel objects backed by inotify (FileChangeWatch). They are
// polled at every scheduling point, never from an I/O callback on the virtual clock, so a change
// (a program's CreateDirectory, a card the host mounts) wakes its watchers at the same place of
// every run. On the real clock the inotify descriptors also wake the event loop, so changes made
// from outside the unit are seen without delay.
//
// Semantics as on CE: a change signals the object, which stays signalled until
// FindNextChangeNotification; a change that comes while it is signalled is remembered, and
// FindNextChangeNotification then leaves the object signalled.
#pragma once

#include "kernel/Kernel.h"

#include <devices/FileChangeWatch.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace unitkernel {

class ChangeWatchService {
public:
    static constexpr const char* kKind = "change notification";

    ChangeWatchService(Kernel& kernel, std::filesystem::path deviceTree);
    ~ChangeWatchService();

    void registerHandlers();
    // Polls every watch (in the order they were made) and signals those that saw a change.
    void collect();
    void processEnded(ProcessId process);

private:
    struct Watch {
        ProcessId process = 0;
        std::uint64_t handle = 0;
        std::string exe;
        std::string devicePath;
        std::unique_ptr<unit::FileChangeWatch> inotify;
        bool signalled = false;
        bool recorded = false;  // a change came while signalled
    };

    void open(RequestContext& ctx, const std::string& path, bool subtree, DWORD filter);
    void next(RequestContext& ctx, std::uint64_t handle);
    void close(RequestContext& ctx, std::uint64_t handle);
    Watch* find(ProcessId process, std::uint64_t handle, ObjectId& object);
    void poll(ObjectId object, Watch& watch);
    void forget(ObjectId object);
    bool stillHeld(ObjectId object, const Watch& watch) const;

    Kernel& m_kernel;
    std::filesystem::path m_deviceTree;
    std::map<ObjectId, Watch> m_watches;
};

}  // namespace unitkernel
