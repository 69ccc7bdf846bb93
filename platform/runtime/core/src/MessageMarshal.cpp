#include "MessageMarshal.h"

#include "ProcessMemory.h"

#include <protocol/PointerMessages.h>

#include <algorithm>
#include <string>

namespace ceruntime {

namespace p = protocol;

namespace {

bool invalid()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

bool packCopyData(LPARAM lParam, p::SendMessageRequest& request)
{
    COPYDATASTRUCT cds{};
    if (lParam == 0 || !ProcessMemory::read(reinterpret_cast<const void*>(lParam), sizeof cds, &cds))
        return invalid();
    if (cds.cbData > p::kMaxCopyData || (cds.cbData != 0 && cds.lpData == nullptr))
        return invalid();
    request.data.resize(cds.cbData);
    if (!ProcessMemory::read(cds.lpData, cds.cbData, request.data.data()))
        return invalid();
    request.marshalled = true;
    request.dwData = cds.dwData;
    request.lParam = 0;  // the receiver is handed its own record
    return true;
}

bool packText(LPARAM lParam, p::SendMessageRequest& request)
{
    std::string text;
    if (!ProcessMemory::readString(reinterpret_cast<const char*>(lParam), p::kMaxCopyData, text))
        return invalid();
    request.marshalled = true;
    request.data.assign(text.begin(), text.end());
    return true;
}

}  // namespace

bool MessageMarshal::pack(UINT message, WPARAM wParam, LPARAM lParam, p::SendMessageRequest& request)
{
    switch (p::pointerUse(message, wParam)) {
    case p::PointerUse::CopyData:
        return packCopyData(lParam, request);
    case p::PointerUse::TextIn:
        return lParam == 0 || packText(lParam, request);  // NULL: no text, it passes as it is
    case p::PointerUse::TextOut:
        // The receiver fills a buffer of its own; the text comes back with the answer.
        request.marshalled = lParam != 0;
        return true;
    default:
        return true;  // plain values; any other pointer is the kernel's to refuse
    }
}

bool MessageMarshal::unpackAnswer(const p::Delivery& done, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!done.marshalled || p::pointerUse(message, wParam) != p::PointerUse::TextOut || wParam == 0)
        return true;
    // The kernel cut the text to the buffer; it is cut here again rather than trusted.
    const std::size_t n = std::min<std::size_t>(done.data.size(), static_cast<std::size_t>(wParam - 1));
    std::string text(done.data.begin(), done.data.begin() + static_cast<std::ptrdiff_t>(n));
    if (!ProcessMemory::write(reinterpret_cast<void*>(lParam), text.c_str(), n + 1))
        return invalid();
    return true;
}

}  // namespace ceruntime
