// `unit test` as a user runs it, on small suites in a temporary folder: the lines, the summary
// and the exit status of passing, failing and unreadable scenarios, the JUnit report read
// back, the folder a failure leaves, limits that stop a hanging scenario while the others go
// on, shards that together run every scenario once, the filter and --fail-fast.
#include "JUnitFile.h"

#include "UnitProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sim {
namespace {

namespace fs = std::filesystem;

// One finished run of the command. A status of -1 stands for a shell that did not exit normally,
// so it equals none of the exit codes the tests expect.
struct SuiteRun {
    int status = -1;
    std::string out;
    std::string err;
    // Split without the line ends. The newline that closes the output adds no empty element, so
    // back() is the summary line.
    std::vector<std::string> lines;  // of `out`
};

using unittest::quote;
using unittest::readFile;
using unittest::writeFile;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A scenario that needs no boot and passes at once.
const char* const quickPass = "wait 10\nexpect no window \"NO_SUCH_WINDOW\"\n";
// One whose check fails, with a trace line since its mark.
const char* const failing = "start \"\\ResidentFlash\\Apps\\Dmb.exe\"\n"
                            "mark\n"
                            "close \"DMB_MAIN\"\n"
                            "expect window \"DMB_MAIN\"\n"
                            "expect no window \"NO_SUCH_WINDOW\"\n";

// Each test works in a folder of its own. unitTest() runs the real command there through a shell,
// scenario() puts its input in place and junit() reads a report back from the same folder.
class SuiteCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart, the test name keeps the
        // tests of one process apart.
        base_ = fs::temp_directory_path() / ("suite-command-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would mix its old reports and
        // scenarios into this run.
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // `unit test ARGS...` in the test's folder, so the scenarios are named relative to it.
    SuiteRun unitTest(const std::vector<std::string>& args)
    {
        // The count goes on over all tests of the process. It is raised for the out file and
        // reused for the err file, so the first run writes out1 and err1. Neither name ends in
        // .scn, so a run on "." does not take them for scenarios.
        static int count = 0;
        const fs::path out = base_ / ("out" + std::to_string(++count));
        const fs::path err = base_ / ("err" + std::to_string(count));
        std::string command = "cd " + quote(base_.string()) + " && " + quote(UNIT_COMMAND) + " test";
        for (const std::string& arg : args) {
            command += " " + quote(arg);
        }
        // With /dev/null as its input the command cannot wait for a terminal. The redirections
        // belong to the command after &&, not to the cd.
        command += " >" + quote(out.string()) + " 2>" + quote(err.string()) + " </dev/null";
        const int status = std::system(command.c_str());
        SuiteRun run;
        // std::system returns a wait status, not an exit code. WEXITSTATUS has a meaning only if
        // WIFEXITED holds.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readFile(out);
        run.err = readFile(err);
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            run.lines.push_back(line);
        }
        return run;
    }

    // The tests name files in subfolders without creating these first, so this relies on writeFile
    // to make the parent folders.
    void scenario(const std::string& relative, const std::string& text) { writeFile(base_ / relative, text); }

    // A report that cannot be parsed fails the test but does not end it: the caller gets an empty
    // JUnitFile. Callers that index into suites or cases must therefore assert the sizes first.
    JUnitFile junit(const std::string& name)
    {
        std::string error;
        const auto file = JUnitFile::parse(readFile(base_ / name), error);
        EXPECT_TRUE(file) << error;
        return file.value_or(JUnitFile{});
    }

    fs::path base_;
};

