/*
 * Compares the state of the simulated unit with what a scenario expects. run dispatches by command
 * type to a check overload, which answers done when the expectation holds, failed when it was
 * examined and does not hold, and error when it could not be examined, such as a pixel off the
 * screen. Windows, processes and pixels are taken from the kernel as they are now. Trace and log
 * checks look instead at the lines since the marks in state_, and the result check at the last
 * result kept there.
 */
#include "runner/UnitChecks.h"

#include "devices/NameCase.h"
#include "runner/DeviceFieldValues.h"
#include "runner/DeviceFiles.h"
#include "runner/GoldenCheck.h"
#include "runner/WindowQuery.h"

#include <cstdio>
#include <limits>

namespace sim {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string describe(const unitkernel::WindowInfo& w)
{
    return quoted(w.title) + " (" + (w.ownerExe.empty() ? "?" : w.ownerExe) + (w.parent != 0 ? ", a child window" : "") +
           ")";
}

// The file name of an executable given by name or by device path.
std::string exeName(const std::string& exe)
{
    const std::size_t slash = exe.find_last_of('\\');
    return slash == std::string::npos ? exe : exe.substr(slash + 1);
}

std::string lineCount(std::size_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? " line" : " lines");
}

}  // namespace

LineResult UnitChecks::run(const ScenarioCommand& command)
{
    return std::visit([this](const auto& c) { return check(c); }, command);
}

// Bytes are shown as two hex digits each, at most limit of them, followed by the true total when
// some were cut: with limit 2, "ABC" gives "41 42 ... (3 bytes)".
std::string UnitChecks::hexOf(const std::string& bytes, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        char pair[4];
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // print as eight digits, more than pair can hold.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        out += (i == 0 ? "" : " ") + std::string(pair);
    }
    if (bytes.size() > limit) {
        out += " ... (" + std::to_string(bytes.size()) + " bytes)";
    }
    return out.empty() ? "(nothing)" : out;
}

LineResult UnitChecks::check(const cmd::ExpectWindow& c)
{
    using State = cmd::ExpectWindow::State;
    const WindowQuery windows(session_.kernel());
    const std::optional<unitkernel::WindowInfo> w = windows.find(c.title);
    // Absent is settled first, being the one state for which a missing window is a success; for
    // Hidden a missing window is a failure.
    if (c.state == State::Absent) {
        return w ? LineResult::failed("there is a window " + describe(*w)) : LineResult::done();
    }
    if (!w) {
        return LineResult::failed("there is no window " + quoted(c.title));
    }
    switch (c.state) {
    // isShown looks further than the window's own flag: a window whose visible flag is set still
    // fails inside a hidden one, and the text tells the two cases apart.
    case State::Visible:
        return windows.isShown(*w) ? LineResult::done()
                                   : LineResult::failed(describe(*w) + (w->visible ? " is inside a hidden window" : " is hidden"));
    case State::Hidden:
        return windows.isShown(*w) ? LineResult::failed(describe(*w) + " is visible") : LineResult::done();
    case State::Foreground: {
        // Handles are compared, not titles, so a different window in front does not pass by having
        // the same title.
        const unitkernel::WindowHandle front = session_.kernel().foregroundWindow();
        if (front == w->handle) {
            return LineResult::done();
        }
        const auto other = session_.kernel().window(front);
        return LineResult::failed("the foreground window is " + (other ? describe(*other) : std::string("none")));
    }
    case State::Enabled:
        return w->enabled ? LineResult::done() : LineResult::failed(describe(*w) + " is disabled");
    case State::Disabled:
        return w->enabled ? LineResult::failed(describe(*w) + " is enabled") : LineResult::done();
    // A state not listed above asks for no more than that the window exists, which is established
    // by now.
    default:
        return LineResult::done();
    }
}

// No result at all is a failure too, as happens after a send whose window was not found:
// UnitActions clears lastResult then.
LineResult UnitChecks::check(const cmd::ExpectResult& c)
{
    if (!state_.lastResult) {
        return LineResult::failed("no send has returned a result yet");
    }
    if (*state_.lastResult != c.value) {
        return LineResult::failed("the last send returned " + std::to_string(*state_.lastResult));
    }
    return LineResult::done();
}

