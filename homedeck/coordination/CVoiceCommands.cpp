/*
 * Turns numbered voice commands into remote keys, Wardkeep requests, program starts and navigation
 * messages. ProcessVoiceCommand checks the frame and splits the message, then OnGroup hands the
 * command to the handler of its group; the handlers rely on that check. Two kinds of command leave
 * state behind for a later step: a media start stores nMediaArg and bMediaArgPending before its
 * key is posted, and a map command waits in uiMapCtrlNum, with bDelayMapVoiceControl set, until
 * RunMapMessage sends it.
 */
#include "coordination/CVoiceCommands.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/WardkeepItems.h"
#include "coordination/CMapCommandTable.h"
#include "coordination/CNaviCommandSender.h"
#include "coordination/CNaviMediaSwitch.h"
#include "coordination/IFrameLink.h"
#include "coordination/RemoteKeyCodes.h"
#include "core/CConfigInfo.h"
#include "core/CGlobal.h"
#include "core/CPlayListFiles.h"
#include "homescreen/HomeScreenIds.h"

#include <cstdint>

CVoiceCommands g_CVoiceCommands;

namespace {

// Command groups of VANTOR_VOICECOMMAND (wParam).
enum VoiceGroup : WPARAM {
    GROUP_GENERAL = 0,
    GROUP_NAVI = 1,
    GROUP_DMB = 2,
    GROUP_AUDIO = 3,
    GROUP_MOVIE = 4,
    GROUP_PHOTO = 5,
    GROUP_SPEEDOMETER = 6,
    GROUP_NAVI_MANUAL = 8,
    GROUP_MANUAL = 9,
    GROUP_TEXT = 10,
    GROUP_FM_TRANSMITTER = 11,
    GROUP_AVIN = 12,
    GROUP_SETTING = 13,
    GROUP_LAUNCHER_NOTICE = 14,
    GROUP_SOUND = 15,
    GROUP_SCREEN = 16,
    GROUP_HOME = 17,
    GROUP_TRIP = 18,
    GROUP_MAP = 100,
    GROUP_AUDIO_ARGUMENT = 200,
    GROUP_MOVIE_ARGUMENT = 201,
};

// Shared by the program groups, the FM transmitter and the launcher notice. The general, sound,
// screen and trip groups number their commands on their own, so 1 and 2 mean something else there.
constexpr UINT kOpen = 1, kClose = 2;
constexpr UINT kPlayList = 100;

// Voice prompts of the voice-prompt program (WM_PLAY_SOUND wParam 100).
constexpr WPARAM kPromptSound = 100;
constexpr LPARAM kPromptNotNow = 536;     // the command cannot be carried out now
constexpr LPARAM kPromptEmptyAlbum = 515;

// Notices to the voice launcher (VANTOR_VOICECOMMAND wParam 0).
constexpr LPARAM kNoticeMapMuted = 21;

// Wardkeep's volume requests (WKT_A_VolumeMute lParam).
constexpr LPARAM kVolumeUp = 2, kVolumeDown = 1, kMuteToggle = 0;
constexpr int kMuted = 1;
constexpr int kBrightnessByVoice = 2;  // m_nBrightnessMode that lets voice set the brightness

// The trip program's pages and WM_TRIP_MENU requests.
constexpr WPARAM kTripShowPage = 11, kTripCloseOverlay = 10;
constexpr int kLastTripPage = 2;

constexpr char kNaviMuteMarker[] = "\\SW_MUTE";

constexpr DWORD kBringUpPauseMs = 10;
constexpr DWORD kAfterBringUpMs = 2000;
constexpr int kBringUpCommands = 3;

// Group 2: the DMB commands that carry a channel or media code for the DMB program.
bool IsDmbArgument(UINT command)
{
    // The gaps count too: 14, 24, 26 and 27 are no arguments, and OnDmb drops them without a
    // prompt.
    return (command >= 10 && command <= 13) || (command >= 15 && command <= 23) || command == 25 ||
           (command >= 28 && command <= 52);
}

// Four DMB commands have a second meaning when the launcher qualifies them with 1.
bool HasQualifiedDmbArgument(UINT command)
{
    return command == 16 || command == 22 || command == 29 || command == 39;
}

// Levels of the numbered volume (group 15) and brightness (group 16) commands 11..15.
LPARAM NumberedLevel(UINT command)
{
    // Command 11 gives level 2, 13 gives 6 and 15 gives 10. Check the range with IsNumberedLevel
    // first: below 10 the unsigned subtraction wraps around.
    return static_cast<LPARAM>((command - 10) * 2);
}

bool IsNumberedLevel(UINT command)
{
    return command >= 11 && command <= 15;
}

}  // namespace

