#include "LiveFeed.h"

#include "HungReport.h"
#include "WebSocketSession.h"
#include "console/JsonWriter.h"

#include <boost/asio/post.hpp>

namespace unitconsole {

namespace net = boost::asio;

LiveFeed::LiveFeed(net::io_context& io, ConsoleBackend& backend, BackendWorkers& workers,
                   std::chrono::milliseconds framePeriod)
    : m_strand(net::make_strand(io)),
      m_timer(m_strand),
      m_backend(backend),
      m_workers(workers),
      m_period(framePeriod),
      m_pump(backend)
{
}

std::string LiveFeed::greeting() const
{
    const auto [width, height] = m_pump.size();
    JsonWriter w;
    w.beginObject().key("t").value("hello").key("width").value(width).key("height").value(height).endObject();
    return w.str();
}

void LiveFeed::join(const std::shared_ptr<WebSocketSession>& session)
{
    net::post(m_strand, [self = shared_from_this(), session] {
        if (self->m_stopped)
            return;
        if (self->m_clients.count() == 0)
            self->m_hub.skipNews();  // the backlog below already holds them
        self->m_clients.add(session);
        // The key frame first: it also tells the greeting the screen's size.
        EncodedFrame key = self->m_pump.keyFrame();
        session->start(std::make_shared<const std::string>(self->greeting()), std::move(key), self->m_hub.backlog(),
                       self->m_hungMessage.empty() ? nullptr : std::make_shared<const std::string>(self->m_hungMessage));
        if (!self->m_running) {
            self->m_running = true;
            self->schedule();
        }
    });
}

void LiveFeed::leave(const WebSocketSession* session) { m_clients.remove(session); }

void LiveFeed::stop()
{
    net::post(m_strand, [self = shared_from_this()] {
        self->m_stopped = true;
        self->m_timer.cancel();
    });
}

void LiveFeed::schedule()
{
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
    if (++m_ticks % kEventTicks == 0)
        broadcastEvents();
    if (std::chrono::steady_clock::now() - m_lastHungPoll >= kHungPeriod)
        pollHung();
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
    m_hungBusy = true;
    m_lastHungPoll = std::chrono::steady_clock::now();
    m_workers.query([self = shared_from_this()] {
        std::string message = HungReport::message(self->m_backend.hung());
        net::post(self->m_strand, [self, message = std::move(message)]() mutable { self->hungAnswered(std::move(message)); });
    });
}

void LiveFeed::hungAnswered(std::string message)
{
    m_hungBusy = false;
    // Nothing hung, and nothing was before: no news. Otherwise every answer goes out, so the
    // page can show how long a program has been silent.
    static const std::string kNone = HungReport::message({});
    if (message == kNone && (m_hungMessage.empty() || m_hungMessage == kNone)) {
        m_hungMessage = message;
        return;
    }
    m_hungMessage = message;
    const Message m = std::make_shared<const std::string>(std::move(message));
    m_clients.forEach([&m](WebSocketSession& s) { s.deliver(m); });
}

}  // namespace unitconsole