LineResult UnitChecks::check(const cmd::ExpectDevice& c)
{
    const std::string name(deviceFieldName(c.field));
    const DeviceFieldMatch found = DeviceFieldValues(session_).compare(c);
    // A field that cannot be read is an error, not a mismatch. For volume level and mute the text
    // adds the cause, a settings file that is not saved yet.
    if (!found.readable) {
        return LineResult::error("cannot check the device field " + name + " against " +
                                 DeviceFieldValues::expectedText(c) +
                                 (c.field == DeviceField::VolumeLevel || c.field == DeviceField::Mute
                                      ? " (Wardkeep has not saved its settings file yet)"
                                      : ""));
    }
    return found.matches ? LineResult::done() : LineResult::failed(name + " is " + found.actual);
}

// The tests narrow step by step and their order matters: existence is settled before folder, and
// folder before size or content. A folder satisfies Exists but fails Size and Bytes.
LineResult UnitChecks::check(const cmd::ExpectFile& c)
{
    using Kind = cmd::ExpectFile::Kind;
    std::string error;
    const DeviceFiles files(session_.root().deviceTree());
    const std::optional<DeviceFileState> found = files.state(c.path, error);
    if (!found) {
        return LineResult::error(error);
    }
    if (c.kind == Kind::Absent) {
        return found->exists ? LineResult::failed(c.path + (found->folder ? " exists (a folder)" : " exists (" +
                                                  std::to_string(found->size) + " bytes)"))
                             : LineResult::done();
    }
    if (!found->exists) {
        return LineResult::failed(c.path + " does not exist");
    }
    if (found->folder) {
        return c.kind == Kind::Exists ? LineResult::done() : LineResult::failed(c.path + " is a folder");
    }
    if (c.kind == Kind::Size && found->size != c.size) {
        return LineResult::failed(c.path + " has " + std::to_string(found->size) + " bytes");
    }
    return c.kind == Kind::Bytes ? fileBytes(c) : LineResult::done();
}

LineResult UnitChecks::fileBytes(const cmd::ExpectFile& c)
{
    std::string error;
    const std::optional<std::string> bytes = DeviceFiles(session_.root().deviceTree()).read(c.path, error);
    if (!bytes) {
        return LineResult::error(error);
    }
    if (*bytes == c.bytes) {
        return LineResult::done();
    }
    // at counts from 0 and stops at the shorter length: a file holding "abd" against "abc" gives
    // 2, and one holding "ab" against "abc" also gives 2, the file's own length.
    std::size_t at = 0;
    while (at < bytes->size() && at < c.bytes.size() && (*bytes)[at] == c.bytes[at]) {
        ++at;
    }
    return LineResult::failed(c.path + " holds " + std::to_string(bytes->size()) + " bytes: " + hexOf(*bytes) +
                              " (first difference at byte " + std::to_string(at) + ")");
}

// Processes that have ended are passed over and case is ignored in names. The first living match
// decides, so with several copies running the pid shown is that of the first one listed.
LineResult UnitChecks::check(const cmd::ExpectProcess& c)
{
    const std::string wanted = exeName(c.exe);
    for (const unitkernel::ProcessInfo& p : session_.kernel().processes()) {
        if (p.alive && unit::EqualsNoCase(p.exe, wanted)) {
            return c.running ? LineResult::done()
                             : LineResult::failed(p.exe + " is running (pid " + std::to_string(p.processId) + ")");
        }
    }
    return c.running ? LineResult::failed("no process " + wanted + " is running") : LineResult::done();
}

