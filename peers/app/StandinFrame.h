// The frame every stand-in is made of: its window with the manifest's title, class and place,
// the placeholder, one debug-log line per message received from another program, the private
// control messages, and closing on WM_CLOSE. The roles derive from it and add what their program
// does.
#pragma once

#include "PlaceholderPainter.h"
#include "standin/CommandArgs.h"
#include "standin/MessageLabels.h"
#include "standin/StandinConfig.h"

#include <fw/Framework.h>

#include <string>
#include <vector>

class StandinFrame : public CFrameWnd {
public:
    StandinFrame(const standin::StandinConfig& config, std::string title, standin::CommandArgs args,
                 const standin::MessageLabels& labels);

    // Creates the window at once, shown and in front unless the manifest says hidden.
    BOOL CreateStandin();
    // What the program does once its window exists (the role's start-up notices, timers).
    void Start();

    const std::string& Title() const { return m_title; }

protected:
    const MessageMap* GetMessageMap() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Role hooks.
    virtual void OnStarted() {}
    // A control message of this role; the result is the send's result.
    virtual LRESULT OnControl(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_CLOSE (or the end of the manifest's lifetime): the default ends the program at once.
    virtual void BeginClose();
    virtual void OnRoleTimer(UINT_PTR id);
    virtual void OnCopyDataReceived(ULONG_PTR dwData, DWORD cbData, const void* data);
    virtual void AddStatusLines(std::vector<std::string>& lines) const;
    virtual void Paint(CDC& dc, const CRect& client);
    virtual void OnWindowGone() {}

    // Sends a message to every top-level window without waiting for any of them (the unit's
    // broadcasts), writing a log line; the copy that reaches this window is not recorded.
    void Broadcast(UINT message, WPARAM wParam, LPARAM lParam);
    // Posts to the top-level window of that title; false (and a log line) when there is none.
    bool PostToTitle(const std::string& title, UINT message, WPARAM wParam, LPARAM lParam);
    void Log(const std::string& text) const;
    // Ends the program: the window goes, and with it the message loop.
    void Finish();
    void Refresh();
    // Shows the window above the others without taking the foreground (overlays) or hides it.
    void ShowOverlay(bool shown);

    const standin::StandinConfig& Config() const { return m_config; }
    const standin::CommandArgs& Args() const { return m_args; }
    const standin::MessageLabels& Labels() const { return m_labels; }
    const PlaceholderPainter& Painter() const { return m_painter; }
    std::string LastMessage() const { return m_lastMessage; }

    static constexpr UINT_PTR kLifetimeTimer = 1;
    // Posted to itself by STANDIN_STOP_ANSWERING: its handler is where the loop stops.
    static constexpr UINT kStopAnsweringMessage = 0xBF10;
    // Role timers use ids from here on.
    static constexpr UINT_PTR kFirstRoleTimer = 10;

private:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnClose();
    void OnTimer(UINT_PTR id);
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    void OnDestroy();

    static bool IsFromAnotherProgram(UINT message);
    void Record(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleControl(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Query(WPARAM what) const;
    LRESULT StopAnswering(WPARAM ms);
    void Stall(DWORD ms);

    standin::StandinConfig m_config;
    std::string m_title;
    standin::CommandArgs m_args;
    const standin::MessageLabels& m_labels;
    PlaceholderPainter m_painter;

    bool m_ownBroadcast = false;
    bool m_finishing = false;
    std::string m_lastMessage;
    unsigned m_receivedCount = 0;
    UINT m_lastMessageId = 0;
    long long m_lastCopyData = -1;
};