CHomedeckMessages& CVoiceCommands::Messages()
{
    // The fallback table lets SetNaviSoundMute, which can be called from outside without a frame,
    // still look up its message id.
    return m_pFrame != nullptr ? m_pFrame->State().Messages() : m_ownMessages;
}

int CVoiceCommands::ProcessVoiceCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT voiceCommand = Messages().Id(HM_VANTOR_VOICECOMMAND);
    // An id of 0 is refused on its own, because WM_NULL is 0 as well and would otherwise pass as a
    // voice command.
    if (m_pFrame == nullptr || voiceCommand == 0 || message != voiceCommand)
        return 1;
    // An lParam of 0x00010010, for example, is command 16 with qualifier 1.
    const UINT command = LOWORD(static_cast<DWORD>(lParam));
    const UINT qualifier = HIWORD(static_cast<DWORD>(lParam));
    NKDbgPrintf("[[ VOICE COMMAND ]] uiMessage = %d wParam = %d lParam(HIGHT) = %d lParam(LOW) = %d \r\n",
                static_cast<int>(message), static_cast<int>(wParam), static_cast<int>(qualifier),
                static_cast<int>(command));
    OnGroup(static_cast<UINT>(wParam), command, qualifier);
    return 1;
}

void CVoiceCommands::OnGroup(UINT group, UINT command, UINT qualifier)
{
    switch (group) {
    case GROUP_GENERAL: OnGeneral(command); break;
    case GROUP_NAVI: OnNavigation(command); break;
    case GROUP_DMB: OnDmb(command, qualifier); break;
    case GROUP_AUDIO: OnPlayer(command, true); break;
    case GROUP_MOVIE: OnPlayer(command, false); break;
    case GROUP_PHOTO:
        if (command == kOpen)
            PostKeyToFrame(RemoteKey::PHOTO);
        else if (command == kClose)
            m_pFrame->CloseApp(APP_PHOTO, 0);
        break;
    case GROUP_SPEEDOMETER: OnProgram(APP_SPEEDOMETER, command); break;
    case GROUP_NAVI_MANUAL: OnProgram(APP_NAVI_MANUAL, command); break;
    case GROUP_MANUAL: OnProgram(APP_MANUAL, command); break;
    case GROUP_TEXT: OnProgram(APP_TEXT, command); break;
    case GROUP_FM_TRANSMITTER: OnFmTransmitter(command); break;
    case GROUP_AVIN: OnProgram(APP_AVIN, command); break;
    case GROUP_SETTING: OnProgram(APP_SETTING, command); break;
    case GROUP_LAUNCHER_NOTICE: OnLauncherNotice(command); break;
    case GROUP_SOUND: OnSound(command); break;
    case GROUP_SCREEN: OnScreen(command); break;
    case GROUP_HOME:
        // Every program, Homedeck's own frame among them, handles it as the remote's home key.
        SendMessage(HWND_BROADCAST, WM_REMOCON_KEY, RemoteKey::HOME, 0);
        break;
    case GROUP_TRIP: OnTrip(command); break;
    case GROUP_MAP: OnMapCommand(command); break;
    case GROUP_AUDIO_ARGUMENT: OnMediaArgument(command, APP_AUDIO, RemoteKey::AUDIO); break;
    case GROUP_MOVIE_ARGUMENT: OnMediaArgument(command, APP_MOVIE, RemoteKey::MOVIE); break;
    default: break;
    }
}

