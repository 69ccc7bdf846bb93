/*
 * Runs the timer loop that sends frames, events and status to the connected browsers. join()
 * starts it, tick() does the work and re-arms it through schedule(), and it stops once no browser
 * is left. The loop's state is changed on m_strand, while leave(), touch() and takeTouch() act at
 * once on the caller's thread and post only the viewer broadcast. Questions to the backend about
 * hung programs and the panel run on the workers, and the answers are posted back to the strand.
 */
#include "LiveFeed.h"

#include "HungReport.h"
#include "WebSocketSession.h"
#include "console/JsonWriter.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <cstdio>
#include <random>

namespace unitconsole {

namespace net = boost::asio;

namespace {

// Different for every start of a console, so a page can tell a new run from a reconnection.
std::string newRunId()
{
    std::random_device random;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    char text[40];
    // The clock reading and a random number together, so two starts at the same clock value still
    // differ unless the random numbers match too.
    std::snprintf(text, sizeof text, "%llx-%08x", static_cast<unsigned long long>(now), random());
    return text;
}

Message panelMessage(const PanelState& panel)
{
    JsonWriter w;
    w.beginObject().key("t").value("panel").key("lcd").value(panel.lcdOn).key("brightness").value(panel.brightness)
        .key("max").value(panel.maxBrightness).endObject();
    return std::make_shared<const std::string>(w.str());
}

}  // namespace

LiveFeed::LiveFeed(net::io_context& io, ConsoleBackend& backend, BackendWorkers& workers,
                   std::chrono::milliseconds framePeriod)
    : m_strand(net::make_strand(io)),
      m_timer(m_strand),
      m_backend(backend),
      m_workers(workers),
      m_period(framePeriod),
      m_pump(backend),
      m_runId(newRunId())
{
}

std::string LiveFeed::greeting() const
{
    const auto [width, height] = m_pump.size();
    JsonWriter w;
    w.beginObject().key("t").value("hello").key("width").value(width).key("height").value(height)
        .key("run").value(m_runId).endObject();
    return w.str();
}

void LiveFeed::join(const std::shared_ptr<WebSocketSession>& session)
{
    // Ticks run on the same strand, so no frame or batch can reach the session between add() and
    // start(). The captured pointer keeps the session alive until this runs.
    net::post(m_strand, [self = shared_from_this(), session] {
        if (self->m_stopped)
            return;
        // Has to be tested before add(). With other browsers connected, skipping would take
        // pending lines away from them.
        if (self->m_clients.count() == 0)
            self->m_hub.skipNews();  // the backlog below already holds them
        self->m_clients.add(session);
        self->m_touch.join(session.get());
        // The key frame first: it also tells the greeting the screen's size.
        EncodedFrame key = self->m_pump.keyFrame();
        std::vector<Message> status;
        if (!self->m_hungMessage.empty())
            status.push_back(std::make_shared<const std::string>(self->m_hungMessage));
        if (self->m_panel)
            status.push_back(panelMessage(*self->m_panel));
        session->start(std::make_shared<const std::string>(self->greeting()), std::move(key), self->m_hub.backlog(),
                       std::move(status));
        self->broadcastViewers();
        // Prevents a second timer chain when another browser joins, or when one joins before
        // tick() has noticed that the list was empty.
        if (!self->m_running) {
            self->m_running = true;
            self->schedule();
        }
    });
}

void LiveFeed::leave(const WebSocketSession* session)
{
    // Done at once, not on the strand, so the raw pointer is used only during this call and is not
    // captured by the posted handler.
    m_clients.remove(session);
    lift(m_touch.leave(session));
    net::post(m_strand, [self = shared_from_this()] {
        if (!self->m_stopped)
            self->broadcastViewers();
    });
}

bool LiveFeed::touch(const WebSocketSession* session, TouchKind kind, int x, int y)
{
    // Read before accept(), which may change it. Only a touch that begins while nobody holds it
    // triggers a broadcast, so the moves of a drag do not each cause one.
    const bool wasHeld = m_touch.held();
    if (!m_touch.accept(session, kind, x, y))
        return false;
    m_backend.touch(kind, x, y);
    if (!wasHeld)
        net::post(m_strand, [self = shared_from_this()] { self->broadcastViewers(); });
    return true;
}

void LiveFeed::takeTouch(const WebSocketSession* session)
{
    lift(m_touch.take(session));
    net::post(m_strand, [self = shared_from_this()] { self->broadcastViewers(); });
}

void LiveFeed::lift(const std::optional<TouchOwner::Lift>& lift)
{
    // An empty optional means no touch has to be ended; otherwise the backend gets an Up at the
    // given position.
    if (lift)
        m_backend.touch(TouchKind::Up, lift->x, lift->y);
}

// Each browser learns how many watch and whether it holds the touch.
void LiveFeed::broadcastViewers()
{
    const std::size_t count = m_clients.count();
    const bool held = m_touch.held();
    // Every browser gets its own text because the touch field differs, while count and held are
    // read once and are the same for all.
    m_clients.forEach([&](WebSocketSession& s) {
        JsonWriter w;
        w.beginObject().key("t").value("viewers").key("count").value(static_cast<std::uint64_t>(count))
            .key("touch").value(m_touch.holds(&s)).key("held").value(held).endObject();
        s.deliver(std::make_shared<const std::string>(w.str()));
    });
}

void LiveFeed::stop()
{
    net::post(m_strand, [self = shared_from_this()] {
        // Cancelling ends a wait that is still pending; the flag covers a timer handler already
        // queued with success, which tick() then ends without re-arming.
        self->m_stopped = true;
        self->m_timer.cancel();
    });
}

void LiveFeed::schedule()
{
    // The period starts when the tick's work is done, so a slow tick delays the next one instead
    // of letting ticks pile up. The waiting handler also keeps the feed alive.
    m_timer.expires_after(m_period);
    m_timer.async_wait([self = shared_from_this()](boost::system::error_code ec) {
        if (!ec)
            self->tick();
    });
}

void LiveFeed::tick()
{
    if (m_stopped || m_clients.count() == 0) {
        m_running = false;  // the next browser to join starts the timer again
        return;
    }
    if (std::optional<EncodedFrame> frame = m_pump.poll())
        m_clients.forEach([&frame](WebSocketSession& s) { s.offerFrame(*frame); });
    // Events go out on every kEventTicks-th tick only, which gathers their lines into batches.
    if (++m_ticks % kEventTicks == 0)
        broadcastEvents();
    if (std::chrono::steady_clock::now() - m_lastHungPoll >= kHungPeriod)
        pollHung();
    if (std::chrono::steady_clock::now() - m_lastPanelPoll >= kPanelPeriod)
        pollPanel();
    schedule();
}

void LiveFeed::broadcastEvents()
{
    for (const Message& m : m_hub.takeNews())
        m_clients.forEach([&m](WebSocketSession& s) { s.deliver(m); });
}

void LiveFeed::pollHung()
{
    if (m_hungBusy)
        return;  // the backend has not answered the last question yet
    // Set until hungAnswered() runs, so at most one such question is open and a blocked backend
    // cannot tie up more workers with it.
    m_hungBusy = true;
    m_lastHungPoll = std::chrono::steady_clock::now();
    m_workers.query([self = shared_from_this()] {
        std::string message = HungReport::message(self->m_backend.hung());
        // The worker only asks the backend; m_hungBusy and m_hungMessage are changed back on the
        // strand, so they need no lock.
        net::post(self->m_strand, [self, message = std::move(message)]() mutable { self->hungAnswered(std::move(message)); });
    });
}

void LiveFeed::hungAnswered(std::string message)
{
    m_hungBusy = false;
    // Nothing hung, and nothing was before: no news. Otherwise every answer goes out, so the
    // page can show how long a program has been silent.
    static const std::string kNone = HungReport::message({});
    // When the last hung program recovers, the stored message still differs from kNone, so one
    // empty list goes out and the page can clear its display. Later empty answers stay quiet.
    if (message == kNone && (m_hungMessage.empty() || m_hungMessage == kNone)) {
        m_hungMessage = message;
        return;
    }
    m_hungMessage = message;
    const Message m = std::make_shared<const std::string>(std::move(message));
    m_clients.forEach([&m](WebSocketSession& s) { s.deliver(m); });
}

void LiveFeed::pollPanel()
{
    if (m_panelBusy)
        return;
    // Works like m_hungBusy: one open question at a time, cleared by panelAnswered().
    m_panelBusy = true;
    m_lastPanelPoll = std::chrono::steady_clock::now();
    m_workers.query([self = shared_from_this()] {
        std::optional<PanelState> panel = self->m_backend.panel();
        net::post(self->m_strand, [self, panel] { self->panelAnswered(panel); });
    });
}

void LiveFeed::panelAnswered(std::optional<PanelState> panel)
{
    m_panelBusy = false;
    // No answer keeps the last known state, and an unchanged one is not sent again. The first
    // state received differs from the empty m_panel and so goes out; join() gives the stored state
    // to later browsers.
    if (!panel || panel == m_panel)
        return;
    m_panel = panel;
    const Message m = panelMessage(*panel);
    m_clients.forEach([&m](WebSocketSession& s) { s.deliver(m); });
}

}  // namespace unitconsole
