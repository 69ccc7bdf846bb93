/*
 * Turns scenario text into a list of commands and a list of errors with line numbers. parseFile
 * loads the file and hands its text to parse, which splits it into lines, tokenizes them and
 * passes the tokens to parseLine, where the first word selects the check, set-up or run parser. A
 * SectionState carried from line to line remembers where the unit first ran and where it booted,
 * and so whether set-up commands are still allowed. A bad line adds an error and reading goes on,
 * so one pass covers the whole text.
 */
#include "scenario/ScenarioParser.h"

#include "scenario/CheckCommandParser.h"
#include "scenario/RunCommandParser.h"
#include "scenario/ScenarioArgs.h"
#include "scenario/ScenarioTokenizer.h"
#include "scenario/SetupCommandParser.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace sim {

namespace {

// Far beyond any real scenario; it keeps a mistaken argument (a disk image, say) from being
// read whole into memory.
constexpr std::uintmax_t maxScenarioBytes = 64u * 1024u * 1024u;

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        // The cast matters: UTF-8 bytes are negative where char is signed, and std::tolower is
        // undefined for negative values other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Defined by exclusion, so a new command type counts as running, and ends the set-up section,
// unless it is added to one of these tests. A mark or a check may stand before set-up lines.
bool isRunningCommand(const ScenarioCommand& command)
{
    return !isSetupCommand(command) && !isCheckCommand(command) && !std::holds_alternative<cmd::Mark>(command);
}

}  // namespace

// Blank lines are kept, because parse derives line numbers from the index: "a\n\nb" gives "a", ""
// and "b". A final newline adds no extra line, so "a\n" gives just "a".
std::vector<std::string> ScenarioParser::splitLines(std::string_view text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) {
        text.remove_prefix(bom.size());
    }
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // Without this exit the last line would loop forever: npos + 1 wraps to 0 and nothing
        // would be removed.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string ScenarioParser::lateSetupMessage(const std::string& what, const SectionState& section)
{
    // A boot line takes precedence, even when another running command came before it.
    if (section.bootLine > 0) {
        return what + " is a set-up command: it must come before 'boot' (line " + std::to_string(section.bootLine) + ")";
    }
    return what + " is a set-up command: it must come before the unit runs ('" + section.firstRunWord + "' on line " +
           std::to_string(section.firstRunLine) + " started it)";
}

// Needs at least one token. On failure it sets `error`, returns nullopt and leaves `section` as it
// was, so a faulty running command does not close the set-up section for the lines after it.
std::optional<ScenarioCommand> ScenarioParser::parseLine(const std::vector<ScenarioToken>& tokens, int line,
                                                         SectionState& section, std::string& error)
{
    if (!tokens.front().isWord()) {
        error = "expected a command, found " + ScenarioArgs::describe(tokens.front());
        return std::nullopt;
    }
    const std::string keyword = lowerAscii(tokens.front().text);
    const bool setupOpen = section.firstRunLine == 0;
    ScenarioArgs args(tokens, 1);
    std::optional<ScenarioCommand> command;
    if (keyword == "expect") {
        command = CheckCommandParser::parse(args, line);
    } else if (setupOpen && SetupCommandParser::isSetupKeyword(keyword)) {
        command = SetupCommandParser::parse(keyword, args, line);
    } else if (SetupCommandParser::isSetupOnlyKeyword(keyword)) {
        error = lateSetupMessage("'" + keyword + "'", section);
        return std::nullopt;
    } else {
        command = RunCommandParser::parse(keyword, args, line);
        if (!command) {
            error = "unknown command " + ScenarioArgs::describe(tokens.front());
            return std::nullopt;
        }
        // Tested before the general args error below, so that a set-up style clock line gets the
        // explanation about order and not a complaint about its argument.
        if (args.failed() && keyword == "clock" && tokens.size() > 1 && tokens[1].text.find('-') != std::string::npos) {
            error = lateSetupMessage("'clock' with a date", section);
            return std::nullopt;
        }
        if (keyword == "boot" && section.bootLine > 0) {
            error = "the unit was already booted on line " + std::to_string(section.bootLine);
            return std::nullopt;
        }
        // Any earlier running command satisfies this test, not only 'boot'.
        if (keyword == "reboot" && section.firstRunLine == 0) {
            error = "'reboot' restarts a unit that runs: 'boot' it first";
            return std::nullopt;
        }
    }
    if (args.failed()) {
        error = args.error();
        return std::nullopt;
    }
    // Recorded only once the line has passed every check, and only for the first running command;
    // 0 means that nothing has run yet.
    if (isRunningCommand(*command) && section.firstRunLine == 0) {
        section.firstRunLine = line;
        section.firstRunWord = keyword;
    }
    if (std::holds_alternative<cmd::Boot>(*command)) {
        section.bootLine = line;
    }
    return command;
}

ScenarioParseResult ScenarioParser::parse(std::string_view text, const std::string& fileName)
{
    ScenarioParseResult result;
    result.scenario.file = fileName;
    result.scenario.lines = splitLines(text);
    SectionState section;
    for (std::size_t i = 0; i < result.scenario.lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        const ScenarioTokenizer::Result tokens = ScenarioTokenizer::tokenize(result.scenario.lines[i]);
        std::string error = tokens.error;
        // A blank or comment-only line has neither tokens nor an error and adds nothing to the
        // result.
        if (error.empty() && !tokens.tokens.empty()) {
            if (auto command = parseLine(tokens.tokens, line, section, error)) {
                result.scenario.commands.push_back(std::move(*command));
            }
        }
        if (!error.empty()) {
            result.errors.push_back(ScenarioError{fileName, line, std::move(error)});
        }
    }
    return result;
}

ScenarioParseResult ScenarioParser::parseFile(const std::filesystem::path& path)
{
    ScenarioParseResult result;
    result.scenario.file = path.string();
    const auto fail = [&](const std::string& why) {
        result.errors.push_back(ScenarioError{path.string(), 0, "cannot read the scenario: " + why});
        return result;
    };
    std::error_code ec;
    // Tested first because on Linux fopen can open a folder for reading and only the read fails.
    // An error from the test itself is ignored; fopen then reports the problem.
    if (std::filesystem::is_directory(path, ec)) {
        return fail("it is a folder");
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return fail(std::strerror(errno));
    }
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    // The size is tested before each append, so `text` can pass the limit by at most one buffer.
    // That overshoot is what the check below detects; exactly 64 MiB is still accepted.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= maxScenarioBytes) {
        text.append(buffer, got);
    }
    // Must be read before fclose, after which the stream may no longer be used.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        return fail("read error");
    }
    if (text.size() > maxScenarioBytes) {
        return fail("larger than 64 MiB");
    }
    return parse(text, path.string());
}

}  // namespace sim
