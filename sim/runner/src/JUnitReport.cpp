/*
 * Turns suite results into a JUnit XML report, with one testsuite for each scenario folder and one
 * testcase for each scenario. The results are first grouped by folder and counted as a whole; each
 * group is then counted again for its own element. The text is built completely in memory before
 * it goes to the file.
 */
#include "runner/JUnitReport.h"

#include "runner/XmlText.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace sim {

namespace {

// Totals for one folder or for the whole report. A passed scenario raises only the number of
// tests, so passes are what remains after failures, errors and skips are taken off.
struct Counts {
    std::size_t tests = 0;
    std::size_t failures = 0;
    std::size_t errors = 0;
    std::size_t skipped = 0;
    double time = 0;

    void add(const SuiteResult& r)
    {
        ++tests;
        failures += r.kind == SuiteResult::Kind::Failed ? 1 : 0;
        errors += r.kind == SuiteResult::Kind::Unreadable ? 1 : 0;
        skipped += r.kind == SuiteResult::Kind::Skipped ? 1 : 0;
        // This adds up the scenarios' own times, so with several jobs side by side the sum can be
        // longer than the run took.
        time += r.wallSeconds;
    }
};

std::string seconds(double value)
{
    char buffer[32];
    // Three decimals give milliseconds, rounded: 1.23456 becomes 1.235.
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// Only the value is escaped; the name goes out as it stands and must already be a valid XML name.
// The leading space lets calls be chained directly after a tag name.
std::string attr(const std::string& name, const std::string& value)
{
    return " " + name + "=\"" + XmlText::escape(value, true) + "\"";
}

std::string countAttributes(const Counts& c)
{
    return attr("tests", std::to_string(c.tests)) + attr("failures", std::to_string(c.failures)) +
           attr("errors", std::to_string(c.errors)) + attr("skipped", std::to_string(c.skipped)) +
           attr("time", seconds(c.time));
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace

// Collects the child elements in body first, since whether there are any decides between a
// self-closing tag and an open and close pair.
std::string JUnitReport::testcase(const SuiteResult& r)
{
    const std::string file = r.scenario.file.filename().string();
    std::string xml = "    <testcase" + attr("name", file) + attr("classname", r.scenario.folder()) +
                      attr("file", r.scenario.name()) + attr("time", seconds(r.wallSeconds));
    std::string body;
    switch (r.kind) {
    case SuiteResult::Kind::Passed:
        break;
    case SuiteResult::Kind::Failed:
        body = "      <failure" + attr("message", r.message) + attr("type", "failed") + ">" +
               XmlText::escape(joined(r.details)) + "</failure>\n";
        break;
    case SuiteResult::Kind::Unreadable:
        body = "      <error" + attr("message", r.message) + attr("type", "unreadable") + ">" +
               XmlText::escape(joined(r.details)) + "</error>\n";
        break;
    case SuiteResult::Kind::Skipped:
        body = "      <skipped" + attr("message", r.message) + "/>\n";
        break;
    }
    // This applies to every kind of result, so a passed scenario whose output was kept also gets a
    // body.
    if (!r.outputFolder.empty()) {
        body += "      <system-out>" + XmlText::escape("trace, log and pictures: " + r.outputFolder + "\n") +
                "</system-out>\n";
    }
    if (body.empty()) {
        return xml + "/>\n";
    }
    return xml + ">\n" + body + "    </testcase>\n";
}

std::string JUnitReport::format(const std::vector<SuiteResult>& results)
{
    // The folders in the order their first scenario comes.
    std::vector<std::string> folders;
    // The map sorts by folder name, which is why the order of first appearance is kept in a
    // separate list. The pointers refer into the caller's results and are valid only while that
    // vector is unchanged, as it is during this call.
    std::map<std::string, std::vector<const SuiteResult*>> byFolder;
    Counts all;
    for (const SuiteResult& r : results) {
        const std::string folder = r.scenario.folder();
        if (byFolder.find(folder) == byFolder.end()) {
            folders.push_back(folder);
        }
        byFolder[folder].push_back(&r);
        all.add(r);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + attr("name", "unit test") +
                      countAttributes(all) + ">\n";
    for (const std::string& folder : folders) {
        Counts counts;
        std::string cases;
        for (const SuiteResult* r : byFolder[folder]) {
            counts.add(*r);
            cases += testcase(*r);
        }
        xml += "  <testsuite" + attr("name", folder) + countAttributes(counts) + ">\n" + cases + "  </testsuite>\n";
    }
    return xml + "</testsuites>\n";
}

bool JUnitReport::write(const std::filesystem::path& file, const std::vector<SuiteResult>& results, std::string& error)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << format(results);
    out.close();
    // Tested after closing, so that a failed open, write or final flush all end here.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace sim
