// The `unit` command line: what each command accepts, refuses and prints, and what it hands to
// the backend that runs a unit.
#include "UnitRootFixture.h"

#include "layout/RegistrySeed.h"
#include "layout/RootLock.h"
#include "unitcli/UnitCli.h"

#include "devices/RegistryFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace sim {
namespace {

// Runs nothing: it keeps each request in the order received, so a test can see what the command
// line made of its arguments. One object can serve several calls, and its lists grow with each of
// them.
class RecordingBackend : public UnitBackend {
public:
    int run(const UnitRoot& root, const RunRequest& request, std::ostream&, std::ostream&) override
    {
        root_ = root.root();
        runs.push_back(request);
        return 0;
    }
    int script(const UnitRoot& root, const ScriptRequest& request, std::ostream&, std::ostream&) override
    {
        root_ = root.root();
        scripts.push_back(request);
        // Unlike the other methods this returns 1, so a test can tell that the backend's status is
        // passed on as the exit status and not replaced by 0 or by the 2 of a refusal.
        return 1;
    }
    int shot(const UnitRoot& root, const ShotRequest& request, std::ostream&, std::ostream&) override
    {
        root_ = root.root();
        shots.push_back(request);
        return 0;
    }
    int ctl(const UnitRoot& root, const CtlRequest& request, std::ostream&, std::ostream&) override
    {
        root_ = root.root();
        ctls.push_back(request);
        return 0;
    }

    // Gets no UnitRoot, so root_ keeps its earlier value here; the root for this command travels
    // inside the request.
    int test(const TestRequest& request, std::ostream&, std::ostream&) override
    {
        tests.push_back(request);
        return 0;
    }

    // The root of the latest call that had one; earlier ones are overwritten.
    fs::path root_;
    std::vector<TestRequest> tests;
    std::vector<RunRequest> runs;
    std::vector<ScriptRequest> scripts;
    std::vector<ShotRequest> shots;
    std::vector<CtlRequest> ctls;
};

// Calls the command line in-process and reads its exit status and its two output streams. Tests
// that need a unit call layOut first, and those that look at requests pass a RecordingBackend.
class UnitCliTest : public UnitRootFixture {
protected:
    int unit(std::vector<std::string> args, UnitBackend* backend = nullptr)
    {
        // Both streams are emptied first, so out_ and err_ hold the text of the latest call only.
        // Check them before calling unit again.
        out_.str("");
        err_.str("");
        // This callback creates the folder it is given and reports success, without putting any
        // files in it. With no backend passed, the running commands end in "not available yet"
        // once their arguments have been accepted.
        UnitCli cli(out_, err_, [](const fs::path& folder, std::string&) {
            std::error_code ec;
            fs::create_directories(folder, ec);
            return true;
        }, backend);
        return cli.run(args);
    }

    // A fatal assertion leaves only this function, not the test that called it, so after a failed
    // layout the test goes on and may report more failures.
    void layOut() { ASSERT_EQ(unit({"init", root_.string()}), 0) << err_.str(); }

    std::string root() const { return root_.string(); }

