/*
 * Keeps a drawn screen and a few device states in memory and changes them as text lines, touches
 * and direct calls arrive. A line goes from runLine() through carryOut(), which parses it and
 * either waits, resets, starts or ends a program, or hands it to carryOutCommand(), which alters
 * state and reports trace and log lines to the listener. Drawing raises m_serial, and copyScreen()
 * compares that with the caller's serial to tell whether there is a new frame. m_mutex guards the
 * screen, states and records, while m_listenerMutex guards the listener; m_mutex is not recursive,
 * so it must be let go before calling a method that takes it.
 */
#include "FakeBackend.h"

#include "FrameEncoder.h"
#include "scenario/ScenarioParser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace consoletest {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kBarTop = 200;
constexpr int kBarHeight = 40;

// Grey grid lines every 100 pixels over a gradient, so a shifted or wrongly scaled picture shows.
// Red grows with x and green with y: (450, 250) gives 143 and 132, thus 0x8F8440. Both stay below
// 255 inside the screen, so neither spills into the next channel.
std::uint32_t background(int x, int y)
{
    if (x % 100 == 0 || y % 100 == 0)
        return 0x808080;
    const auto r = static_cast<std::uint32_t>(x * 255 / FakeBackend::kWidth);
    const auto g = static_cast<std::uint32_t>(y * 255 / FakeBackend::kHeight);
    return (r << 16) | (g << 8) | 0x40;
}

CommandResult answer(CommandResult::Status status, std::string message = {})
{
    CommandResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

// Puts a time column before the event, 100 for each index, right-aligned to eight places: index 3
// gives 300. The times follow the number of recorded lines and not the clock, so they are the same
// on every run.
std::string stamped(std::size_t index, const std::string& event)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8zu ", index * 100);
    return buf + event;
}

}  // namespace

FakeBackend::FakeBackend()
    : m_programs{{"\\SDMMC DISK\\Navi\\NaviA.exe", "NaviA.exe", "NAVI_MAIN", true},
                 {"\\ResidentFlash\\Apps\\VoiceLauncher.exe", "VoiceLauncher.exe", "VOICE_LAUNCHER", true},
                 {"\\ResidentFlash\\XLK\\PhoneLink.exe", "PhoneLink.exe", "PHONE_LINK", true},
                 {"\\ResidentFlash\\Apps\\MsgPopup.exe", "MsgPopup.exe", "MSG_POPUP", true},
                 {"\\ResidentFlash\\Apps\\Dmb.exe", "Dmb.exe", "DMB_MAIN", false}},
      m_pixels(static_cast<std::size_t>(kWidth) * kHeight)
{
    // No lock is needed while the object is being built. The background comes first because it
    // covers the whole screen, status corner included.
    drawBackground();
    drawStatus();
}

void FakeBackend::drawBackground()
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            m_pixels[static_cast<std::size_t>(y) * kWidth + x] = background(x, y);
}

// Clips the box to the screen, so callers may pass edges that lie outside: a touch at (0, 0) asks
// for a box from -2 to 2 and paints 0 to 2. It leaves m_serial alone, so the caller has to raise
// it.
void FakeBackend::drawBox(int x, int y, int w, int h, std::uint32_t colour)
{
    for (int yy = std::max(0, y); yy < std::min(kHeight, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(kWidth, x + w); ++xx)
            m_pixels[static_cast<std::size_t>(yy) * kWidth + xx] = colour;
}

// The status corner: ten volume segments, then the SD and USB indicators.
void FakeBackend::drawStatus()
{
    // Segments are 10 wide at steps of 12, which leaves a gap of 2. Volume 8 lights segments 0 to
    // 7.
    for (int i = 0; i < 10; ++i)
        drawBox(560 + i * 12, 8, 10, 24, i < m_volume ? 0x30C030 : 0x303030);
    drawBox(700, 8, 40, 24, m_sdIn ? 0x2080FF : 0x202020);
    drawBox(750, 8, 40, 24, m_usbIn ? 0xFF8020 : 0x202020);
    // Raised even when the corner looks the same as before, so every call here leads to a new
    // frame at the next look.
    ++m_serial;
}

// Counts the look, moves the bar if animation is on, and fills the frame only if its serial
// differs from knownSerial. On false the frame is left untouched. m_serial starts at 1 and grows,
// so a caller that passes 0 gets a frame.
bool FakeBackend::copyScreen(std::uint64_t knownSerial, ScreenFrame& frame)
{
    std::lock_guard lock(m_mutex);
    ++m_looks;
    if (m_animate) {
        // The band of the moving bar is redrawn whole, so each look differs from the last.
        for (int y = kBarTop; y < kBarTop + kBarHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                m_pixels[static_cast<std::size_t>(y) * kWidth + x] = background(x, y);
        // The bar moves 8 pixels a look and starts again at the left after 100 looks. Near the
        // right edge drawBox() cuts it off: at x = 792 just 8 columns are painted.
        drawBox((m_animationStep++ * 8) % kWidth, kBarTop, 40, kBarHeight, kWhite);
        ++m_serial;
    }
    const bool fresh = knownSerial != m_serial;
    if (!fresh)
        ++m_unchangedLooks;
    // Comes before the early return so that looks which find nothing new also wake waitForLooks().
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
    {
        // This lock ends with the block, before the listener is called, so m_mutex and
        // m_listenerMutex are not held together here.
        std::lock_guard lock(m_mutex);
        m_touches.push_back({kind, x, y});
        drawBox(x - 2, y - 2, 5, 5, kind == TouchKind::Up ? 0x00FF00 : 0xFF0000);
        ++m_serial;
    }
    std::lock_guard lock(m_listenerMutex);
    if (m_listener != nullptr)
        m_listener->touched(kind, x, y, unitMs());
}

// Takes no lock: m_madeAt is const. The steady clock keeps the result from going backwards when
// the system time is set.
std::uint64_t FakeBackend::unitMs() const
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_madeAt).count());
}

