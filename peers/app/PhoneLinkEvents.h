// The phone-link program's side of its named events. Homedeck sets "XLKOutputEnable" /
// "XLKOutputDisable" to switch the program's video output and may use the audio pair; a watcher
// thread waits on them and posts each one to the program's window, which acts on it on its own
// thread and then sets the matching acknowledgement event.
#pragma once

#include <ce/windows.h>

#include <array>

class PhoneLinkEvents {
public:
    enum Event : WPARAM { OutputEnable = 0, OutputDisable = 1, AudioEnable = 2, AudioDisable = 3 };

    PhoneLinkEvents() = default;
    PhoneLinkEvents(const PhoneLinkEvents&) = delete;
    PhoneLinkEvents& operator=(const PhoneLinkEvents&) = delete;
    ~PhoneLinkEvents();

    // Creates (or opens, when Homedeck made them first) the seven events and starts the watcher,
    // which posts `message` with the Event in wParam to `window`. False when an event or the
    // thread cannot be made.
    bool Open(HWND window, UINT message);
    // Stops the watcher and closes every handle; safe to call twice.
    void Close();
    // Sets the acknowledgement of an event, if it has one.
    void Acknowledge(Event event);

private:
    static DWORD WINAPI Watch(LPVOID self);
    void WatchLoop();

    // Watched, in wait order: stop first, so closing always wins.
    HANDLE m_stop = nullptr;
    std::array<HANDLE, 4> m_watched{};
    HANDLE m_outputDisableAck = nullptr;
    HANDLE m_audioEnableAck = nullptr;
    HANDLE m_audioDisableAck = nullptr;
    HANDLE m_thread = nullptr;
    HWND m_window = nullptr;
    UINT m_message = 0;
};
