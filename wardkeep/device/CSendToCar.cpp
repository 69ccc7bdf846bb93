/*
 * Turns a WM_COPYDATA record into an action: MsgProcessing looks the command up by dwData, checks
 * the payload length, and Act then dispatches on the action of the table entry. Simple commands
 * run as a set of optional key, voice and prompt steps, the others have a handler of their own.
 * The length check has to come first, because the handlers use lpData without testing it again.
 * Volume and brightness changes are handed on by a message posted to Wardkeep's own window.
 */
#include "wardkeep/device/CSendToCar.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/NaviCodes.h"
#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/device/KeyDispatchRules.h"
#include "wardkeep/settings/CAutoGuideDestination.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/NaviLink.h"
#include "wardkeep/settings/Trace.h"

#include <ce/iocontrol.h>

#include <cstdint>
#include <cstring>

namespace {

// WM_PLAY_SOUND wParam for the voice prompt program: play prompt lParam.
constexpr WPARAM VOICE_PROMPT_PLAY = 100;
constexpr int DESTINATION_PROMPT = 548;

HWND FindApp(unsigned type)
{
    return FindWindow(nullptr, AppWindowName(type));
}

bool AppRuns(unsigned type)
{
    return FindApp(type) != nullptr;
}

// Sent, not posted: the command returns only after every window has handled it.
void SendKey(WPARAM key, LPARAM value = 0)
{
    SendMessage(HWND_BROADCAST, WM_REMOCON_KEY, key, value);
}

void SendVoice(WPARAM group, LPARAM command)
{
    SendMessage(HWND_BROADCAST, g_RegisteredMessages.VANTOR_VOICECOMMAND, group, command);
}

// Posted, so the command does not wait for the playback. If the prompt program has no window, the
// prompt is dropped.
void PostPrompt(int prompt)
{
    HWND voicePrompt = FindApp(APP_VOICEPROMPT);
    if (voicePrompt != nullptr) {
        PostMessage(voicePrompt, WM_PLAY_SOUND, VOICE_PROMPT_PLAY, prompt);
    }
}

void Beep()
{
    g_CSoundCTL.PlayWaveSound(WAVE_SOUND_BEEP);
}

// The result goes only into a trace line, so upper bits lost in the narrowing do no harm.
int AsLogAddress(const void* pointer)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(pointer));
}

}  // namespace

// A null record, an unknown code and a short payload give the same answer as a handled command, so
// the sender cannot tell them apart.
LRESULT CSendToCar::MsgProcessing(HWND self, const COPYDATASTRUCT* record)
{
    if (record == nullptr) {
        return 1;
    }
    DebugTrace("%s -- dwData : %d -- lpData : %d \r\n", "CSendToCar::MsgProcessing", static_cast<int>(record->dwData),
               AsLogAddress(record->lpData));
    const CarCommand* command = FindCarCommand(record->dwData);
    if (command == nullptr) {
        return 1;
    }
    if (!HasPayload(*command, *record)) {
        return 1;
    }
    Act(self, *command, *record);
    return 1;
}

bool CSendToCar::HasPayload(const CarCommand& command, const COPYDATASTRUCT& record)
{
    const DWORD needed = CarPayloadNeeded(command.action);
    // A null lpData counts as length 0 whatever cbData says, so such a record passes only for an
    // action that needs no bytes. If 4 bytes are needed, a payload of 3 is refused and one of
    // exactly 4 passes.
    const DWORD length = record.lpData != nullptr ? record.cbData : 0;
    if (length >= needed) {
        return true;
    }
    ColorTrace(TRACE_RED, "CSendToCar::MsgProcessing: command %u ignored, payload of %u bytes (%u needed)",
               command.code, static_cast<unsigned>(length), static_cast<unsigned>(needed));
    return false;
}

void CSendToCar::Act(HWND self, const CarCommand& command, const COPYDATASTRUCT& record)
{
    switch (command.action) {
    case CarAction::Steps:
        // Both step sets come from the same table entry; the condition is evaluated at this
        // moment, not when the table was made.
        RunSteps(ConditionHolds(command) ? command.whenTrue : command.whenFalse);
        break;
    case CarAction::Destination:
        Destination(record);
        break;
    case CarAction::LcdToggle:
        LcdToggle();
        break;
    case CarAction::AppVolume:
        AppVolume(command, record);
        break;
    case CarAction::ForwardRecord:
        ForwardRecord(self, command, record);
        break;
    case CarAction::PlaySearch:
        PlaySearch(command, record);
        break;
    case CarAction::MainVolume:
        MainVolume(self, record);
        break;
    case CarAction::UserBrightness:
        UserBrightness(self, record);
        break;
    }
}

bool CSendToCar::ConditionHolds(const CarCommand& command)
{
    switch (command.condition) {
    case CarCondition::AppRuns:
        return AppRuns(command.app);
    case CarCondition::FmtOff:
        // Any value other than 1 counts as off, so FmtOff and FmtOn are exact opposites.
        return g_CSharedInfo.bFMTPowerEnable != 1;
    case CarCondition::FmtOn:
        return g_CSharedInfo.bFMTPowerEnable == 1;
    case CarCondition::Always:
    // An unlisted condition is treated like Always and selects whenTrue.
    default:
        return true;
    }
}

