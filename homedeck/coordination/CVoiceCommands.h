// The voice-command dispatcher `g_CVoiceCommands`: the voice launcher's VANTOR_VOICECOMMAND
// messages become application switches, settings requests, play lists and map commands. Its
// launch state (a waiting map command, the argument of the next media start) is shared with
// the launcher.
#pragma once

#include "core/CAudioConfig.h"
#include "core/CHomedeckMessages.h"
#include "core/VoiceLaunchState.h"

#include <ce/windows.h>

class IFrameLink;

class CVoiceCommands : public VoiceLaunchState {
public:
    // Every command acts on the main frame's world (its window, the home screen, the launcher):
    // the frame's navigation link attaches its view when the frame is made and takes it back
    // when the frame goes. Without it the commands do nothing.
    void AttachFrame(IFrameLink* frame) { m_pFrame = frame; }
    IFrameLink* AttachedFrame() const { return m_pFrame; }

    // VANTOR_VOICECOMMAND: wParam the command group, lParam the command (low word) and its
    // qualifier (high word). The result is not used.
    int ProcessVoiceCommand(UINT message, WPARAM wParam, LPARAM lParam);
    // Brings the navigation up and sends the waiting map command; 1.
    int RunMapMessage();
    // The navigation's sound mute (the low byte travels), with the marker file "\SW_MUTE" and
    // the NOTIFY_APP_STATE broadcast.
    void SetNaviSoundMute(int on);

    int nTripPage = 0;  // trip page 0..2 chosen by voice or by dashboard message 1524
    int bNaviMute = 0;  // last navigation sound mute state sent

private:
    void OnGroup(UINT group, UINT command, UINT qualifier);
    void OnGeneral(UINT command);
    void OnNavigation(UINT command);
    void OnDmb(UINT command, UINT qualifier);
    void OnPlayer(UINT command, bool audio);
    void OnProgram(UINT appType, UINT command);
    void OnFmTransmitter(UINT command);
    void OnLauncherNotice(UINT command);
    void OnSound(UINT command);
    void OnScreen(UINT command);
    void OnTrip(UINT command);
    void OnMapCommand(UINT command);
    void OnMediaArgument(UINT command, UINT appType, WPARAM key);

    void WritePlayList(bool audio);
    void SwitchNaviAndMedia();
    void SendMapCommand();
    // A request to Wardkeep that depends on the brightness mode of Homedeck's configuration.
    void SetUserBrightness(LPARAM level);

    void PostKeyToFrame(WPARAM key);
    static void PostKeyToAll(WPARAM key);
    void PlayVoicePrompt(LPARAM prompt);
    void NotifyTripMenu(WPARAM wParam, LPARAM lParam);
    CHomedeckMessages& Messages();

    IFrameLink* m_pFrame = nullptr;
    CAudioConfig m_audioConfig;      // the audio player's configuration as last read
    CHomedeckMessages m_ownMessages;  // the registered ids while no frame is attached
};

extern CVoiceCommands g_CVoiceCommands;