CommandResult FakeBackend::runLine(const std::string& line)
{
    {
        std::unique_lock lock(m_mutex);
        // The line is recorded and announced before the hold, so a test can call holdLines(), wait
        // in waitForLines() for the line to arrive, and know that it has not been carried out yet.
        m_lines.push_back(line);
        m_lineArrived.notify_all();
        m_released.wait(lock, [this] { return !m_hold; });
    }
    // Read after the hold, so time spent held is not part of the line's run time. The lock has
    // been released by now, as the methods under carryOut() take it themselves.
    const std::uint64_t started = unitMs();
    CommandResult result = carryOut(line);
    result.startedMs = started;
    result.endedMs = unitMs();
    return result;
}

CommandResult FakeBackend::waitFor(std::uint32_t ms)
{
    std::unique_lock lock(m_mutex);
    m_waiting = true;
    // Clears what an earlier cancelled wait left behind; otherwise this wait would end at once.
    m_cancelled = false;
    // The mutex is free while this sleeps, so looks, touches and cancelWait() carry on. The
    // predicate makes a spurious wake-up go back to waiting for the rest of the time.
    m_waitEnd.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_cancelled; });
    m_waiting = false;
    return m_cancelled ? answer(CommandResult::Status::Error, "cancelled") : CommandResult{};
}

// Returns false when no `wait` is running, and then leaves no mark for a later one. A line held by
// holdLines() is not a running wait and is not ended by this.
bool FakeBackend::cancelWait()
{
    std::lock_guard lock(m_mutex);
    if (!m_waiting)
        return false;
    m_cancelled = true;
    m_waitEnd.notify_all();
    return true;
}

std::optional<unitconsole::PanelState> FakeBackend::panel()
{
    std::lock_guard lock(m_mutex);
    return m_panel;
}

// start, close and kill of the two programs of the test unit's deployment table.
CommandResult FakeBackend::program(const sim::ScenarioCommand& command)
{
    std::lock_guard lock(m_mutex);
    for (Program& p : m_programs) {
        const auto* start = std::get_if<sim::cmd::Start>(&command);
        const auto* close = std::get_if<sim::cmd::Close>(&command);
        const auto* kill = std::get_if<sim::cmd::Kill>(&command);
        // Each command names a program in its own way: start by full path, close by window title,
        // kill by exe name. The match is exact, including case.
        if ((start && start->path == p.path) || (close && close->window.title == p.title) || (kill && kill->exe == p.exe)) {
            const bool wasRunning = p.running;
            p.running = start != nullptr;
            // Starting a program that already runs succeeds and changes nothing. Closing or
            // killing one that is not running is an error: `close "DMB_MAIN"` before any start
            // answers that there is no such window.
            if (start || wasRunning)
                return {};
            return answer(CommandResult::Status::Error, close ? "no window \"" + p.title + "\"" : "no process " + p.exe + " is running");
        }
    }
    return answer(CommandResult::Status::Error, "the test unit has no such program");
}