// A negative field means that the step is absent, while 0 is a real key, group or prompt number.
// The key and the voice command are sent and waited for in this order, so the prompt is posted
// only after the windows have handled both.
void CSendToCar::RunSteps(const CarSteps& steps)
{
    if (steps.key >= 0) {
        SendKey(static_cast<WPARAM>(steps.key));
    }
    if (steps.voiceGroup >= 0) {
        SendVoice(static_cast<WPARAM>(steps.voiceGroup), steps.voiceCommand);
    }
    if (steps.prompt >= 0) {
        PostPrompt(steps.prompt);
    }
}

// Only the pointer is passed on, without a length, so HasPayload must have accepted the record
// before. The value is also kept for LastValue.
int CSendToCar::ReadValue(const COPYDATASTRUCT& record)
{
    s_nLastValue = ReadCarValue(record.lpData);
    return s_nLastValue;
}

void CSendToCar::Destination(const COPYDATASTRUCT& record)
{
    // The payload is copied because lpData is valid only while the WM_COPYDATA message is being
    // handled, and a stored destination outlives that.
    CAutoGuideDestination::Bytes bytes{};
    std::memcpy(bytes.data(), record.lpData, bytes.size());
    // The prompt is requested in both cases, whether the destination is sent now or kept for
    // later.
    PostPrompt(DESTINATION_PROMPT);
    if (AppRuns(APP_NAVI)) {
        SendNaviCommand(NAVI_CD_AUTOGUIDE_DEST, bytes.data(), static_cast<DWORD>(bytes.size()));
        return;
    }
    // Delivered when the navigation reports that its warning screen closed; the key starts it.
    g_AutoGuideDestination.Store(bytes);
    SendKey(RC_NAVIGATION);
}

void CSendToCar::LcdToggle()
{
    // Any value other than 0 counts as on, so the toggle then writes 0.
    if (Global.nLCDOn == 0) {
        Global.nLCDOn = 1;
        SetLCDPower(1);
    } else {
        Global.nLCDOn = 0;
        SetLCDPower(0);
    }
    g_CSoundCTL.PlayWaveSound(WAVE_SOUND_LCD_ON);
}

void CSendToCar::AppVolume(const CarCommand& command, const COPYDATASTRUCT& record)
{
    // When the program does not run, the payload is left unread and LastValue keeps its earlier
    // value. PlaySearch reads before its own check, so there LastValue changes even if no key is
    // sent.
    if (!AppRuns(command.app)) {
        return;
    }
    const int value = ReadValue(record);
    DebugTrace("%s -- lpData : %d \r\n", command.name, value);
    // The running check only decides whether to act. The key itself is broadcast, with the value
    // in lParam.
    SendKey(RC_DMB_VOLUME, value);
    Beep();
}

void CSendToCar::ForwardRecord(HWND self, const CarCommand& command, const COPYDATASTRUCT& record)
{
    HWND target = FindApp(command.app);
    if (target == nullptr) {
        return;
    }
    // The copy is shallow: lpData still points at the received payload. That holds because
    // SendMessage returns only after the target has handled the record.
    COPYDATASTRUCT forwarded = record;
    // wParam names Wardkeep's window, so the target sees Wardkeep as the sender and not the
    // program the record came from.
    SendMessage(target, WM_COPYDATA, reinterpret_cast<WPARAM>(self), reinterpret_cast<LPARAM>(&forwarded));
}

void CSendToCar::PlaySearch(const CarCommand& command, const COPYDATASTRUCT& record)
{
    const int value = ReadValue(record);
    if (!AppRuns(command.app)) {
        return;
    }
    SendKey(RC_AUDIO_SEARCH, value);
    DebugTrace("%s -- lpData : %d \r\n", command.name, value);
}

void CSendToCar::MainVolume(HWND self, const COPYDATASTRUCT& record)
{
    const int value = ReadValue(record);
    // The stored level is not written here, only posted. With a stored level of 8 and a value of 5
    // the trace shows the plain sum 13, while the message carries what AddLimitedLevel returned.
    const unsigned level = AddLimitedLevel(g_CSharedInfo.usVolumeLevel, value);
    DebugTrace("STC_MAIN_VOLUME_CONTROL -- lpData : %d, nVolLevel : %lld \r\n", value,
               static_cast<long long>(g_CSharedInfo.usVolumeLevel) + value);
    // Posted: the level is set (unmuted), broadcast and saved once this command has returned.
    PostMessage(self, g_RegisteredMessages.SET_Wardkeep_INFO, WKT_S_VolumeLevel, static_cast<LPARAM>(level));
    Beep();
}

void CSendToCar::UserBrightness(HWND self, const COPYDATASTRUCT& record)
{
    const int value = ReadValue(record);
    // Stored before the message is posted, so another brightness command that arrives before the
    // message is handled already builds on the new value.
    g_CSharedInfo.usUserBrightness = static_cast<std::uint16_t>(AddLimitedLevel(g_CSharedInfo.usUserBrightness, value));
    DebugTrace("STC_BRIGHT_CONTROL -- lpData : %d, usUserBrightness : %d \r\n", value,
               static_cast<int>(g_CSharedInfo.usUserBrightness));
    PostMessage(self, g_RegisteredMessages.SET_Wardkeep_INFO, WKT_A_UserBrightness,
                static_cast<LPARAM>(g_CSharedInfo.usUserBrightness));
    Beep();
}
