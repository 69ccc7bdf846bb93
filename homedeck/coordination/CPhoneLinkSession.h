// The phone-link session `g_PhoneLink`: Homedeck's side of the phone-mirroring program. It
// follows the program's XLK_MESSAGE state messages and asks it to show or stop its video, to
// change its audio level and to quit. The video requests travel as named events plus registry
// values under "SOFTWARE\XLK"; a thread of the session takes the program's acknowledgements.
#pragma once

#include <ce/windows.h>

#include <atomic>

class IFrameLink;

// XLK_MESSAGE: the program's states (wParam the kind, lParam the state) and Homedeck's requests.
namespace Xlk {

inline constexpr WPARAM APP_STATE = 0x1000;
inline constexpr LPARAM XLK_START = 0;
inline constexpr LPARAM XLK_END = 0x10000;
inline constexpr LPARAM XLK_END_WLEN = 0x10001;  // ended with a message to show

inline constexpr WPARAM CONNECTION = 0x2000;
inline constexpr LPARAM UMS_UMS_CONNECT_START = 0x10000;
inline constexpr LPARAM UMS_UMS_CONNECT_SUCCESS = 0x20000;

inline constexpr WPARAM UMS_NAVI_MAIN = 0xA000;  // lParam: the mode of the home screen request

inline constexpr WPARAM UMS_SAFEDRIVING_MODE = 0x4000;
inline constexpr WPARAM UMR_AUDIO_VOLUME_CHANGE = 0x8001;
inline constexpr WPARAM XLK_APP_KILL = 0x1001;

}  // namespace Xlk

class CPhoneLinkSession {
public:
    // Once at start-up (the model profile step); 1, or 0 when its thread cannot be created.
    int Init();
    // Every message of the main frame while the phone link is installed; 1, or 0 for a refused
    // request to show the home screen.
    int MsgProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Video output on (1) or off (0); 0 when the program's window is missing.
    int SetRendererEnable(int on);
    // The safe-driving mode off; 0 when the program's window is missing.
    int SetSafeDriving(int off);
    // Asks the program to quit; 0 when its window is missing.
    int RequestAppKill();
    // The program's audio level (0 silent), to all top-level windows; 1.
    int RequestAudioVolumeChange(int level);
    int RequestSafeDrivingMode(int on);

    // The home screen request and the message popup need the frame's world: the frame's
    // navigation link attaches its view when the frame is made and takes it back when it goes.
    void AttachFrame(IFrameLink* frame) { m_pFrame = frame; }
    // Ends the acknowledgement thread and closes the events: at the program's orderly end (and
    // in the tests that make sessions). Harmless when the session never ran or has ended.
    void Shutdown();
    // How many "output off" acknowledgements the thread has taken.
    int OutputDisableAcks() const { return m_nOutputDisableAcks.load(); }

    int nAudioLevel = 0;  // the level given back when the program's sound returns; 100 after Init
    HANDLE hOutputEnable = nullptr;
    HANDLE hOutputDisable = nullptr;
    HANDLE hOutputDisableAck = nullptr;
    HANDLE hAudioEnable = nullptr;
    HANDLE hAudioDisable = nullptr;
    HANDLE hAudioEnableAck = nullptr;
    HANDLE hAudioDisableAck = nullptr;
    HANDLE hThread = nullptr;
    HANDLE hStop = nullptr;

private:
    void CreateEvents();
    static DWORD WINAPI AckThread(LPVOID parameter);
    int OnHomeScreenRequest(LPARAM mode);
    void OnProgramEnded(LPARAM state);
    void OnConnection(LPARAM state);
    HWND ProgramWindow() const;
    UINT XlkMessage();

    IFrameLink* m_pFrame = nullptr;
    std::atomic<int> m_nOutputDisableAcks{0};
};

extern CPhoneLinkSession g_PhoneLink;
