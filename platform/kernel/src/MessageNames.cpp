/*
 * Gives message numbers readable names and hands out numbers for registered names. Registration
 * keeps two maps in step: one from the folded name to its id, one from the id to the name as first
 * spelled, so a lookup by number needs no folding. nameOf tries the registered names, then the
 * fixed table, and falls back to the decimal number, so it has a text for every input. Ids are
 * handed out in rising order and are not given back.
 */
#include "MessageNames.h"

#include <cctype>

namespace unitkernel {

namespace {

// One row of the fixed table. The name points to a string literal, so a pointer handed out from
// here stays valid for the whole run.
struct NamedMessage {
    std::uint32_t id;
    const char* name;
};

// The standard messages the unit's programs use or may see.
const NamedMessage kStandard[] = {
    {0x0000, "WM_NULL"},
    {0x0001, "WM_CREATE"},
    {0x0002, "WM_DESTROY"},
    {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"},
    {0x0006, "WM_ACTIVATE"},
    {0x0007, "WM_SETFOCUS"},
    {0x0008, "WM_KILLFOCUS"},
    {0x000A, "WM_ENABLE"},
    {0x000B, "WM_SETREDRAW"},
    {0x000C, "WM_SETTEXT"},
    {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"},
    {0x000F, "WM_PAINT"},
    {0x0010, "WM_CLOSE"},
    {0x0011, "WM_QUERYENDSESSION"},
    {0x0012, "WM_QUIT"},
    {0x0014, "WM_ERASEBKGND"},
    {0x0015, "WM_SYSCOLORCHANGE"},
    {0x0016, "WM_ENDSESSION"},
    {0x0018, "WM_SHOWWINDOW"},
    {0x001A, "WM_SETTINGCHANGE"},
    {0x001C, "WM_ACTIVATEAPP"},
    {0x001D, "WM_FONTCHANGE"},
    {0x001E, "WM_TIMECHANGE"},
    {0x001F, "WM_CANCELMODE"},
    {0x0020, "WM_SETCURSOR"},
    {0x0021, "WM_MOUSEACTIVATE"},
    {0x0028, "WM_NEXTDLGCTL"},
    {0x002B, "WM_DRAWITEM"},
    {0x002C, "WM_MEASUREITEM"},
    {0x0030, "WM_SETFONT"},
    {0x0031, "WM_GETFONT"},
    {0x0046, "WM_WINDOWPOSCHANGING"},
    {0x0047, "WM_WINDOWPOSCHANGED"},
    {0x0048, "WM_POWER"},
    {0x004A, "WM_COPYDATA"},
    {0x004E, "WM_NOTIFY"},
    {0x0053, "WM_HELP"},
    {0x007B, "WM_CONTEXTMENU"},
    {0x007C, "WM_STYLECHANGING"},
    {0x007D, "WM_STYLECHANGED"},
    {0x0081, "WM_NCCREATE"},
    {0x0082, "WM_NCDESTROY"},
    {0x0087, "WM_GETDLGCODE"},
    {0x0100, "WM_KEYDOWN"},
    {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"},
    {0x0103, "WM_DEADCHAR"},
    {0x0104, "WM_SYSKEYDOWN"},
    {0x0105, "WM_SYSKEYUP"},
    {0x0106, "WM_SYSCHAR"},
    {0x0110, "WM_INITDIALOG"},
    {0x0111, "WM_COMMAND"},
    {0x0112, "WM_SYSCOMMAND"},
    {0x0113, "WM_TIMER"},
    {0x0114, "WM_HSCROLL"},
    {0x0115, "WM_VSCROLL"},
    {0x0116, "WM_INITMENU"},
    {0x0117, "WM_INITMENUPOPUP"},
    {0x011F, "WM_MENUSELECT"},
    {0x0120, "WM_MENUCHAR"},
    {0x0121, "WM_ENTERIDLE"},
    {0x0132, "WM_CTLCOLORMSGBOX"},
    {0x0133, "WM_CTLCOLOREDIT"},
    {0x0134, "WM_CTLCOLORLISTBOX"},
    {0x0135, "WM_CTLCOLORBTN"},
    {0x0136, "WM_CTLCOLORDLG"},
    {0x0137, "WM_CTLCOLORSCROLLBAR"},
    {0x0138, "WM_CTLCOLORSTATIC"},
    {0x0200, "WM_MOUSEMOVE"},
    {0x0201, "WM_LBUTTONDOWN"},
    {0x0202, "WM_LBUTTONUP"},
    {0x0203, "WM_LBUTTONDBLCLK"},
    {0x0204, "WM_RBUTTONDOWN"},
    {0x0205, "WM_RBUTTONUP"},
    {0x0206, "WM_RBUTTONDBLCLK"},
    {0x0207, "WM_MBUTTONDOWN"},
    {0x0208, "WM_MBUTTONUP"},
    {0x0209, "WM_MBUTTONDBLCLK"},
    {0x020A, "WM_MOUSEWHEEL"},
    {0x0215, "WM_CAPTURECHANGED"},
    {0x0218, "WM_POWERBROADCAST"},
    {0x0219, "WM_DEVICECHANGE"},
    {0x0300, "WM_CUT"},
    {0x0301, "WM_COPY"},
    {0x0302, "WM_PASTE"},
    {0x0303, "WM_CLEAR"},
    {0x0304, "WM_UNDO"},
    {0x030F, "WM_QUERYNEWPALETTE"},
    {0x0311, "WM_PALETTECHANGED"},
    {0x0312, "WM_HOTKEY"},
};

// Makes the lookup key: "MyMsg" and "MYMSG" both become "mymsg" and so share one id.
std::string fold(const std::string& s)
{
    std::string out = s;
    // tolower takes an int that must fit an unsigned char or be EOF. Where char is signed, a byte
    // above 0x7F would be negative without the inner cast.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::uint32_t MessageNames::registerName(const std::string& name)
{
    std::string key = fold(name);
    // A known name is looked for before the limit is checked, so it still gets its id when no new
    // one can be given.
    auto it = m_ids.find(key);
    if (it != m_ids.end())
        return it->second;
    // Ids run from 0xC000 to 0xFFFF, which makes 16384 names; the next new name gets 0, which is
    // not an id this table gives out.
    if (m_next > 0xFFFF)
        return 0;
    std::uint32_t id = m_next++;
    m_ids.emplace(key, id);
    // Keeps the spelling of the first registration; a later one in other case finds the id above
    // and does not change it.
    m_names.emplace(id, name);
    return id;
}

std::string MessageNames::registeredName(std::uint32_t id) const
{
    auto it = m_names.find(id);
    return it == m_names.end() ? std::string() : it->second;
}

const char* MessageNames::standardName(std::uint32_t message)
{
    // A plain scan in which the first match wins, so the table needs no particular order.
    for (const NamedMessage& m : kStandard) {
        if (m.id == message)
            return m.name;
    }
    return nullptr;
}

std::string MessageNames::nameOf(std::uint32_t message) const
{
    // Tests the iterator rather than the text, so a name is recognised by its entry and not by
    // what it contains.
    if (auto it = m_names.find(message); it != m_names.end())
        return it->second;
    if (const char* n = standardName(message))
        return n;
    // Message 0x0400, for example, is in neither place unless registered and comes out as "1024".
    return std::to_string(message);
}

}  // namespace unitkernel
