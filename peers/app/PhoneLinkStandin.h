// The phone-link program (window class "Dialog"): it announces its start and end on XLK_MESSAGE,
// serves the named events through which Homedeck switches its video output (acknowledging the
// switch-off), follows Homedeck's safe-driving, audio-level and quit requests, and on a control
// message broadcasts the connection states of a phone.
#pragma once

#include "PhoneLinkEvents.h"
#include "StandinFrame.h"

#include <optional>

class PhoneLinkStandin : public StandinFrame {
public:
    using StandinFrame::StandinFrame;

protected:
    const MessageMap* GetMessageMap() const override;
    void OnStarted() override;
    LRESULT OnControl(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BeginClose() override;
    void AddStatusLines(std::vector<std::string>& lines) const override;
    void OnWindowGone() override;

private:
    static constexpr UINT kEventMessage = 0xBF01;  // from the watcher thread

    LRESULT OnXlkMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnEvent(WPARAM wParam, LPARAM lParam);
    void ReadRegistry();

    PhoneLinkEvents m_events;
    bool m_endAnnounced = false;
    std::string m_connection = "no phone";
    std::optional<bool> m_output;
    std::optional<bool> m_audio;
    std::optional<long long> m_safeDriving;
    std::optional<long long> m_audioLevel;
    std::optional<DWORD> m_enableRendering;
    std::optional<DWORD> m_safeDrivingState;
};
