// The `unit` command as a user runs it, on a unit laid out by `unit init`: `unit script` exit
// codes and reports, traces that repeat byte for byte, the scenario's own copy of the root, and
// `unit run` with `unit ctl` on the real clock.
#include "UnitProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using unittest::Outcome;
using unittest::freePort;
using unittest::readFile;
using unittest::writeFile;

// The unit root is laid out once and shared by the suite's tests, because `unit init` is a whole
// run of the command. A test that writes into the root therefore takes its files out again before
// it ends.
class UnitCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id in the name keeps two test runs at the same moment apart; an earlier
        // process may have had the same id, so its leavings are cleared first.
        base_ = fs::temp_directory_path() / ("runner-unit-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_);
        root_ = base_ / "unit-root";
        const Outcome init = unit({"init", root_.string()});
        ASSERT_EQ(init.status, 0) << init.out << init.err;
    }

    // Scenarios, traces, pictures and the outN and errN files of each command all lie under base_,
    // so this one removal takes everything.
    static void TearDownTestSuite() { fs::remove_all(base_); }

    // Runs `unit ARGS...` and waits for it.
    static Outcome unit(const std::vector<std::string>& args) { return unittest::runUnit(base_, args); }

    // Writes the text as a file in base_ and returns its full path. Reports name a scenario by the
    // path given on the command line, so tests look for this same path, as in path + ":4: ". A
    // second scenario of the same name would overwrite the first.
    fs::path scenario(const std::string& name, const std::string& text) const
    {
        const fs::path file = base_ / name;
        writeFile(file, text);
        return file;
    }

    static fs::path base_;
    static fs::path root_;
};

// Static, since GoogleTest makes a new fixture object for each test and SetUpTestSuite runs before
// the first of them exists.
fs::path UnitCommandTest::base_;
fs::path UnitCommandTest::root_;

// The order matters: the window has to be there before it is sent a message, and closing it must
// end the process too, which the last two lines check. Quotes are escaped twice where the scenario
// needs a quote inside a quoted text: \\\" here is \" in the file and a plain quote in the trace
// line looked for.
const char* const dmbScenario =
    "start \"\\ResidentFlash\\Apps\\Dmb.exe\"\n"
    "expect window \"DMB_MAIN\"\n"
    "expect process Dmb.exe\n"
    "wait 400\n"
    "expect log \"DMB_MAIN sends WM_MEDIA_APP_STARTED\"\n"
    "mark\n"
    "send \"DMB_MAIN\" WM_NULL 0 0\n"
    "expect trace \"send unit -> \\\"DMB_MAIN\\\" WM_NULL 0 0\"\n"
    "close \"DMB_MAIN\"\n"
    "expect no window \"DMB_MAIN\"\n"
    "expect no process Dmb.exe\n";

