// Wardkeep's audio control: the master level and mute of g_CSharedInfo turned into the audio
// device's volume word, the navigation program's volume step, the key beep, the routing code
// and the speed-dependent volume. These operations neither broadcast nor save; their callers
// (the protocol, the volume bar, the keys) do.
#pragma once

#include <ce/wintypes.h>

class CSoundCTL {
public:
    // 1 while the AV input is active (SET WKT_A_AVInEnabled); not part of the saved record.
    BYTE bAVInEnabled = 0;
    // The last three vehicle speeds (km/h), oldest first, and whether a first one arrived.
    double dbSpeedOldest = 0.0;
    double dbSpeedMiddle = 0.0;
    double dbSpeedNewest = 0.0;
    int nPrimed = 0;

    // The basic step: mute flag from the level, device volume from the level, and when
    // notify is set the navigation's step of the STORED level (so muting still reports it).
    void SetWaveVolume(unsigned level, BOOL notify);
    void ApplyStoredVolume();
    // Mute with the beep and a 200 ms pause before the device goes silent, or unmute.
    void SetMute(BOOL mute, BOOL notify);
    // Stores the level (capped at 10) unmuted; level 0 mutes with the beep.
    void SetVolumeLevel(unsigned level);
    // The navigation's own volume change: stored and played, not reported back to it.
    void SetVolumeFromNavi(unsigned level);
    // One step up or down, quietly (no bar); both return the new level.
    unsigned VolumeUp();
    unsigned VolumeDown();
    // The routing code for the selector, the AV input, the boot version and the transmitter.
    void SetAudioOutput();
    // WM_PLAY_SOUND to the wave-sound player: 1 beep, 3 LCD on, 4 LCD off.
    void PlayWaveSound(unsigned code);
    // GPS_INFO: the played level follows the speed; the stored level never changes.
    void UpdateAutoVolume(int speedKmh);

private:
    void MuteWithBeep();
    void AddSpeedSample(double speed);
};

extern CSoundCTL g_CSoundCTL;
