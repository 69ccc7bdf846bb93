// Handles that live in this process only (open files, find searches, tool-help snapshots).
// Their values come from a range the kernel never gives out, so CloseHandle can tell them
// apart from kernel handles and hands them back to their owner.
#pragma once

#include <ce/wintypes.h>

#include <memory>

namespace ceruntime {

class LocalObject {
public:
    virtual ~LocalObject() = default;
    // Called once by CloseHandle; FALSE (with the last error set) when closing failed.
    virtual BOOL close() { return TRUE; }
};

class LocalHandles {
public:
    static HANDLE add(std::shared_ptr<LocalObject> object);
    // nullptr when the handle is not a local handle of this process.
    static std::shared_ptr<LocalObject> get(HANDLE handle);
    template <class T>
    static std::shared_ptr<T> getAs(HANDLE handle)
    {
        return std::dynamic_pointer_cast<T>(get(handle));
    }
    // Removes the handle and closes its object; false when it is not a local handle.
    static bool close(HANDLE handle, BOOL& result);
    static bool isLocal(HANDLE handle);
};

}  // namespace ceruntime