TEST_F(UnitCommandTest, AScenarioWhoseChecksHoldExitsZero)
{
    const fs::path file = scenario("holds.scn", dmbScenario);
    const Outcome run = unit({"script", root_.string(), file.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ok " + file.string()), std::string::npos) << run.out;
}

TEST_F(UnitCommandTest, AFailingCheckExitsOneAndPrintsItsLineAndTheTrace)
{
    const fs::path file = scenario("fails.scn",
                                   "start \"\\ResidentFlash\\Apps\\Dmb.exe\"\n"
                                   "mark\n"
                                   "close \"DMB_MAIN\"\n"
                                   "expect window \"DMB_MAIN\"\n"
                                   "expect no trace \"WM_CLOSE\"\n"
                                   "expect no window \"DMB_MAIN\"\n");
    const Outcome run = unit({"script", root_.string(), file.string()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // A failed check is reported on standard output in two lines: the place with the command as it
    // was written, then the reason, indented by two spaces.
    EXPECT_NE(run.out.find(file.string() + ":4: expect window \"DMB_MAIN\"\n  did not hold: there is no window "
                                           "\"DMB_MAIN\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(file.string() + ":5: expect no trace \"WM_CLOSE\""), std::string::npos) << run.out;
    // The trace since the mark comes with it, and the failure did not stop the scenario.
    EXPECT_NE(run.out.find("post unit -> \"DMB_MAIN\" WM_CLOSE 0 0"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(":6:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("FAILED " + file.string()), std::string::npos) << run.out;
}

TEST_F(UnitCommandTest, AMalformedLineExitsTwoWithItsLineNumberAndRunsNothing)
{
    const fs::path file = scenario("malformed.scn", "start \"\\ResidentFlash\\Apps\\Dmb.exe\"\nwait soon\n");
    const fs::path trace = base_ / "malformed.trace";
    const Outcome run = unit({"script", root_.string(), file.string(), "--trace", trace.string()});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    // A malformed line is reported on standard error, whereas failed checks go to standard output.
    EXPECT_NE(run.err.find(file.string() + ":2: "), std::string::npos) << run.err;
    // A run would have written its trace here, so the missing file shows that none was begun.
    EXPECT_FALSE(fs::exists(trace));
}

TEST_F(UnitCommandTest, ARunningCommandThatCannotBeCarriedOutFails)
{
    const fs::path file = scenario("nostart.scn",
                                   "start \"\\ResidentFlash\\Apps\\NoSuchProgram.exe\"\n"
                                   "post \"NO_SUCH_WINDOW\" 0x8000 0 0\n");
    const Outcome run = unit({"script", root_.string(), file.string()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(":1: start"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cannot start \\ResidentFlash\\Apps\\NoSuchProgram.exe"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(":2: post"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("no window \"NO_SUCH_WINDOW\""), std::string::npos) << run.out;
}

TEST_F(UnitCommandTest, TheSameScenarioWritesTheSameTraceEveryTime)
{
    // Several programs, timers, touch input and a program that closes another.
    const fs::path file = scenario("twice.scn",
                                   "start \"\\SDMMC DISK\\Navi\\NaviA.exe\"\n"
                                   "start \"\\ResidentFlash\\Apps\\Dmb.exe\"\n"
                                   "start \"\\ResidentFlash\\Apps\\MsgPopup.exe\" \"MOVIE\"\n"
                                   "wait 200\n"
                                   "tap 283 363\n"
                                   "wait 3500\n");
    const fs::path first = base_ / "first.trace";
    const fs::path second = base_ / "second.trace";
    // Each run is a process of its own, so nothing can carry over from the first to the second.
    // The option stands after the scenario in one call and before it in the other, and both orders
    // have to work.
    ASSERT_EQ(unit({"script", root_.string(), file.string(), "--trace", first.string()}).status, 0);
    ASSERT_EQ(unit({"script", root_.string(), "--trace", second.string(), file.string()}).status, 0);
    const std::string trace = readFile(first);
    // These two checks keep the comparison below from passing emptily: readFile gives "" for a
    // file that is missing, and two missing traces would be equal.
    EXPECT_NE(trace.find("input down 283 363"), std::string::npos) << trace;
    EXPECT_NE(trace.find("exit NaviA.exe"), std::string::npos) << trace;
    EXPECT_EQ(trace, readFile(second));
}

// The width and height of a PNG file (0, 0 when it is none).
std::pair<unsigned, unsigned> pngSize(const fs::path& file)
{
    // A missing file reads as "" and so ends up as 0, 0 like any other file that is no PNG. The 24
    // bytes are the signature (8), the first chunk's length (4) and type (4), and then width and
    // height (4 each).
    const std::string bytes = readFile(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return {0, 0};
    }
    // PNG numbers are big-endian: 800 is stored as 00 00 03 20, which is 3 * 256 + 32. The cast to
    // unsigned char comes first because a plain char may be signed, and a byte from 0x80 up would
    // then spread ones over the higher bits.
    const auto word = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(bytes[at])) << 24) |
               (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8) | unsigned(static_cast<unsigned char>(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

TEST_F(UnitCommandTest, ScreenshotsGoIntoTheShotsFolderAndShotWritesTheScreen)
{
    // One name comes without an extension and one with it: `settings` has to become settings.png,
    // while second.png must not get a second ending. The test does not create the shots folder;
    // the command has to.
    const fs::path file = scenario("shots.scn", "start \"\\ResidentFlash\\Apps\\Settings.exe\"\n"
                                                "screenshot settings\nscreenshot second.png\n");
    const fs::path shots = base_ / "shots";
    const Outcome run = unit({"script", root_.string(), file.string(), "--shots", shots.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(pngSize(shots / "settings.png"), std::make_pair(800u, 480u));
    EXPECT_EQ(pngSize(shots / "second.png"), std::make_pair(800u, 480u));

    const fs::path picture = base_ / "home.png";
    const Outcome shot = unit({"shot", root_.string(), picture.string(), "--wait", "100"});
    EXPECT_EQ(shot.status, 0) << shot.out << shot.err;
    EXPECT_EQ(pngSize(picture), std::make_pair(800u, 480u));
    // A picture is taken on a copy: the unit's own files stay as they were.
    EXPECT_FALSE(fs::exists(root_ / "device" / "DataStorage" / "SConfig.cfg"));
}

TEST_F(UnitCommandTest, EachScenarioRunsOnItsOwnCopyUnlessInPlace)
{
    // The text sets a file, takes the card out and checks the file, so it holds only if the
    // scenario sees its own changes. The checks after the run then show that the real root saw
    // neither change.
    const std::string text = "file \"\\DataStorage\\marker.txt\" text \"set up\"\n"
                             "card sd out\n"
                             "expect file \"\\DataStorage\\marker.txt\" text \"set up\"\n";
    const fs::path file = scenario("copy.scn", text);
    const fs::path marker = root_ / "device" / "DataStorage" / "marker.txt";
    const Outcome copied = unit({"script", root_.string(), file.string()});
    EXPECT_EQ(copied.status, 0) << copied.out << copied.err;
    EXPECT_FALSE(fs::exists(marker));
    // symlink_status looks at the link itself. Plain status would follow it to the card's folder
    // and could not tell whether the card is still in.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root_ / "device" / "SDMMC DISK")));

    const fs::path inPlace = scenario("inplace.scn", "file \"\\DataStorage\\marker.txt\" text \"set up\"\n");
    const Outcome changed = unit({"script", "--in-place", root_.string(), inPlace.string()});
    EXPECT_EQ(changed.status, 0) << changed.out << changed.err;
    EXPECT_EQ(readFile(marker), "set up");
    // The in-place run changed the shared root, so the marker is removed again for the tests that
    // follow.
    fs::remove(marker);
}

TEST_F(UnitCommandTest, CtlWithoutARunningUnitSaysSo)
{
    // The command may come as separate words, as here, or as one argument, as in the tests below.
    // The inner quotes belong to the console command; those that runUnit puts round each argument
    // are taken off by the shell.
    const Outcome ctl = unit({"ctl", root_.string(), "expect", "window", "\"HX_HOMEDECK\""});
    EXPECT_EQ(ctl.status, 2) << ctl.out << ctl.err;
    EXPECT_NE(ctl.err.find("no unit is serving its console"), std::string::npos) << ctl.err;
}

// A unit killed outright leaves its port and token files; the next `unit ctl` finds no console
// there and says the files are left over.
TEST_F(UnitCommandTest, CtlOnAPortFileLeftOverSaysSo)
{
    // freePort has closed its socket again by now, so nothing is expected to listen on this port.
    // The token file gets the length and the permissions that a running unit gives its own.
    writeFile(root_ / "unit.port", "127.0.0.1 " + std::to_string(freePort()) + "\n");
    writeFile(root_ / "unit.token", std::string(64, 'a') + "\n");
    fs::permissions(root_ / "unit.token", fs::perms::owner_read | fs::perms::owner_write);
    const Outcome ctl = unit({"ctl", root_.string(), "expect process Wardkeep.exe"});
    // Both files go before the results are looked at. The next test takes the appearance of
    // unit.port as the sign that its unit is up, and a file left here would end that wait at once.
    fs::remove(root_ / "unit.port");
    fs::remove(root_ / "unit.token");
    EXPECT_EQ(ctl.status, 2) << ctl.out << ctl.err;
    EXPECT_NE(ctl.err.find("unit.port is left over from an earlier run"), std::string::npos) << ctl.err;
}

TEST_F(UnitCommandTest, RunServesCtlRefusesASecondRunAndEndsCleanlyOnSigterm)
{
    const int port = freePort();
    // runUnit waits for its command to end, and this one has to keep running while others talk to
    // it, so it is started by hand.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves this block only through execl or _exit; otherwise the rest of the tests
    // would run a second time in it. 127 is the status a shell gives for a command it cannot run.
    if (child == 0) {
        const std::string log = (base_ / "run.out").string();
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execl(UNIT_COMMAND, UNIT_COMMAND, "run", root_.c_str(), "--port", std::to_string(port).c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // `unit run` is a real-clock program: wait (at most 30 s) for it to announce its console.
    const fs::path portFile = root_ / "unit.port";
    for (int i = 0; i < 300 && !fs::exists(portFile); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(fs::exists(portFile)) << readFile(base_ / "run.out");

    // The second run gets a free port of its own, so the refusal must come from the root being in
    // use and not from a port clash.
    const Outcome busy = unit({"run", root_.string(), "--port", std::to_string(freePort())});
    EXPECT_EQ(busy.status, 2);
    EXPECT_NE(busy.err.find("busy"), std::string::npos) << busy.err;

    const Outcome start = unit({"ctl", root_.string(), "start", "\"\\ResidentFlash\\Apps\\TextViewer.exe\""});
    EXPECT_EQ(start.status, 0) << start.out << start.err;
    const Outcome there = unit({"ctl", root_.string(), "expect window \"TEXT_VIEWER\""});
    EXPECT_EQ(there.status, 0) << there.out << there.err;
    // A check that does not hold gives `unit ctl` status 1, with the reason on standard error;
    // `unit script` prints its reasons on standard output. Status 2 is kept for orders that were
    // not taken at all.
    const Outcome missing = unit({"ctl", root_.string(), "expect window \"NO_SUCH_WINDOW\""});
    EXPECT_EQ(missing.status, 1) << missing.out << missing.err;
    EXPECT_NE(missing.err.find("there is no window \"NO_SUCH_WINDOW\""), std::string::npos) << missing.err;

    // The console's token: in a file only this user may read, printed with the address, and
    // without it the console takes no orders.
    const fs::path tokenFile = root_ / "unit.token";
    ASSERT_TRUE(fs::exists(tokenFile));
    EXPECT_EQ(fs::status(tokenFile).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
    // The file ends with a newline, which is cut off here so that the token can be looked for
    // inside the printed address. The space after it in the search makes sure that the address
    // holds the whole token and nothing more.
    const std::string token = readFile(tokenFile).substr(0, 64);
    EXPECT_NE(readFile(base_ / "run.out").find("/?token=" + token + " "), std::string::npos) << readFile(base_ / "run.out");
    // `unit ctl` takes the token from the file on each call, while the running unit goes by the
    // one it started with. Changing the file is therefore enough to make the two disagree.
    writeFile(tokenFile, std::string(64, '0') + "\n");
    const Outcome refused = unit({"ctl", root_.string(), "kill Wardkeep.exe"});
    EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
    EXPECT_NE(refused.err.find("not the console's access token"), std::string::npos) << refused.err;
    // With the right token back, the same process is asked for: finding it shows that the refused
    // kill had no effect.
    writeFile(tokenFile, token + "\n");
    const Outcome alive = unit({"ctl", root_.string(), "expect process Wardkeep.exe"});
    EXPECT_EQ(alive.status, 0) << alive.out << alive.err;

    ::kill(child, SIGTERM);
    // waitpid returns once the unit has ended, so the checks on its files below cannot come too
    // early.
    int status = 0;
    ::waitpid(child, &status, 0);
    // WIFEXITED is false for a process that the signal itself ended, so this holds only if the
    // unit caught SIGTERM and shut down by its own path with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(base_ / "run.out");
    EXPECT_FALSE(fs::exists(portFile));
    EXPECT_FALSE(fs::exists(root_ / "unit.token"));
    EXPECT_NE(readFile(base_ / "run.out").find("the unit is off"), std::string::npos);
}

}  // namespace
