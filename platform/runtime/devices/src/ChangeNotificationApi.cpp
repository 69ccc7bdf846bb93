// Change notifications: waitable kernel objects, signalled by the kernel when a change the filter
// asks for happens in the folder (the kernel watches it with inotify).
#include "runtime/KernelLink.h"

#include <ce/winbase.h>

#include <cstring>

namespace p = protocol;

namespace {

HANDLE toHandle(std::uint64_t h) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(h)); }

std::uint64_t fromHandle(HANDLE h) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)); }

// Sends a request whose reply holds just ok and error as far as the caller cares; ReplyOf picks
// the reply type from the request type. A failed call returns before the reply is read, and only a
// refusal by the kernel copies reply.error to the last error.
template <class Request>
BOOL okCall(const Request& request)
{
    typename p::ReplyOf<Request>::type reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok ? TRUE : FALSE;
}

}  // namespace

HANDLE FindFirstChangeNotification(LPCSTR devicePath, BOOL watchSubtree, DWORD notifyFilter)
{
    // The null test comes first because strlen must not see null. A path of exactly kMaxPath
    // characters still passes.
    if (devicePath == nullptr || std::strlen(devicePath) > p::kMaxPath) {
        SetLastError(devicePath == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    p::ChangeWatchRequest request;
    request.path = devicePath;
    request.subtree = watchSubtree != FALSE;
    request.filter = notifyFilter;
    p::ChangeWatchReply reply;
    if (!ceruntime::call(request, reply))
        return INVALID_HANDLE_VALUE;
    // The kernel answers 0 for a refused watch, while callers of this API test for
    // INVALID_HANDLE_VALUE.
    if (reply.handle == 0) {
        SetLastError(reply.error);
        return INVALID_HANDLE_VALUE;
    }
    return toHandle(reply.handle);
}

BOOL FindNextChangeNotification(HANDLE change)
{
    p::ChangeNextRequest request;
    request.handle = fromHandle(change);
    return okCall(request);
}

BOOL FindCloseChangeNotification(HANDLE change)
{
    p::ChangeCloseRequest request;
    request.handle = fromHandle(change);
    // Two steps: end the watch, then close the handle. If the first fails, CloseHandle is not
    // reached.
    if (!okCall(request))
        return FALSE;
    return CloseHandle(change);
}
