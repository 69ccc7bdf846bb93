/*
 * Reads the arguments of one scenario line from left to right, checking each against what the
 * command expects. Most readers fetch their token through next(), which moves the shared position
 * pos_. The first problem is stored in error_, and from then on next() hands out no token, so
 * readers return a default such as 0 or an empty string. Commands can thus read all their
 * arguments in a row and test failed() once. A call to end() closes the line by refusing
 * leftovers.
 */
#include "scenario/ScenarioArgs.h"

#include "scenario/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sim {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string rangeText(std::int64_t min, std::int64_t max)
{
    return std::to_string(min) + ".." + std::to_string(max);
}

}  // namespace

ScenarioArgs::ScenarioArgs(const std::vector<ScenarioToken>& tokens, std::size_t first) : tokens_(tokens), pos_(first)
{
}

std::string ScenarioArgs::describe(const ScenarioToken& token)
{
    // The limit counts bytes of the token, so escapes can make the shown text longer than 40
    // characters.
    constexpr std::size_t maxShown = 40;
    std::string shown;
    for (std::size_t i = 0; i < token.text.size() && i < maxShown; ++i) {
        const auto c = static_cast<unsigned char>(token.text[i]);
        // Control bytes are written as escapes, so a tab shows as \x09 and cannot break up the
        // message. Four characters and the terminator fit in the buffer.
        if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            shown += buffer;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (token.text.size() > maxShown) {
        shown += "...";
    }
    return token.isString() ? "the string \"" + shown + "\"" : "'" + shown + "'";
}

// Only the first message is kept, so a follow-up error cannot hide the cause.
void ScenarioArgs::reject(std::string message)
{
    if (error_.empty()) {
        error_ = std::move(message);
    }
}

// A null found means that the line ended before the argument.
void ScenarioArgs::expected(std::string_view what, const ScenarioToken* found)
{
    if (found == nullptr) {
        reject("expected " + std::string(what) + " at the end of the line");
    } else {
        reject("expected " + std::string(what) + ", found " + describe(*found));
    }
}

// The token counts as consumed even if the caller then refuses its contents. The text in what is
// used only for the error at the end of the line.
const ScenarioToken* ScenarioArgs::next(std::string_view what)
{
    if (failed()) {
        return nullptr;
    }
    if (atEnd()) {
        expected(what, nullptr);
        return nullptr;
    }
    return &tokens_[pos_++];
}

// Tests for an optional word: a mismatch, the end of the line or an earlier failure gives false
// without recording an error, and the token stays for the next reader. A quoted string does not
// match.
bool ScenarioArgs::takeKeyword(std::string_view keyword)
{
    if (failed() || atEnd()) {
        return false;
    }
    const ScenarioToken& token = tokens_[pos_];
    if (token.isWord() && equalsIgnoringCase(token.text, keyword)) {
        ++pos_;
        return true;
    }
    return false;
}

// Returns the position of the matching word in options, ignoring case, or -1 after an error.
// Callers compare with fixed positions, so reordering a list changes its meaning.
int ScenarioArgs::choice(std::string_view what, std::initializer_list<std::string_view> options)
{
    const ScenarioToken* token = next(what);
    if (token == nullptr) {
        return -1;
    }
    if (token->isWord()) {
        int index = 0;
        for (std::string_view option : options) {
            if (equalsIgnoringCase(token->text, option)) {
                return index;
            }
            ++index;
        }
    }
    expected(what, token);
    return -1;
}

// Both bounds are inclusive. The 0 returned on failure may itself lie outside them, so only
// failed() tells an error from a real 0. A number in double quotes is refused.
std::int64_t ScenarioArgs::integer(std::string_view what, std::int64_t min, std::int64_t max)
{
    const ScenarioToken* token = next(what);
    if (token == nullptr) {
        return 0;
    }
    const auto value = token->isWord() ? NumberText::parseInteger(token->text) : std::nullopt;
    if (!value) {
        expected(std::string(what) + " (a number)", token);
        return 0;
    }
    if (*value < min || *value > max) {
        reject(std::string(what) + " must be in " + rangeText(min, max) + ", found " + token->text);
        return 0;
    }
    return *value;
}

double ScenarioArgs::decimal(std::string_view what, double min, double max)
{
    const ScenarioToken* token = next(what);
    if (token == nullptr) {
        return 0.0;
    }
    const auto value = token->isWord() ? NumberText::parseDecimal(token->text) : std::nullopt;
    if (!value) {
        expected(std::string(what) + " (a decimal number such as 107.9)", token);
        return 0.0;
    }
    if (*value < min || *value > max) {
        char buffer[96];
        // The bounds are printed in short form, so 0.0 and 1000.0 appear as 0..1000.
        std::snprintf(buffer, sizeof buffer, " must be in %g..%g, found ", min, max);
        reject(std::string(what) + buffer + token->text);
        return 0.0;
    }
    return *value;
}

std::string ScenarioArgs::text(std::string_view what)
{
    const ScenarioToken* token = next(what);
    return token == nullptr ? std::string() : token->text;
}

// Takes a word or a quoted string; the check is there for "", which is a valid token without
// content.
std::string ScenarioArgs::nonEmptyText(std::string_view what)
{
    std::string value = text(what);
    if (!failed() && value.empty()) {
        reject(std::string(what) + " may not be empty");
    }
    return value;
}

std::string ScenarioArgs::quoted(std::string_view what)
{
    const ScenarioToken* token = next(std::string(what) + " in double quotes");
    if (token == nullptr) {
        return {};
    }
    if (!token->isString()) {
        expected(std::string(what) + " in double quotes", token);
        return {};
    }
    return token->text;
}

// A bare * selects all windows where allowAll permits it, while "*" in quotes is a title of one
// character. A failed read returns a default WindowRef.
WindowRef ScenarioArgs::window(bool allowAll)
{
    const std::string what = allowAll ? "a window (a title in double quotes, or *)" : "a window title in double quotes";
    const ScenarioToken* token = next(what);
    WindowRef ref;
    if (token == nullptr) {
        return ref;
    }
    if (token->isString()) {
        ref.title = token->text;
    } else if (allowAll && token->text == "*") {
        ref.all = true;
    } else {
        expected(what, token);
    }
    return ref;
}

MessageRef ScenarioArgs::message()
{
    constexpr std::string_view what = "a message (a number or a registered name)";
    const ScenarioToken* token = next(what);
    MessageRef ref;
    if (token == nullptr) {
        return ref;
    }
    if (token->isWord()) {
        // Negative results are refused as well, which covers hex with the top bit set:
        // 0xFFFFFFFFFFFFFFFF parses to -1.
        if (const auto value = NumberText::parseInteger(token->text)) {
            if (*value < 0 || *value > 0xFFFFFFFFLL) {
                reject("a message number must be in 0..4294967295, found " + token->text);
                return ref;
            }
            ref.number = static_cast<std::uint32_t>(*value);
            return ref;
        }
        // A word that starts like a number but does not parse, such as 12ab, is an error and not a
        // name. In quotes it would be taken as a name, since strings skip this branch. front()
        // relies on a word having at least one character.
        const char first = token->text.front();
        if (first == '-' || (first >= '0' && first <= '9')) {
            expected(what, token);
            return ref;
        }
    }
    if (token->text.empty()) {
        expected(what, token);
        return ref;
    }
    ref.name = token->text;
    return ref;
}

CardSlot ScenarioArgs::cardSlot()
{
    // A failed choice() gives -1 and so ends up as Sd; the recorded error marks it as invalid.
    return choice("sd or usb", {"sd", "usb"}) == 1 ? CardSlot::Usb : CardSlot::Sd;
}

bool ScenarioArgs::insertedState()
{
    return choice("in or out", {"in", "out"}) == 0;
}

// Returns an empty string for an acceptable path, otherwise the rest of a sentence that the caller
// begins with the name of the argument.
std::string ScenarioArgs::devicePathProblem(std::string_view path)
{
    const std::string shown = ", found \"" + std::string(path) + "\"";
    if (path.empty() || path.front() != '\\') {
        return "must be a device path that starts with a backslash" + shown;
    }
    if (path.find('/') != std::string_view::npos || path.find(':') != std::string_view::npos) {
        return "may not hold '/' or ':' (device paths use backslashes and have no drive)" + shown;
    }
    std::size_t start = 1;
    while (start <= path.size()) {
        // find() gives npos for the last component, and min() turns that into the end of the path.
        // For "\a\..\b" the parts are "a" and then "..", which is refused. After a trailing
        // backslash, start equals the size and the part is empty, which passes.
        const std::size_t stop = std::min(path.find('\\', start), path.size());
        const std::string_view part = path.substr(start, stop - start);
        if (part == "." || part == "..") {
            return "may not hold a '.' or '..' component" + shown;
        }
        start = stop + 1;
    }
    return {};
}

// The path is returned even when it was refused, so the result may be used only if failed() is
// false.
std::string ScenarioArgs::devicePath(std::string_view what)
{
    const std::string path = text(what);
    if (failed()) {
        return path;
    }
    const std::string problem = devicePathProblem(path);
    if (!problem.empty()) {
        reject(std::string(what) + " " + problem);
    }
    return path;
}

namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table. By the Gregorian rule 2000 has a 29 February
// and 1900 has none.
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Splits "A<sep>B<sep>C" into decimal fields of the given digit counts (0 = the field may be
// missing); false on any other shape.
bool splitFields(std::string_view text, char separator, const int (&digits)[3], int (&out)[3], int& count)
{
    // count tells the caller how many fields were read; out keeps its old value for a field that
    // is missing.
    count = 0;
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // Only a text that ends right here may omit the field. With digits {2, 2, 0}, "07:30"
            // returns true with count 2, but "07:30:" goes on past the separator and fails for
            // want of digits.
            if (pos == text.size() && digits[i] == 0) {
                return true;
            }
            if (pos >= text.size() || text[pos] != separator) {
                return false;
            }
            ++pos;
        }
        // An optional field that is present needs exactly two digits.
        const int want = digits[i] == 0 ? 2 : digits[i];
        int value = 0;
        for (int d = 0; d < want; ++d, ++pos) {
            if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
                return false;
            }
            value = value * 10 + (text[pos] - '0');
        }
        out[i] = value;
        ++count;
    }
    return pos == text.size();
}

}  // namespace