void CVoiceCommands::OnGeneral(UINT command)
{
    // The notices this class broadcasts use the same message with group 0. Their numbers 10, 11
    // and 21 have to stay clear of the cases here, or a notice that comes back would be carried
    // out as a command.
    switch (command) {
    case 4:
        m_pFrame->SetButtonSubState(HS_BUTTON_VOICE, VOICE_STATE_RUNNING);
        m_pFrame->InvalidateHome();
        break;
    case 5: m_pFrame->SetButtonSubState(HS_BUTTON_VOICE, VOICE_STATE_IDLE); break;
    case 6: SetNaviSoundMute(0); break;
    case 7: SetNaviSoundMute(1); break;
    default: break;
    }
}

void CVoiceCommands::OnNavigation(UINT command)
{
    // Close goes out through CNaviCommandSender, not through CloseApp as in the other program
    // groups.
    if (command == kOpen)
        PostKeyToFrame(RemoteKey::NAVI);
    else if (command == kClose)
        CNaviCommandSender::SendValueToVonu(VonuCommand::MAP_3, 0);
}

void CVoiceCommands::OnDmb(UINT command, UINT qualifier)
{
    // Open and close come before the test for a running program, so they work in both states;
    // everything below that test concerns a DMB program that is not running.
    if (command == kOpen) {
        PostKeyToAll(RemoteKey::DMB);
        return;
    }
    if (command == kClose) {
        m_pFrame->CloseApp(APP_DMB, 0);
        return;
    }
    // A running DMB program takes its channel commands from the voice launcher itself.
    if (m_pFrame->State().FindAppWindow(APP_DMB) != nullptr)
        return;
    // These commands do not start the program; the user only hears that they cannot be carried out
    // now.
    if (command >= 3 && command <= 7) {
        PlayVoicePrompt(kPromptNotNow);
        return;
    }
    if (!IsDmbArgument(command))
        return;
    // The last decimal digit holds the qualifier: command 16 becomes 160, or 161 when qualified
    // with 1, while command 17 gives 170 whatever the qualifier is.
    nMediaArg = static_cast<int>(command * 10);
    if (qualifier == 1 && HasQualifiedDmbArgument(command))
        nMediaArg += 1;
    // The argument and its flag are complete before the key goes out, so whoever handles the key
    // finds them ready.
    bMediaArgPending = 1;
    PostKeyToFrame(RemoteKey::DMB);
}

void CVoiceCommands::OnPlayer(UINT command, bool audio)
{
    if (command == kOpen)
        PostKeyToAll(audio ? RemoteKey::AUDIO : RemoteKey::MOVIE);
    else if (command == kClose)
        m_pFrame->CloseApp(audio ? APP_AUDIO : APP_MOVIE, 0);
    else if (command == kPlayList)
        WritePlayList(audio);
}

void CVoiceCommands::OnProgram(UINT appType, UINT command)
{
    if (command == kOpen)
        m_pFrame->ExtProcessing(appType, 0);
    else if (command == kClose)
        m_pFrame->CloseApp(appType, 0);
}

void CVoiceCommands::OnFmTransmitter(UINT command)
{
    if (command == kOpen || command == kClose)
        m_pFrame->State().PostWardkeep(WKT_A_FmtPowerEnable, command == kOpen ? 1 : 0);
}

void CVoiceCommands::OnLauncherNotice(UINT command)
{
    if (command == kOpen || command == kClose) {
        // Open becomes notice 10 and close notice 11, both under group 0; other commands of this
        // group send nothing.
        const LPARAM notice = command == kOpen ? 10 : 11;
        PostMessage(HWND_BROADCAST, Messages().Id(HM_VANTOR_VOICECOMMAND), 0, notice);
    }
}

