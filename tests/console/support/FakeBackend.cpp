#include "FakeBackend.h"

#include "FrameEncoder.h"
#include "console/JsonWriter.h"
#include "scenario/ScenarioParser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace consoletest {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kBarTop = 200;
constexpr int kBarHeight = 40;

std::uint32_t background(int x, int y)
{
    if (x % 100 == 0 || y % 100 == 0)
        return 0x808080;
    const auto r = static_cast<std::uint32_t>(x * 255 / FakeBackend::kWidth);
    const auto g = static_cast<std::uint32_t>(y * 255 / FakeBackend::kHeight);
    return (r << 16) | (g << 8) | 0x40;
}

std::string stamped(std::size_t index, const std::string& event)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8zu ", index * 100);
    return buf + event;
}

}  // namespace

FakeBackend::FakeBackend() : m_pixels(static_cast<std::size_t>(kWidth) * kHeight)
{
    drawBackground();
    drawStatus();
}

void FakeBackend::drawBackground()
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            m_pixels[static_cast<std::size_t>(y) * kWidth + x] = background(x, y);
}

void FakeBackend::drawBox(int x, int y, int w, int h, std::uint32_t colour)
{
    for (int yy = std::max(0, y); yy < std::min(kHeight, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(kWidth, x + w); ++xx)
            m_pixels[static_cast<std::size_t>(yy) * kWidth + xx] = colour;
}

// The status corner: ten volume segments, then the SD and USB indicators.
void FakeBackend::drawStatus()
{
    for (int i = 0; i < 10; ++i)
        drawBox(560 + i * 12, 8, 10, 24, i < m_volume ? 0x30C030 : 0x303030);
    drawBox(700, 8, 40, 24, m_sdIn ? 0x2080FF : 0x202020);
    drawBox(750, 8, 40, 24, m_usbIn ? 0xFF8020 : 0x202020);
    ++m_serial;
}

bool FakeBackend::copyScreen(std::uint64_t knownSerial, ScreenFrame& frame)
{
    std::lock_guard lock(m_mutex);
    ++m_looks;
    if (m_animate) {
        // The band of the moving bar is redrawn whole, so each look differs from the last.
        for (int y = kBarTop; y < kBarTop + kBarHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                m_pixels[static_cast<std::size_t>(y) * kWidth + x] = background(x, y);
        drawBox((m_animationStep++ * 8) % kWidth, kBarTop, 40, kBarHeight, kWhite);
        ++m_serial;
    }
    const bool fresh = knownSerial != m_serial;
    if (!fresh)
        ++m_unchangedLooks;
    m_looked.notify_all();
    if (!fresh)
        return false;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.serial = m_serial;
    frame.pixels = m_pixels;
    return true;
}

void FakeBackend::touch(TouchKind kind, int x, int y)
{
    std::lock_guard lock(m_mutex);
    m_touches.push_back({kind, x, y});
    drawBox(x - 2, y - 2, 5, 5, kind == TouchKind::Up ? 0x00FF00 : 0xFF0000);
    ++m_serial;
}

CommandResult FakeBackend::runLine(const std::string& line)
{
    {
        std::unique_lock lock(m_mutex);
        m_lines.push_back(line);
        m_lineArrived.notify_all();
        m_released.wait(lock, [this] { return !m_hold; });
    }
    return carryOut(line);
}

CommandResult FakeBackend::carryOut(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    if (first != std::string::npos && line.substr(first, last - first + 1) == "boot")
        return {CommandResult::Status::Error, std::nullopt, "the unit has booted already"};
    // Lines reach a unit that has booted: read them as the lines after `boot`.
    const sim::ScenarioParseResult parsed = sim::ScenarioParser::parse("boot\n" + line, "console");
    if (!parsed.ok())
        return {CommandResult::Status::Invalid, std::nullopt, parsed.errors.front().message};
    if (parsed.scenario.commands.size() < 2)
        return {CommandResult::Status::Ok, std::nullopt, "nothing to do"};
    const sim::ScenarioCommand& command = parsed.scenario.commands[1];
    if (sim::isSetupCommand(command))
        return {CommandResult::Status::Error, std::nullopt, "set-up commands only come before boot"};
    if (const auto* start = std::get_if<sim::cmd::Start>(&command))
        return {CommandResult::Status::Error, std::nullopt, "the test unit has no program " + start->path};

    std::string trace = "unit " + line;
    std::string log;
    CommandResult result;
    std::unique_lock lock(m_mutex);
    if (const auto* key = std::get_if<sim::cmd::HardKey>(&command)) {
        if (key->code == 0x78)
            m_volume = std::min(10, m_volume + 1);
        if (key->code == 0x79)
            m_volume = std::max(0, m_volume - 1);
        trace = "unit -> \"HX_Wardkeep\" WM_HARDKEY(1528) " + std::to_string(key->code) + " 0";
        log = "Wardkeep.exe \x1b[32m [QRM] volume " + std::to_string(m_volume) + " \x1b[0m";
        drawStatus();
    } else if (const auto* card = std::get_if<sim::cmd::Card>(&command)) {
        (card->slot == sim::CardSlot::Sd ? m_sdIn : m_usbIn) = card->inserted;
        drawStatus();
    } else if (std::holds_alternative<sim::cmd::Send>(command)) {
        result.value = 1234;
    } else if (const auto* expect = std::get_if<sim::cmd::ExpectTrace>(&command)) {
        const auto count = std::count_if(m_trace.begin(), m_trace.end(),
                                         [&](const std::string& t) { return t.find(expect->text) != std::string::npos; });
        const bool held = expect->kind == sim::cmd::ExpectTrace::Kind::Some   ? count > 0
                          : expect->kind == sim::cmd::ExpectTrace::Kind::None ? count == 0
                                                                             : count == expect->count;
        if (!held)
            result = {CommandResult::Status::Failed, std::nullopt,
                      std::to_string(count) + " trace lines contain \"" + expect->text + "\""};
        return result;
    } else if (sim::isCheckCommand(command)) {
        return {CommandResult::Status::Failed, std::nullopt, "the test unit has nothing to compare"};
    }
    trace = stamped(m_trace.size(), trace);
    m_trace.push_back(trace);
    if (!log.empty())
        log = stamped(m_trace.size(), log);
    lock.unlock();
    notifyListener(trace, log);
    return result;
}

void FakeBackend::notifyListener(const std::string& trace, const std::string& log)
{
    std::lock_guard lock(m_listenerMutex);
    if (m_listener == nullptr)
        return;
    m_listener->traceLine(trace);
    if (!log.empty()) {
        m_listener->logLine(log);
        m_listener->sound({"WAVE_SOUND", 1, 0});
    }
}

std::string FakeBackend::stateJson()
{
    std::lock_guard lock(m_mutex);
    unitconsole::JsonWriter w;
    w.beginObject();
    w.key("unit").beginObject().key("model").value("FAKE").key("clock").value("2026-01-01 10:00:00").endObject();
    // The defaults of the settings record, as a new unit has them.
    w.key("settings").beginObject().key("source").value("file").key("hex").value(
        "0800000100000200640000000100000002000a000a000500080000000700000000000300000000000000000000e05540"
        "00000000006056409a999999993957409a99999999b958409a99999999395a400000000000005b400000010101000000");
    w.endObject();
    w.key("hardware").beginObject()
        .key("volumelevel").value(m_volume)
        .key("sd").value(m_sdIn)
        .key("usb").value(m_usbIn)
        .key("resets").value(m_resets)
        .endObject();
    w.key("programs").beginArray().beginObject().key("pid").value(1).key("exe").value("Fake.exe").endObject().endArray();
    w.key("windows").beginArray().endArray();
    w.key("fake").beginObject().key("lines").beginArray();
    for (const std::string& line : m_lines)
        w.value(line);
    w.endArray().key("touches").beginArray();
    for (const RecordedTouch& t : m_touches) {
        const char* kind = t.kind == TouchKind::Down ? "down" : t.kind == TouchKind::Move ? "move" : "up";
        w.value(std::string(kind) + " " + std::to_string(t.x) + " " + std::to_string(t.y));
    }
    w.endArray().key("looks").value(m_looks).endObject();
    w.endObject();
    return w.str();
}

std::vector<std::uint8_t> FakeBackend::screenshotPng()
{
    std::lock_guard lock(m_mutex);
    return unitconsole::FrameEncoder::encodePng(m_pixels.data(), kWidth, {0, 0, kWidth, kHeight});
}

void FakeBackend::resetUnit()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_resets;
        m_volume = 8;
        m_sdIn = true;
        m_usbIn = false;
        drawBackground();
        drawStatus();
    }
    notifyListener(stamped(0, "unit reset"), "");
}