    fs::path scenario(const std::string& name, const std::string& text)
    {
        writeFile(base_ / name, text);
        return base_ / name;
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(UnitCliTest, HelpAndUsage)
{
    // Misuse gives status 2 and writes to the error stream; help that was asked for gives 0 and
    // writes to the normal one. The checks below follow that split.
    EXPECT_EQ(unit({}), 2);
    EXPECT_NE(err_.str().find("usage:"), std::string::npos);
    EXPECT_EQ(unit({"--help"}), 0);
    EXPECT_NE(out_.str().find("unit script ROOT FILE... [--in-place] [--trace FILE] [--log FILE] [--shots DIR]"),
              std::string::npos);
    EXPECT_EQ(unit({"init", "--help"}), 0);
    EXPECT_NE(out_.str().find("usage: unit init ROOT"), std::string::npos);
    EXPECT_EQ(unit({"help", "shot"}), 0);
    EXPECT_NE(out_.str().find("usage: unit shot ROOT OUT.png [--wait MS]"), std::string::npos);
    EXPECT_EQ(unit({"frobnicate"}), 2);
    EXPECT_NE(err_.str().find("unit: no such command: frobnicate"), std::string::npos);
    EXPECT_EQ(unit({"init", root(), "--colour"}), 2);
    EXPECT_NE(err_.str().find("unit: unknown option --colour"), std::string::npos);
}

TEST_F(UnitCliTest, InitWithOptionsBeforeAndAfter)
{
    EXPECT_EQ(unit({"--no-card", "init", root(), "--model", "ZA3300T", "--no-phonelink"}), 0) << err_.str();
    // The whole output is compared, so the settings no option named are covered too, such as the
    // USB disk being out.
    EXPECT_EQ(out_.str(), "laid out a new unit in " + root() +
                              "\n  model ZA3300T, phone link not installed, SD card out, USB disk out\n");
    EXPECT_TRUE(UnitRoot(root_).check().ok());

    // A second init changes only what its options name. The card goes in, while the model and the
    // missing phone link stay as the first call set them.
    EXPECT_EQ(unit({"init", root(), "--card"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("laid out the unit in " + root() + " again\n"), std::string::npos);
    EXPECT_NE(out_.str().find("model ZA3300T, phone link not installed, SD card in"), std::string::npos);
}

TEST_F(UnitCliTest, InitRefusals)
{
    EXPECT_EQ(unit({"init"}), 2);
    EXPECT_NE(err_.str().find("unit init: which unit root? (give ROOT)"), std::string::npos);
    EXPECT_EQ(unit({"init", "a", "b"}), 2);
    EXPECT_NE(err_.str().find("unit init: unexpected argument \"b\""), std::string::npos);
    // Here the option exists but belongs to another command, which gives a different message from
    // the one for an unknown option.
    EXPECT_EQ(unit({"init", root(), "--port", "80"}), 2);
    EXPECT_NE(err_.str().find("--port is no option of unit init"), std::string::npos);
    EXPECT_EQ(unit({"init", root(), "--card", "--no-card"}), 2);
    EXPECT_NE(err_.str().find("--card and --no-card contradict each other"), std::string::npos);
    EXPECT_EQ(unit({"init", root(), "--phonelink", "--no-phonelink"}), 2);

    // A folder with someone's files in it must not be turned into a unit. It is removed again
    // below, because layOut would be refused for the same reason.
    writeFile(root_ / "mine.txt", "x");
    EXPECT_EQ(unit({"init", root()}), 2);
    EXPECT_NE(err_.str().find("is not empty and holds no unit"), std::string::npos);
    fs::remove_all(root_);

    layOut();
    std::string error;
    // Kept in a named variable so that the lock is still held while init runs; a discarded result
    // would be destroyed at the end of this statement.
    const auto lock = RootLock::acquire(root_ / "unit.lock", "unit run", error);
    EXPECT_EQ(unit({"init", root()}), 2);
    EXPECT_NE(err_.str().find("the unit is busy: pid"), std::string::npos);
}

TEST_F(UnitCliTest, RootsThatCannotRun)
{
    for (const char* command : {"run", "shot"}) {
        std::vector<std::string> args = {command, root()};
        // shot also needs an output file. With it in place, the missing root is the only thing
        // wrong.
        if (std::string(command) == "shot") {
            args.push_back((base_ / "out.png").string());
        }
        EXPECT_EQ(unit(args), 2);
        EXPECT_NE(err_.str().find(root() + " does not exist (lay out a unit with `unit init " + root() + "`)"),
                  std::string::npos)
            << err_.str();
    }
    // The folder now exists but is empty, which must give a different message from a folder that
    // is missing.
    fs::create_directories(root_);
    EXPECT_EQ(unit({"run", root()}), 2);
    EXPECT_NE(err_.str().find("is not a unit root"), std::string::npos);

    fs::remove_all(root_);
    layOut();
    std::string error;
    const auto lock = RootLock::acquire(root_ / "unit.lock", "unit run", error);
    EXPECT_EQ(unit({"run", root()}), 2);
    // The lock is held by this very process, so the message must give its own pid. The name in
    // brackets is the text handed to acquire above.
    EXPECT_NE(err_.str().find("the unit is busy: pid " + std::to_string(::getpid()) + " (unit run) is using it"),
              std::string::npos)
        << err_.str();
}

TEST_F(UnitCliTest, CommandsWithoutABackendAreNotAvailableYet)
{
    layOut();
    const fs::path good = scenario("good.scn", "boot\nwait 100\n");
    // Every line here is complete and names a laid out unit, so the only reason left to refuse it
    // is that unit was given no backend.
    const std::vector<std::vector<std::string>> commands = {
        {"run", root()},
        {"script", root(), good.string()},
        {"shot", root(), (base_ / "home.png").string()},
        {"ctl", root(), "tap", "459", "355"},
    };
    for (const auto& args : commands) {
        EXPECT_EQ(unit(args), 2);
        EXPECT_NE(err_.str().find("unit " + args[0] + ": not available yet"), std::string::npos) << err_.str();
    }
}

TEST_F(UnitCliTest, UnreadableScenariosExit2WithTheirLines)
{
    layOut();
    const fs::path good = scenario("good.scn", "boot\n");
    const fs::path bad = scenario("bad.scn", "boot\ntap 10\n# fine\nexpect window *\n");
    // All files are read before the command gives up, so one call reports each bad line. No
    // backend is passed, yet these messages come out, so the scenarios are read before the backend
    // is asked for.
    EXPECT_EQ(unit({"script", root(), good.string(), bad.string(), (base_ / "missing.scn").string()}), 2);
    EXPECT_EQ(err_.str(), bad.string() + ":2: expected Y at the end of the line\n" + bad.string() +
                              ":4: expected the window title in double quotes, found '*'\n" +
                              (base_ / "missing.scn").string() +
                              ": cannot read the scenario: No such file or directory\n");
}

TEST_F(UnitCliTest, ArgumentsOfTheRunningCommands)
{
    layOut();
    // Each row pairs a command with a part of its message. There is no backend here either, so
    // arguments are checked first. In the --wait row "-5" is taken as the option's value, and the
    // ctl rows show that its words are read as a scenario line for a unit that has already booted.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"run", root(), "--port", "0"}, "--port must be a port number in 1..65535, not \"0\""},
        {{"run", root(), "--port", "http"}, "--port must be a port number"},
        {{"script", root()}, "unit script: too few arguments"},
        {{"script", root(), "x.scn", "--trace", "/nonexistent/t.txt"}, "--trace: the folder /nonexistent does not exist"},
        {{"shot", root(), "/nonexistent/x.png"}, "unit shot: the folder /nonexistent does not exist"},
        {{"shot", root(), "x.png", "--wait", "-5"}, "--wait must be a number of milliseconds, not \"-5\""},
        {{"ctl", root()}, "unit ctl: too few arguments"},
        {{"ctl", root(), "tap", "1"}, "cannot read \"tap 1\": expected Y at the end of the line"},
        {{"ctl", root(), "model", "X"}, "'model' is a set-up command: it must come before 'boot'"},
        {{"run", root(), "--wait", "5"}, "--wait is no option of unit run"},
        {{"run", root(), "--shots", "/nonexistent/shots"}, "--shots: the folder \"/nonexistent/shots\" does not exist"},
        {{"run", root(), "--allow-host", " , "}, "--allow-host needs host names"},
        {{"script", root(), "x.scn", "--turn-limit", "soon"}, "--turn-limit must be a number of milliseconds"},
        {{"run", root(), "--turn-limit", "100"}, "--turn-limit is no option of unit run"},
        {{"run", root(), "--update-golden"}, "--update-golden is no option of unit run"},
        {{"script", root(), "x.scn", "--update-golden=yes"}, "--update-golden takes no value"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_EQ(unit(args), 2) << args[0];
        EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    }
}

TEST_F(UnitCliTest, TheBackendGetsCheckedRequests)
{
    layOut();
    RecordingBackend backend;
    const fs::path first = scenario("first.scn", "boot\nwait 100\n");
    const fs::path second = scenario("second.scn", "model X\nboot\n");
    // An option may come before the command's name. The expected 1 is the status that
    // RecordingBackend::script returns, not a refusal.
    EXPECT_EQ(unit({"--in-place", "script", root(), first.string(), second.string(), "--trace", (base_ / "t.txt").string(),
                    "--shots", (base_ / "shots").string(), "--turn-limit", "2000"},
                   &backend),
              1);
    ASSERT_EQ(backend.scripts.size(), 1u);
    const ScriptRequest& script = backend.scripts[0];
    ASSERT_EQ(script.scenarios.size(), 2u);
    EXPECT_EQ(script.scenarios[0].file, first.string());
    EXPECT_EQ(script.scenarios[0].commands.size(), 2u);
    EXPECT_TRUE(script.inPlace);
    EXPECT_EQ(script.traceFile, base_ / "t.txt");
    // An option that was not given stays empty, so a backend can tell it from one that was.
    EXPECT_EQ(script.logFile, std::nullopt);
    EXPECT_EQ(script.shotsFolder, base_ / "shots");
    EXPECT_EQ(script.turnLimitMs, 2000);
    EXPECT_FALSE(script.updateGolden);
    EXPECT_EQ(backend.root_, root_);
    EXPECT_EQ(unit({"script", root(), first.string(), "--update-golden"}, &backend), 1);
    ASSERT_EQ(backend.scripts.size(), 2u);
    EXPECT_TRUE(backend.scripts[1].updateGolden);

    // The value may follow an equals sign as well as a blank. The host list is split at commas and
    // the blanks around names are dropped, giving two names.
    EXPECT_EQ(unit({"run", root(), "--port=8080", "--allow-host", "bench.local, bench", "--shots", base_.string()}, &backend), 0);
    ASSERT_EQ(backend.runs.size(), 1u);
    EXPECT_EQ(backend.runs[0].port, 8080);
    EXPECT_EQ(backend.runs[0].allowedHosts, (std::vector<std::string>{"bench.local", "bench"}));
    EXPECT_EQ(backend.runs[0].shotsFolder, base_);

    EXPECT_EQ(unit({"shot", root(), (base_ / "home.png").string()}, &backend), 0);
    EXPECT_EQ(unit({"shot", root(), (base_ / "home.png").string(), "--wait", "0x10"}, &backend), 0);
    ASSERT_EQ(backend.shots.size(), 2u);
    // The first call gave no --wait, so this is the default. The second gave 0x10, which is read
    // as hexadecimal and gives 16.
    EXPECT_EQ(backend.shots[0].waitMs, 6000u);
    EXPECT_EQ(backend.shots[1].waitMs, 16u);

    // Here "-1" is an argument of the command and must not be taken for an option. The words are
    // joined with a blank into the line "remote -1", which is passed on beside its parsed form.
    EXPECT_EQ(unit({"ctl", root(), "remote", "-1"}, &backend), 0);
    ASSERT_EQ(backend.ctls.size(), 1u);
    EXPECT_EQ(backend.ctls[0].line, "remote -1");
    // Asserted first because std::get throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<cmd::Remote>(backend.ctls[0].command));
    EXPECT_EQ(std::get<cmd::Remote>(backend.ctls[0].command).code, -1);
}

TEST_F(UnitCliTest, TestReadsItsOptionsAndPathsAndRefusesBadOnes)
{
    layOut();
    RecordingBackend backend;
    // The paths stand apart among the options on purpose: "a" and "b.scn" must both be collected,
    // in this order, while 3 goes to -j.
    EXPECT_EQ(unit({"test", "a", "-j", "3", "b.scn", "--junit", (base_ / "r.xml").string(), "--shard", "2/4",
                    "--root", root(), "--shots", (base_ / "out").string(), "--fail-fast", "--filter", "x/*",
                    "--update-golden", "--scenario-limit", "wall=90s", "--turn-limit", "700"},
                   &backend),
              0)
        << err_.str();
    ASSERT_EQ(backend.tests.size(), 1u);
    const TestRequest& t = backend.tests[0];
    EXPECT_EQ(t.paths, (std::vector<fs::path>{"a", "b.scn"}));
    EXPECT_EQ(t.jobs, 3u);
    EXPECT_EQ(t.junitFile, base_ / "r.xml");
    EXPECT_EQ(t.shard, "2/4");
    EXPECT_EQ(t.root, root_);
    EXPECT_EQ(t.shotsFolder, base_ / "out");
    EXPECT_TRUE(t.failFast);
    EXPECT_TRUE(t.updateGolden);
    EXPECT_EQ(t.filter, "x/*");
    // Only the wall part of --scenario-limit was given, so the unit part stays empty. 90s becomes
    // 90000 milliseconds.
    EXPECT_EQ(t.unitLimitMs, std::nullopt);
    EXPECT_EQ(t.wallLimitMs, 90000u);
    EXPECT_EQ(t.turnLimitMs, 700);
    // No option above mentions the skin, so this is its default.
    EXPECT_TRUE(t.skin);
    // The number may be joined to -j, and --jobs sets the same field.
    EXPECT_EQ(unit({"test", "a", "-j8"}, &backend), 0);
    EXPECT_EQ(backend.tests.back().jobs, 8u);
    EXPECT_EQ(unit({"test", "a", "--jobs", "2"}, &backend), 0);
    EXPECT_EQ(backend.tests.back().jobs, 2u);

    // -j counts as given twice even when its two spellings differ, as in "-j 2 -j3". The --root
    // row checks only the start of the message.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"test"}, "unit test: give the scenario files or folders to run"},
        {{"test", "a", "-j", "0"}, "-j takes the number of scenarios to run at once"},
        {{"test", "a", "-j"}, "-j needs a number"},
        {{"test", "a", "-j", "2", "-j3"}, "-j is given twice"},
        {{"test", "a", "--keep-going", "--fail-fast"}, "--keep-going and --fail-fast contradict each other"},
        {{"test", "a", "--junit", "/nonexistent/r.xml"}, "--junit: \"/nonexistent/r.xml\" is no file that can be written"},
        {{"test", "a", "--scenario-limit", "wall=soon"}, "--scenario-limit takes unit=DURATION,wall=DURATION"},
        {{"test", "a", "--root", (base_ / "nowhere").string()}, "unit test: "},
        {{"test", "a", "--in-place"}, "--in-place is no option of unit test"},
        {{"script", root(), "x.scn", "--scenario-limit", "unit=1"}, "--scenario-limit takes"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_EQ(unit(args, &backend), 2) << args.back();
        EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    }
    // Three calls were accepted above, so none of the refused ones reached the backend.
    EXPECT_EQ(backend.tests.size(), 3u);
}

}  // namespace
}  // namespace sim
