// Process snapshots of the tool-help library.
#include "runtime/KernelLink.h"
#include "runtime/LocalHandles.h"

#include <ce/winbase.h>
#include <ce/tlhelp32.h>

#include <cstring>
#include <memory>
#include <vector>

namespace p = protocol;

namespace {

// A snapshot copies the kernel's process list once, at creation, and is then walked without asking
// the kernel again, so processes that start or end later do not change it. It lives behind a local
// handle, and the read position is part of it: Process32First rewinds that position and
// Process32Next moves it on. Two walks over one handle therefore disturb each other. Closing goes
// through the ordinary CloseHandle.
class ProcessSnapshot : public ceruntime::LocalObject {
public:
    std::vector<PROCESSENTRY32> entries;
    std::size_t next = 0;
};

BOOL fillNext(HANDLE snapshot, LPPROCESSENTRY32 entry, bool first)
{
    auto snap = ceruntime::LocalHandles::getAs<ProcessSnapshot>(snapshot);
    // The caller must set dwSize before the call. The handle is judged first, so a bad handle
    // together with a bad entry reports ERROR_INVALID_HANDLE.
    if (snap == nullptr || entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32)) {
        SetLastError(snap == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (first)
        snap->next = 0;
    // The position stays at the end, so further calls keep failing this way until Process32First
    // rewinds. An empty list fails here on the first call.
    if (snap->next >= snap->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *entry = snap->entries[snap->next++];
    return TRUE;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD)
{
    if ((flags & TH32CS_SNAPPROCESS) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    p::ProcessListReply reply;
    if (!ceruntime::call(p::ProcessListRequest{}, reply))
        return INVALID_HANDLE_VALUE;
    auto snap = std::make_shared<ProcessSnapshot>();
    for (std::size_t i = 0; i < reply.processIds.size(); ++i) {
        PROCESSENTRY32 e{};
        e.dwSize = sizeof e;
        e.th32ProcessID = static_cast<DWORD>(reply.processIds[i]);
        // The reply carries parallel lists matched by index. The id list decides how many entries
        // there are, and a shorter companion list leaves 0, or an empty name, in the rest.
        e.cntThreads = i < reply.threadCounts.size() ? static_cast<DWORD>(reply.threadCounts[i]) : 0;
        e.th32ParentProcessID = i < reply.parentIds.size() ? static_cast<DWORD>(reply.parentIds[i]) : 0;
        e.pcPriClassBase = 251;
        if (i < reply.exeNames.size())
            std::strncpy(e.szExeFile, reply.exeNames[i].c_str(), MAX_PATH - 1);
        snap->entries.push_back(e);
    }
    HANDLE h = ceruntime::LocalHandles::add(snap);
    if (h == nullptr) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) { return fillNext(snapshot, entry, true); }

BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) { return fillNext(snapshot, entry, false); }

BOOL CloseToolhelp32Snapshot(HANDLE snapshot) { return CloseHandle(snapshot); }
