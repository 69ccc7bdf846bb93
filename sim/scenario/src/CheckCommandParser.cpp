/*
 * Turns the words of an `expect` check into one check record. The forms are tried in a fixed
 * order: a leading `no`, then the window states, then the remaining keywords, which are picked by
 * their index in a list. The first two stages consume a word only if they know it, so the next
 * stage starts at the same token. All stages share the ScenarioArgs, which holds the read position
 * and the first error. A record therefore comes back even from a bad line and means something only
 * while args.failed() is false.
 */
#include "scenario/CheckCommandParser.h"

#include "scenario/NumberText.h"
#include "scenario/RunCommandParser.h"

#include <cstdint>
#include <limits>

namespace sim {

namespace {

// Shown in the error when no form fits. It names `no` and the window states too, although the
// choice in parse() does not list them, because they are tried earlier. A new check needs its word
// here as well.
constexpr std::string_view checkForms =
    "window, no, visible, hidden, foreground, enabled, disabled, result, device, file, process, trace, count, "
    "order, log, pixel or screen";

// Splits "l,t,r,b" (blanks after the commas allowed: the tokens are joined first).
bool parseRect(std::string_view text, std::array<std::int64_t, 4>& rect)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < rect.size(); ++i) {
        // The first three numbers end at a comma and the fourth takes the rest, so a fifth number
        // in "1,2,3,4,5" leaves "4,5" as the last piece, which is no integer.
        const std::size_t comma = i + 1 < rect.size() ? text.find(',', start) : text.size();
        if (comma == std::string_view::npos) {
            return false;
        }
        const auto value = NumberText::parseInteger(text.substr(start, comma - start));
        if (!value) {
            return false;
        }
        rect[i] = *value;
        // A comma that was found lies inside the text, so `start` is at most text.size() when the
        // next piece is cut and substr() cannot throw. After the last piece it is one past that,
        // but is not used again.
        start = comma + 1;
    }
    return true;
}