void CVoiceCommands::OnSound(UINT command)
{
    CGlobal& global = m_pFrame->State();
    switch (command) {
    case 1: global.NotifyWardkeep(WKT_A_VolumeMute, kVolumeUp); return;
    case 2: global.NotifyWardkeep(WKT_A_VolumeMute, kVolumeDown); return;
    case 3:
    case 4: {
        // Wardkeep only knows a toggle: ask first, so that "mute" never unmutes.
        const bool muted = HIWORD(static_cast<DWORD>(global.AskWardkeep(WKT_A_VolumeMute, 0))) == kMuted;
        // Command 3 mutes and command 4 unmutes. With the sound on, command 3 compares false with
        // false and toggles, while command 4 compares false with true and leaves the sound alone.
        if (muted == (command == 4))
            global.NotifyWardkeep(WKT_A_VolumeMute, kMuteToggle);
        return;
    }
    case 5: global.NotifyWardkeep(WKT_A_AutoVolumeControl, 1); return;
    case 6: global.NotifyWardkeep(WKT_A_AutoVolumeControl, 0); return;
    default: break;
    }
    if (IsNumberedLevel(command))
        global.NotifyWardkeep(WKT_S_VolumeLevel, NumberedLevel(command));
}

void CVoiceCommands::SetUserBrightness(LPARAM level)
{
    // In any other brightness mode the request is dropped silently. The brightness commands of
    // OnScreen all pass through here, so this is the one place that keeps the rule.
    if (m_pFrame->Config().m_nBrightnessMode == kBrightnessByVoice)
        m_pFrame->State().NotifyWardkeep(WKT_A_UserBrightness, level);
}

void CVoiceCommands::OnScreen(UINT command)
{
    switch (command) {
    // Commands 1 and 2 go to the ends of the scale: 10 is also what numbered command 15 gives,
    // while 0 lies below the lowest numbered level, 2.
    case 1: SetUserBrightness(10); return;
    case 2: SetUserBrightness(0); return;
    case 3: m_pFrame->State().NotifyWardkeep(WKT_S_LCDPower, 0); return;
    case 4: m_pFrame->State().NotifyWardkeep(WKT_S_LCDPower, 1); return;
    case 8: SwitchNaviAndMedia(); return;
    default: break;
    }
    if (IsNumberedLevel(command))
        SetUserBrightness(NumberedLevel(command));
}

void CVoiceCommands::OnTrip(UINT command)
{
    switch (command) {
    case 1: NotifyTripMenu(kTripShowPage, 1); break;
    case 2: NotifyTripMenu(kTripCloseOverlay, 0); break;
    case 3:
        // The pages run 0, 1, 2 and back to 0. The member is public, and the >= also brings a
        // larger value set elsewhere back to 0.
        nTripPage = nTripPage >= kLastTripPage ? 0 : nTripPage + 1;
        NKDbgPrintf("\r\n");
        NotifyTripMenu(kTripShowPage, nTripPage);
        break;
    default: break;
    }
}

void CVoiceCommands::OnMapCommand(UINT command)
{
    // SendMapCommand reads the number from this member, so it is stored before either path below.
    // There is room for one command only: a new one replaces one that still waits.
    uiMapCtrlNum = command;
    if (m_pFrame->State().FindAppWindow(APP_NAVI) != nullptr) {
        bDelayMapVoiceControl = 1;
        RunMapMessage();
        return;
    }
    if (CMapCommandTable::NeedsRunningNavigation(command)) {
        PlayVoicePrompt(kPromptNotNow);
        return;
    }
    // The navigation starts; once its warning screen has closed the frame runs the command.
    bDelayMapVoiceControl = 1;
    PostKeyToFrame(RemoteKey::NAVI);
}

void CVoiceCommands::OnMediaArgument(UINT command, UINT appType, WPARAM key)
{
    // A running player takes its commands from the voice launcher itself.
    if (m_pFrame->State().FindAppWindow(appType) != nullptr)
        return;
    // The number is stored as it is, not multiplied by ten as in OnDmb: command 7 stays 7.
    nMediaArg = static_cast<int>(command);
    bMediaArgPending = 1;
    PostKeyToFrame(key);
}

