// Kernel objects and waits: mutexes, events, CloseHandle, WaitFor..., Sleep.
#include "runtime/KernelLink.h"
#include "runtime/LocalHandles.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <cstring>

namespace p = protocol;

namespace {

// Offers mutexes, events, waits and handle closing as thin wrappers over kernel requests.
// Arguments are checked first, so a bad name or count fails without a round trip, then the reply
// becomes a handle or a BOOL plus the last error. Handles cross to the kernel as 64-bit numbers.
// Closing is the exception to the simple path, as a handle may belong to this process or to the
// file API and is offered to those owners before the kernel.
HANDLE toHandle(std::uint64_t h) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(h)); }

std::uint64_t fromHandle(HANDLE h) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)); }

// A null name passes, since it stands for an unnamed object. The limit excludes the terminator, so
// a name of exactly kMaxName characters fits.
bool nameFits(LPCSTR name)
{
    if (name != nullptr && std::strlen(name) > p::kMaxName) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    return true;
}

// Created objects set the last error to 0 or ERROR_ALREADY_EXISTS, as the kernel says.
template <class Reply>
HANDLE created(const Reply& reply)
{
    SetLastError(reply.error);
    return reply.handle != 0 ? toHandle(reply.handle) : nullptr;
}

// Works for requests whose reply, found through ReplyOf, has ok and error. The last error is
// changed here only when the kernel refuses.
template <class Request>
BOOL simpleCall(const Request& request)
{
    typename p::ReplyOf<Request>::type reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok) {
        SetLastError(reply.error);
        return FALSE;
    }
    return TRUE;
}

DWORD waitFor(const HANDLE* handles, DWORD count, BOOL waitAll, DWORD ms, bool wakeOnMessages)
{
    // An empty list is valid only when messages can end the wait; otherwise nothing could end it
    // but the timeout.
    if (count > MAXIMUM_WAIT_OBJECTS || (count == 0 && !wakeOnMessages) || (count != 0 && handles == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    p::WaitRequest request;
    for (DWORD i = 0; i < count; ++i)
        request.handles.push_back(fromHandle(handles[i]));
    // With no handles there is nothing to wait for together, so waitAll is cleared.
    request.waitAll = waitAll != FALSE && count != 0;
    request.timeout = ms;
    request.wakeOnMessages = wakeOnMessages;
    p::WaitReply reply;
    if (!ceruntime::call(request, reply))
        return WAIT_FAILED;
    if (reply.error != 0)
        SetLastError(reply.error);
    return reply.result;
}

}  // namespace

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name)
{
    if (!nameFits(name))
        return nullptr;
    p::CreateMutexRequest request;
    // hasName keeps a null name apart from an empty one, as both send the same empty text.
    request.hasName = name != nullptr;
    request.name = name ? name : "";
    request.initialOwner = initialOwner != FALSE;
    p::CreateMutexReply reply;
    if (!ceruntime::call(request, reply))
        return nullptr;
    return created(reply);
}

BOOL ReleaseMutex(HANDLE mutex)
{
    p::ReleaseMutexRequest request;
    request.handle = fromHandle(mutex);
    return simpleCall(request);
}

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    if (!nameFits(name))
        return nullptr;
    p::CreateEventRequest request;
    request.hasName = name != nullptr;
    request.name = name ? name : "";
    request.manualReset = manualReset != FALSE;
    request.initialState = initialState != FALSE;
    p::CreateEventReply reply;
    if (!ceruntime::call(request, reply))
        return nullptr;
    return created(reply);
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name)
{
    // Has to come before nameFits, which lets null pass.
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!nameFits(name))
        return nullptr;
    p::OpenEventRequest request;
    request.name = name;
    p::OpenEventReply reply;
    if (!ceruntime::call(request, reply))
        return nullptr;
    if (reply.handle == 0) {
        SetLastError(reply.error);
        return nullptr;
    }
    return toHandle(reply.handle);
}

namespace {

// The numbers 0, 1 and 2 used by the callers below select set, reset and pulse; they are part of
// the protocol, so they cannot be renumbered on this side alone.
BOOL eventControl(HANDLE event, std::uint32_t op)
{
    p::EventControlRequest request;
    request.handle = fromHandle(event);
    request.op = op;
    return simpleCall(request);
}

}  // namespace

BOOL SetEvent(HANDLE event) { return eventControl(event, 0); }

BOOL ResetEvent(HANDLE event) { return eventControl(event, 1); }

BOOL PulseEvent(HANDLE event) { return eventControl(event, 2); }

// The file API (cefiles/FileHandles.h) owns the handles of CreateFile. It is linked into every
// program that opens a file, so weak references find it whenever such a handle can exist.
bool IsFileHandle(HANDLE handle) __attribute__((weak));
// A weak function that nothing defines has a null address, which is why CloseHandle compares both
// names with nullptr before calling them.
BOOL CloseFileHandle(HANDLE handle) __attribute__((weak));

BOOL CloseHandle(HANDLE handle)
{
    BOOL result = FALSE;
    // True means the handle was dealt with here and result holds the outcome, so no other owner
    // may be asked.
    if (ceruntime::LocalHandles::close(handle, result))
        return result;
    if (IsFileHandle != nullptr && CloseFileHandle != nullptr && IsFileHandle(handle))
        return CloseFileHandle(handle);
    // A handle that has the local form but was not taken above is refused here, so its number
    // never reaches the kernel, where it would mean nothing or something else.
    if (ceruntime::LocalHandles::isLocal(handle) || handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    p::CloseHandleRequest request;
    request.handle = fromHandle(handle);
    return simpleCall(request);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) { return waitFor(&handle, 1, FALSE, milliseconds, false); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    return waitFor(handles, count, waitAll, milliseconds, false);
}

// The last parameter, the mask of message kinds, is ignored: the request only says that messages
// may end the wait.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD)
{
    return waitFor(handles, count, waitAll, milliseconds, true);
}

// The pause is a kernel request like the other waits, and with no return value a failed call goes
// unreported.
void Sleep(DWORD milliseconds)
{
    p::SleepRequest request;
    request.milliseconds = milliseconds;
    p::SleepReply reply;
    ceruntime::call(request, reply);
}