TEST_F(SuiteCommandTest, PassingFailingAndUnreadableScenariosWithTheirReport)
{
    scenario("suite/pass.scn", quickPass);
    scenario("suite/sub/fail.scn", failing);
    // The second line has a word where a number belongs, which is why the position expected below
    // is suite/bad.scn:2.
    scenario("suite/bad.scn", "wait 10\nwait soon\n");
    scenario("suite/notes.txt", "not a scenario");
    const SuiteRun run = unitTest({"suite", "-j", "2", "--junit", "report.xml"});
    // One failed check is enough for status 1, although an unreadable scenario is in the suite
    // too; unreadable ones alone would give 2.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    ASSERT_FALSE(run.lines.empty()) << run.err;
    // The summary counts the unreadable bad.scn as failed along with fail.scn. notes.txt appears
    // in no count.
    EXPECT_EQ(run.lines.back(), "1 passed, 2 failed");
    // The scenario waits 10 ms of unit time, which is 0.0 s at one decimal.
    EXPECT_TRUE(contains(run.out, "ok   suite/pass.scn (1 check held, 0.0 s unit time, ")) << run.out;
    EXPECT_TRUE(contains(run.out, "FAIL suite/bad.scn (unreadable: suite/bad.scn:2: ")) << run.out;
    // The missing DMB_MAIN window fails the first check and the check after it still runs and
    // holds, hence 1 of 2.
    EXPECT_TRUE(contains(run.out, "FAIL suite/sub/fail.scn (1 of 2 checks held, 1 line failed, ")) << run.out;
    // Below the failure: the line, what was found, the trace since the mark, as `unit script` prints them.
    EXPECT_TRUE(contains(run.out, "  suite/sub/fail.scn:4: expect window \"DMB_MAIN\"\n"
                                  "    did not hold: there is no window \"DMB_MAIN\"\n"
                                  "    trace since the last mark:\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "post unit -> \"DMB_MAIN\" WM_CLOSE 0 0")) << run.out;
    // Without --shots the folder is unit-test-output, followed by the scenario's path without its
    // extension.
    EXPECT_TRUE(contains(run.out, "  trace, log and pictures: unit-test-output/suite/sub/fail\n")) << run.out;

    // The failure keeps its folder; the passing scenario leaves none.
    EXPECT_TRUE(contains(readFile(base_ / "unit-test-output/suite/sub/fail/trace.txt"), "WM_CLOSE"));
    EXPECT_TRUE(fs::exists(base_ / "unit-test-output/suite/sub/fail/log.txt"));
    EXPECT_FALSE(fs::exists(base_ / "unit-test-output/suite/pass"));

    const JUnitFile report = junit("report.xml");
    EXPECT_EQ(report.tests, 3u);
    // The report keeps apart what the summary adds up: its "2 failed" is one failure (fail.scn)
    // and one error (bad.scn).
    EXPECT_EQ(report.failures, 1u);
    EXPECT_EQ(report.errors, 1u);
    EXPECT_EQ(report.skipped, 0u);
    // Asserted because the lines below index into suites. A suite holds the scenarios directly in
    // its folder, so suite/sub is not counted in suite.
    ASSERT_EQ(report.suites.size(), 2u);
    EXPECT_EQ(report.suites[0].name, "suite");
    EXPECT_EQ(report.suites[0].tests, 2u);
    EXPECT_EQ(report.suites[1].name, "suite/sub");
    ASSERT_EQ(report.suites[1].cases.size(), 1u);
    const JUnitCase& failure = report.suites[1].cases[0];
    EXPECT_EQ(failure.outcome, "failure");
    EXPECT_EQ(failure.name, "fail.scn");
    EXPECT_TRUE(contains(failure.message, "did not hold: there is no window \"DMB_MAIN\"")) << failure.message;
    EXPECT_TRUE(contains(failure.text, "post unit -> \"DMB_MAIN\" WM_CLOSE 0 0")) << failure.text;
    EXPECT_EQ(report.suites[0].cases[0].outcome, "error");  // bad.scn comes first
    EXPECT_TRUE(contains(report.suites[0].cases[0].message, "unreadable")) << report.suites[0].cases[0].message;
}

