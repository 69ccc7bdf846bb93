/*
 * Buffers lines, sounds and touch stamps under one mutex and turns them into JSON messages on
 * demand. Each stream keeps a bounded deque and two running counters, total and sent, whose
 * difference is the number of lines still to hand out. takeNews() sends what is pending,
 * skipNews() drops it, and backlog() returns only lines already handed out or skipped, so a
 * backlog and the batch after it do not overlap.
 */
#include "EventHub.h"

#include "console/JsonWriter.h"

#include <algorithm>

namespace unitconsole {

void EventHub::Stream::add(const std::string& line)
{
    lines.push_back(line);
    // Trimming drops the oldest line but total still counts it, which is how batch() later notices
    // that lines were lost.
    if (lines.size() > keep)
        lines.pop_front();
    ++total;
}

void EventHub::traceLine(const std::string& line)
{
    std::lock_guard lock(m_mutex);
    m_trace.add(line);
}

void EventHub::logLine(const std::string& line)
{
    std::lock_guard lock(m_mutex);
    m_log.add(line);
}

void EventHub::sound(const SoundEvent& event)
{
    std::lock_guard lock(m_mutex);
    // A burst of beeps beyond this is noise; the first ones are the ones the user caused.
    if (m_sounds.size() < kMaxSounds)
        m_sounds.push_back(event);
}

void EventHub::touched(TouchKind kind, int x, int y, std::uint64_t unitMs)
{
    std::lock_guard lock(m_mutex);
    // Once the list is full, further touches are dropped until takeNews() or skipNews() empties
    // it.
    if (m_touches.size() < kMaxTouches)
        m_touches.push_back({kind, x, y, unitMs});
}

// {"t":"touched","touches":[{"kind":"down","x","y","unitMs"}]}: when each touch reached the unit.
Message EventHub::touchBatch()
{
    // Takes no lock itself: takeNews() already holds m_mutex, which is not recursive. The null
    // message means there is nothing to send.
    if (m_touches.empty())
        return nullptr;
    JsonWriter w;
    w.beginObject().key("t").value("touched").key("touches").beginArray();
    for (const Touch& t : m_touches) {
        const char* kind = t.kind == TouchKind::Down ? "down" : t.kind == TouchKind::Move ? "move" : "up";
        w.beginObject().key("kind").value(kind).key("x").value(t.x).key("y").value(t.y).key("unitMs").value(t.unitMs).endObject();
    }
    w.endArray().endObject();
    m_touches.clear();
    return std::make_shared<const std::string>(w.str());
}

// Kept lines [begin, end) of the stream as one message.
Message EventHub::lines(const char* type, const Stream& stream, std::size_t begin, std::size_t end,
                        std::uint64_t skipped, bool backlog)
{
    JsonWriter w;
    w.beginObject().key("t").value(type);
    if (backlog)
        w.key("backlog").value(true);
    if (skipped > 0)
        w.key("skipped").value(skipped);
    w.key("lines").beginArray();
    for (std::size_t i = begin; i < end; ++i)
        w.value(stream.lines[i]);
    w.endArray().endObject();
    return std::make_shared<const std::string>(w.str());
}

Message EventHub::batch(const char* type, Stream& stream)
{
    const std::uint64_t fresh = stream.total - stream.sent;
    // Sent jumps to total even when the batch below leaves lines out, so those are reported as
    // skipped and no later batch carries them.
    stream.sent = stream.total;
    if (fresh == 0)
        return nullptr;
    // After 6000 new trace lines the deque holds 5000 and the batch limit is 2000, so the newest
    // 2000 go out and skipped is 4000. Lines trimmed from the deque and lines over the batch limit
    // are counted together.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>({fresh, stream.lines.size(), kMaxBatch}));
    return lines(type, stream, stream.lines.size() - count, stream.lines.size(), fresh - count, false);
}

std::vector<Message> EventHub::takeNews()
{
    std::vector<Message> out;
    std::lock_guard lock(m_mutex);
    if (Message m = batch("trace", m_trace))
        out.push_back(std::move(m));
    if (Message m = batch("log", m_log))
        out.push_back(std::move(m));
    if (!m_sounds.empty()) {
        JsonWriter w;
        w.beginObject().key("t").value("sound").key("events").beginArray();
        for (const SoundEvent& s : m_sounds)
            w.beginObject().key("target").value(s.target).key("w").value(s.wParam).key("l").value(s.lParam).endObject();
        w.endArray().endObject();
        out.push_back(std::make_shared<const std::string>(w.str()));
        m_sounds.clear();
    }
    if (Message m = touchBatch())
        out.push_back(std::move(m));
    return out;
}

void EventHub::skipNews()
{
    std::lock_guard lock(m_mutex);
    // Lines marked as sent stay in the deque, so backlog() can still return them.
    m_trace.sent = m_trace.total;
    m_log.sent = m_log.total;
    m_sounds.clear();
    m_touches.clear();
}

std::vector<Message> EventHub::backlog() const
{
    std::lock_guard lock(m_mutex);
    // Lines not handed out yet reach this browser with the next batch, like everyone else's.
    const auto handedOut = [](const Stream& s) {
        // More lines can be pending than are still kept; without the limit the subtraction below
        // would wrap around. With 7 lines kept and 3 pending, the first 4 are returned.
        const std::uint64_t pending = std::min<std::uint64_t>(s.total - s.sent, s.lines.size());
        return s.lines.size() - static_cast<std::size_t>(pending);
    };
    std::vector<Message> out;
    if (const std::size_t n = handedOut(m_trace); n > 0)
        out.push_back(lines("trace", m_trace, 0, n, 0, true));
    if (const std::size_t n = handedOut(m_log); n > 0)
        out.push_back(lines("log", m_log, 0, n, 0, true));
    return out;
}

}  // namespace unitconsole
