// The main frame's side of Wardkeep's broadcasts: the home screen's sound, FM transmitter and
// voice buttons, the storage indicators and the screen-saver countdown follow the settings
// that Wardkeep announces.
#pragma once

#include <ce/windows.h>

class CMainFrame;

class CWardkeepLink {
public:
    explicit CWardkeepLink(CMainFrame& frame) : m_frame(frame) {}

    // Wardkeep_BROADCAST: wParam the item code, lParam its packed value. Always 0.
    LRESULT OnBroadcast(WPARAM code, LPARAM value);

    // The storage indicators (SD, USB) a mask shows; false for a mask that leaves them alone
    // (only 0, 1, 4 and 5 change them).
    static bool StorageIndicators(UINT mask, int& sd, int& usb);
    // The voice button's sub-state of a code-5 report about the voice launcher; -1 when the
    // report leaves the button alone (another program, or no voice model).
    static int VoiceButtonState(LPARAM report, bool voiceModel);

private:
    void OnProgramPresence(LPARAM value);
    void OnStorage(LPARAM value);
    void OnVolumeMute(LPARAM value);
    void OnMultiSound(LPARAM value);
    void OnAutoVolume(LPARAM value);
    void OnFmTransmitter(LPARAM value);
    void OnScreenSaverType(LPARAM value);
    // The sound button from the mute state; the shown volume is updated only when given.
    void ApplySoundState(bool muted, const int* volume);

    CMainFrame& m_frame;
};
