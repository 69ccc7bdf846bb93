/*
 * Stores scenario results as lines of text and reads them back. A record opens with "scenario
 * FILE", continues with one "key value" line per field and closes with "end". The report is
 * preceded by its line count, so its lines can hold any text without being taken for keys. Parsing
 * is strict: the first line that does not fit fails the whole text, with its line number.
 */
#include "runner/ScenarioRecord.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// Splits "key value" at the first blank; a line that is only a key has an empty value.
std::pair<std::string, std::string> keyValue(const std::string& line)
{
    // Only the first blank splits, so "scenario my file.scn" keeps "my file.scn" whole, and
    // "stopped " gives an empty value.
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) {
        return {line, {}};
    }
    return {line.substr(0, blank), line.substr(blank + 1)};
}

// The whole text must be the number: "12x" stops at the "x" and fails, as do empty text and a
// value too large for the type.
template <class Number>
bool number(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Reads one record after its "scenario" line; false at a line it cannot take.
bool readRecord(std::istream& in, ScenarioRecord& record, std::size_t& lineNumber, std::string& error)
{
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto [key, value] = keyValue(line);
        bool ok = true;
        // Keys may come in a different order or be absent; an absent one leaves the field as the
        // record was created.
        if (key == "end") {
            return true;
        } else if (key == "status") {
            ok = number(value, record.status);
        } else if (key == "lines") {
            ok = number(value, record.lines);
        } else if (key == "checks") {
            ok = number(value, record.checks);
        } else if (key == "held") {
            ok = number(value, record.checksHeld);
        } else if (key == "failures") {
            ok = number(value, record.failures);
        } else if (key == "unit_ms") {
            ok = number(value, record.unitMs);
        } else if (key == "stopped") {
            record.stopped = value;
        } else if (key == "report") {
            std::size_t count = 0;
            ok = number(value, count);
            // Lines are taken unparsed, so a report line reading "end" does not close the record.
            // If the text runs out before the count is reached, `ok` turns false.
            for (std::size_t i = 0; ok && i < count; ++i) {
                ok = static_cast<bool>(std::getline(in, line));
                ++lineNumber;
                record.report.push_back(line);
            }
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(lineNumber) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    // The text ended before "end", as in a file cut short, so the incomplete record is refused.
    error = "the record of " + record.file + " has no end";
    return false;
}

}  // namespace

// The field values and report lines must hold no line break: a report line "a\nb" would count as
// one but be read back as two, and parse() would fail on the second.
std::string ScenarioRecordFile::format(const std::vector<ScenarioRecord>& records)
{
    std::ostringstream out;
    for (const ScenarioRecord& r : records) {
        out << "scenario " << r.file << "\nstatus " << r.status << "\nlines " << r.lines << "\nchecks " << r.checks
            << "\nheld " << r.checksHeld << "\nfailures " << r.failures << "\nunit_ms " << r.unitMs << "\nstopped "
            << r.stopped << "\nreport " << r.report.size() << "\n";
        for (const std::string& line : r.report) {
            out << line << "\n";
        }
        out << "end\n";
    }
    return out.str();
}

std::optional<std::vector<ScenarioRecord>> ScenarioRecordFile::parse(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::vector<ScenarioRecord> records;
    // Shared with readRecord(), which counts on, so errors give the line within the whole text.
    std::size_t lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto [key, value] = keyValue(line);
        if (key != "scenario") {
            error = "line " + std::to_string(lineNumber) + ": expected \"scenario FILE\", not \"" + line + "\"";
            return std::nullopt;
        }
        ScenarioRecord record;
        record.file = value;
        // One bad record discards those read before it as well.
        if (!readRecord(in, record, lineNumber, error)) {
            return std::nullopt;
        }
        records.push_back(std::move(record));
    }
    return records;
}

bool ScenarioRecordFile::write(const std::filesystem::path& file, const std::vector<ScenarioRecord>& records,
                               std::string& error)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << format(records);
    // Closing flushes the buffer, so a full disk shows in the stream's state before it is checked.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::optional<std::vector<ScenarioRecord>> ScenarioRecordFile::read(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // parse() knows only the text, so its message is collected here and the file's name put before
    // it.
    std::string why;
    auto records = parse(text.str(), why);
    if (!records) {
        error = file.string() + ": " + why;
    }
    return records;
}

}  // namespace sim