std::vector<HungProgram> FakeBackend::hung()
{
    std::lock_guard lock(m_mutex);
    return m_hung;
}

void FakeBackend::setListener(ConsoleListener* listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listener = listener;
}

void FakeBackend::change()
{
    std::lock_guard lock(m_mutex);
    ++m_changes;
    drawBox(0, 0, 100, 40, static_cast<std::uint32_t>(0x101010 * (m_changes % 15 + 1)));
    ++m_serial;
}

void FakeBackend::animate(bool on)
{
    std::lock_guard lock(m_mutex);
    m_animate = on;
}

void FakeBackend::holdLines()
{
    std::lock_guard lock(m_mutex);
    m_hold = true;
}

void FakeBackend::releaseLines()
{
    std::lock_guard lock(m_mutex);
    m_hold = false;
    m_released.notify_all();
}

void FakeBackend::setHung(std::vector<HungProgram> programs)
{
    std::lock_guard lock(m_mutex);
    m_hung = std::move(programs);
}

void FakeBackend::emitTrace(const std::string& line) { notifyListener(line, ""); }

void FakeBackend::emitLog(const std::string& line)
{
    std::lock_guard lock(m_listenerMutex);
    if (m_listener != nullptr)
        m_listener->logLine(line);
}

void FakeBackend::emitSound(const std::string& target, std::int64_t wParam, std::int64_t lParam)
{
    std::lock_guard lock(m_listenerMutex);
    if (m_listener != nullptr)
        m_listener->sound({target, wParam, lParam});
}

std::vector<std::string> FakeBackend::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::vector<RecordedTouch> FakeBackend::touches() const
{
    std::lock_guard lock(m_mutex);
    return m_touches;
}

int FakeBackend::screenLooks() const
{
    std::lock_guard lock(m_mutex);
    return m_looks;
}

int FakeBackend::unchangedLooks() const
{
    std::lock_guard lock(m_mutex);
    return m_unchangedLooks;
}

bool FakeBackend::waitForLooks(int count, int limitMs)
{
    std::unique_lock lock(m_mutex);
    return m_looked.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return m_looks >= count; });
}

bool FakeBackend::waitForLines(std::size_t count, int limitMs)
{
    std::unique_lock lock(m_mutex);
    return m_lineArrived.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return m_lines.size() >= count; });
}

std::uint32_t FakeBackend::pixel(int x, int y) const
{
    std::lock_guard lock(m_mutex);
    return m_pixels[static_cast<std::size_t>(y) * kWidth + x];
}

bool FakeBackend::hasListener() const
{
    std::lock_guard lock(m_listenerMutex);
    return m_listener != nullptr;
}

}  // namespace consoletest
