/*
 * Parses the commands that describe the unit before it runs, such as its registry, files and
 * clock. parse picks a branch by keyword and reads the arguments from ScenarioArgs in the order
 * they stand on the line. A bad argument does not stop a branch: the error stays in `args` and a
 * partly filled command is still returned, so the caller must test args.failed() before using it.
 * The keyword tests let the caller choose between this parser and the one for running commands.
 */
#include "scenario/SetupCommandParser.h"

#include <cstdint>

namespace sim {

namespace {

constexpr std::int64_t dwordMin = -2147483648LL;  // a negative dword is its 32-bit two's complement
constexpr std::int64_t dwordMax = 0xFFFFFFFFLL;

}  // namespace

// These words have no running form, so ScenarioParser reports them as late once the unit has run.
// Keywords are compared in lower case; the caller converts them first.
bool SetupCommandParser::isSetupOnlyKeyword(std::string_view keyword)
{
    return keyword == "model" || keyword == "registry" || keyword == "file" || keyword == "bootversion";
}

bool SetupCommandParser::isSetupKeyword(std::string_view keyword)
{
    // The words added here are also accepted after the unit has run, but are then left to
    // RunCommandParser. Each word accepted here needs a branch in parse, since ScenarioParser
    // dereferences the result.
    return isSetupOnlyKeyword(keyword) || keyword == "card" || keyword == "clock" || keyword == "camera";
}

cmd::Registry SetupCommandParser::parseRegistry(ScenarioArgs& args, int line)
{
    cmd::Registry command{.line = line};
    command.key = args.nonEmptyText("a registry key");
    // `registry KEY delete` (delete as the last word) removes the key; a value that is really
    // called "delete" is written in quotes.
    if (args.takeKeyword("delete")) {
        // Only a final `delete` removes the key. In `registry KEY delete dword 1` more words
        // follow, so "delete" becomes the name of the value that is set to 1.
        if (args.atEnd()) {
            command.action = cmd::Registry::Action::DeleteKey;
            return command;
        }
        command.name = "delete";
    } else if (args.takeKeyword("-")) {
        // Called only to require the second dash; the result is not needed because there is one
        // option.
        args.choice("a second - (the key alone is written KEY - -)", {"-"});
        command.action = cmd::Registry::Action::CreateKey;
        args.end();
        return command;
    } else {
        command.name = args.text("a value name");
    }
    // The case numbers are positions in the list of words, so both must change together.
    switch (args.choice("dword, sz or delete", {"dword", "sz", "delete"})) {
    case 0:
        command.action = cmd::Registry::Action::SetDword;
        // Negative and unsigned spellings meet in the cast: -1 and 4294967295 both store
        // 0xFFFFFFFF.
        command.dword = static_cast<std::uint32_t>(args.integer("the dword value", dwordMin, dwordMax));
        break;
    case 1:
        command.action = cmd::Registry::Action::SetString;
        command.text = args.text("the string value");
        break;
    case 2:
        command.action = cmd::Registry::Action::DeleteValue;
        break;
    default:
        break;
    }
    args.end();
    return command;
}

cmd::File SetupCommandParser::parseFile(ScenarioArgs& args, int line)
{
    cmd::File command{.line = line};
    command.path = args.devicePath("the file");
    switch (args.choice("hex, text, absent, fifo, folder, readonly or link",
                        {"hex", "text", "absent", "fifo", "folder", "readonly", "link"})) {
    // `hex` and `text` both fill `bytes` and leave `content` at its initial value; they differ
    // only in how the bytes are written.
    case 0:
        command.bytes = args.hexBytes(false);
        break;
    case 1:
        command.bytes = args.text("the file's text");
        break;
    case 2:
        command.content = cmd::File::Content::Absent;
        break;
    case 3:
        command.content = cmd::File::Content::Fifo;
        break;
    case 4:
        // The extra word is optional: `folder` alone and `folder absent` are separate states.
        command.content = args.takeKeyword("absent") ? cmd::File::Content::FolderAbsent : cmd::File::Content::Folder;
        break;
    case 5:
        command.content = cmd::File::Content::ReadOnly;
        break;
    case 6:
        command.content = cmd::File::Content::Link;
        // A link has no contents of its own, so `bytes` carries its target.
        command.bytes = args.nonEmptyText("the link's target");
        break;
    default:
        break;
    }
    args.end();
    return command;
}

std::optional<ScenarioCommand> SetupCommandParser::parse(std::string_view keyword, ScenarioArgs& args, int line)
{
    if (keyword == "model") {
        cmd::Model command{.line = line, .name = args.nonEmptyText("a model name")};
        args.end();
        return command;
    }
    if (keyword == "registry") {
        return parseRegistry(args, line);
    }
    if (keyword == "file") {
        return parseFile(args, line);
    }
    if (keyword == "card") {
        cmd::SetupCard command{.line = line};
        command.slot = args.cardSlot();
        command.inserted = args.insertedState();
        args.end();
        return command;
    }
    if (keyword == "clock") {
        cmd::SetupClock command{.line = line};
        // The date and the time of day fill the same `time`, in the order they are written.
        args.date(command.time);
        args.timeOfDay(command.time);
        args.end();
        return command;
    }
    if (keyword == "camera") {
        cmd::SetupCamera command{.line = line};
        // Anything but "on" gives false, a failed choice included, and then no detail is read.
        command.on = args.choice("on DETAIL or off", {"on", "off"}) == 0;
        if (command.on) {
            command.detail = args.integer("the camera detail", INT64_MIN, INT64_MAX);
        }
        args.end();
        return command;
    }
    if (keyword == "bootversion") {
        cmd::BootVersion command{.line = line};
        command.version = static_cast<std::uint32_t>(args.integer("the boot-loader version", 0, dwordMax));
        args.end();
        return command;
    }
    // Reached only for a keyword that is not a set-up word; bad arguments never lead here.
    return std::nullopt;
}

}  // namespace sim