TEST_F(SuiteCommandTest, OnlyUnreadableOnesExitTwoAndTheOthersStillRun)
{
    scenario("a_bad.scn", "frobnicate\n");
    scenario("b.scn", quickPass);
    scenario("c.scn", quickPass);
    // One job at a time lets the test tie each scenario to a fixed line of the output.
    const SuiteRun run = unitTest({".", "-j", "1"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    // Five lines: the FAIL line, one line of detail below it, two ok lines and the summary. That
    // is why b.scn is looked for at index 2.
    ASSERT_EQ(run.lines.size(), 5u) << run.out;
    // rfind with position 0 can match only at the start of the line, so this is a test for a
    // prefix.
    EXPECT_EQ(run.lines[0].rfind("FAIL a_bad.scn (unreadable: a_bad.scn:1: ", 0), 0u) << run.out;
    EXPECT_EQ(run.lines[2].rfind("ok   b.scn", 0), 0u) << run.out;
    EXPECT_EQ(run.lines[3].rfind("ok   c.scn", 0), 0u) << run.out;
    EXPECT_EQ(run.lines.back(), "2 passed, 1 failed");
}

TEST_F(SuiteCommandTest, HangingScenariosAreStoppedAtTheirLimitsNamingTheProgram)
{
    // A program that keeps the turn for ten minutes (the kernel tests' client, busy without
    // calling the kernel), with the kernel's own turn limit off: the wall-time limit ends it.
    scenario("spin.scn", "file \"\\ResidentFlash\\Spin.exe\" text \"program = kernel_test_client\"\n"
                         "start \"\\ResidentFlash\\Spin.exe\" \"spin 600000\"\n"
                         "wait 100\n"
                         "expect no window \"NO_SUCH_WINDOW\"\n");
    // Ten minutes of unit time against a limit of one.
    scenario("long.scn", "wait 600000\nexpect no window \"NO_SUCH_WINDOW\"\n");
    scenario("pass.scn", quickPass);
    // Three jobs let pass.scn finish while the other two are held up. Each of those meets a
    // different limit: long.scn the unit time, spin.scn the wall time.
    const SuiteRun run = unitTest({".", "-j", "3", "--scenario-limit", "unit=1min,wall=3s", "--turn-limit", "0", "--junit",
                              "r.xml"});
    // A scenario stopped at a limit counts as failed, not as unreadable, so the status is 1.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "1 passed, 2 failed");
    EXPECT_TRUE(contains(run.out, "ok   pass.scn")) << run.out;
    EXPECT_TRUE(contains(run.out, "FAIL spin.scn (stopped: the scenario reached its limit of 3 s of wall time")) << run.out;
    EXPECT_TRUE(contains(run.out, "; Spin.exe pid=")) << run.out;
    EXPECT_TRUE(contains(run.out, "(no call since it started) held the turn")) << run.out;
    EXPECT_TRUE(contains(run.out, "FAIL long.scn (stopped: the scenario reached its limit of 1 min of unit time"))
        << run.out;
    // The wait of 600000 ms is cut off at the limit of 60000 ms, so the line shows 60.0 s.
    EXPECT_TRUE(contains(run.out, "60.0 s unit time")) << run.out;
    // In long.scn the wait is the first line, which leaves its expect as the one line not run.
    EXPECT_TRUE(contains(run.out, "the run stopped there: 1 line after it was not run")) << run.out;
    const JUnitFile report = junit("r.xml");
    EXPECT_EQ(report.failures, 2u);
    // The case is looked up by name, so the check does not depend on the order of the cases in the
    // report.
    for (const JUnitCase& c : report.allCases()) {
        if (c.name == "spin.scn") {
            EXPECT_TRUE(contains(c.message, "Spin.exe pid=")) << c.message;
        }
    }
}

// The processes whose environment holds `text` (the unit's programs have their unit root in it).
std::vector<int> processesWith(const std::string& text)
{
    std::vector<int> found;
    // Needs Linux: /proc has one folder named by number for each process, and environ there shows
    // the environment a program was started with. A change made by setenv shows up after the next
    // exec.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Names such as "self" or "meminfo" are skipped first, so std::stoi sees digits only. The
        // test's own process is left out.
        if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == ::getpid()) {
            continue;
        }
        if (contains(readFile(entry.path() / "environ"), text)) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

TEST_F(SuiteCommandTest, CtrlCEndsTheRunningScenariosWithEverythingTheyStarted)
{
    // The program would stay busy for ten minutes, far longer than the test waits, so it is still
    // running when the signal comes.
    scenario("spin.scn", "file \"\\ResidentFlash\\Spin.exe\" text \"program = kernel_test_client\"\n"
                         "start \"\\ResidentFlash\\Spin.exe\" \"spin 600000\"\n"
                         "wait 100\n");
    scenario("later.scn", quickPass);
    // The runner gets a temporary folder of its own, so the check at the end that it is empty
    // concerns what the runner and its units put there. run.out and r.xml lie outside it.
    fs::create_directories(base_ / "tmp");
    // unitTest() would block until the command ends and gives no process id. Here the test needs
    // the id to send the signal while the command runs.
    const pid_t runner = ::fork();
    // The test must stop if fork fails: it returns -1 then, and kill(-1, SIGINT) below would
    // signal every process this user may signal.
    ASSERT_GE(runner, 0);
    // The child must leave through exec or _exit. Returning from here would run the remaining
    // tests a second time in the child.
    if (runner == 0) {
        if (::chdir(base_.c_str()) != 0) {
            ::_exit(127);
        }
        ::setenv("TMPDIR", (base_ / "tmp").c_str(), 1);
        // The relative name lands in the test's folder because of the chdir before it. Both output
        // streams share this file, so their lines can be checked together.
        const int fd = ::open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execl(UNIT_COMMAND, UNIT_COMMAND, "test", "spin.scn", "later.scn", "-j", "1", "--turn-limit", "0",
                "--junit", "r.xml", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait (at most 60 s) until the busy program runs, then interrupt the runner as Ctrl-C would.
    const std::string unitRoots = (base_ / "tmp").string();
    for (int i = 0; i < 600 && processesWith(unitRoots).size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // An EXPECT, not an ASSERT: after a failure the signal must still be sent and the runner
    // waited for, or it would be left running.
    EXPECT_GE(processesWith(unitRoots).size(), 3u);  // the runner, its `unit script`, Spin
    ::kill(runner, SIGINT);
    int status = 0;
    ::waitpid(runner, &status, 0);
    // Read after waitpid, when the runner has written all its output.
    const std::string out = readFile(base_ / "run.out");
    // With SIGINT being 2 the expected status is 130. WIFEXITED requires that the runner exits by
    // itself and is not ended by the signal, so it has had the chance to clean up.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status << "\n" << out;
    EXPECT_TRUE(contains(out, "FAIL spin.scn (killed: the suite was interrupted by ")) << out;
    // With one job later.scn had not started, so it is skipped and not failed.
    EXPECT_TRUE(contains(out, "0 passed, 1 failed, 1 skipped\nunit test: interrupted by ")) << out;
    // The report is written for an interrupted suite as well.
    EXPECT_EQ(junit("r.xml").skipped, 1u);
    // Nothing of the scenario's unit is left running, and its copy of the root is gone.
    for (int i = 0; i < 100 && !processesWith(unitRoots).empty(); ++i) {
        // Up to 10 s (100 times 100 ms) for processes that are still ending after the runner has
        // gone.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(processesWith(unitRoots).empty());
    EXPECT_TRUE(fs::is_empty(base_ / "tmp"));
}

TEST_F(SuiteCommandTest, FourShardsTogetherRunEveryScenarioExactlyOnce)
{
    std::vector<std::string> all;
    // The names are already in byte order, the order in which the suite is dealt out to the
    // shards.
    for (const char* name : {"a.scn", "b.scn", "c/d.scn", "c/e.scn", "c/f/g.scn", "h.scn", "i.scn", "j/k.scn",
                             "j/l.scn", "m.scn"}) {
        scenario(std::string("suite/") + name, quickPass);
        all.push_back(std::string("suite/") + name);
    }
    std::map<std::string, int> runs;
    std::vector<std::size_t> sizes;
    std::size_t reported = 0;
    for (int k = 1; k <= 4; ++k) {
        const std::string xml = "shard" + std::to_string(k) + ".xml";
        const SuiteRun run = unitTest({"suite", "--shard", std::to_string(k) + "/4", "--junit", xml});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::size_t size = 0;
        for (const std::string& line : run.lines) {
            if (line.rfind("ok   ", 0) == 0) {
                // Cuts the name out between the five characters of "ok   " and the first " (". In
                // "ok   suite/a.scn (1 check" that bracket is found at 16, so 16 - 5 = 11
                // characters are taken: suite/a.scn.
                ++runs[line.substr(5, line.find(" (") - 5)];
                ++size;
            }
        }
        sizes.push_back(size);
        EXPECT_EQ(run.lines.front(), "shard " + std::to_string(k) + "/4: " + std::to_string(size) + " scenarios");
        EXPECT_EQ(run.lines.back(), std::to_string(size) + " passed, 0 failed");
        reported += junit(xml).tests;
    }
    // Ten scenarios dealt out in turn to four shards: the first two shards get a third one.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3, 2, 2}));
    EXPECT_EQ(reported, all.size());
    ASSERT_EQ(runs.size(), all.size());
    // With as many names as the suite has and a count of 1 for each of these, no scenario is
    // missing, doubled or unknown.
    for (const std::string& name : all) {
        EXPECT_EQ(runs[name], 1) << name;
    }

    // The CI configuration's merge of the four reports: one testsuite per folder again.
    std::string command = "cd " + quote(base_.string()) + " && " + quote(MERGE_JUNIT) + " merged.xml";
    for (int k = 1; k <= 4; ++k) {
        command += " shard" + std::to_string(k) + ".xml";
    }
    // The test ends here if the merge fails, as there would be no merged report to read.
    ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
    const JUnitFile merged = junit("merged.xml");
    EXPECT_EQ(merged.tests, all.size());
    EXPECT_EQ(merged.failures + merged.errors + merged.skipped, 0u);
    std::vector<std::string> folders;
    std::size_t cases = 0;
    for (const JUnitSuite& suite : merged.suites) {
        folders.push_back(suite.name);
        EXPECT_EQ(suite.tests, suite.cases.size()) << suite.name;
        cases += suite.cases.size();
    }
    // Shard 1 holds a.scn, c/f/g.scn and j/l.scn, so suite/c first turns up in the report of shard
    // 3. The expected order is by name all the same, not by first appearance.
    EXPECT_EQ(folders, (std::vector<std::string>{"suite", "suite/c", "suite/c/f", "suite/j"}));
    EXPECT_EQ(cases, all.size());
}

TEST_F(SuiteCommandTest, FilteredOutScenariosAreSkippedAndFailFastSkipsTheRest)
{
    scenario("a/one.scn", quickPass);
    scenario("a/two.scn", quickPass);
    scenario("b/three.scn", quickPass);
    const SuiteRun filtered = unitTest({".", "--filter", "a/*", "--junit", "f.xml"});
    // Skipped scenarios do not change the status.
    EXPECT_EQ(filtered.status, 0) << filtered.out << filtered.err;
    EXPECT_EQ(filtered.lines.back(), "2 passed, 0 failed, 1 skipped");
    EXPECT_EQ(junit("f.xml").skipped, 1u);

    // Added after the filtered run, which would otherwise have found these three as well and
    // skipped them.
    scenario("c/a_fail.scn", failing);
    scenario("c/b.scn", quickPass);
    scenario("c/c.scn", quickPass);
    // a_fail.scn comes first in byte order and runs alone, so nothing else has started when it
    // fails. That makes the count of two skipped exact.
    const SuiteRun fast = unitTest({"c", "-j", "1", "--fail-fast", "--junit", "ff.xml"});
    EXPECT_EQ(fast.status, 1) << fast.out << fast.err;
    EXPECT_EQ(fast.lines.back(), "0 passed, 1 failed, 2 skipped");
    const JUnitFile report = junit("ff.xml");
    EXPECT_EQ(report.skipped, 2u);
    EXPECT_EQ(report.failures, 1u);
}

TEST_F(SuiteCommandTest, ShotsKeepEveryScenariosFolderAndAGivenRootIsCopied)
{
    scenario("s/pass.scn", "screenshot first\n" + std::string(quickPass));
    // The file exists only in the root prepared below, so this check holds only if the unit runs
    // on that root's content.
    scenario("s/marker.scn", "expect file \"\\DataStorage\\marker.txt\" text \"from the root\"\n");
    const SuiteRun init = unitTest({});  // no PATH: refused
    EXPECT_EQ(init.status, 2);
    ASSERT_EQ(std::system((quote(UNIT_COMMAND) + " init " + quote((base_ / "root").string()) + " >/dev/null").c_str()), 0);
    // Must follow init, which creates the root. The unit's path \DataStorage lies under device in
    // the root's folder.
    writeFile(base_ / "root/device/DataStorage/marker.txt", "from the root");
    // Both relative folders are resolved in the test's folder, where the command runs.
    const SuiteRun run = unitTest({"s", "--root", "root", "--shots", "kept"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.lines.back(), "2 passed, 0 failed");
    // With --shots a passing scenario keeps its folder too, unlike in a run without it.
    EXPECT_TRUE(fs::exists(base_ / "kept/s/pass/shots/first.png"));
    EXPECT_TRUE(fs::exists(base_ / "kept/s/pass/trace.txt"));
    EXPECT_TRUE(fs::exists(base_ / "kept/s/marker/log.txt"));
}

}  // namespace
}  // namespace sim