void CVoiceCommands::WritePlayList(bool audio)
{
    // The navigation keeps quiet while the player starts; an empty album takes that back.
    SetNaviSoundMute(1);
    CGlobal& global = m_pFrame->State();
    if (global.FindAppWindow(audio ? APP_AUDIO : APP_MOVIE) != nullptr)
        return;
    CPlayListFiles files(m_audioConfig, global.Messages());
    const PlayListResult result = audio ? files.WriteAudioPlayList() : files.WriteMoviePlayList();
    if (result == PLAYLIST_WRITTEN) {
        // Numbered arguments are never negative, so -1 cannot be mistaken for one. The mute set at
        // the top stays on in this case.
        nMediaArg = -1;
        return;
    }
    if (result == PLAYLIST_EMPTY_ALBUM) {
        PlayVoicePrompt(kPromptEmptyAlbum);
    } else {
        // No list, no player: the navigation must not stay muted for a start that never comes.
        NKDbgPrintf("[%s - %d] the %s play list could not be written\r\n", "CVoiceCommands::WritePlayList",
                    __LINE__, audio ? "audio" : "movie");
        PlayVoicePrompt(kPromptNotNow);
    }
    SetNaviSoundMute(0);
}

// Gathers which windows exist, which one is in front and which media are active, lets
// CNaviMediaSwitch work out the keys from that, and broadcasts them in the order returned. An
// empty result sends nothing.
void CVoiceCommands::SwitchNaviAndMedia()
{
    CGlobal& global = m_pFrame->State();
    HWND navi = global.FindAppWindow(APP_NAVI);
    HWND foreground = GetForegroundWindow();
    NaviMediaScene scene;
    scene.naviWindow = navi != nullptr;
    // GetForegroundWindow can return null, which would equal the null handle of a navigation that
    // is not running; the first test rules that out. The frame's line below guards against the
    // same match.
    scene.naviForeground = navi != nullptr && foreground == navi;
    scene.frameForeground = foreground != nullptr && foreground == m_pFrame->FrameWindow();
    scene.mediaWindow = global.FindAppWindow(APP_AUDIO) != nullptr || global.FindAppWindow(APP_DMB) != nullptr ||
                        global.FindAppWindow(APP_MOVIE) != nullptr;
    // Each media code is one above its index in mediaActive, so code 1 fills entry 0. The loop
    // needs the codes from MEDIA_AUDIO to MEDIA_MOVIE to stay consecutive.
    for (int code = MEDIA_AUDIO; code <= MEDIA_MOVIE; ++code)
        scene.mediaActive[static_cast<std::size_t>(code - 1)] = global.IsMediaActive(code);
    for (WPARAM key : CNaviMediaSwitch::Keys(scene))
        PostKeyToAll(key);
}

// ---- the navigation's map commands and sound ----

int CVoiceCommands::RunMapMessage()
{
    NKDbgPrintf("RunMapMessage() --- >>> bDelayMapVoiceControl = %d, uiMapCtrlNum - %d\r\n", bDelayMapVoiceControl,
                static_cast<int>(uiMapCtrlNum));
    if (m_pFrame == nullptr)
        return 1;
    if (m_pFrame->State().FindAppWindow(APP_NAVI) != nullptr) {
        // The navigation needs a moment in front before it takes a map command.
        m_pFrame->ExtProcessing(APP_NAVI, 1);
        Sleep(kBringUpPauseMs);
        for (int i = 0; i < kBringUpCommands; ++i) {
            CNaviCommandSender::SendMessageToVonu(VonuCommand::BRING_UP, 0, nullptr);
            // The first two rounds wait 10 ms and the last one 2000 ms. With the 10 ms before the
            // loop, the calling thread stands still for about 2030 ms.
            Sleep(i + 1 < kBringUpCommands ? kBringUpPauseMs : kAfterBringUpMs);
        }
    }
    NKDbgPrintf("22222222222222 RunMapMessage() --- >>> bDelayMapVoiceControl = %d, uiMapCtrlNum - %d\r\n",
                bDelayMapVoiceControl, static_cast<int>(uiMapCtrlNum));
    // Tested only after the bring-up, so a call with no command waiting still brings a running
    // navigation to the front.
    if (bDelayMapVoiceControl != 1)
        return 1;
    SendMapCommand();
    // Cleared whether or not SendMapCommand found a row for the number, so an unknown command is
    // not tried again at the next call.
    bDelayMapVoiceControl = 0;
    return 1;
}

