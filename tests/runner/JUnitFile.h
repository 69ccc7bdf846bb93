// Reads a JUnit XML report back for the tests, with Boost's XML parser (which refuses a file
// that is not well-formed): the totals, and per testsuite its counts and testcases.
#pragma once

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace sim {

// Turns the XML text of a report into plain structs. parse builds a property tree, walks the
// testsuite elements under the root and hands each testcase to readCase, and allCases later
// flattens the suites' cases into one list. The counts are copied from the report's attributes and
// never recomputed from the cases, so a caller can compare the two. A missing or non-numeric count
// throws inside the tree and comes out as an empty optional with an error text.
struct JUnitCase {
    std::string name;
    std::string classname;
    std::string file;
    std::string outcome;  // "passed", "failure", "error" or "skipped"
    std::string message;
    std::string text;     // the failure's or error's text
};

// The counts are the element's own attributes; nothing here checks them against cases.size().
struct JUnitSuite {
    std::string name;
    std::size_t tests = 0, failures = 0, errors = 0, skipped = 0;
    std::vector<JUnitCase> cases;
};

struct JUnitFile {
    std::size_t tests = 0, failures = 0, errors = 0, skipped = 0;
    std::vector<JUnitSuite> suites;

    // Nothing, with `error`, when the text is no well-formed report.
    static std::optional<JUnitFile> parse(const std::string& xml, std::string& error)
    {
        namespace pt = boost::property_tree;
        pt::ptree tree;
        try {
            std::istringstream in(xml);
            pt::read_xml(in, tree);
            JUnitFile file;
            // Throws when the root element is not testsuites, so a report with a bare testsuite at
            // the top is refused.
            const pt::ptree& top = tree.get_child("testsuites");
            file.tests = top.get<std::size_t>("<xmlattr>.tests");
            file.failures = top.get<std::size_t>("<xmlattr>.failures");
            file.errors = top.get<std::size_t>("<xmlattr>.errors");
            file.skipped = top.get<std::size_t>("<xmlattr>.skipped");
            for (const auto& [tag, suiteTree] : top) {
                // Boost stores an element's attributes as a child named <xmlattr>, so the loop
                // meets that entry too and has to pass over it.
                if (tag != "testsuite") {
                    continue;
                }
                JUnitSuite suite;
                suite.name = suiteTree.get<std::string>("<xmlattr>.name");
                suite.tests = suiteTree.get<std::size_t>("<xmlattr>.tests");
                suite.failures = suiteTree.get<std::size_t>("<xmlattr>.failures");
                suite.errors = suiteTree.get<std::size_t>("<xmlattr>.errors");
                suite.skipped = suiteTree.get<std::size_t>("<xmlattr>.skipped");
                for (const auto& [caseTag, caseTree] : suiteTree) {
                    if (caseTag == "testcase") {
                        suite.cases.push_back(readCase(caseTree));
                    }
                }
                file.suites.push_back(suite);
            }
            return file;
        } catch (const std::exception& e) {
            // Syntax errors, absent attributes and failed number conversions all arrive here; on
            // success error is left untouched.
            error = e.what();
            return std::nullopt;
        }
    }

    // Keeps report order: suite by suite, and within a suite case by case.
    std::vector<JUnitCase> allCases() const
    {
        std::vector<JUnitCase> all;
        for (const JUnitSuite& suite : suites) {
            all.insert(all.end(), suite.cases.begin(), suite.cases.end());
        }
        return all;
    }

private:
    static JUnitCase readCase(const boost::property_tree::ptree& tree)
    {
        JUnitCase c;
        c.name = tree.get<std::string>("<xmlattr>.name");
        c.classname = tree.get<std::string>("<xmlattr>.classname");
        c.file = tree.get<std::string>("<xmlattr>.file", "");
        c.outcome = "passed";
        // A case with none of these children stays "passed"; if it had several, the last in this
        // list would win.
        for (const char* kind : {"failure", "error", "skipped"}) {
            if (const auto child = tree.get_child_optional(kind)) {
                c.outcome = kind;
                c.message = child->get<std::string>("<xmlattr>.message", "");
                c.text = child->get_value<std::string>();
            }
        }
        return c;
    }
};

}  // namespace sim