// A plain, case-sensitive substring search that keeps the order of the lines, so front() of the
// result is the earliest match.
std::vector<std::string> UnitChecks::matching(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

LineResult UnitChecks::check(const cmd::ExpectTrace& c)
{
    using Kind = cmd::ExpectTrace::Kind;
    const std::vector<std::string> found = matching(session_.output().traceSince(state_.traceMark), c.text);
    switch (c.kind) {
    case Kind::Some:
        return found.empty() ? LineResult::failed("no trace line since the mark contains " + quoted(c.text))
                             : LineResult::done();
    case Kind::None:
        return found.empty() ? LineResult::done()
                             : LineResult::failed(lineCount(found.size(), "trace") + " since the mark contain " +
                                                  quoted(c.text) + ", the first: " + found.front());
    // The count must be exact: more matches fail just as fewer do.
    case Kind::Count:
        return found.size() == c.count ? LineResult::done()
                                       : LineResult::failed(lineCount(found.size(), "trace") + " since the mark contain " +
                                                            quoted(c.text));
    case Kind::Order:
        return inOrder(c);
    }
    return LineResult::done();
}

LineResult UnitChecks::inOrder(const cmd::ExpectTrace& c)
{
    // Each text is looked for from the line after the one that held the text before it, so
    // the first line that fits is taken and a later repetition cannot hide a wrong order.
    const std::vector<std::string> lines = session_.output().traceSince(state_.traceMark);
    // next does not move back and steps past a line that matched, so one line cannot serve two
    // texts. With the lines "a", "b", "a", the order b, a passes, while b, b fails because no line
    // after the second contains "b".
    std::size_t next = 0;
    std::string previous;
    std::vector<std::string> texts{c.text};
    texts.insert(texts.end(), c.then.begin(), c.then.end());
    for (const std::string& text : texts) {
        while (next < lines.size() && lines[next].find(text) == std::string::npos) {
            ++next;
        }
        if (next == lines.size()) {
            return LineResult::failed(previous.empty() ? "no trace line since the mark contains " + quoted(text)
                                                       : "no trace line after \"" + previous + "\" contains " +
                                                             quoted(text));
        }
        // The whole line is kept, not the text sought, so the failure message can show where the
        // search went on from.
        previous = lines[next++];
    }
    return LineResult::done();
}

LineResult UnitChecks::check(const cmd::ExpectLog& c)
{
    const std::vector<std::string> found = matching(session_.output().logSince(state_.logMark), c.text);
    if (c.present) {
        return found.empty() ? LineResult::failed("no debug-log line since the mark contains " + quoted(c.text))
                             : LineResult::done();
    }
    return found.empty() ? LineResult::done()
                         : LineResult::failed(lineCount(found.size(), "debug-log") + " since the mark contain " +
                                              quoted(c.text) + ", the first: " + found.front());
}

LineResult UnitChecks::check(const cmd::ExpectPixel& c)
{
    unitkernel::Kernel& kernel = session_.kernel();
    if (c.x < 0 || c.y < 0 || c.x >= kernel.screenWidth() || c.y >= kernel.screenHeight()) {
        return LineResult::error("(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") is off the screen");
    }
    // The top byte is masked off on both sides, so 0xFF102030 on the screen equals an expected
    // 0x102030.
    const std::uint32_t found = kernel.screenPixel(c.x, c.y) & 0xFFFFFFu;
    if (found == (c.rgb & 0xFFFFFFu)) {
        return LineResult::done();
    }
    char text[32];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(found));
    return LineResult::failed("the pixel at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") is " + text);
}

LineResult UnitChecks::check(const cmd::ExpectScreen& c)
{
    unitkernel::Kernel& kernel = session_.kernel();
    std::vector<std::uint32_t> pixels;
    std::uint64_t serial = 0;
    // No screen ever reaches this serial, so the copy is always made.
    kernel.copyScreen(std::numeric_limits<std::uint64_t>::max(), pixels, serial);
    const int width = kernel.screenWidth();
    const int height = kernel.screenHeight();
    // The sign tests come first because a negative int cast to size_t would become huge. The casts
    // then form the product in size_t, not int, and a buffer of a different size is refused before
    // it is wrapped.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return LineResult::error("the screen could not be read");
    }
    // The last argument is the length of a row in bytes, four per pixel: 3200 for a width of 800.
    // The width is widened before it is multiplied.
    const gfx::Surface screen = gfx::Surface::wrap(pixels.data(), width, height, std::ptrdiff_t{width} * 4);
    return GoldenCheck(screen, state_.scenarioFile, state_.golden).run(c);
}

}  // namespace sim
