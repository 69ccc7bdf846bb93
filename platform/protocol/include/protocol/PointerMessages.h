// The standard messages (below WM_USER) whose wParam or lParam points at data. A pointer is
// valid only in the address space of the process that made it, so such a message may cross to
// another process only when its data travels with it (marshalled): the client runtime copies
// what the pointer shows into the request, the kernel carries it, and the receiver's runtime
// hands its window procedure a pointer to its own copy. Any other pointer message is refused
// at the process boundary, and none may be posted (a posted message outlives the data its
// pointer shows). A text travels up to kMaxCopyData bytes, as a WM_COPYDATA payload does
// (WM_GETTEXT's buffer is cut to that many chars). Messages from WM_USER on are the programs' own: their values pass unread.
#pragma once

#include <cstdint>

namespace protocol {

enum class PointerUse : std::uint8_t {
    None,      // plain values and handles (the runtime checks every handle it is given)
    CopyData,  // lParam: a COPYDATASTRUCT; its dwData and bytes travel (WM_COPYDATA)
    TextIn,    // lParam: a NUL-terminated string the receiver reads (WM_SETTEXT); its bytes travel
    TextOut,   // lParam: a buffer of wParam chars the receiver fills (WM_GETTEXT); its text comes back
    Pointer,   // a pointer to a structure the kernel does not carry (WM_CREATE, WM_NOTIFY ...)
};

// How the message uses its pointer arguments. WM_DEVICECHANGE carries a pointer only for the
// events with bit 0x8000 of wParam set.
PointerUse pointerUse(std::uint32_t message, std::uint64_t wParam);

inline bool carriesPointer(std::uint32_t message, std::uint64_t wParam)
{
    return pointerUse(message, wParam) != PointerUse::None;
}

// True when the message's pointer arguments are all NULL and NULL is one of their documented
// values (WM_SETTEXT with NULL sets an empty text, WM_SETTINGCHANGE names no section): the
// message then carries nothing and may cross as it is. A NULL where a structure is required
// (WM_CREATE, WM_WINDOWPOSCHANGING ...) does not make the message harmless.
bool pointersAreNull(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

}  // namespace protocol
