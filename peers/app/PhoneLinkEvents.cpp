/*
 * Open makes the events and starts a thread that turns each signalled event into a posted message;
 * the owner acts on it and calls Acknowledge. A handle's place in the wait array, less one for the
 * stop event, is the Event value sent in wParam, so the enum and the order of m_watched must
 * change together. Close ends the thread before it closes the handles that the thread waits on.
 */
#include "PhoneLinkEvents.h"

#include "standin/PeerMessages.h"

namespace {

// Auto-reset and non-signalled, as Homedeck makes them; whoever comes first creates the event.
HANDLE NamedEvent(const char* name) { return ::CreateEvent(nullptr, FALSE, FALSE, name); }

void CloseOne(HANDLE& handle)
{
    if (handle != nullptr)
        ::CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

PhoneLinkEvents::~PhoneLinkEvents() { Close(); }

// Expects a closed object, as the handle members are simply overwritten. The thread starts last,
// when everything it reads is in place, and a failure at any step goes through Close, which skips
// the handles that are still null.
bool PhoneLinkEvents::Open(HWND window, UINT message)
{
    m_window = window;
    m_message = message;
    m_stop = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    m_watched[OutputEnable] = NamedEvent(standin::XLK_OUTPUT_ENABLE);
    m_watched[OutputDisable] = NamedEvent(standin::XLK_OUTPUT_DISABLE);
    m_watched[AudioEnable] = NamedEvent(standin::XLK_AUDIO_ENABLE);
    m_watched[AudioDisable] = NamedEvent(standin::XLK_AUDIO_DISABLE);
    m_outputDisableAck = NamedEvent(standin::XLK_OUTPUT_DISABLE_ACK);
    m_audioEnableAck = NamedEvent(standin::XLK_AUDIO_ENABLE_ACK);
    m_audioDisableAck = NamedEvent(standin::XLK_AUDIO_DISABLE_ACK);
    bool complete = m_stop && m_outputDisableAck && m_audioEnableAck && m_audioDisableAck;
    for (HANDLE event : m_watched)
        complete = complete && event != nullptr;
    if (!complete) {
        Close();
        return false;
    }
    m_thread = ::CreateThread(nullptr, 0, &PhoneLinkEvents::Watch, this, 0, nullptr);
    if (m_thread == nullptr) {
        Close();
        return false;
    }
    return true;
}

DWORD WINAPI PhoneLinkEvents::Watch(LPVOID self)
{
    static_cast<PhoneLinkEvents*>(self)->WatchLoop();
    return 0;
}

void PhoneLinkEvents::WatchLoop()
{
    const HANDLE handles[] = {m_stop, m_watched[0], m_watched[1], m_watched[2], m_watched[3]};
    constexpr DWORD kCount = sizeof handles / sizeof handles[0];
    for (;;) {
        const DWORD result = ::WaitForMultipleObjects(kCount, handles, FALSE, INFINITE);
        if (result == WAIT_OBJECT_0 || result == WAIT_FAILED)
            return;
        // Index 0 is the stop event, handled above. If m_watched[1] is signalled, the result is
        // WAIT_OBJECT_0 + 2 and wParam becomes 1, OutputDisable.
        if (result > WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + kCount)
            ::PostMessage(m_window, m_message, static_cast<WPARAM>(result - WAIT_OBJECT_0 - 1), 0);
    }
}

void PhoneLinkEvents::Close()
{
    // The watcher posts and never sends, so it does not depend on the window's thread, and this
    // wait ends even when Close runs on that thread.
    if (m_thread != nullptr) {
        ::SetEvent(m_stop);
        ::WaitForSingleObject(m_thread, INFINITE);
        CloseOne(m_thread);
    }
    CloseOne(m_stop);
    for (HANDLE& event : m_watched)
        CloseOne(event);
    CloseOne(m_outputDisableAck);
    CloseOne(m_audioEnableAck);
    CloseOne(m_audioDisableAck);
}

void PhoneLinkEvents::Acknowledge(Event event)
{
    HANDLE ack = event == OutputDisable  ? m_outputDisableAck
                 : event == AudioEnable  ? m_audioEnableAck
                 : event == AudioDisable ? m_audioDisableAck
                                         : nullptr;
    if (ack != nullptr)
        ::SetEvent(ack);
}
