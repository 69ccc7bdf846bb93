/*
 * Answers read requests by code, first from the shared settings record and then from live state
 * such as the sound control, the globals and the storage watcher. Some requests return their value
 * directly, while others trigger a broadcast or a posted message and return 0.
 */
#include "wardkeep/settings/CGetInfoHandler.h"

#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/SettingItems.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"

#include <ce/iocontrol.h>

LRESULT CGetInfoHandler::OnGetInfo(unsigned code, LPARAM lParam)
{
    LRESULT answer = 0;
    // The order matters: once the record has answered, the live state is not asked.
    if (AnswerFromRecord(code, lParam, g_CSharedInfo, answer) || AnswerFromState(code, lParam, answer)) {
        return answer;
    }
    // An unknown code gets 0, which the caller cannot tell from a real value of zero.
    return 0;
}

bool CGetInfoHandler::AnswerFromState(unsigned code, LPARAM lParam, LRESULT& answer)
{
    switch (code) {
    case WKT_G_RearCamStatus:
        answer = GetRearCamStatus();
        return true;
    case WKT_G_SDProgramState:
        answer = AnswerProgramState(lParam);
        return true;
    case WKT_G_BootVersion:
        DebugTrace("WKT_G_BootVersion ---- Global.nBootVersion ----- %d \r\n", Global.nBootVersion);
        answer = Global.nBootVersion;
        return true;
    case WKT_G_SDWriteProtect:
        answer = GetSDWriteProectStatus();
        return true;
    case WKT_G_DeviceState:
        answer = AnswerDeviceState(lParam);
        return true;
    case WKT_A_VolumeMute:
        answer = AnswerVolume(lParam);
        return true;
    case WKT_G_AudioType:
        answer = Global.nAudioType;
        return true;
    case WKT_A_AVInEnabled:
        answer = g_CSoundCTL.bAVInEnabled;
        return true;
    default:
        return false;
    }
}

// lParam 0 reads the level and mute; any other value asks for the broadcast instead.
LRESULT CGetInfoHandler::AnswerVolume(LPARAM lParam)
{
    if (lParam == 0) {
        return BroadcastValue(WKT_A_VolumeMute, g_CSharedInfo);
    }
    BroadcastCurrent(WKT_A_VolumeMute);
    return 0;
}

LRESULT CGetInfoHandler::AnswerProgramState(LPARAM program)
{
    // Without a watcher the answer is 0 and no program check takes place.
    if (m_watch == nullptr) {
        return 0;
    }
    return m_watch->CheckPrograms(program);
}

// lParam 0 answers the mask the watcher keeps; any other value measures it again and posts
// it as code 10 with the previous mask, answering 0.
LRESULT CGetInfoHandler::AnswerDeviceState(LPARAM lParam)
{
    if (m_watch == nullptr) {
        return 0;
    }
    // This path only reads the kept mask, so it touches no storage and posts nothing.
    if (lParam == 0) {
        return m_watch->CurrentMask();
    }
    // Must come before the post, because both masks are read back from the watcher afterwards.
    m_watch->CheckDevice();
    PostBroadcastSetting(WKT_G_DeviceState, PackWords(m_watch->CurrentMask(), m_watch->PreviousMask()));
    return 0;
}