CommandResult FakeBackend::carryOut(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    // Caught before parsing, because a `boot` line is put in front of the text below. Blanks and
    // tabs around the word are ignored.
    if (first != std::string::npos && line.substr(first, last - first + 1) == "boot")
        return answer(CommandResult::Status::Error, "the unit has booted already");
    // Lines reach a unit that has booted: read them as the lines after `boot`.
    const sim::ScenarioParseResult parsed = sim::ScenarioParser::parse("boot\n" + line, "console");
    if (!parsed.ok())
        return answer(CommandResult::Status::Invalid, parsed.errors.front().message);
    // The `boot` put in front is command 0, so the caller's own command is number 1. A line that
    // parses to no command, such as an empty one, leaves just the first and counts as done.
    if (parsed.scenario.commands.size() < 2)
        return answer(CommandResult::Status::Ok, "nothing to do");
    const sim::ScenarioCommand& command = parsed.scenario.commands[1];
    if (sim::isSetupCommand(command))
        return answer(CommandResult::Status::Error, "set-up commands only come before boot");
    if (const auto* wait = std::get_if<sim::cmd::Wait>(&command))
        return waitFor(wait->ms);
    if (std::holds_alternative<sim::cmd::Reboot>(command)) {
        resetUnit();
        return {};
    }
    if (std::holds_alternative<sim::cmd::Start>(command) || std::holds_alternative<sim::cmd::Close>(command) ||
        std::holds_alternative<sim::cmd::Kill>(command))
        return program(command);
    return carryOutCommand(command, line);
}

// Applies one command under m_mutex, then records a trace line and tells the listener. Commands
// without a branch of their own still succeed and are traced as "unit " plus the line as it was
// given. Checks return early and leave no trace.
CommandResult FakeBackend::carryOutCommand(const sim::ScenarioCommand& command, const std::string& line)
{
    std::string trace = "unit " + line;
    std::string log;
    CommandResult result;
    std::unique_lock lock(m_mutex);
    if (const auto* key = std::get_if<sim::cmd::HardKey>(&command)) {
        if (key->code == 0x78)
            m_volume = std::min(10, m_volume + 1);
        if (key->code == 0x79)
            m_volume = std::max(0, m_volume - 1);
        if (key->code == 0x7D || key->code == 0x7E)
            m_panel.lcdOn = key->code == 0x7D;
        // Every hard key is traced, logged and redrawn, also one that changes no state here. Key
        // 0x78 gives the values 1528 120 0, and at volume 8 its log line says volume 9.
        trace = "post unit -> \"HX_Wardkeep\" 1528 " + std::to_string(key->code) + " 0";
        log = "Wardkeep.exe \x1b[32m [QRM] volume " + std::to_string(m_volume) + " \x1b[0m";
        drawStatus();
    } else if (const auto* dimmer = std::get_if<sim::cmd::Dimmer>(&command)) {
        // Clamped as a 64-bit value before the cast, so a huge number ends at 10 instead of
        // wrapping: 300 gives 10, -5 gives 0.
        m_panel.brightness = static_cast<int>(std::clamp<std::int64_t>(dimmer->value, 0, 10));
    } else if (const auto* post = std::get_if<sim::cmd::Post>(&command)) {
        // As the kernel traces a post by the simulator.
        const std::string message = post->message.number ? std::to_string(*post->message.number) : post->message.name;
        trace = "post unit -> " + (post->window.all ? std::string("*") : "\"" + post->window.title + "\"") + " " + message +
                " " + std::to_string(post->wParam) + " " + std::to_string(post->lParam);
    } else if (const auto* camera = std::get_if<sim::cmd::Camera>(&command)) {
        m_rearCam = camera->on ? static_cast<int>(camera->detail) : 0;
    } else if (const auto* card = std::get_if<sim::cmd::Card>(&command)) {
        (card->slot == sim::CardSlot::Sd ? m_sdIn : m_usbIn) = card->inserted;
        drawStatus();
    } else if (std::holds_alternative<sim::cmd::Send>(command)) {
        result.value = 1234;
    } else if (const auto* expect = std::get_if<sim::cmd::ExpectTrace>(&command)) {
        // Searches the lines this method recorded. Those sent by emitTrace() and resetUnit() go to
        // the listener without being stored in m_trace, so they are not counted.
        const auto count = std::count_if(m_trace.begin(), m_trace.end(),
                                         [&](const std::string& t) { return t.find(expect->text) != std::string::npos; });
        const bool held = expect->kind == sim::cmd::ExpectTrace::Kind::Some   ? count > 0
                          : expect->kind == sim::cmd::ExpectTrace::Kind::None ? count == 0
                                                                             : count == expect->count;
        if (!held)
            result = answer(CommandResult::Status::Failed,
                            std::to_string(count) + " trace lines contain \"" + expect->text + "\"");
        // Leaves before the trace is recorded. The check's own line holds the text it looks for,
        // so recording it would make a later check count it.
        return result;
    } else if (sim::isCheckCommand(command)) {
        return answer(CommandResult::Status::Failed, "the test unit has nothing to compare");
    }
    trace = stamped(m_trace.size(), trace);
    m_trace.push_back(trace);
    // The trace line has been added by now, so the log line is stamped 100 later: for the first
    // command the trace has 0 and the log 100.
    if (!log.empty())
        log = stamped(m_trace.size(), log);
    // Released by hand so that a listener may call methods that take m_mutex, such as stateJson(),
    // from its callback.
    lock.unlock();
    notifyListener(trace, log);
    return result;
}

