#include "protocol/PointerMessages.h"

#include <algorithm>
#include <iterator>

namespace protocol {

namespace {

struct PointerMessage {
    std::uint32_t message;
    PointerUse use;
    bool nullIsValue;  // NULL is one of the message's documented values
    bool inWParam;     // wParam is a pointer as well
};

constexpr PointerUse kText = PointerUse::TextIn;
constexpr PointerUse kPtr = PointerUse::Pointer;

// Sorted by message number. The structures of the window manager and of the standard controls
// (edit, scroll bar, combo box, list box): the unit has no standard controls, but a window
// procedure may still read what it is given, so none of them crosses as a bare pointer.
constexpr PointerMessage kPointerMessages[] = {
    {0x0001, kPtr, false, false},                   // WM_CREATE: CREATESTRUCT
    {0x000C, kText, true, false},                   // WM_SETTEXT
    {0x000D, PointerUse::TextOut, true, false},     // WM_GETTEXT
    {0x001A, kText, true, false},                   // WM_SETTINGCHANGE: the section's name
    {0x001B, kText, true, false},                   // WM_DEVMODECHANGE: the device's name
    {0x0024, kPtr, false, false},                   // WM_GETMINMAXINFO
    {0x002B, kPtr, false, false},                   // WM_DRAWITEM
    {0x002C, kPtr, false, false},                   // WM_MEASUREITEM
    {0x002D, kPtr, false, false},                   // WM_DELETEITEM
    {0x0039, kPtr, false, false},                   // WM_COMPAREITEM
    {0x0046, kPtr, false, false},                   // WM_WINDOWPOSCHANGING
    {0x0047, kPtr, false, false},                   // WM_WINDOWPOSCHANGED
    {0x004A, PointerUse::CopyData, true, false},    // WM_COPYDATA
    {0x004E, kPtr, false, false},                   // WM_NOTIFY: NMHDR
    {0x0053, kPtr, false, false},                   // WM_HELP: HELPINFO
    {0x007C, kPtr, false, false},                   // WM_STYLECHANGING: STYLESTRUCT
    {0x007D, kPtr, false, false},                   // WM_STYLECHANGED
    {0x0081, kPtr, false, false},                   // WM_NCCREATE: CREATESTRUCT
    {0x0083, kPtr, false, false},                   // WM_NCCALCSIZE
    {0x0087, kPtr, true, false},                    // WM_GETDLGCODE: MSG or NULL
    {0x00B0, kPtr, true, true},                     // EM_GETSEL: two DWORDs, each may be NULL
    {0x00B2, kPtr, false, false},                   // EM_GETRECT
    {0x00B3, kPtr, false, false},                   // EM_SETRECT
    {0x00B4, kPtr, false, false},                   // EM_SETRECTNP
    {0x00C2, kPtr, false, false},                   // EM_REPLACESEL
    {0x00C4, kPtr, false, false},                   // EM_GETLINE
    {0x00CB, kPtr, true, false},                    // EM_SETTABSTOPS: NULL for the default stops
    {0x00E3, kPtr, false, true},                    // SBM_GETRANGE
    {0x00E9, kPtr, false, false},                   // SBM_SETSCROLLINFO
    {0x00EA, kPtr, false, false},                   // SBM_GETSCROLLINFO
    {0x00EB, kPtr, false, false},                   // SBM_GETSCROLLBARINFO
    {0x0140, kPtr, true, true},                     // CB_GETEDITSEL
    {0x0143, kPtr, false, false},                   // CB_ADDSTRING
    {0x0145, kPtr, false, false},                   // CB_DIR
    {0x0148, kPtr, false, false},                   // CB_GETLBTEXT
    {0x014A, kPtr, false, false},                   // CB_INSERTSTRING
    {0x014C, kPtr, false, false},                   // CB_FINDSTRING
    {0x014D, kPtr, false, false},                   // CB_SELECTSTRING
    {0x0152, kPtr, false, false},                   // CB_GETDROPPEDCONTROLRECT
    {0x0158, kPtr, false, false},                   // CB_FINDSTRINGEXACT
    {0x0180, kPtr, false, false},                   // LB_ADDSTRING
    {0x0181, kPtr, false, false},                   // LB_INSERTSTRING
    {0x0189, kPtr, false, false},                   // LB_GETTEXT
    {0x018C, kPtr, false, false},                   // LB_SELECTSTRING
    {0x018D, kPtr, false, false},                   // LB_DIR
    {0x018F, kPtr, false, false},                   // LB_FINDSTRING
    {0x0191, kPtr, false, false},                   // LB_GETSELITEMS
    {0x0192, kPtr, true, false},                    // LB_SETTABSTOPS: NULL for the default stops
    {0x0196, kPtr, false, false},                   // LB_ADDFILE
    {0x0198, kPtr, false, false},                   // LB_GETITEMRECT
    {0x01A2, kPtr, false, false},                   // LB_FINDSTRINGEXACT
    {0x0213, kPtr, false, false},                   // WM_NEXTMENU
    {0x0214, kPtr, false, false},                   // WM_SIZING
    {0x0216, kPtr, false, false},                   // WM_MOVING
    {0x0219, kPtr, true, false},                    // WM_DEVICECHANGE (events 0x8000 and up)
    {0x0220, kPtr, false, false},                   // WM_MDICREATE
    {0x0229, kPtr, true, false},                    // WM_MDIGETACTIVE: BOOL or NULL
    {0x022A, kPtr, false, false},                   // WM_DROPOBJECT
    {0x022B, kPtr, false, false},                   // WM_QUERYDROPOBJECT
    {0x022D, kPtr, false, false},                   // WM_DRAGLOOP
    {0x022E, kPtr, false, false},                   // WM_DRAGSELECT
    {0x022F, kPtr, false, false},                   // WM_DRAGMOVE
    {0x030C, kPtr, false, false},                   // WM_ASKCBFORMATNAME
};

constexpr std::uint32_t kDeviceChange = 0x0219;
constexpr std::uint64_t kDeviceEventWithData = 0x8000;

const PointerMessage* find(std::uint32_t message)
{
    const auto* end = std::end(kPointerMessages);
    const auto* it = std::lower_bound(std::begin(kPointerMessages), end, message,
                                      [](const PointerMessage& m, std::uint32_t id) { return m.message < id; });
    return it != end && it->message == message ? it : nullptr;
}

}  // namespace

PointerUse pointerUse(std::uint32_t message, std::uint64_t wParam)
{
    const PointerMessage* m = find(message);
    if (m == nullptr)
        return PointerUse::None;
    if (message == kDeviceChange && (wParam & kDeviceEventWithData) == 0)
        return PointerUse::None;
    return m->use;
}

bool pointersAreNull(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    const PointerMessage* m = find(message);
    if (m == nullptr || pointerUse(message, wParam) == PointerUse::None)
        return true;
    return m->nullIsValue && lParam == 0 && (!m->inWParam || wParam == 0);
}

}  // namespace protocol
