// The sender's side of a message whose lParam points at data (protocol/PointerMessages.h):
// before a send through the kernel, what the pointer shows is copied into the request, so a
// receiver in another process gets its own copy; after it, the text a WM_GETTEXT brought back
// goes into the sender's buffer. The sender's pointer is read and written only through
// ProcessMemory: a pointer that shows nothing fails the send with ERROR_INVALID_PARAMETER.
#pragma once

#include <protocol/Messages.h>

#include <ce/windows.h>

namespace ceruntime {

class MessageMarshal {
public:
    // Fills request.marshalled, dwData and data for the message (request.lParam stays, for a
    // receiver in this process). False, with the last error set, when the data cannot be read.
    static bool pack(UINT message, WPARAM wParam, LPARAM lParam, protocol::SendMessageRequest& request);
    // Takes the end of the send: a marshalled WM_GETTEXT's text into the buffer at lParam.
    // False, with the last error set, when the buffer cannot be written.
    static bool unpackAnswer(const protocol::Delivery& done, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace ceruntime
