// What every connected browser receives without asking: screen frames, trace and log batches,
// sounds, touch stamps, the watchdog's findings, the panel's power and backlight, and who holds
// the touch. One timer drives it all, and it runs only while at least one browser is connected,
// so an unwatched unit pays nothing for its console.
#pragma once

#include "BackendWorkers.h"
#include "ClientSet.h"
#include "EventHub.h"
#include "ScreenPump.h"
#include "TouchOwner.h"
#include "console/ConsoleBackend.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace unitconsole {

class LiveFeed : public std::enable_shared_from_this<LiveFeed> {
public:
    // Trace, log and sounds go out every this many frame periods (about 50 ms).
    static constexpr unsigned kEventTicks = 3;
    // The watchdog is asked about once a second.
    static constexpr std::chrono::milliseconds kHungPeriod{1000};
    // The panel (LCD power, backlight) is asked about four times a second.
    static constexpr std::chrono::milliseconds kPanelPeriod{250};

    LiveFeed(boost::asio::io_context& io, ConsoleBackend& backend, BackendWorkers& workers,
             std::chrono::milliseconds framePeriod);

    EventHub& hub() { return m_hub; }
    ScreenPump& pump() { return m_pump; }

    // A browser connected: it gets the greeting, the screen and the backlog, then the news.
    void join(const std::shared_ptr<WebSocketSession>& session);
    void leave(const WebSocketSession* session);
    void stop();

    // A touch from a browser: it reaches the unit only while that browser holds the touch.
    // False when it was refused.
    bool touch(const WebSocketSession* session, TouchKind kind, int x, int y);
    // The browser takes the touch over from whoever held it.
    void takeTouch(const WebSocketSession* session);

    // Tells a page which run of the console it sees: the page keeps its lines across a
    // reconnection to the same run and marks a new one.
    const std::string& runId() const { return m_runId; }

private:
    void schedule();
    void tick();
    void broadcastEvents();
    void pollHung();
    void hungAnswered(std::string message);
    void pollPanel();
    void panelAnswered(std::optional<PanelState> panel);
    void lift(const std::optional<TouchOwner::Lift>& lift);
    void broadcastViewers();
    std::string greeting() const;

    boost::asio::strand<boost::asio::io_context::executor_type> m_strand;
    boost::asio::steady_timer m_timer;
    ConsoleBackend& m_backend;
    BackendWorkers& m_workers;
    std::chrono::milliseconds m_period;
    EventHub m_hub;
    ScreenPump m_pump;
    ClientSet m_clients;
    TouchOwner m_touch;
    const std::string m_runId;
    // The members below are used on m_strand only.
    bool m_running = false;
    bool m_stopped = false;
    unsigned m_ticks = 0;
    std::chrono::steady_clock::time_point m_lastHungPoll{};
    bool m_hungBusy = false;
    std::string m_hungMessage;  // the last "hung" message sent, empty before the first
    std::chrono::steady_clock::time_point m_lastPanelPoll{};
    bool m_panelBusy = false;
    std::optional<PanelState> m_panel;  // the last one told
};

}  // namespace unitconsole