bool hasPngSuffix(const std::string& name)
{
    static constexpr std::string_view suffix = ".png";
    // A bare ".png" has no name before the suffix and is refused.
    if (name.size() <= suffix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = name[name.size() - suffix.size() + i];
        // Only ASCII capitals are folded, so "Shot.PNG" passes whatever the locale.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != suffix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

cmd::ExpectDevice CheckCommandParser::parseDevice(ScenarioArgs& args, int line)
{
    cmd::ExpectDevice command{.line = line};
    const std::string name = args.text("a device field");
    // Stops here so that a missing field name keeps its own error and is not looked up as a name.
    if (args.failed()) {
        return command;
    }
    const auto field = deviceFieldByName(name);
    if (!field) {
        args.reject("unknown device field '" + name + "' (fields: " + std::string(deviceFieldNames()) + ")");
        return command;
    }
    command.field = *field;
    if (*field == DeviceField::AvInRect) {
        // Blanks after the commas split the rectangle into several tokens: `0, 0, 800, 480`
        // arrives as four and is joined to "0,0,800,480". The loop uses up the line, so this
        // branch needs no args.end().
        std::string joined;
        while (!args.atEnd()) {
            joined += args.text("the rectangle");
        }
        if (!parseRect(joined, command.rect)) {
            args.reject("expected the rectangle as l,t,r,b (four numbers), found \"" + joined + "\"");
        }
        return command;
    }
    // Only these two fields accept a fraction. Another field compared as a decimal needs its own
    // branch here, or a value such as 0.5 is refused as no integer.
    if (*field == DeviceField::FmtFreq) {
        command.value = args.decimal("the frequency in MHz", 0.0, 1.0e6);
    } else if (*field == DeviceField::SpeedKmh) {
        command.value = args.decimal("the speed in km/h", 0.0, 1.0e6);
    } else {
        command.value = static_cast<double>(
            args.integer("the value", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
    }
    args.end();
    return command;
}

cmd::ExpectFile CheckCommandParser::parseFile(ScenarioArgs& args, int line)
{
    cmd::ExpectFile command{.line = line};
    command.path = args.devicePath("the file");
    // The case numbers are positions in the option list, so both must change together. An unknown
    // word gives -1 and lands in `default` with the error already recorded.
    switch (args.choice("exists, absent, size, hex or text", {"exists", "absent", "size", "hex", "text"})) {
    case 0:
        command.kind = cmd::ExpectFile::Kind::Exists;
        break;
    case 1:
        command.kind = cmd::ExpectFile::Kind::Absent;
        break;
    case 2:
        command.kind = cmd::ExpectFile::Kind::Size;
        command.size = static_cast<std::uint64_t>(args.integer("the size", 0, std::numeric_limits<std::int64_t>::max()));
        break;
    case 3:
        command.kind = cmd::ExpectFile::Kind::Bytes;
        // An empty byte string is refused here, while `text ""` below is accepted and checks for
        // an empty file.
        command.bytes = args.hexBytes(false);
        break;
    case 4:
        command.kind = cmd::ExpectFile::Kind::Bytes;
        command.bytes = args.text("the file's text");
        break;
    default:
        break;
    }
    args.end();
    return command;
}

// expect order "TEXT" "TEXT"...: at least two texts, so that there is an order to check.
cmd::ExpectTrace CheckCommandParser::parseOrder(ScenarioArgs& args, int line)
{
    cmd::ExpectTrace command{.line = line, .kind = cmd::ExpectTrace::Kind::Order};
    command.text = args.text("the first trace text");
    // Read outside the loop so that a single text fails with "the next trace text" expected. With
    // "A" "B" "C", `text` is A and `then` is B, C.
    command.then.push_back(args.text("the next trace text"));
    // The failed() test is needed for the loop to end: once a reader has failed, later ones fail
    // at once and may not reach the last token.
    while (!args.failed() && !args.atEnd()) {
        command.then.push_back(args.text("the next trace text"));
    }
    args.end();
    return command;
}

// expect screen "FILE.png" [X Y W H] [tolerance N]. The rectangle must lie on the screen and
// hold at least one pixel; the tolerance cannot exceed the pixels compared.
cmd::ExpectScreen CheckCommandParser::parseScreen(ScenarioArgs& args, int line)
{
    constexpr int width = RunCommandParser::screenWidth;
    constexpr int height = RunCommandParser::screenHeight;
    cmd::ExpectScreen command{.line = line};
    command.golden = args.nonEmptyText("the golden picture (a .png file)");
    if (!args.failed() && !hasPngSuffix(command.golden)) {
        args.reject("the golden picture must be a .png file, found \"" + command.golden + "\"");
    }
    // Tried before the rectangle, since both parts are optional: any other word here must be X,
    // and then all four numbers are required.
    bool tolerance = args.takeKeyword("tolerance");
    if (!tolerance && !args.atEnd()) {
        command.wholeScreen = false;
        command.x = static_cast<int>(args.integer("X", 0, width - 1));
        command.y = static_cast<int>(args.integer("Y", 0, height - 1));
        command.width = static_cast<int>(args.integer("W", 1, width));
        command.height = static_cast<int>(args.integer("H", 1, height));
        // Each number is in range by itself, but the sums may not be: X 700 with W 200 reaches
        // 900, beyond 800. The ranges also keep the sums far from overflow.
        if (!args.failed() && (command.x + command.width > width || command.y + command.height > height)) {
            args.reject("the rectangle " + std::to_string(command.x) + " " + std::to_string(command.y) + " " +
                        std::to_string(command.width) + " " + std::to_string(command.height) +
                        " (X Y W H) reaches beyond the " + std::to_string(width) + " x " + std::to_string(height) +
                        " screen");
        }
        tolerance = args.takeKeyword("tolerance");
    }
    if (tolerance) {
        // The limit is the area compared: 384000 for the whole screen, 200 for a 10 x 20
        // rectangle. It therefore fits the 32-bit field.
        const std::int64_t pixels = command.wholeScreen ? std::int64_t{width} * height
                                                        : std::int64_t{command.width} * command.height;
        command.tolerance = static_cast<std::uint32_t>(args.integer("the number of pixels allowed to differ", 0, pixels));
    }
    args.end();
    return command;
}

// expect no window|process|trace|log ...
std::optional<ScenarioCommand> CheckCommandParser::parseNegated(ScenarioArgs& args, int line)
{
    // An empty result means that there was no `no` and nothing was consumed. Once `no` is taken a
    // record is returned even on an error, so parse() does not try the other forms on the rest of
    // the line.
    if (!args.takeKeyword("no")) {
        return std::nullopt;
    }
    switch (args.choice("window, process, trace or log after no", {"window", "process", "trace", "log"})) {
    case 0:
        // Window titles must be in quotes, whereas programs and trace or log texts may also be
        // bare words.
        return cmd::ExpectWindow{.line = line, .state = cmd::ExpectWindow::State::Absent, .title = args.quoted("the window title")};
    case 1:
        return cmd::ExpectProcess{.line = line, .exe = args.nonEmptyText("the program"), .running = false};
    case 2:
        return cmd::ExpectTrace{.line = line, .kind = cmd::ExpectTrace::Kind::None, .text = args.text("the trace text")};
    case 3:
        return cmd::ExpectLog{.line = line, .present = false, .text = args.text("the log text")};
    default:
        return cmd::ExpectWindow{.line = line};
    }
}

std::optional<ScenarioCommand> CheckCommandParser::parseWindowState(ScenarioArgs& args, int line)
{
    using State = cmd::ExpectWindow::State;
    static constexpr std::pair<std::string_view, State> forms[] = {
        {"window", State::Exists},         {"visible", State::Visible}, {"hidden", State::Hidden},
        {"foreground", State::Foreground}, {"enabled", State::Enabled}, {"disabled", State::Disabled},
    };
    // A keyword that does not match leaves the position alone, so the loop can try them in turn
    // without recording an error.
    for (const auto& [keyword, state] : forms) {
        if (args.takeKeyword(keyword)) {
            return cmd::ExpectWindow{.line = line, .state = state, .title = args.quoted("the window title")};
        }
    }
    return std::nullopt;
}

ScenarioCommand CheckCommandParser::parse(ScenarioArgs& args, int line)
{
    std::optional<ScenarioCommand> command = parseNegated(args, line);
    if (!command) {
        command = parseWindowState(args, line);
    }
    if (command) {
        args.end();
        return *command;
    }
    // Must come last, because choice() records an error when nothing matches. The cases follow the
    // order of this list, not that of checkForms: `log` is 6 and `order` is 8.
    switch (args.choice(checkForms, {"result", "device", "file", "process", "trace", "count", "log", "pixel", "order",
                                     "screen"})) {
    case 0:
        command = cmd::ExpectResult{.line = line,
                                    .value = args.integer("the result", std::numeric_limits<std::int64_t>::min(),
                                                          std::numeric_limits<std::int64_t>::max())};
        break;
    case 1:
        // The device, file, order and screen parsers deal with left-over tokens themselves, so
        // they return past the args.end() below.
        return parseDevice(args, line);
    case 2:
        return parseFile(args, line);
    case 3:
        command = cmd::ExpectProcess{.line = line, .exe = args.nonEmptyText("the program")};
        break;
    case 4:
        command = cmd::ExpectTrace{.line = line, .text = args.text("the trace text")};
        break;
    case 5: {
        // The range is that of the 32-bit field, so the cast loses nothing. A count of 0 is
        // allowed.
        const auto count = static_cast<std::uint32_t>(args.integer("the count", 0, 0xFFFFFFFFLL));
        command = cmd::ExpectTrace{.line = line, .kind = cmd::ExpectTrace::Kind::Count, .count = count,
                                   .text = args.text("the trace text")};
        break;
    }
    case 6:
        command = cmd::ExpectLog{.line = line, .text = args.text("the log text")};
        break;
    case 7: {
        cmd::ExpectPixel pixel{.line = line};
        // Coordinates count from 0, so the last pixel is 799, 479.
        pixel.x = static_cast<int>(args.integer("X", 0, RunCommandParser::screenWidth - 1));
        pixel.y = static_cast<int>(args.integer("Y", 0, RunCommandParser::screenHeight - 1));
        const std::string colour = args.text("the colour RRGGBB");
        if (const auto rgb = NumberText::parseColour(colour)) {
            pixel.rgb = *rgb;
        } else if (!args.failed()) {
            args.reject("expected the colour as RRGGBB (six hex digits), found \"" + colour + "\"");
        }
        command = pixel;
        break;
    }
    case 8:
        return parseOrder(args, line);
    case 9:
        return parseScreen(args, line);
    default:
        // A placeholder, so that `command` holds a value when it is dereferenced below; the
        // unknown keyword is already recorded in `args`.
        command = cmd::ExpectResult{.line = line};
        break;
    }
    args.end();
    return *command;
}

}  // namespace sim
