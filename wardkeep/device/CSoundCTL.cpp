/*
 * Turns the stored master level and the mute flag into the audio device's volume, and has a
 * separate player program make the beep. The operations for keys, bar and settings go through
 * SetWaveVolume, which derives the mute flag from the level it plays and can report to the
 * navigation. Levels from the navigation and speed-dependent levels go straight to the device, so
 * they are not reported. Muting sleeps after the beep, so those calls block their caller for the
 * pause.
 */
#include "wardkeep/device/CSoundCTL.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "wardkeep/device/AudioTables.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/NaviLink.h"
#include "wardkeep/settings/SharedInfoCheck.h"
#include "wardkeep/settings/Trace.h"

#include <ce/iocontrol.h>
#include <ce/windows.h>

// Initialised at compile time, so other static objects can use it whatever order they are
// constructed in.
constinit CSoundCTL g_CSoundCTL;

namespace {

// The beep must be heard before the device goes silent.
constexpr DWORD MUTE_BEEP_PAUSE_MS = 200;

// The cap comes before the narrowing to 16 bits: 65540 gives the maximum, whereas narrowing first
// would give 4.
std::uint16_t CappedLevel(unsigned level)
{
    return static_cast<std::uint16_t>(level >= MAX_VOLUME_LEVEL ? MAX_VOLUME_LEVEL : level);
}

void SetDeviceVolume(unsigned level)
{
    waveOutSetVolume(nullptr, VolumeWord(level));
}

}  // namespace

void CSoundCTL::SetWaveVolume(unsigned level, BOOL notify)
{
    g_CSharedInfo.bMute = level == 0 ? 1 : 0;
    SetDeviceVolume(level);
    if (notify) {
        SendNaviVolumeStep(NaviVolumeStep(g_CSharedInfo.usVolumeLevel));
    }
}

// This can also end a mute: with a stored level above 0 SetWaveVolume clears the flag, with 0 it
// sets it.
void CSoundCTL::ApplyStoredVolume()
{
    SetWaveVolume(g_CSharedInfo.usVolumeLevel, TRUE);
}

void CSoundCTL::MuteWithBeep()
{
    g_CSharedInfo.bMute = 1;
    PlayWaveSound(WAVE_SOUND_BEEP);
    // PlayWaveSound only posts its message, so without the pause the volume could drop before the
    // player has even received it.
    Sleep(MUTE_BEEP_PAUSE_MS);
    SetWaveVolume(0, TRUE);
}

void CSoundCTL::SetMute(BOOL mute, BOOL notify)
{
    g_CSharedInfo.bMute = mute ? 1 : 0;
    if (mute) {
        PlayWaveSound(WAVE_SOUND_BEEP);
        Sleep(MUTE_BEEP_PAUSE_MS);
        SetWaveVolume(0, notify);
    } else {
        // Muting leaves the stored level alone, which is what makes this return possible. If the
        // stored level is 0, SetWaveVolume sets the mute flag again.
        SetWaveVolume(g_CSharedInfo.usVolumeLevel, notify);
    }
}

void CSoundCTL::SetVolumeLevel(unsigned level)
{
    g_CSharedInfo.usVolumeLevel = CappedLevel(level);
    // For a capped level of 0 SetWaveVolume sets this flag back to 1.
    g_CSharedInfo.bMute = 0;
    SetWaveVolume(g_CSharedInfo.usVolumeLevel, TRUE);
    if (g_CSharedInfo.usVolumeLevel == 0) {
        MuteWithBeep();
    }
}

void CSoundCTL::SetVolumeFromNavi(unsigned level)
{
    g_CSharedInfo.usVolumeLevel = CappedLevel(level);
    g_CSharedInfo.bMute = g_CSharedInfo.usVolumeLevel == 0 ? 1 : 0;
    SetDeviceVolume(g_CSharedInfo.usVolumeLevel);
    if (g_CSharedInfo.usVolumeLevel == 0) {
        g_CSharedInfo.bMute = 1;
        PlayWaveSound(WAVE_SOUND_BEEP);
        Sleep(MUTE_BEEP_PAUSE_MS);
        SetDeviceVolume(0);
    }
}