// m_listenerMutex stays held during the callbacks, so a listener must not call setListener(),
// hasListener() or an emit method from inside one. An empty log means no log line and no sound.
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

// Holds m_mutex for the whole document, so that all its values belong to the same moment. Each
// begin needs its matching end in this order, as the writer is passed on to writeDeployment()
// halfway.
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
    // A unit whose \DataStorage is gone: its saves fail.
    w.key("settingsSaving").beginObject().key("saved").value(false).key("reason").value("\\DataStorage is missing")
        .key("sinceMs").value(100).key("failures").value(2).endObject();
    w.key("hardware").beginObject()
        .key("rearcam").value(m_rearCam)
        .key("lcd").value(m_panel.lcdOn ? 1 : 0)
        .key("brightness").value(m_panel.brightness)
        .key("resets").value(m_resets)
        .key("volumelevel").value(m_volume)
        .key("mute").value(false)
        .key("sd").value(m_sdIn)
        .key("usb").value(m_usbIn)
        .key("dimmer").value(m_panel.brightness)
        .endObject();
    w.key("programs").beginArray().beginObject().key("pid").value(1).key("exe").value("Fake.exe").endObject().endArray();
    writeDeployment(w);
    // What the backend received, so that a test in another process can check it through the page's
    // state. A touch reads like "down 10 20".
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

// The windows of the running programs, and the deployment table.
void FakeBackend::writeDeployment(unitconsole::JsonWriter& w) const
{
    w.key("windows").beginArray();
    for (const Program& p : m_programs) {
        if (p.running)
            w.beginObject().key("title").value(p.title).key("class").value("Standin").key("visible").value(true)
                .key("rect").beginArray().value(0).value(0).value(kWidth).value(kHeight).endArray().endObject();
    }
    w.endArray();
    w.key("deployment").beginArray();
    for (std::size_t i = 0; i < m_programs.size(); ++i) {
        const Program& p = m_programs[i];
        w.beginObject().key("path").value(p.path).key("exe").value(p.exe).key("title").value(p.title)
            .key("installed").value(true).key("pids").beginArray();
        // Pid 1 belongs to Fake.exe in the programs list, so the table counts from 2: Dmb.exe, at
        // index 4, gets 6 once started. A program that is not running has an empty list.
        if (p.running)
            w.value(static_cast<std::uint64_t>(i + 2));
        w.endArray().endObject();
    }
    w.endArray();
}

std::vector<std::uint8_t> FakeBackend::screenshotPng()
{
    std::lock_guard lock(m_mutex);
    return unitconsole::FrameEncoder::encodePng(m_pixels.data(), kWidth, {0, 0, kWidth, kHeight});
}

// Puts back the volume, the cards and the picture. The recorded lines, touches and trace are kept,
// so a test can still read what came before the reset.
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

// Waits for a callback in progress to finish. Once setListener(nullptr) has returned, the old
// listener is not called again and may be destroyed.
void FakeBackend::setListener(ConsoleListener* listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listener = listener;
}

void FakeBackend::change()
{
    std::lock_guard lock(m_mutex);
    ++m_changes;
    // The grey level runs through 15 steps, so two changes in a row never paint the same colour:
    // the first gives 0x202020, the 14th 0xF0F0F0 and the 15th 0x101010.
    drawBox(0, 0, 100, 40, static_cast<std::uint32_t>(0x101010 * (m_changes % 15 + 1)));
    ++m_serial;
}

void FakeBackend::animate(bool on)
{
    std::lock_guard lock(m_mutex);
    m_animate = on;
}

// Stops lines that have not yet passed the wait in runLine(); one already being carried out goes
// on.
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

// Sent as it is, without a time stamp.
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

// The count is the total since the backend was made, so a test that wants one more look asks for
// screenLooks() + 1. Returns at once if the total is already reached, and false if the time runs
// out first.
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

// The position must lie on the screen, x below kWidth and y below kHeight.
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
