// The registry calls. The registry lives in the kernel; a query brings the whole value over and
// the buffer rules of RegQueryValueEx (ERROR_MORE_DATA, termination) are applied here.
#include "runtime/KernelLink.h"

#include <devices/RegistryValue.h>

#include <ce/winbase.h>
#include <ce/winreg.h>

#include <cstring>

namespace p = protocol;

namespace {

std::uint64_t keyValue(HKEY key) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)); }

HKEY toKey(std::uint64_t value) { return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(value)); }

// Names longer than the protocol carries would cut the connection; refuse them here.
bool fits(LPCSTR text, std::size_t limit) { return text == nullptr || std::strlen(text) <= limit; }

// Returns the error code itself, as registry functions do, instead of leaving it to the last
// error. The reply is filled for the caller to read when the result is ERROR_SUCCESS.
template <class Request>
LONG regCall(const Request& request, typename p::ReplyOf<Request>::type& reply)
{
    if (!ceruntime::call(request, reply)) {
        // A call that failed must not come back as success: if the last error happens to be 0,
        // ERROR_GEN_FAILURE takes its place.
        const DWORD error = GetLastError();
        return static_cast<LONG>(error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE);
    }
    return static_cast<LONG>(reply.error);
}

// Shared by open and create; the create flag is the only difference in the request. Once result is
// known to be non-null it is cleared, so later failures leave a null key there. *created is
// written on success only, and created may be null.
LONG openKey(HKEY key, LPCSTR subKey, bool create, PHKEY result, bool* created)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (!fits(subKey, p::kMaxPath))
        return ERROR_INVALID_PARAMETER;
    p::RegOpenKeyRequest request;
    request.key = keyValue(key);
    request.subKey = subKey ? subKey : "";
    request.create = create;
    p::RegOpenKeyReply reply;
    const LONG rc = regCall(request, reply);
    if (rc == ERROR_SUCCESS) {
        *result = toKey(reply.key);
        if (created)
            *created = reply.created;
    }
    return rc;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result)
{
    // The options and access rights are not used: whatever REGSAM the caller asks for, the request
    // is the same.
    return openKey(key, subKey, false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                    LPDWORD disposition)
{
    // Opening accepts a null subkey and sends it as an empty name; creating does not. This returns
    // before openKey, so *result is left as it was.
    if (subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    bool created = false;
    const LONG rc = openKey(key, subKey, true, result, &created);
    // The disposition is written only on success, from the flag in the kernel's reply.
    if (rc == ERROR_SUCCESS && disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return rc;
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    // A buffer without a size is refused because its capacity would be unknown. A size without a
    // buffer is let through to CopyValueOut.
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr) || !fits(valueName, p::kMaxRegValueName))
        return ERROR_INVALID_PARAMETER;
    p::RegQueryValueRequest request;
    request.key = keyValue(key);
    request.name = valueName ? valueName : "";
    p::RegQueryValueReply reply;
    const LONG rc = regCall(request, reply);
    if (rc != ERROR_SUCCESS)
        return rc;
    // The reply is repacked as a RegistryValue so that CopyValueOut can apply the buffer rules;
    // its code becomes the result, so this can fail even after the kernel has answered
    // successfully.
    unit::RegistryValue value;
    value.name = request.name;
    value.type = reply.type;
    value.data = std::move(reply.data);
    return unit::CopyValueOut(value, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    // Null data is allowed with size 0 and stores an empty value. The size limit is checked before
    // any bytes are copied into the request.
    if ((data == nullptr && dataSize != 0) || dataSize > p::kMaxRegData || !fits(valueName, p::kMaxRegValueName))
        return ERROR_INVALID_PARAMETER;
    p::RegSetValueRequest request;
    request.key = keyValue(key);
    request.name = valueName ? valueName : "";
    request.type = type;
    if (data != nullptr)
        request.data.assign(data, data + dataSize);
    p::RegSetValueReply reply;
    return regCall(request, reply);
}

LONG RegDeleteValue(HKEY key, LPCSTR valueName)
{
    if (!fits(valueName, p::kMaxRegValueName))
        return ERROR_INVALID_PARAMETER;
    p::RegDeleteValueRequest request;
    request.key = keyValue(key);
    // A null name is sent as an empty one, as in query and set, so all three address the same
    // value.
    request.name = valueName ? valueName : "";
    p::RegDeleteValueReply reply;
    return regCall(request, reply);
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey)
{
    // The null test is needed on its own because fits accepts null.
    if (subKey == nullptr || !fits(subKey, p::kMaxPath))
        return ERROR_INVALID_PARAMETER;
    p::RegDeleteKeyRequest request;
    request.key = keyValue(key);
    request.subKey = subKey;
    p::RegDeleteKeyReply reply;
    return regCall(request, reply);
}

LONG RegCloseKey(HKEY key)
{
    // The key is not checked here; whatever value the caller passes goes to the kernel, whose
    // error code is the result.
    p::RegCloseKeyRequest request;
    request.key = keyValue(key);
    p::RegCloseKeyReply reply;
    return regCall(request, reply);
}

LONG RegFlushKey(HKEY key)
{
    p::RegFlushKeyRequest request;
    request.key = keyValue(key);
    p::RegFlushKeyReply reply;
    return regCall(request, reply);
}