unsigned CSoundCTL::VolumeUp()
{
    // With a maximum of 10, level 9 becomes 10, and 10 gives 11, which is capped to 10 again. The
    // mask keeps the sum within the 16 bits of the stored level.
    g_CSharedInfo.usVolumeLevel = CappedLevel((g_CSharedInfo.usVolumeLevel + 1u) & 0xFFFFu);
    g_CSharedInfo.bMute = 0;
    SetWaveVolume(g_CSharedInfo.usVolumeLevel, TRUE);
    return g_CSharedInfo.usVolumeLevel;
}

unsigned CSoundCTL::VolumeDown()
{
    // The level is unsigned, so stepping down from 0 without this test would wrap to 65535.
    if (g_CSharedInfo.usVolumeLevel >= 1) {
        --g_CSharedInfo.usVolumeLevel;
    }
    g_CSharedInfo.bMute = 0;
    SetWaveVolume(g_CSharedInfo.usVolumeLevel, TRUE);
    if (g_CSharedInfo.usVolumeLevel == 0) {
        // Down from 0 stays at 0 and beeps again.
        MuteWithBeep();
        return 0;
    }
    return g_CSharedInfo.usVolumeLevel;
}

void CSoundCTL::SetAudioOutput()
{
    AudioRouting routing = DecideAudioRouting(g_CSharedInfo.usAudioOutputSource, bAVInEnabled == 1,
                                              Global.nBootVersion, g_CSharedInfo.bFMTPowerEnable == 1);
    // Without bDrive the audio source is left as it is.
    if (!routing.bDrive) {
        return;
    }
    SetAudioSource(routing.code);
    if (routing.label != nullptr) {
        ColorTrace(TRACE_GREEN, "AudioOutput(%x) :: %s", static_cast<unsigned>(routing.code), routing.label);
    }
}

void CSoundCTL::PlayWaveSound(unsigned code)
{
    // The player's window is kept once found; looked up again while it is missing, and when
    // the kept one has gone (the player was restarted), so no beep is lost for the run.
    if (Global.hWaveSoundWnd == nullptr || !IsWindow(Global.hWaveSoundWnd)) {
        Global.hWaveSoundWnd = FindWindow(nullptr, AppWindowName(APP_WAVESOUND));
    }
    if (Global.hWaveSoundWnd != nullptr) {
        PostMessage(Global.hWaveSoundWnd, WM_PLAY_SOUND, code, 0);
    }
}

void CSoundCTL::AddSpeedSample(double speed)
{
    // The first sample fills all three slots, so the initial zeros never count as speeds. Samples
    // 40, 50 and 60 give 40/40/40, then 40/40/50, then 40/50/60, oldest first.
    if (!nPrimed) {
        dbSpeedOldest = dbSpeedMiddle = speed;
    } else {
        dbSpeedOldest = dbSpeedMiddle;
        dbSpeedMiddle = dbSpeedNewest;
    }
    dbSpeedNewest = speed;
    nPrimed = 1;
}

void CSoundCTL::UpdateAutoVolume(int speedKmh)
{
    // While the function is off or the sound is muted no sample is taken, so the speed history
    // stays as it was.
    if (g_CSharedInfo.bAutoVolumeControl == 0 || g_CSharedInfo.bMute == 1) {
        return;
    }
    AddSpeedSample(speedKmh);
    int band = AutoVolumeBand(dbSpeedOldest, dbSpeedMiddle, dbSpeedNewest);
    // Each call starts from the stored level and not from the level last played, so repeated
    // adjustments do not add up.
    unsigned level = AutoVolumeLevel(g_CSharedInfo.usVolumeLevel, band);
    g_CSharedInfo.bMute = level == 0 ? 1 : 0;
    SetDeviceVolume(level);
}