void ScenarioArgs::date(LocalDateTime& when)
{
    constexpr std::string_view what = "a date YYYY-MM-DD";
    const ScenarioToken* token = next(what);
    if (token == nullptr) {
        return;
    }
    int fields[3] = {};
    int count = 0;
    if (!token->isWord() || !splitFields(token->text, '-', {4, 2, 2}, fields, count)) {
        expected(what, token);
        return;
    }
    // The month is tested before daysInMonth() is called, and the short-circuit keeps a month such
    // as 13 away from its table. The fields hold no negative values, since splitFields() accepts
    // digits only.
    if (fields[0] < 1601 || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 ||
        fields[2] > daysInMonth(fields[0], fields[1])) {
        reject("no such date: " + token->text);
        return;
    }
    // Only the date fields are set, and only after every check, so a time already stored in when
    // survives and a failure changes nothing.
    when.year = fields[0];
    when.month = fields[1];
    when.day = fields[2];
}

void ScenarioArgs::timeOfDay(LocalDateTime& when)
{
    constexpr std::string_view what = "a time HH:MM or HH:MM:SS";
    const ScenarioToken* token = next(what);
    if (token == nullptr) {
        return;
    }
    int fields[3] = {};
    int count = 0;
    if (!token->isWord() || !splitFields(token->text, ':', {2, 2, 0}, fields, count)) {
        expected(what, token);
        return;
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) {
        reject("no such time of day: " + token->text);
        return;
    }
    when.hour = fields[0];
    when.minute = fields[1];
    // Without a seconds field the time starts at the full minute.
    when.second = count == 3 ? fields[2] : 0;
}

std::string ScenarioArgs::hexBytes(bool allowEmpty)
{
    std::string bytes;
    // An open half byte is carried from token to token, so digits may be grouped freely: "4 1 42"
    // gives the bytes 0x41 0x42.
    int pending = -1;
    if (failed()) {
        return bytes;
    }
    if (atEnd() && !allowEmpty) {
        expected("hex bytes", nullptr);
        return bytes;
    }
    while (!atEnd()) {
        const ScenarioToken& token = tokens_[pos_++];
        if (!token.isWord() || !NumberText::appendHexDigits(token.text, bytes, pending)) {
            expected("hex bytes (pairs of the digits 0-9 a-f)", &token);
            return {};
        }
    }
    // A digit left over at the end has no partner. Bytes already collected are dropped, so a
    // failed read yields no partial payload.
    if (pending >= 0) {
        reject("hex bytes need an even number of digits");
        return {};
    }
    return bytes;
}

// Must come after the last read of a command, because it takes whatever is still unread as an
// error.
void ScenarioArgs::end()
{
    if (!failed() && !atEnd()) {
        reject("unexpected " + describe(tokens_[pos_]) + " after the command's arguments");
    }
}

}  // namespace sim