void CVoiceCommands::SendMapCommand()
{
    const MapCommandRow* row = CMapCommandTable::Find(uiMapCtrlNum);
    if (row == nullptr)
        return;
    if (row->uiMapCtrlNum == CMapCommandTable::kMapHome)
        NKDbgPrintf("RunMapMessage() --- >>> MAP_HOME \r\n");
    // The copy fixes the payload at four bytes and has to live until the send below, as payload
    // points to it. A row without a value sends length 0 and a null pointer instead.
    const std::int32_t value = row->value;
    const DWORD length = row->hasValue ? sizeof value : 0;
    const void* payload = row->hasValue ? &value : nullptr;
    if (row->sender == MapSender::Plain)
        CNaviCommandSender::SendPlain(row->command, length, payload);
    else
        CNaviCommandSender::SendMessageToVonu(row->command, length, payload);
    // This command also changes the sound mute, so bNaviMute, the marker file and the programs
    // that listen for the state all follow it.
    if (row->uiMapCtrlNum == CMapCommandTable::kMapMuteGuidance) {
        SendMessage(HWND_BROADCAST, Messages().Id(HM_VANTOR_VOICECOMMAND), 0, kNoticeMapMuted);
        SetNaviSoundMute(1);
    }
}

void CVoiceCommands::SetNaviSoundMute(int on)
{
    bNaviMute = on;
    // Only the low byte goes to the navigation, so 1 travels as 1 but 256 would travel as 0, while
    // bNaviMute keeps the full value.
    const BYTE mute = static_cast<BYTE>(bNaviMute & 0xFF);
    CNaviCommandSender::SendMessageToVonu(VonuCommand::SOUND_MUTE, sizeof mute, &mute);
    const UINT appState = Messages().Id(HM_NOTIFY_APP_STATE);
    // Exactly 1 creates the marker and reports mute; any other value removes the marker and
    // reports 0. The file stays empty, as its presence alone carries the state.
    if (on == 1) {
        // The marker outlives Homedeck: the navigation's mute is known after a restart too.
        if (FILE* marker = _tfopen(kNaviMuteMarker, "wb"))
            std::fclose(marker);
        // SendMessage waits for the receivers, and the marker is already in place by then, so a
        // program that looks for the file while handling the broadcast finds the matching state.
        SendMessage(HWND_BROADCAST, appState, 0, 1);
        return;
    }
    // Without a marker the call fails and the result is ignored, so unmuting twice does no harm.
    DeleteFile(kNaviMuteMarker);
    SendMessage(HWND_BROADCAST, appState, 0, 0);
}

// ---- messages ----

void CVoiceCommands::PostKeyToFrame(WPARAM key)
{
    // Posting only queues the key, so the voice command does not wait for the switch it asks for.
    // While the frame has no window the key is dropped.
    if (HWND frame = m_pFrame->FrameWindow())
        PostMessage(frame, WM_REMOCON_KEY, key, 0);
}

void CVoiceCommands::PostKeyToAll(WPARAM key)
{
    PostMessage(HWND_BROADCAST, WM_REMOCON_KEY, key, 0);
}

void CVoiceCommands::PlayVoicePrompt(LPARAM prompt)
{
    // The voice-prompt program has no launcher row: it is found by its window name.
    if (HWND voicePrompt = FindWindow(nullptr, AppWindowName(APP_VOICEPROMPT)))
        PostMessage(voicePrompt, WM_PLAY_SOUND, kPromptSound, prompt);
}

void CVoiceCommands::NotifyTripMenu(WPARAM wParam, LPARAM lParam)
{
    // SendNotifyMessage does not wait for a window of another thread, so a slow trip program
    // cannot hold up the voice command. With no trip window the request is lost.
    if (HWND trip = m_pFrame->State().FindAppWindow(APP_TRIP))
        SendNotifyMessage(trip, WM_TRIP_MENU, wParam, lParam);
}
