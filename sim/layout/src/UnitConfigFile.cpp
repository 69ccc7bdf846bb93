/*
 * Turns the unit's power-on settings into "key = value" text and back. parse splits the text into
 * lines and hands each new key to parseSetting, which stores a good value or notes a problem with
 * its line number; a bad value leaves the default in place and reading goes on, so one pass
 * collects the problems of the whole file. serialize writes all the settings, serializeKeys only
 * the wanted ones, which lets an older file be topped up. load and save add the file access.
 */
#include "layout/UnitConfigFile.h"

#include "devices/AtomicFile.h"
#include "scenario/NumberText.h"
#include "scenario/ScenarioArgs.h"
#include "scenario/ScenarioTokenizer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace sim {

namespace {

// The order here is the order in the written file, and parse lists the keys it did not meet as
// missing. A new setting also needs its branch in commentFor, valueText and parseSetting: the
// first two treat a key they do not match as clock_start.
constexpr std::array<std::string_view, 6> keys = {
    "version", "boot_program", "gps_port", "bootloader_version", "sd_write_protect", "clock_start",
};

constexpr std::string_view header =
    "# Unit configuration, laid out by `unit init`: what the unit's hardware is at power-on.\n"
    "# One setting a line (key = value); '#' starts a comment.\n";

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // The carriage return is dropped at the end only, which is where a file with CRLF line ends
    // leaves it.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view commentFor(std::string_view key)
{
    if (key == "version") {
        return "# version: the layout of this file";
    }
    if (key == "boot_program") {
        return "# boot_program: the device path of the program the unit starts at power-on";
    }
    if (key == "gps_port") {
        return "# gps_port: the GPS receiver is the stream device COM<gps_port>:";
    }
    if (key == "bootloader_version") {
        return "# bootloader_version: the number the boot loader reports";
    }
    if (key == "sd_write_protect") {
        return "# sd_write_protect: 1 while the SD card's lock switch is on";
    }
    return "# clock_start: the unit's local time at power-on (YYYY-MM-DD HH:MM:SS)";
}

// Both bounds are allowed values. Text that is no integer and a number out of range give the same
// nullopt, so the caller words the message.
std::optional<std::int64_t> numberIn(std::string_view text, std::int64_t min, std::int64_t max)
{
    const auto value = NumberText::parseInteger(text);
    if (!value || *value < min || *value > max) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string UnitConfigFile::valueText(const UnitConfig& config, std::string_view key)
{
    // The version comes from the constant, not from config, so a written file carries the layout
    // this code reads.
    if (key == "version") {
        return std::to_string(formatVersion);
    }
    if (key == "boot_program") {
        return config.bootProgram;
    }
    if (key == "gps_port") {
        return std::to_string(config.gpsPort);
    }
    if (key == "bootloader_version") {
        return std::to_string(config.bootloaderVersion);
    }
    if (key == "sd_write_protect") {
        return config.sdWriteProtect ? "1" : "0";
    }
    const LocalDateTime& t = config.clockStart;
    // A usual time such as 2024-03-05 07:08:09 takes 19 characters and the closing zero; snprintf
    // cuts off what would not fit.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

// Expects the key in lower case and both texts trimmed, as parse passes them. A rejected value
// adds a problem and leaves config as it was.
void UnitConfigFile::parseSetting(int line, std::string_view key, std::string_view value, UnitConfigRead& read)
{
    UnitConfig& config = read.config;
    const auto problem = [&](std::string message) { read.problems.push_back({line, std::move(message)}); };
    if (key == "version") {
        // With the same number as lower and upper bound, only the current layout passes. Nothing
        // is stored, as the version is checked and then dropped.
        if (numberIn(value, formatVersion, formatVersion) == std::nullopt) {
            problem("version " + std::string(value) + " is not a layout this program knows (expected " +
                    std::to_string(formatVersion) + ")");
        }
    } else if (key == "boot_program") {
        const std::string why = ScenarioArgs::devicePathProblem(value);
        if (why.empty()) {
            config.bootProgram = std::string(value);
        } else {
            problem("boot_program " + why);
        }
    } else if (key == "gps_port") {
        if (const auto port = numberIn(value, 0, 255)) {
            config.gpsPort = static_cast<unsigned>(*port);
        } else {
            problem("gps_port must be a number in 0..255");
        }
    } else if (key == "bootloader_version") {
        // The range is checked in 64 bits, so the cast to 32 bits below cannot change the number.
        if (const auto version = numberIn(value, 0, 0xFFFFFFFFLL)) {
            config.bootloaderVersion = static_cast<std::uint32_t>(*version);
        } else {
            problem("bootloader_version must be a number in 0..4294967295");
        }
    } else if (key == "sd_write_protect") {
        if (const auto flag = numberIn(value, 0, 1)) {
            config.sdWriteProtect = *flag == 1;
        } else {
            problem("sd_write_protect must be 0 or 1");
        }
    } else if (key == "clock_start") {
        const ScenarioTokenizer::Result tokens = ScenarioTokenizer::tokenize(value);
        ScenarioArgs args(tokens.tokens, 0);
        // The time is read into a local first, so a value that fails half way, say after a good
        // date, does not leave a mixed time in config.
        LocalDateTime when;
        args.date(when);
        args.timeOfDay(when);
        args.end();
        if (!tokens.error.empty() || args.failed()) {
            problem("clock_start must be YYYY-MM-DD HH:MM[:SS]: " + (tokens.error.empty() ? args.error() : tokens.error));
        } else {
            config.clockStart = when;
        }
    } else {
        problem("unknown setting '" + std::string(key) + "'");
    }
}

UnitConfigRead UnitConfigFile::parse(std::string_view text)
{
    UnitConfigRead read;
    std::vector<std::string> seen;
    int line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline: find then gives npos and min brings it back to the
        // size. In "a = 1\nb = 2" the lines end at 5 and 11, and start moves to 6 and then 12,
        // past the size of 11, which ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = trim(text.substr(start, end - start));
        start = end + 1;
        ++line;
        if (content.empty() || content.front() == '#') {
            continue;
        }
        // Only the first '=' splits the line, so a value may hold more of them.
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            read.problems.push_back({line, "not a \"key = value\" line"});
            continue;
        }
        const std::string key = lower(trim(content.substr(0, equals)));
        // The first setting of a key wins; a second one is a problem and its value is not looked
        // at.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            read.problems.push_back({line, "'" + key + "' is set twice"});
            continue;
        }
        // The key counts as seen before its value is judged, so a setting with a bad value is not
        // reported as missing too.
        seen.push_back(key);
        parseSetting(line, key, trim(content.substr(equals + 1)), read);
    }
    for (std::string_view key : keys) {
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            // A missing key is no problem in itself: config keeps its default, and the list tells
            // UnitInit which settings to append.
            read.missingKeys.emplace_back(key);
        }
    }
    return read;
}

std::string UnitConfigFile::serializeKeys(const UnitConfig& config, const std::vector<std::string>& wanted)
{
    std::string text;
    for (const std::string& key : wanted) {
        text += commentFor(key);
        text += '\n';
        text += key + " = " + valueText(config, key) + "\n";
    }
    return text;
}

std::string UnitConfigFile::serialize(const UnitConfig& config)
{
    return std::string(header) + serializeKeys(config, std::vector<std::string>(keys.begin(), keys.end()));
}

UnitConfigRead UnitConfigFile::load(const std::filesystem::path& file)
{
    std::string text;
    std::string error;
    if (!unit::AtomicFile::Read(file, text, maxFileSize, &error)) {
        UnitConfigRead read;
        read.problems.push_back({0, error});
        return read;
    }
    return parse(text);
}

bool UnitConfigFile::save(const std::filesystem::path& file, const UnitConfig& config, std::string& error)
{
    return unit::AtomicFile::Write(file, serialize(config), &error);
}

}  // namespace sim
