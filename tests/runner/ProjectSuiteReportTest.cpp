// Reads back what the project's own scenario runs left (tests/scenarios/CMakeLists.txt):
// scenario.suite's JUnit report of `unit test tests/scenarios -j 8`, one per folder's CTest,
// and the traces of both runs. Run as scenario.report, after them; the folders come from the
// environment (PROJECT_FOLDER, JUNIT_FOLDER, RUNS_FOLDER).
#include "JUnitFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace sim {
namespace {

namespace fs = std::filesystem;

// An unset variable and one set to nothing both come back as an empty path, which SetUp() takes as
// a reason to skip.
fs::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? fs::path() : fs::path(value);
}

// A file that cannot be opened reads as an empty string, with no error raised, so callers have to
// check for that themselves.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scenario files under `folder`, as paths relative to the project ("tests/scenarios/boot.scn").
std::set<std::string> scenariosIn(const fs::path& project, const std::string& folder)
{
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(project / folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".scn") {
            // Forward slashes and a path relative to the project give the same form as the `file`
            // of a reported case, so the two sets can be compared directly.
            found.insert(entry.path().lexically_relative(project).generic_string());
        }
    }
    return found;
}

class ProjectSuiteReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = fromEnvironment("PROJECT_FOLDER");
        junit_ = fromEnvironment("JUNIT_FOLDER");
        runs_ = fromEnvironment("RUNS_FOLDER");
        // One missing folder is enough to skip: a skip in SetUp() keeps the test body from
        // running.
        if (project_.empty() || junit_.empty() || runs_.empty()) {
            GTEST_SKIP() << "run as scenario.report, after the scenario runs";
        }
    }

    // A report that does not parse is recorded as a failure, but the test goes on with an empty
    // JUnitFile: ASSERT_TRUE cannot be used in a function that returns a value.
    JUnitFile report(const std::string& name)
    {
        std::string error;
        const auto file = JUnitFile::parse(readFile(junit_ / name), error);
        EXPECT_TRUE(file) << name << ": " << error;
        return file.value_or(JUnitFile{});
    }

    fs::path project_;
    fs::path junit_;
    fs::path runs_;
};

TEST_F(ProjectSuiteReportTest, TheSuitesReportHasEveryScenarioOnceInItsFolderAndNoFailure)
{
    const JUnitFile suite = report("suite.xml");
    const std::set<std::string> expected = scenariosIn(project_, "tests/scenarios");
    EXPECT_EQ(suite.tests, expected.size());
    EXPECT_EQ(suite.failures, 0u);
    EXPECT_EQ(suite.errors, 0u);
    EXPECT_EQ(suite.skipped, 0u);
    std::set<std::string> reported;
    std::set<std::string> folders;
    for (const JUnitSuite& s : suite.suites) {
        EXPECT_TRUE(folders.insert(s.name).second) << "two testsuites for " << s.name;
        EXPECT_EQ(s.tests, s.cases.size()) << s.name;
        for (const JUnitCase& c : s.cases) {
            EXPECT_EQ(c.classname, s.name);
            // With suite "tests/scenarios" and case "boot.scn" the file must be
            // "tests/scenarios/boot.scn".
            EXPECT_EQ(c.file, s.name + "/" + c.name);
            EXPECT_EQ(c.outcome, "passed") << c.file << ": " << c.message;
            // The set alone would swallow a repeated scenario, so the result of insert is what
            // shows it.
            EXPECT_TRUE(reported.insert(c.file).second) << c.file << " twice";
        }
    }
    EXPECT_EQ(reported, expected);
    // A case named "homedeck/x.scn" inside "tests/scenarios" would pass the checks above; this one
    // requires the subfolder to have a testsuite of its own.
    EXPECT_TRUE(folders.count("tests/scenarios/homedeck") == 1 && folders.count("tests/scenarios") == 1);
}

TEST_F(ProjectSuiteReportTest, TheFoldersReportsTogetherHoldEveryScenario)
{
    std::set<std::string> expected = scenariosIn(project_, "tests/scenarios");
    // The folders' runs also cover the peers' scenarios, which the suite's report does not hold.
    const std::set<std::string> peers = scenariosIn(project_, "tests/peers/scenarios");
    expected.insert(peers.begin(), peers.end());
    std::set<std::string> reported;
    for (const auto& entry : fs::directory_iterator(junit_)) {
        // suite.xml repeats scenarios that the folders' reports hold, so reading it here would
        // trip the duplicate check below.
        if (entry.path().filename() == "suite.xml" || entry.path().extension() != ".xml") {
            continue;
        }
        const JUnitFile folder = report(entry.path().filename().string());
        EXPECT_EQ(folder.failures + folder.errors, 0u) << entry.path();
        for (const JUnitCase& c : folder.allCases()) {
            EXPECT_TRUE(reported.insert(c.file).second) << c.file << " in two folders' reports";
        }
    }
    EXPECT_EQ(reported, expected);
}

TEST_F(ProjectSuiteReportTest, EveryScenarioWroteTheSameTraceInBothRuns)
{
    std::size_t compared = 0;
    for (const JUnitCase& c : report("suite.xml").allCases()) {
        // "tests/scenarios/boot.scn" becomes "tests/scenarios/boot", the folder of its trace under
        // both runs.
        const fs::path folder = fs::path(c.file).replace_extension();
        const fs::path first = runs_ / "suite" / folder / "trace.txt";
        const fs::path second = runs_ / "folders" / folder / "trace.txt";
        ASSERT_TRUE(fs::exists(first) && fs::exists(second)) << first << " " << second;
        const std::string trace = readFile(first);
        // Two empty traces would compare equal and prove nothing.
        EXPECT_FALSE(trace.empty()) << first;
        // Comparing inside EXPECT_TRUE keeps two whole traces out of the failure message.
        EXPECT_TRUE(trace == readFile(second)) << c.file << ": the traces of the two runs differ";
        ++compared;
    }
    // Without a floor, a report with no cases would skip the loop and pass; at least 101 scenarios
    // must have been compared.
    EXPECT_GT(compared, 100u);
}

}  // namespace
}  // namespace sim
