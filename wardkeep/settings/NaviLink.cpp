/*
 * Finds the navigation window by its title and passes it a command number with optional bytes; the
 * two wrappers supply fixed commands.
 */
#include "wardkeep/settings/NaviLink.h"

#include "common/AppTypes.h"
#include "common/NaviCodes.h"

#include <ce/windows.h>

#include <cstdint>

void SendNaviCommand(unsigned command, const void* payload, DWORD size)
{
    HWND navi = FindWindow(nullptr, AppWindowName(APP_NAVI));
    if (navi == nullptr) {
        return;
    }
    COPYDATASTRUCT record;
    record.dwData = command;
    record.cbData = size;
    record.lpData = size != 0 ? const_cast<void*>(payload) : nullptr;
    SendMessage(navi, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

void SendNaviVolumeStep(int step)
{
    // A local variable suffices as payload, because SendMessage returns only after the receiver
    // has processed the record.
    std::int32_t value = step;
    SendNaviCommand(NAVI_CD_VOLUME, &value, sizeof value);
}

void SendNaviPopupClosed()
{
    SendNaviCommand(NAVI_CD_POPUP_CLOSED, nullptr, 0);
}
