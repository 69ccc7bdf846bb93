/*
 * Sends setting codes and values to the top-level windows by three delivery calls, and delays
 * saves behind a timer. Global.hPendingSave holds the window whose save timer runs; null means
 * that no save is waiting.
 */
#include "wardkeep/settings/WardkeepNotify.h"

#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/SettingItems.h"
#include "wardkeep/settings/SharedInfoStore.h"
#include "wardkeep/settings/WardkeepTimers.h"

#include <ce/windows.h>

void BroadcastSetting(unsigned code, LPARAM lParam)
{
    SendNotifyMessage(HWND_BROADCAST, g_RegisteredMessages.Wardkeep_BROADCAST, code, lParam);
}

void PostBroadcastSetting(unsigned code, LPARAM lParam)
{
    PostMessage(HWND_BROADCAST, g_RegisteredMessages.Wardkeep_BROADCAST, code, lParam);
}

void SendBroadcastSetting(unsigned code, LPARAM lParam)
{
    // Returns only after the receiving windows have handled the message, so one that hangs blocks
    // the caller.
    SendMessage(HWND_BROADCAST, g_RegisteredMessages.Wardkeep_BROADCAST, code, lParam);
}

void BroadcastCurrent(unsigned code)
{
    BroadcastSetting(code, BroadcastValue(code, g_CSharedInfo));
}

void RestartSaveTimer(HWND frame)
{
    KillTimer(frame, TID_SAVE_CONFIG);
    SetTimer(frame, TID_SAVE_CONFIG, SAVE_CONFIG_MS, nullptr);
    Global.hPendingSave = frame;
}

void SaveSettingsNow(HWND frame)
{
    // A Windows timer keeps firing until killed, so it must stop here for one change to cause one
    // save.
    KillTimer(frame, TID_SAVE_CONFIG);
    Global.hPendingSave = nullptr;
    SaveSharedInfo(FALSE);
}

void SavePendingChange()
{
    if (Global.hPendingSave != nullptr) {
        SaveSettingsNow(Global.hPendingSave);
    }
}
